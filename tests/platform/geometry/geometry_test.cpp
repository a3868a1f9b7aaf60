/*
 * Tests the text forms of Point, Rect and AffineTransform, and the arithmetic on transforms and
 * rects. toString writes each number in the shortest form that parses back to the same double:
 * braces for points and rects, brackets for the six transform values. The parsers accept extra
 * spaces, explicit signs and exponents. They reject wrong counts, the wrong bracket type, unclosed
 * braces, non-numbers and nan.
 */
#include "platform/geometry/geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace quorlith {
namespace {

TEST(GeometryText, WritesShortestRoundTrippingNumbers) {
  EXPECT_EQ(toString(Point{1, -2.5}), "{1, -2.5}");
  EXPECT_EQ(toString(Rect::make(0, 0, 540, 540)), "{{0, 0}, {540, 540}}");
  EXPECT_EQ(toString(AffineTransform::identity()), "[1, 0, 0, 1, 0, 0]");
  // Negative zero is written as "0", and 1e21 switches to exponent form.
  EXPECT_EQ(toString(Point{-0.0, 1e21}), "{0, 1e+21}");
  const double awkward[] = {0.1, 1.0 / 3.0, std::numbers::pi, 4400, -1e-300, 123456789.123456789};
  for (double v : awkward) {
    // Each value is parsed back with both signs, so the check covers negative numbers too.
    auto back = pointFromString(toString(Point{v, -v}));
    ASSERT_TRUE(back) << v;
    EXPECT_EQ(back->x, v);
    EXPECT_EQ(back->y, -v);
  }
}

TEST(GeometryText, ReadsTolerantlyAndRejectsGarbage) {
  struct Case {
    const char* text;
    bool ok;
    Rect expected;
  } cases[] = {
      {"{{0, 0}, {540, 540}}", true, Rect::make(0, 0, 540, 540)},
      {"  { { -1.5e2 ,+2 },{3E0,  4 } }  ", true, Rect::make(-150, 2, 3, 4)},
      {"{{1,2},{3,4}}", true, Rect::make(1, 2, 3, 4)},
      {"{{1, 2}, {3}}", false, {}},
      {"{{1, 2}, {3, 4}", false, {}},
      {"{{1, 2}, {3, x}}", false, {}},
      {"", false, {}},
      {"{{1, 2}, {3, 4, 5}}", false, {}},
      {"{{nan, 2}, {3, 4}}", false, {}},
  };
  // Only rows marked ok compare the parsed Rect; the expected value of failing rows goes unused.
  for (const auto& c : cases) {
    auto r = rectFromString(c.text);
    EXPECT_EQ(r.has_value(), c.ok) << c.text;
    if (r && c.ok) {
      EXPECT_EQ(*r, c.expected) << c.text;
    }
  }
  auto t = transformFromString("[0.5, -0.25, 1e-3, 2, -10, 4400]");
  ASSERT_TRUE(t);
  EXPECT_EQ(*t, (AffineTransform{0.5, -0.25, 1e-3, 2, -10, 4400}));
  // Five values are rejected, and so are braces in place of brackets.
  EXPECT_FALSE(transformFromString("[1, 0, 0, 1, 0]"));
  EXPECT_FALSE(transformFromString("{1, 0, 0, 1, 0, 0}"));
  EXPECT_EQ(*pointFromString("{4400,4400}"), (Point{4400, 4400}));
}

TEST(AffineTransform, ComposesInvertsAndBoundsRects) {
  auto rotate = AffineTransform::rotation(std::numbers::pi / 2);
  Point p = rotate.apply(Point{1, 0});
  EXPECT_NEAR(p.x, 0, 1e-12);
  EXPECT_NEAR(p.y, 1, 1e-12);

  // Scale first, then move: (1, 1) -> (2, 2) -> (12, 2).
  auto t = AffineTransform::scale(2, 2).concatenating(AffineTransform::translation(10, 0));
  EXPECT_EQ(t.apply(Point{1, 1}), (Point{12, 2}));
  // scaledBy puts the scale before the existing translation, matching the scale-then-translate
  // order above.
  EXPECT_EQ(AffineTransform::translation(10, 0).scaledBy(2, 2).apply(Point{1, 1}), (Point{12, 2}));

  auto inverse = t.inverted();
  ASSERT_TRUE(inverse);
  EXPECT_EQ(inverse->apply(Point{12, 2}), (Point{1, 1}));
  // A zero x scale cannot be undone, so inverted returns an empty optional.
  EXPECT_FALSE(AffineTransform::scale(0, 1).inverted());

  // A quarter turn maps the 100 × 50 box centred on the origin to the 50 × 100 box that bounds the
  // turned corners.
  Rect box = Rect::make(-50, -25, 100, 50).applying(rotate);
  EXPECT_NEAR(box.origin.x, -25, 1e-9);
  EXPECT_NEAR(box.origin.y, -50, 1e-9);
  EXPECT_NEAR(box.size.width, 50, 1e-9);
  EXPECT_NEAR(box.size.height, 100, 1e-9);
}

TEST(Rect, EdgesAndSetOperations) {
  Rect r = Rect::make(10, 10, -4, 6);  // negative width extends left
  EXPECT_EQ(r.standardized(), Rect::make(6, 10, 4, 6));
  EXPECT_TRUE(r.contains(Point{6, 10}));
  EXPECT_FALSE(r.contains(Point{10, 10}));  // right edge is outside
  EXPECT_EQ(Rect::make(0, 0, 2, 2).unionWith(Rect::make(5, 5, 1, 1)), Rect::make(0, 0, 6, 6));
  // Disjoint rects intersect to an empty default Rect.
  EXPECT_EQ(Rect::make(0, 0, 2, 2).intersection(Rect::make(5, 5, 1, 1)), Rect{});
  // integral grows outward: the origin floors to 0, and the far edges 1.5 and 1.2 ceil to 2.
  EXPECT_EQ(Rect::make(0.5, 0.2, 1, 1).integral(), Rect::make(0, 0, 2, 2));
  // Insetting 2 and 3 from each side leaves 10 − 4 = 6 by 10 − 6 = 4.
  EXPECT_EQ(Rect::make(0, 0, 10, 10).insetBy(2, 3), Rect::make(2, 3, 6, 4));
}

}  // namespace
}  // namespace quorlith
