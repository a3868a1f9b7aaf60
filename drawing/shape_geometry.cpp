/*
 * Builds the drawing overlay's shapes as paths in overlay points. shapeBetween turns a tool kind
 * and two points into a Shape, using arrowHead for the arrow's tip and barbs, and PenTrace grows
 * the pen's smoothed curve one movement at a time. A Shape draws itself stroked or filled and
 * reports the box its pixels can reach.
 */
#include "drawing/shape_geometry.h"

#include <cmath>
#include <numbers>

namespace quorlith {
namespace {

Point midpoint(Point a, Point b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2}; }

Rect spanned(Point a, Point b) {
  return Rect::make(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

Point along(Point from, double angle, double distance) {
  return {from.x + distance * std::cos(angle), from.y + distance * std::sin(angle)};
}

}  // namespace

Rect Shape::reach() const {
  if (path.isEmpty()) return Rect{};
  // A square cap and a miter corner reach out further than half the width.
  const double spread = filled ? 1 : lineWidth * 2 + 1;
  return path.bounds().insetBy(-spread, -spread);
}

void Shape::draw(BitmapContext& context) const {
  if (path.isEmpty()) return;
  if (filled)
    context.fillPath(path, color);
  else
    context.strokePath(path, color, lineWidth, cap, cap == LineCap::Round ? LineJoin::Round : LineJoin::Miter);
}

ArrowHead arrowHead(Point start, Point end, double lineWidth) {
  // Example: start (0, 0), end (100, 0), width 10: θ is 0, the tip is (110, 0), and the barbs
  // start at (63.0, 15.3) and (63.0, −15.3), 40 points from the end at ±157.5°.
  const double theta = std::atan2(end.y - start.y, end.x - start.x);
  const double turn = 7 * std::numbers::pi / 8;
  return {along(end, theta, lineWidth), along(end, theta + turn, 4 * lineWidth), along(end, theta - turn, 4 * lineWidth)};
}

Shape shapeBetween(ShapeKind kind, Point start, Point current, Color color, double lineWidth) {
  Shape shape;
  shape.color = color;
  shape.lineWidth = lineWidth;
  switch (kind) {
    // Between two points the pen gives a straight segment, the same as a line.
    case ShapeKind::Pen:
    case ShapeKind::Line:
      shape.path.moveTo(start);
      shape.path.lineTo(current);
      break;
    case ShapeKind::Arrow: {
      shape.cap = LineCap::Square;
      shape.path.moveTo(start);
      shape.path.lineTo(current);
      const ArrowHead head = arrowHead(start, current, lineWidth);
      // Each barb is its own subpath running into the tip, so nothing joins the barbs to the
      // shaft's end.
      shape.path.moveTo(head.barb1);
      shape.path.lineTo(head.tip);
      shape.path.moveTo(head.barb2);
      shape.path.lineTo(head.tip);
      break;
    }
    case ShapeKind::RectangleOutline:
    case ShapeKind::FilledRectangle:
      shape.cap = LineCap::Square;
      // spanned() orders the corners, so dragging up or left gives the same box; equal points give
      // an empty box.
      shape.path.addRect(spanned(start, current));
      shape.filled = kind == ShapeKind::FilledRectangle;
      break;
    case ShapeKind::EllipseOutline:
    case ShapeKind::FilledEllipse:
      shape.path.addEllipse(spanned(start, current));
      shape.filled = kind == ShapeKind::FilledEllipse;
      break;
  }
  return shape;
}

// Example: down at (0, 0), then a move to (10, 0) gives a degenerate curve from (0, 0) to (5, 0);
// a next move to (10, 10) gives a curve from (5, 0) with control (10, 0) to (10, 5). path_
// continues from the previous curve's end, which is that same midpoint.
Path PenTrace::moveTo(Point current) {
  // Each curve starts where the one before ended, at the midpoint of the two positions before.
  Path curve;
  curve.moveTo(midpoint(beforePrevious_, previous_));
  curve.quadTo(previous_, midpoint(previous_, current));
  path_.quadTo(previous_, midpoint(previous_, current));
  beforePrevious_ = previous_;
  previous_ = current;
  return curve;
}

}  // namespace quorlith
