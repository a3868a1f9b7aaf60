// The text of the toolkit's own text-bearing views, laid out and drawn by the text engine.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/render/renderer.h"
#include "platform/text/caret_moves.h"
#include "platform/text/font_book.h"
#include "platform/text/text_layout.h"
#include "platform/view/button.h"
#include "platform/view/label.h"
#include "platform/view/text_view.h"

namespace quorlith {

namespace {

AttributedString styled(const std::string& text, const Font& font, Color color, TextAlignment alignment) {
  TextAttributes attributes;
  attributes.font = font;
  attributes.foregroundColor = color;
  ParagraphStyle paragraph;
  paragraph.alignment = alignment;
  attributes.paragraphStyle = paragraph;
  return AttributedString(text, attributes);
}

// As many lines as were asked for and the height holds, at least one; longer text ends in "…".
std::size_t lineLimit(int numberOfLines, const Font& font, double height) {
  double lineHeight = FontBook::metrics(font).lineHeight;
  std::size_t fitting = lineHeight > 0 ? static_cast<std::size_t>(std::max(1.0, std::floor(height / lineHeight))) : 1;
  if (numberOfLines <= 0) return fitting;
  return std::min(fitting, static_cast<std::size_t>(numberOfLines));
}

// Centred vertically in the bounds, the lines aligned within their width.
void drawCentred(BitmapContext& ctx, const TextLayout& layout, const Rect& bounds) {
  layout.draw(ctx, {bounds.minX(), bounds.midY() - layout.size().height / 2});
}

// What a label's or button's one-style text is laid out from.
struct PlainTextKey {
  std::string text;
  Font font;
  Color color;
  TextAlignment alignment;
  double width;
  std::size_t lines;
  friend bool operator==(const PlainTextKey&, const PlainTextKey&) = default;
};

// Labels and button titles are laid out once and drawn from the kept layout while nothing they
// show changes: an animation repainting the area under a caption draws the caption again each
// frame. A few dozen recent layouts per rendering thread; the oldest goes when one more comes.
const TextLayout& plainTextLayout(PlainTextKey key) {
  constexpr std::size_t kKept = 48;
  struct Kept {
    PlainTextKey key;
    TextLayout layout;
  };
  thread_local std::vector<Kept> kept;
  for (std::size_t i = 0; i < kept.size(); ++i) {
    if (kept[i].key == key) {
      if (i + 1 < kept.size()) std::rotate(kept.begin() + static_cast<std::ptrdiff_t>(i),
                                           kept.begin() + static_cast<std::ptrdiff_t>(i) + 1, kept.end());
      return kept.back().layout;
    }
  }
  if (kept.size() == kKept) kept.erase(kept.begin());
  AttributedString text = styled(key.text, key.font, key.color, key.alignment);
  TextLayout layout = TextLayout::truncated(text, key.width, key.lines);
  kept.push_back({std::move(key), std::move(layout)});
  return kept.back().layout;
}

// Where laying out a text view's beginning starts, in bytes.
constexpr std::size_t kFirstBeginning = 4096;

// The most lines a text view of this height can show: as many as its shortest line fits, and the
// one cut by the bottom edge.
std::size_t visibleLineLimit(const AttributedString& text, double height) {
  double shortest = std::numeric_limits<double>::infinity();
  for (const AttributedString::Run& run : text.runs())
    shortest = std::min(shortest, FontBook::metrics(run.attributes.effectiveFont()).lineHeight);
  if (!(shortest > 0) || !std::isfinite(height)) return 0;
  return static_cast<std::size_t>(std::max(0.0, std::ceil(height / shortest))) + 1;
}

// A text view shows its lines from the top and clips the rest, and lines are filled front to
// back: a beginning that already runs past the bottom shows exactly what the whole text would.
// Laying out growing beginnings keeps a long text (a project may hold 64 KiB in one label) to the
// cost of what it shows, frame after frame.
void drawTextViewText(BitmapContext& ctx, const AttributedString& text, const Rect& box) {
  const std::size_t limit = visibleLineLimit(text, box.height());
  for (std::size_t length = kFirstBeginning; limit > 0 && length < text.length(); length *= 2) {
    const std::size_t cut = nextCharacterOffset(text.string(), length - 1);
    if (cut >= text.length()) break;
    TextLayout beginning(text.substring({0, cut}), box.width());
    if (beginning.lineCount() > limit) return beginning.draw(ctx, box.origin);
  }
  TextLayout(text, box.width()).draw(ctx, box.origin);
}

}  // namespace

void drawViewText(const View& view, const Rect& bounds, BitmapContext& ctx) {
  const Rect box = bounds.standardized();
  if (auto* label = dynamic_cast<const Label*>(&view)) {
    if (label->text().empty()) return;
    drawCentred(ctx,
                plainTextLayout({label->text(), label->font(), label->textColor(), label->alignment(), box.width(),
                                 lineLimit(label->numberOfLines(), label->font(), box.height())}),
                box);
  } else if (auto* textView = dynamic_cast<const TextView*>(&view)) {
    if (textView->text().empty()) return;
    // Text views hold their text from the top left and wrap it at their width, less the
    // padding at each end of a line.
    const double padding = std::min(textView->lineFragmentPadding(), box.width() / 2);
    drawTextViewText(ctx, textView->attributedText(), box.insetBy(padding, 0));
  } else if (auto* button = dynamic_cast<const Button*>(&view)) {
    if (button->title().empty()) return;
    drawCentred(
        ctx, plainTextLayout({button->title(), button->titleFont(), button->titleColor(), TextAlignment::Center, box.width(), 1}),
        box);
  }
}

}  // namespace quorlith
