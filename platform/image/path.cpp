#include <algorithm>

#include "platform/image/bitmap_context.h"
#include "platform/image/qt_bridge.h"

namespace quorlith {

namespace {
// Distance of the control points from the corner that makes a cubic Bézier hug a quarter circle.
constexpr double kQuarterArc = 0.5522847498307936;
}  // namespace

void Path::moveTo(Point p) { elements_.push_back({Kind::Move, {p, {}, {}}}); }
void Path::lineTo(Point p) { elements_.push_back({Kind::Line, {p, {}, {}}}); }
void Path::quadTo(Point control, Point end) { elements_.push_back({Kind::Quad, {control, end, {}}}); }
void Path::curveTo(Point control1, Point control2, Point end) {
  elements_.push_back({Kind::Curve, {control1, control2, end}});
}
void Path::close() { elements_.push_back({Kind::Close, {}}); }

void Path::addPolyline(std::initializer_list<Point> points, PathEnd end) {
  bool first = true;
  for (Point p : points) {
    first ? moveTo(p) : lineTo(p);
    first = false;
  }
  if (end == PathEnd::Closed && !first) close();
}

void Path::addRect(const Rect& r) {
  Rect s = r.standardized();
  moveTo({s.minX(), s.minY()});
  lineTo({s.maxX(), s.minY()});
  lineTo({s.maxX(), s.maxY()});
  lineTo({s.minX(), s.maxY()});
  close();
}

void Path::addEllipse(const Rect& r) { addRoundedRect(r, std::max(r.width(), r.height())); }

void Path::addRoundedRect(const Rect& r, double radius) {
  Rect s = r.standardized();
  // Each corner is a quarter ellipse; radii larger than half a side stop at the side's middle,
  // which turns a square into a circle and a rectangle into an ellipse.
  double rx = std::clamp(radius, 0.0, s.width() / 2), ry = std::clamp(radius, 0.0, s.height() / 2);
  if (rx == 0 || ry == 0) return addRect(s);
  double x0 = s.minX(), y0 = s.minY(), x1 = s.maxX(), y1 = s.maxY();
  double kx = rx * kQuarterArc, ky = ry * kQuarterArc;
  // Straight sides shrink to nothing on an ellipse; leave them out rather than add empty segments.
  auto side = [this](Point from, Point to) {
    if (from != to) lineTo(to);
  };
  moveTo({x0 + rx, y0});
  side({x0 + rx, y0}, {x1 - rx, y0});
  curveTo({x1 - rx + kx, y0}, {x1, y0 + ry - ky}, {x1, y0 + ry});
  side({x1, y0 + ry}, {x1, y1 - ry});
  curveTo({x1, y1 - ry + ky}, {x1 - rx + kx, y1}, {x1 - rx, y1});
  side({x1 - rx, y1}, {x0 + rx, y1});
  curveTo({x0 + rx - kx, y1}, {x0, y1 - ry + ky}, {x0, y1 - ry});
  side({x0, y1 - ry}, {x0, y0 + ry});
  curveTo({x0, y0 + ry - ky}, {x0 + rx - kx, y0}, {x0 + rx, y0});
  close();
}

Rect Path::bounds() const {
  if (isEmpty()) return {};
  QRectF box = qpathOf(*this).boundingRect();
  return Rect::make(box.x(), box.y(), box.width(), box.height());
}

QPainterPath qpathOf(const Path& path) {
  QPainterPath out;
  auto q = [](Point p) { return QPointF(p.x, p.y); };
  for (const Path::Element& e : path.elements()) {
    switch (e.kind) {
      case Path::Kind::Move: out.moveTo(q(e.points[0])); break;
      case Path::Kind::Line: out.lineTo(q(e.points[0])); break;
      case Path::Kind::Quad: out.quadTo(q(e.points[0]), q(e.points[1])); break;
      case Path::Kind::Curve: out.cubicTo(q(e.points[0]), q(e.points[1]), q(e.points[2])); break;
      case Path::Kind::Close: out.closeSubpath(); break;
    }
  }
  return out;
}

}  // namespace quorlith
