/*
 * Builds 4 × 4 row-vector matrices; each factory starts from the identity and sets a few entries.
 * Building steps multiply in on the left so they act before what is already there. apply divides
 * by w and gives nothing once w is no longer above kNearestW. flattened keeps the rows and columns
 * for x, y and w as a 3 × 3 ProjectiveTransform. That transform composes, inverts through
 * cofactors and maps points and rectangles under the same w rule.
 */
#include "platform/view/transform3d.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quorlith {

namespace {

// Below this a homogeneous coordinate counts as at (or behind) the eye.
constexpr double kNearestW = 1e-9;

}  // namespace

Transform3D Transform3D::perspective(double m34) {
  Transform3D t;
  // Example: m34 = −0.002 puts the eye 500 in front. A point at z = 100 gets w = 1 − 0.2 = 0.8, so
  // its x and y grow by 1.25.
  t.m34 = m34;
  return t;
}

Transform3D Transform3D::translation(double tx, double ty, double tz) {
  Transform3D t;
  // The offsets sit in the last row because [x y z 1] · M adds that row once.
  t.m41 = tx;
  t.m42 = ty;
  t.m43 = tz;
  return t;
}

Transform3D Transform3D::scale(double sx, double sy, double sz) {
  Transform3D t;
  t.m11 = sx;
  t.m22 = sy;
  t.m33 = sz;
  return t;
}

Transform3D Transform3D::rotation(double radians, double x, double y, double z) {
  double length = std::sqrt(x * x + y * y + z * z);
  // A zero axis cannot be normalised, so it returns the identity instead of dividing by zero.
  if (length == 0) return {};
  x /= length;
  y /= length;
  z /= length;
  // Example: about (0, 0, 1) by π/2, c = 0 and s = 1, so m12 = 1 and m21 = −1, and (1, 0, 0) maps
  // to (0, 1, 0).
  double c = std::cos(radians), s = std::sin(radians), k = 1 - c;
  // The row-vector form of the right-handed rotation about the axis.
  Transform3D t;
  t.m11 = k * x * x + c;
  t.m12 = k * x * y + s * z;
  t.m13 = k * x * z - s * y;
  t.m21 = k * x * y - s * z;
  t.m22 = k * y * y + c;
  t.m23 = k * y * z + s * x;
  t.m31 = k * x * z + s * y;
  t.m32 = k * y * z - s * x;
  t.m33 = k * z * z + c;
  return t;
}

Transform3D Transform3D::concatenating(const Transform3D& o) const {
  const double a[4][4] = {{m11, m12, m13, m14}, {m21, m22, m23, m24}, {m31, m32, m33, m34}, {m41, m42, m43, m44}};
  const double b[4][4] = {{o.m11, o.m12, o.m13, o.m14},
                          {o.m21, o.m22, o.m23, o.m24},
                          {o.m31, o.m32, o.m33, o.m34},
                          {o.m41, o.m42, o.m43, o.m44}};
  double r[4][4] = {};
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      // r = a · b, so with row vectors a point goes through this matrix first, then through o.
      for (int k = 0; k < 4; ++k) r[i][j] += a[i][k] * b[k][j];
    }
  }
  return {r[0][0], r[0][1], r[0][2], r[0][3], r[1][0], r[1][1], r[1][2], r[1][3],
          r[2][0], r[2][1], r[2][2], r[2][3], r[3][0], r[3][1], r[3][2], r[3][3]};
}

Transform3D Transform3D::translated(double tx, double ty, double tz) const {
  // Example: on a 2× scale, translated(10, 0, 0) sends x = 1 to 11 and then to 22.
  return translation(tx, ty, tz).concatenating(*this);
}

Transform3D Transform3D::scaled(double sx, double sy, double sz) const {
  return scale(sx, sy, sz).concatenating(*this);
}

Transform3D Transform3D::rotated(double radians, double x, double y, double z) const {
  return rotation(radians, x, y, z).concatenating(*this);
}

std::optional<Transform3D::Point3> Transform3D::apply(Point3 p) const {
  double w = p.x * m14 + p.y * m24 + p.z * m34 + m44;
  // Written as a negation so a NaN w is also rejected.
  if (!(w > kNearestW)) return std::nullopt;
  return Point3{(p.x * m11 + p.y * m21 + p.z * m31 + m41) / w, (p.x * m12 + p.y * m22 + p.z * m32 + m42) / w,
                (p.x * m13 + p.y * m23 + p.z * m33 + m43) / w};
}

ProjectiveTransform Transform3D::flattened() const {
  // z = 0 on the way in and the depth thrown away on the way out: rows 1, 2 and 4, columns 1, 2, 4.
  return {m11, m12, m14, m21, m22, m24, m41, m42, m44};
}

// --- ProjectiveTransform ---

