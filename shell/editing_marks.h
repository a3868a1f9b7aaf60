#pragma once
// EditingMarks: where the caret and the selection of an editing text view stand on the screen,
// as quadrilaterals in the root view's points (a rotated label tilts them with it). Laying out a
// long text is costly, so the marks are kept until the text, caret, selection or geometry change;
// a blinking caret repaints from what is kept.
//
//   EditingMarks marks;
//   for (const Quad& q : marks.selection(field)) fill(q);   stroke(marks.caret(field));

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/geometry/geometry.h"
#include "platform/view/text_view.h"

namespace quorlith::shell {

using Quad = std::array<Point, 4>;  // corners in order: top left, top right, bottom right, bottom left

struct CaretMarks {
  std::optional<Quad> caret;     // none when the caret lies outside the view's visible bounds
  std::vector<Quad> selection;   // one per line the selection touches
  Rect caretBox;                 // the caret's bounding box in root points, for input methods
};

class EditingMarks {
 public:
  const CaretMarks& marksFor(const TextView& view);

 private:
  struct Key {
    const TextView* view = nullptr;
    AttributedString text;
    TextRange selection;
    Rect bounds;
    AffineTransform toRoot;
    bool operator==(const Key&) const = default;
  };
  std::optional<Key> key_;
  CaretMarks marks_;
};

}  // namespace quorlith::shell
