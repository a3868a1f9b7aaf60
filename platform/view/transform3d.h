#pragma once
// Transform3D: the 4 × 4 matrix of a view's 3-D layer transform, in the toolkit's convention: a
// point is the row [x y z 1], it maps to [x y z 1] · M, and the result is divided by its last
// coordinate. m34 is the perspective entry: −1/d puts the eye d points in front of the view
// (z grows towards the eye), so what comes nearer grows. Building steps apply before what is
// already there, so translated(...).rotated(...) turns a point first, then moves it.
//
// ProjectiveTransform: what such a matrix does to the flat plane z = 0 (a 3 × 3 matrix, laid out
// like Qt's QTransform, which draws it), composable with affine transforms, and invertible so that
// a touch can be traced back through a tilted view.
//
//   Transform3D t = Transform3D::perspective(-0.002).translated(40, 0, -150).rotated(-0.47, 0, 1, 0);
//   Point onScreen = t.flattened().apply({150, 0});

#include <optional>

#include "platform/geometry/geometry.h"

namespace quorlith {

struct ProjectiveTransform;

struct Transform3D {
  double m11 = 1, m12 = 0, m13 = 0, m14 = 0;
  double m21 = 0, m22 = 1, m23 = 0, m24 = 0;
  double m31 = 0, m32 = 0, m33 = 1, m34 = 0;
  double m41 = 0, m42 = 0, m43 = 0, m44 = 1;

  static Transform3D identity() { return {}; }
  // The identity with its perspective entry set.
  static Transform3D perspective(double m34);
  static Transform3D translation(double tx, double ty, double tz);
  static Transform3D scale(double sx, double sy, double sz);
  // Turns by `radians` about the axis (x, y, z); about (0, 0, 1) it matches
  // AffineTransform::rotation. A zero axis gives the identity.
  static Transform3D rotation(double radians, double x, double y, double z);

  // This, then `other`.
  Transform3D concatenating(const Transform3D& other) const;
  // The step first, then this.
  Transform3D translated(double tx, double ty, double tz) const;
  Transform3D scaled(double sx, double sy, double sz) const;
  Transform3D rotated(double radians, double x, double y, double z) const;

  bool isIdentity() const { return *this == Transform3D{}; }
  // Maps (x, y, z) and divides by the last coordinate; nothing when it lands at or behind the eye.
  struct Point3 {
    double x = 0, y = 0, z = 0;
  };
  std::optional<Point3> apply(Point3 point) const;
  // What the matrix does to the plane z = 0, seen flat.
  ProjectiveTransform flattened() const;

  friend bool operator==(const Transform3D&, const Transform3D&) = default;
};

// x' = (m11 x + m21 y + m31) / w, y' = (m12 x + m22 y + m32) / w, w = m13 x + m23 y + m33.
struct ProjectiveTransform {
  double m11 = 1, m12 = 0, m13 = 0;
  double m21 = 0, m22 = 1, m23 = 0;
  double m31 = 0, m32 = 0, m33 = 1;

  static ProjectiveTransform identity() { return {}; }
  static ProjectiveTransform fromAffine(const AffineTransform& t);

  bool isIdentity() const { return *this == ProjectiveTransform{}; }
  bool isAffine() const { return m13 == 0 && m23 == 0 && m33 == 1; }
  // The affine part (exact when isAffine()).
  AffineTransform affine() const { return {m11, m12, m21, m22, m31, m32}; }

  // This, then `other`.
  ProjectiveTransform concatenating(const ProjectiveTransform& other) const;
  std::optional<ProjectiveTransform> inverted() const;
  // Nothing when the point lands at or behind the eye (w ≤ 0) or at infinity.
  std::optional<Point> map(Point point) const;
  // map(), with NaN coordinates where map() gives nothing.
  Point apply(Point point) const;
  // The upright box around the mapped corners; nothing when a corner does not map.
  std::optional<Rect> mapRect(const Rect& rect) const;

  friend bool operator==(const ProjectiveTransform&, const ProjectiveTransform&) = default;
};

}  // namespace quorlith
