#pragma once
// LabelStateRecord: everything a project keeps of a text layer's label, as one value. Saving
// reads it off the label (labelStateOf); opening a project applies it to a fresh label in a
// fixed order, in two halves around the moment the label joins the canvas, because the text
// view's styling steps rebuild its text and later steps must win over earlier ones.
//
//   LabelStateRecord record = labelStateOf(*label);
//   applyLabelText(*fresh, record); /* place it */ applyLabelStyleAndGeometry(*fresh, record);

#include <optional>
#include <string>
#include <string_view>

#include "core/sticker_label.h"

namespace quorlith {

struct LabelStateRecord {
  // The label view.
  AffineTransform viewTransform;
  Point viewCenter;
  Rect viewBounds;
  // The inner text view.
  Rect textViewBounds;
  std::string text;
  Color textColor = Color::black();  // stored without its opacity
  Font font{"HelveticaNeue", 20};
  int textAlignment = 0;
  std::string fontName = "HelveticaNeue";
  std::optional<Shadow> textShadow;
  double textAlpha = 1;  // the text view's opacity
  double fontSize = 20;
  // The outline; none leaves a loaded label's outline colour at its default. Its opacity is
  // stored apart from the colour.
  std::optional<Color> strokeColor;
  double strokeSize = 5;
  int underlineStyle = 0;
  // The label's drop shadow. A colour with opacity 0 is stored as "transparent".
  Size shadowOffset;
  Color shadowColor = Color::clear();
  double shadowOpacity = 0;
  double shadowRadius = 0;

  friend bool operator==(const LabelStateRecord&, const LabelStateRecord&) = default;
};

// The longest label text a project keeps, in UTF-8 bytes. A longer text read from a file is cut
// here (with a note), and a label's text stops here however much is typed or pasted: a label
// shows a few lines, and nothing should make it hold a book.
inline constexpr std::size_t kMaxLabelTextBytes = 64 * 1024;
// The text, or its longest beginning within kMaxLabelTextBytes that ends between two characters.
std::string_view labelTextWithinCap(std::string_view text);

LabelStateRecord labelStateOf(const StickerLabelBase& label);

// The first half, on a label just made: no content shadow, no touches, the text, font name,
// text shadow, text opacity, text colour (opaque), then editing ends.
void applyLabelText(StickerLabelBase& label, const LabelStateRecord& record);
// The second half, once the label is on the canvas: outline colour, shadow offset, opacity and
// colour, underline, outline width, shadow radius, alignment, bounds, transform, centre, text
// view bounds, font size and last the font itself.
void applyLabelStyleAndGeometry(StickerLabelBase& label, const LabelStateRecord& record);

}  // namespace quorlith