ProjectiveTransform ProjectiveTransform::fromAffine(const AffineTransform& t) {
  // AffineTransform's a, b / c, d / tx, ty fill the rows, with a third column of 0, 0, 1, so
  // isAffine holds.
  return {t.a, t.b, 0, t.c, t.d, 0, t.tx, t.ty, 1};
}

ProjectiveTransform ProjectiveTransform::concatenating(const ProjectiveTransform& o) const {
  // The same row-times-column product as the 4 × 4 case: this first, then o.
  return {m11 * o.m11 + m12 * o.m21 + m13 * o.m31, m11 * o.m12 + m12 * o.m22 + m13 * o.m32,
          m11 * o.m13 + m12 * o.m23 + m13 * o.m33, m21 * o.m11 + m22 * o.m21 + m23 * o.m31,
          m21 * o.m12 + m22 * o.m22 + m23 * o.m32, m21 * o.m13 + m22 * o.m23 + m23 * o.m33,
          m31 * o.m11 + m32 * o.m21 + m33 * o.m31, m31 * o.m12 + m32 * o.m22 + m33 * o.m32,
          m31 * o.m13 + m32 * o.m23 + m33 * o.m33};
}

std::optional<ProjectiveTransform> ProjectiveTransform::inverted() const {
  // Cofactors along the first row give the determinant, and they are reused as the inverse's first
  // column.
  double c11 = m22 * m33 - m23 * m32, c12 = m23 * m31 - m21 * m33, c13 = m21 * m32 - m22 * m31;
  double det = m11 * c11 + m12 * c12 + m13 * c13;
  // The determinant grows with the cube of the entries, so the threshold is cubed too. Example:
  // entries near 1e-3 with det 1e-9 pass a threshold of 1e-21. The 1e-300 floor keeps the scale
  // above zero.
  double scaleOfEntries = std::max({std::fabs(m11), std::fabs(m12), std::fabs(m21), std::fabs(m22),
                                    std::fabs(m33), 1e-300});
  if (!std::isfinite(det) || std::fabs(det) <= 1e-12 * scaleOfEntries * scaleOfEntries * scaleOfEntries) {
    return std::nullopt;
  }
  double inv = 1 / det;
  // The adjugate (transposed cofactors) divided by the determinant.
  ProjectiveTransform r{c11 * inv,
                        (m13 * m32 - m12 * m33) * inv,
                        (m12 * m23 - m13 * m22) * inv,
                        c12 * inv,
                        (m11 * m33 - m13 * m31) * inv,
                        (m13 * m21 - m11 * m23) * inv,
                        c13 * inv,
                        (m12 * m31 - m11 * m32) * inv,
                        (m11 * m22 - m12 * m21) * inv};
  // Keep affine results exactly affine (w = 1), so an upright tree stays on the exact path.
  if (isAffine()) {
    r.m13 = 0;
    r.m23 = 0;
    r.m33 = 1;
  }
  return r;
}

std::optional<Point> ProjectiveTransform::map(Point p) const {
  double w = m13 * p.x + m23 * p.y + m33;
  // At or behind the eye, or NaN, nothing maps.
  if (!(w > kNearestW)) return std::nullopt;
  Point r{(m11 * p.x + m21 * p.y + m31) / w, (m12 * p.x + m22 * p.y + m32) / w};
  // Also rejects results that overflowed to infinity after the division.
  if (!std::isfinite(r.x) || !std::isfinite(r.y)) return std::nullopt;
  return r;
}

Point ProjectiveTransform::apply(Point p) const {
  if (auto mapped = map(p)) return *mapped;
  // Gives callers a Point every time; NaN marks one that did not map.
  double nan = std::numeric_limits<double>::quiet_NaN();
  return {nan, nan};
}

std::optional<Rect> ProjectiveTransform::mapRect(const Rect& rect) const {
  // Standardised first, so a rectangle with negative size maps the same as its upright form.
  Rect r = rect.standardized();
  double minX = 0, minY = 0, maxX = 0, maxY = 0;
  const Point corners[4] = {{r.minX(), r.minY()}, {r.maxX(), r.minY()}, {r.maxX(), r.maxY()}, {r.minX(), r.maxY()}};
  for (int i = 0; i < 4; ++i) {
    auto p = map(corners[i]);
    // One corner that does not map makes the whole rectangle fail.
    if (!p) return std::nullopt;
    if (i == 0) {
      // The first corner seeds the bounds, so no sentinel values are needed.
      minX = maxX = p->x;
      minY = maxY = p->y;
    } else {
      minX = std::min(minX, p->x);
      maxX = std::max(maxX, p->x);
      minY = std::min(minY, p->y);
      maxY = std::max(maxY, p->y);
    }
  }
  return Rect::make(minX, minY, maxX - minX, maxY - minY);
}

}  // namespace quorlith
