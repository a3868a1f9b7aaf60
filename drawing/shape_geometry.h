#pragma once
// The shapes of the drawing overlay's tool kinds, as paths in the overlay's points. Kind 0 is the
// freehand pen, whose curves run through the midpoints of the finger's positions; kinds 1–6 are
// spanned by where the finger landed and where it is now.
//
//   ArrowHead head = arrowHead({0, 0}, {100, 0}, 10);   // tip (110, 0), barbs 40 points back
//   Shape line = shapeBetween(ShapeKind::Line, {0, 0}, {100, 0}, Color::black(), 10);

#include "platform/color/color.h"
#include "platform/geometry/geometry.h"
#include "platform/image/bitmap_context.h"

namespace quorlith {

enum class ShapeKind {
  Pen = 0,
  Line = 1,
  Arrow = 2,
  RectangleOutline = 3,
  FilledRectangle = 4,
  EllipseOutline = 5,
  FilledEllipse = 6,
};
inline constexpr int kShapeKindCount = 7;

// A shape ready to draw: stroked with the width and cap, or filled.
struct Shape {
  Path path;
  Color color;
  double lineWidth = 10;
  LineCap cap = LineCap::Round;
  bool filled = false;

  // Where its pixels can land, in points.
  Rect reach() const;
  void draw(BitmapContext& context) const;
};

// The arrow's head for a shaft from `start` to `end`: the tip lies one line width beyond the end
// along the shaft; the barbs start four line widths from the end at θ ± 7π/8 (θ the shaft's
// direction) and run to the tip.
struct ArrowHead {
  Point tip, barb1, barb2;
};
ArrowHead arrowHead(Point start, Point end, double lineWidth);

// The shape of kinds 1–6 between the touch-down point and the current point.
Shape shapeBetween(ShapeKind kind, Point start, Point current, Color color, double lineWidth);

// The pen's trace: a quadratic curve for every movement, from the midpoint of the two positions
// before to the midpoint of the previous and the current one, with the previous as its control.
class PenTrace {
 public:
  explicit PenTrace(Point down) : previous_(down), beforePrevious_(down) { path_.moveTo(down); }
  // Adds the curve for a movement to `current` and returns that curve alone.
  Path moveTo(Point current);
  const Path& path() const { return path_; }

 private:
  Path path_;
  Point previous_, beforePrevious_;
};

}  // namespace quorlith
