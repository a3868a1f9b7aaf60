#pragma once
// Plain geometry in points: Point, Size, Rect and AffineTransform, with the toolkit's text forms.
//
// A Rect keeps its origin and size as given (a negative width is allowed and means the
// box extends to the left); helpers that need an upright box standardise first.
// AffineTransform maps (x, y) to (a·x + c·y + tx, b·x + d·y + ty).
//
//   Rect r = Rect{{10, 20}, {100, 50}}.applying(AffineTransform::rotation(0.5));
//   std::string s = toString(r);   // "{{x, y}, {w, h}}"

#include <cmath>
#include <optional>
#include <string>
#include <string_view>

namespace quorlith {

struct Point {
  double x = 0;
  double y = 0;
  friend bool operator==(const Point&, const Point&) = default;
  Point operator+(Point o) const { return {x + o.x, y + o.y}; }
  Point operator-(Point o) const { return {x - o.x, y - o.y}; }
  Point operator*(double s) const { return {x * s, y * s}; }
};

struct Size {
  double width = 0;
  double height = 0;
  friend bool operator==(const Size&, const Size&) = default;
};

struct AffineTransform;

struct Rect {
  Point origin;
  Size size;

  static Rect make(double x, double y, double w, double h) { return {{x, y}, {w, h}}; }
  friend bool operator==(const Rect&, const Rect&) = default;

  double minX() const { return std::fmin(origin.x, origin.x + size.width); }
  double minY() const { return std::fmin(origin.y, origin.y + size.height); }
  double maxX() const { return std::fmax(origin.x, origin.x + size.width); }
  double maxY() const { return std::fmax(origin.y, origin.y + size.height); }
  double midX() const { return origin.x + size.width / 2; }
  double midY() const { return origin.y + size.height / 2; }
  double width() const { return std::fabs(size.width); }
  double height() const { return std::fabs(size.height); }
  Point center() const { return {midX(), midY()}; }

  bool isEmpty() const { return size.width == 0 || size.height == 0; }
  // Same box with a non-negative size.
  Rect standardized() const { return {{minX(), minY()}, {width(), height()}}; }
  // Points on the right or bottom edge are outside, as the toolkit has it.
  bool contains(Point p) const {
    return p.x >= minX() && p.x < maxX() && p.y >= minY() && p.y < maxY();
  }
  bool contains(const Rect& r) const;
  bool intersects(const Rect& r) const;
  Rect insetBy(double dx, double dy) const;
  Rect offsetBy(double dx, double dy) const { return {{origin.x + dx, origin.y + dy}, size}; }
  Rect unionWith(const Rect& r) const;
  // The intersection, or an empty rect at the origin when the boxes do not overlap.
  Rect intersection(const Rect& r) const;
  // Smallest box with integral edges that holds this one.
  Rect integral() const;
  // Upright bounding box of the four transformed corners.
  Rect applying(const AffineTransform& t) const;
};

struct AffineTransform {
  double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static AffineTransform identity() { return {}; }
  static AffineTransform translation(double x, double y) { return {1, 0, 0, 1, x, y}; }
  static AffineTransform scale(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
  static AffineTransform rotation(double radians);

  friend bool operator==(const AffineTransform&, const AffineTransform&) = default;
  bool isIdentity() const { return *this == AffineTransform{}; }

  // `then` applies after this one: p -> then(this(p)).
  AffineTransform concatenating(const AffineTransform& then) const;
  AffineTransform translatedBy(double x, double y) const;  // translation first, then this
  AffineTransform scaledBy(double sx, double sy) const;    // scaling first, then this
  AffineTransform rotatedBy(double radians) const;         // rotation first, then this
  // The inverse, or nothing when the matrix is singular.
  std::optional<AffineTransform> inverted() const;

  Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // Applies the linear part only, as the toolkit does for sizes.
  Size apply(Size s) const { return {a * s.width + c * s.height, b * s.width + d * s.height}; }
};

// Text forms: "{x, y}", "{w, h}", "{{x, y}, {w, h}}", "[a, b, c, d, tx, ty]". Numbers are written
// with the shortest digits that read back as the same double.
std::string toString(Point p);
std::string toString(Size s);
std::string toString(const Rect& r);
std::string toString(const AffineTransform& t);

// Tolerant readers: spaces anywhere, signs, exponents. Unparsable text gives nothing.
std::optional<Point> pointFromString(std::string_view text);
std::optional<Size> sizeFromString(std::string_view text);
std::optional<Rect> rectFromString(std::string_view text);
std::optional<AffineTransform> transformFromString(std::string_view text);

// Formats one number as its shortest round-tripping decimal ("1", "0.5", "1e+20").
std::string formatNumber(double value);

}  // namespace quorlith
