/*
 * Implements rect set operations, affine transform algebra and the text forms of the geometry
 * types. Rect methods read edges through minX, maxX, minY and maxY, so a negative size is treated
 * as the box it spans. Transforms compose by concatenating, where the argument applies second;
 * translatedBy, scaledBy and rotatedBy put their step first. toString writes the shortest
 * round-tripping numbers. The FromString readers share one tokenizer that collects every number
 * between brackets, and each reader then checks the count its form needs.
 */
#include "platform/geometry/geometry.h"

#include <algorithm>
#include <charconv>
#include <vector>

namespace quorlith {

bool Rect::contains(const Rect& r) const {
  // Edges count as inside here, so a rect contains itself and any box sharing its edges.
  return r.minX() >= minX() && r.maxX() <= maxX() && r.minY() >= minY() && r.maxY() <= maxY();
}

bool Rect::intersects(const Rect& r) const {
  // The comparisons are strict: {0,0,10,10} and {10,0,5,5} only touch, so they do not intersect.
  return r.minX() < maxX() && minX() < r.maxX() && r.minY() < maxY() && minY() < r.maxY();
}

Rect Rect::insetBy(double dx, double dy) const {
  // Standardized first, so dx moves the left edge right even for a negative width; a negative dx
  // grows the box, and dx above half the width leaves a negative width.
  Rect s = standardized();
  return {{s.origin.x + dx, s.origin.y + dy}, {s.size.width - 2 * dx, s.size.height - 2 * dy}};
}

Rect Rect::unionWith(const Rect& r) const {
  double x0 = std::min(minX(), r.minX()), y0 = std::min(minY(), r.minY());
  double x1 = std::max(maxX(), r.maxX()), y1 = std::max(maxY(), r.maxY());
  // The result is always standardized: {0,0,10,10} with {20,5,5,5} gives {0,0,25,10}.
  return {{x0, y0}, {x1 - x0, y1 - y0}};
}

Rect Rect::intersection(const Rect& r) const {
  double x0 = std::max(minX(), r.minX()), y0 = std::max(minY(), r.minY());
  double x1 = std::min(maxX(), r.maxX()), y1 = std::min(maxY(), r.maxY());
  // Touching or disjoint boxes give the all-zero rect.
  if (x1 <= x0 || y1 <= y0) return {};
  return {{x0, y0}, {x1 - x0, y1 - y0}};
}

Rect Rect::integral() const {
  // {0.5, 0.2, 1, 1} spans 0.5–1.5 and 0.2–1.2, which gives {0, 0, 2, 2}.
  double x0 = std::floor(minX()), y0 = std::floor(minY());
  double x1 = std::ceil(maxX()), y1 = std::ceil(maxY());
  return {{x0, y0}, {x1 - x0, y1 - y0}};
}

Rect Rect::applying(const AffineTransform& t) const {
  const Point corners[4] = {t.apply(Point{minX(), minY()}), t.apply(Point{maxX(), minY()}),
                            t.apply(Point{minX(), maxY()}), t.apply(Point{maxX(), maxY()})};
  // The extremes start at the first corner and take the min and max over all four. A 90° rotation
  // of {0,0,2,1} maps the corners to (0,0), (0,2), (−1,0) and (−1,2), giving {{−1,0},{1,2}} up to
  // rounding.
  double x0 = corners[0].x, x1 = corners[0].x, y0 = corners[0].y, y1 = corners[0].y;
  for (const Point& p : corners) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  return {{x0, y0}, {x1 - x0, y1 - y0}};
}

AffineTransform AffineTransform::rotation(double radians) {
  double s = std::sin(radians), c = std::cos(radians);
  // With x' = a·x + c·y, these entries turn +x toward +y: rotation(π/2) maps (1, 0) to (0, 1) up
  // to rounding.
  return {c, s, -s, c, 0, 0};
}

AffineTransform AffineTransform::concatenating(const AffineTransform& t) const {
  // The row-vector product this × t maps a point by this first, then by t; this offset goes
  // through t's linear part and then picks up t's offset.
  return {a * t.a + b * t.c,         a * t.b + b * t.d,         c * t.a + d * t.c,
          c * t.b + d * t.d,         tx * t.a + ty * t.c + t.tx, tx * t.b + ty * t.d + t.ty};
}

AffineTransform AffineTransform::translatedBy(double x, double y) const {
  // The translation is the left factor, so it acts first: translation(5,0).scaledBy(2,1) maps
  // (1,0) to (2,0), then to (7,0).
  return translation(x, y).concatenating(*this);
}

AffineTransform AffineTransform::scaledBy(double sx, double sy) const {
  return scale(sx, sy).concatenating(*this);
}

AffineTransform AffineTransform::rotatedBy(double radians) const {
  return rotation(radians).concatenating(*this);
}

std::optional<AffineTransform> AffineTransform::inverted() const {
  double det = a * d - b * c;
  // A zero or non-finite determinant has no inverse; a tiny nonzero determinant still inverts.
  if (det == 0 || !std::isfinite(det)) return std::nullopt;
  return AffineTransform{d / det,  -b / det, -c / det, a / det,
                         (c * ty - d * tx) / det, (b * tx - a * ty) / det};
}

std::string formatNumber(double value) {
  if (value == 0) return "0";  // also folds -0
  char buffer[64];
  // With no format argument, to_chars writes the shortest text that reads back as the same double.
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

std::string toString(Point p) { return "{" + formatNumber(p.x) + ", " + formatNumber(p.y) + "}"; }

std::string toString(Size s) {
  return "{" + formatNumber(s.width) + ", " + formatNumber(s.height) + "}";
}

std::string toString(const Rect& r) { return "{" + toString(r.origin) + ", " + toString(r.size) + "}"; }

std::string toString(const AffineTransform& t) {
  return "[" + formatNumber(t.a) + ", " + formatNumber(t.b) + ", " + formatNumber(t.c) + ", " +
         formatNumber(t.d) + ", " + formatNumber(t.tx) + ", " + formatNumber(t.ty) + "]";
}

namespace {

// Reads every number out of text whose only other characters are brackets, commas and spaces.
std::optional<std::vector<double>> numbersIn(std::string_view text, char open, char close) {
  std::vector<double> numbers;
  int depth = 0;
  bool sawOpen = false;
  size_t i = 0;
  // Brackets only change the depth and are not matched to the form, so "{1, 2}" and "{{1}, 2}"
  // both give two numbers.
  while (i < text.size()) {
    char ch = text[i];
    if (ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r' || ch == ',') {
      ++i;
    } else if (ch == open) {
      ++depth;
      sawOpen = true;
      ++i;
    } else if (ch == close) {
      // A closer before its opener ends the parse.
      if (--depth < 0) return std::nullopt;
      ++i;
    } else {
      size_t start = i;
      if (text[i] == '+') ++start, ++i;  // from_chars takes no leading '+'
      double value = 0;
      auto result = std::from_chars(text.data() + start, text.data() + text.size(), value);
      // Text that is not a number, or that reads as nan or infinity, fails the whole parse.
      if (result.ec != std::errc() || !std::isfinite(value)) return std::nullopt;
      numbers.push_back(value);
      i = static_cast<size_t>(result.ptr - text.data());
      // A number must be followed by a separator or the closer, so "1x" and "1{" are refused.
      if (i < text.size()) {
        char next = text[i];
        if (next != ' ' && next != '\t' && next != ',' && next != close && next != '\n' && next != '\r')
          return std::nullopt;
      }
    }
  }
  // Text with no opener, or with unbalanced brackets, is refused: "1, 2" gives nothing.
  if (!sawOpen || depth != 0) return std::nullopt;
  return numbers;
}

}  // namespace

std::optional<Point> pointFromString(std::string_view text) {
  auto n = numbersIn(text, '{', '}');
  if (!n || n->size() != 2) return std::nullopt;
  return Point{(*n)[0], (*n)[1]};
}

std::optional<Size> sizeFromString(std::string_view text) {
  auto n = numbersIn(text, '{', '}');
  if (!n || n->size() != 2) return std::nullopt;
  return Size{(*n)[0], (*n)[1]};
}

std::optional<Rect> rectFromString(std::string_view text) {
  auto n = numbersIn(text, '{', '}');
  if (!n || n->size() != 4) return std::nullopt;
  // The numbers go in order x, y, width, height: "{{1, 2}, {3, 4}}" gives origin (1,2) and size
  // (3,4).
  return Rect{{(*n)[0], (*n)[1]}, {(*n)[2], (*n)[3]}};
}

std::optional<AffineTransform> transformFromString(std::string_view text) {
  auto n = numbersIn(text, '[', ']');
  if (!n || n->size() != 6) return std::nullopt;
  return AffineTransform{(*n)[0], (*n)[1], (*n)[2], (*n)[3], (*n)[4], (*n)[5]};
}

}  // namespace quorlith
