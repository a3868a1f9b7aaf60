/*
 * Measures the caret and selection of a text view as quads in root coordinates and caches the
 * result. marksFor builds a key from the view's identity, text, selection, bounds and transform to
 * root, and measures again only when that key differs from the previous one. measure lays out the
 * text within the view's padded box, makes one band per selected line clipped to the visible
 * bounds, and maps every corner to the root.
 */
#include "shell/editing_marks.h"

#include <algorithm>

#include "platform/text/text_layout.h"

namespace quorlith::shell {
namespace {

// Maps each corner on its own, so a rotated or skewed view yields a true quadrilateral rather than
// an upright box.
Quad toRoot(const TextView& view, const Rect& r) {
  return {view.convertPointTo({r.minX(), r.minY()}, nullptr), view.convertPointTo({r.maxX(), r.minY()}, nullptr),
          view.convertPointTo({r.maxX(), r.maxY()}, nullptr), view.convertPointTo({r.minX(), r.maxY()}, nullptr)};
}

Rect boundingBox(const Quad& quad) {
  double minX = quad[0].x, maxX = quad[0].x, minY = quad[0].y, maxY = quad[0].y;
  for (const Point& p : quad) {
    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
  }
  return Rect::make(minX, minY, maxX - minX, maxY - minY);
}

// The same inset the renderer draws the text with, so the marks sit on the drawn glyphs.
Rect textBox(const TextView& view) {
  const Rect box = view.bounds().standardized();
  // The padding is capped at half the width so the box cannot turn negative: a view 10 points wide
  // with 8 points of padding is inset by 5 on each side.
  return box.insetBy(std::min(view.lineFragmentPadding(), box.width() / 2), 0);
}

CaretMarks measure(const TextView& view) {
  CaretMarks marks;
  const Rect box = textBox(view);
  const Rect visible = view.bounds().standardized();
  TextLayout layout(view.attributedText(), box.width());
  const TextRange selection = view.selectedRange();
  auto place = [&](Rect r) { return Rect::make(r.minX() + box.minX(), r.minY() + box.minY(), r.width(), r.height()); };
  for (const LineFragment& line : layout.lines()) {
    const std::size_t from = std::max(selection.location, line.range.location);
    const std::size_t to = std::min(selection.end(), line.range.end());
    if (selection.length == 0 || from >= to) continue;
    const double left = layout.caretRect(from).minX();
    // A selection that runs to the line's end fills out to the line's right edge; otherwise the
    // band stops at the caret position of `to`.
    const double right = to >= line.range.end() ? line.rect.maxX() : layout.caretRect(to).minX();
    // At least 2 points wide, so a selected character of zero width still shows.
    Rect band = place(Rect::make(left, line.rect.minY(), std::max(right - left, 2.0), line.rect.height())).intersection(visible);
    if (!band.isEmpty()) marks.selection.push_back(toRoot(view, band));
  }
  const Rect caret = place(layout.caretRect(selection.location));
  marks.caretBox = boundingBox(toRoot(view, caret));
  // The caret quad exists only with no selection and only when visible, yet caretBox is filled in
  // every case.
  if (selection.length == 0 && !caret.intersection(visible).isEmpty()) marks.caret = toRoot(view, caret);
  return marks;
}

}  // namespace

const CaretMarks& EditingMarks::marksFor(const TextView& view) {
  Key key{&view, view.attributedText(), view.selectedRange(), view.bounds(), view.transformToRoot()};
  // Same view, text, selection, bounds and transform means the kept marks are returned without a
  // new layout.
  if (!key_ || !(*key_ == key)) {
    marks_ = measure(view);
    key_ = std::move(key);
  }
  return marks_;
}

}  // namespace quorlith::shell
