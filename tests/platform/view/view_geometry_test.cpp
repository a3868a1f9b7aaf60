/*
 * Checks View geometry. The frame is derived as the upright bounding box of the bounds size,
 * transformed about the centre. The bounds origin scrolls subviews without moving the view.
 * Setters keep the centre and the bounds origin. Points and rects convert up and down through
 * every ancestor's bounds origin and transform, and back. A view scaled to zero yields NaN and
 * cannot be hit. Subviews resize by their autoresizing masks when the parent's frame changes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/view/view.h"

namespace quorlith {
namespace {

constexpr double kPi = std::numbers::pi;

// Rotations leave rounding errors, so rects and points are compared within 1e-9, and the actual
// value is printed on failure.
void expectRectNear(const Rect& actual, const Rect& expected, const std::string& what) {
  EXPECT_NEAR(actual.origin.x, expected.origin.x, 1e-9) << what << ": " << toString(actual);
  EXPECT_NEAR(actual.origin.y, expected.origin.y, 1e-9) << what << ": " << toString(actual);
  EXPECT_NEAR(actual.size.width, expected.size.width, 1e-9) << what << ": " << toString(actual);
  EXPECT_NEAR(actual.size.height, expected.size.height, 1e-9) << what << ": " << toString(actual);
}

void expectPointNear(Point actual, Point expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-9) << what << ": " << toString(actual);
  EXPECT_NEAR(actual.y, expected.y, 1e-9) << what << ": " << toString(actual);
}

// With bounds 100 × 50 centred at (200, 100), a quarter turn gives a 50 × 100 box at (175, 50).
// Scale (−1, 0.5) gives 100 × 25 at (150, 87.5). The eighth-turn side is (100 + 50) / √2.
TEST(ViewGeometry, FrameIsTheUprightBoxOfTheTransformedBounds) {
  const double diagonal = 150 / std::sqrt(2.0);  // a 100 × 50 box turned by 45°
  struct Case {
    const char* name;
    Rect bounds;
    AffineTransform transform;
    Rect frame;
  } cases[] = {
      {"upright", Rect::make(0, 0, 100, 50), {}, Rect::make(150, 75, 100, 50)},
      {"quarter turn", Rect::make(0, 0, 100, 50), AffineTransform::rotation(kPi / 2), Rect::make(175, 50, 50, 100)},
      {"eighth turn", Rect::make(0, 0, 100, 50), AffineTransform::rotation(kPi / 4),
       Rect::make(200 - diagonal / 2, 100 - diagonal / 2, diagonal, diagonal)},
      {"doubled", Rect::make(0, 0, 100, 50), AffineTransform::scale(2, 2), Rect::make(100, 50, 200, 100)},
      {"mirrored and squashed", Rect::make(0, 0, 100, 50), AffineTransform::scale(-1, 0.5),
       Rect::make(150, 87.5, 100, 25)},
      {"bounds origin does not move the frame", Rect::make(-30, 400, 100, 50), AffineTransform::rotation(kPi / 2),
       Rect::make(175, 50, 50, 100)},
  };
  for (const auto& c : cases) {
    auto view = std::make_shared<View>();
    view->setBounds(c.bounds);
    view->setCenter({200, 100});
    view->setTransform(c.transform);
    expectRectNear(view->frame(), c.frame, c.name);
    // Only the frame is derived; the centre and bounds read back exactly as set.
    EXPECT_EQ(view->center(), (Point{200, 100})) << c.name;
    EXPECT_EQ(view->bounds(), c.bounds) << c.name;
  }
}

// Initialising from the frame (10, 20, 100, 50) sets the centre to its middle (60, 45) and the
// bounds origin to zero.
TEST(ViewGeometry, SettersKeepWhatTheToolkitKeeps) {
  auto view = std::make_shared<View>(Rect::make(10, 20, 100, 50));
  EXPECT_EQ(view->center(), (Point{60, 45}));
  EXPECT_EQ(view->bounds(), Rect::make(0, 0, 100, 50));

  view->setTransform(AffineTransform::rotation(kPi / 3));
  // Under a rotation, setBounds changes the size but leaves the centre at (60, 45).
  view->setBounds(Rect::make(5, 5, 40, 40));  // resizes about the centre
  EXPECT_EQ(view->center(), (Point{60, 45}));

  view->setTransform(AffineTransform::identity());
  // The frame (0, 0, 30, −10) is read as y from −10 to 0, so the centre is (15, −5). The bounds
  // keep the origin (5, 5) set earlier and take the size 30 × 10.
  view->setFrame(Rect::make(0, 0, 30, -10));  // a negative height is read upright
  EXPECT_EQ(view->center(), (Point{15, -5}));
  EXPECT_EQ(view->bounds(), Rect::make(5, 5, 30, 10));  // origin kept
  EXPECT_EQ(view->frame(), Rect::make(0, -10, 30, 10));
}

// A child's frame is in the parent's bounds coordinates. Its root position is parent origin +
// child origin − parent bounds origin: 100 + 60 − 50 = 110 and 100 + 30 − 20 = 110.
TEST(ViewGeometry, SubviewsSitInTheParentsBoundsCoordinates) {
  auto root = std::make_shared<View>(Rect::make(0, 0, 500, 500));
  auto parent = std::make_shared<View>(Rect::make(100, 100, 200, 200));
  auto child = std::make_shared<View>(Rect::make(60, 30, 10, 10));
  root->addSubview(parent);
  parent->addSubview(child);
  expectPointNear(child->convertPointTo({0, 0}, nullptr), {160, 130}, "unscrolled");
  parent->setBounds(Rect::make(50, 20, 200, 200));  // scrolls the contents up and left
  expectPointNear(child->convertPointTo({0, 0}, nullptr), {110, 110}, "scrolled");
  // Changing only the bounds origin leaves the parent's own frame in place.
  EXPECT_EQ(parent->frame(), Rect::make(100, 100, 200, 200));
}

// A nullptr target means the root's coordinate space. Each conversion can be undone by converting
// the other way.
TEST(ViewGeometry, PointsConvertThroughEveryTransformAndBack) {
  auto root = std::make_shared<View>(Rect::make(0, 0, 1000, 1000));
  auto rotated = std::make_shared<View>();
  rotated->setBounds(Rect::make(0, 0, 100, 50));
  rotated->setCenter({200, 100});
  rotated->setTransform(AffineTransform::rotation(kPi / 2));
  root->addSubview(rotated);
  // The top-left corner, 50 left and 25 up of the centre, turns to 25 right and 50 up.
  expectPointNear(rotated->convertPointTo({0, 0}, nullptr), {225, 50}, "corner to root");
  expectPointNear(rotated->convertPointFrom({225, 50}, root.get()), {0, 0}, "corner from root");
  // Converting the whole bounds to the root gives the upright box of the turned corners, which is
  // exactly the frame.
  expectRectNear(rotated->convertRectTo(rotated->bounds(), root.get()), rotated->frame(), "bounds to root");
  // One level deeper, a child doubled about its centre (5, 5): its corner lands at (-5, -5) in
  // the turned parent, which turns it to 30 right and 55 up of the parent's centre.
  auto doubled = std::make_shared<View>(Rect::make(0, 0, 10, 10));
  doubled->setTransform(AffineTransform::scale(2, 2));
  rotated->addSubview(doubled);
  expectPointNear(doubled->convertPointTo({0, 0}, nullptr), {230, 45}, "two levels to root");
  // Converting from the root into the doubled child undoes both the turn and the scale.
  expectPointNear(root->convertPointTo({230, 45}, doubled.get()), {0, 0}, "two levels from root");

  // Two branches, each two levels deep, turned, scaled and scrolled differently.
  auto outerA = std::make_shared<View>(Rect::make(300, 300, 400, 300));
  // The two branches meet only at the root. A conversion between them goes up one branch and down
  // the other through rotations, scales, a mirror and a shifted bounds origin, and each trip must
  // come back within 1e-9.
  outerA->setTransform(AffineTransform::rotation(0.5).scaledBy(1.5, 1.5));
  outerA->setBounds(Rect::make(-20, 35, 400, 300));
  auto innerA = std::make_shared<View>(Rect::make(100, 80, 120, 60));
  innerA->setTransform(AffineTransform::rotation(-1.2).scaledBy(0.5, 2));
  auto outerB = std::make_shared<View>(Rect::make(50, 600, 300, 200));
  outerB->setTransform(AffineTransform::scale(-1, 1).rotatedBy(2.0));
  auto innerB = std::make_shared<View>(Rect::make(10, 10, 80, 80));
  innerB->setTransform(AffineTransform::rotation(kPi / 5));
  root->addSubview(outerA);
  outerA->addSubview(innerA);
  root->addSubview(outerB);
  outerB->addSubview(innerB);

  for (Point p : {Point{0, 0}, Point{12.5, -40}, Point{119, 59}}) {
    Point there = innerA->convertPointTo(p, innerB.get());
    expectPointNear(innerB->convertPointTo(there, innerA.get()), p, "A to B and back");
    expectPointNear(innerA->convertPointFrom(there, innerB.get()), p, "from B");
    // The same trip by way of the root.
    expectPointNear(innerB->convertPointFrom(innerA->convertPointTo(p, nullptr), nullptr), there, "via root");
  }
}

// A zero x scale has no inverse, so mapping a root point into flat gives NaN. hitTest therefore
// cannot land in flat and falls back to the root.
TEST(ViewGeometry, ConvertingIntoAViewScaledToNothingGivesNaN) {
  auto root = std::make_shared<View>(Rect::make(0, 0, 100, 100));
  auto flat = std::make_shared<View>(Rect::make(0, 0, 10, 10));
  flat->setTransform(AffineTransform::scale(0, 1));
  root->addSubview(flat);
  EXPECT_TRUE(std::isnan(flat->convertPointFrom({5, 5}, root.get()).x));
  EXPECT_EQ(root->hitTest({5, 5}), root);  // and it cannot be touched
}

// The parent grows by 100 in width and 50 in height. With no flags the child keeps its frame.
// Flexible size absorbs all growth: 130 × 90. Flexible left and top margins take it instead: (110,
// 70).
TEST(ViewGeometry, SubviewsFollowTheirAutoresizingMask) {
  struct Case {
    Autoresizing mask;
    Rect after;  // the parent grows from 100 × 100 to 200 × 150
  } cases[] = {
      {Autoresizing::None, Rect::make(10, 20, 30, 40)},
      {Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight, Rect::make(10, 20, 130, 90)},
      {Autoresizing::FlexibleLeftMargin | Autoresizing::FlexibleTopMargin, Rect::make(110, 70, 30, 40)},
      // Margins 10 and 60 share a growth of 100 as 1 : 6.
      {Autoresizing::FlexibleLeftMargin | Autoresizing::FlexibleRightMargin, Rect::make(10 + 100.0 / 7, 20, 30, 40)},
  };
  for (const auto& c : cases) {
    auto parent = std::make_shared<View>(Rect::make(0, 0, 100, 100));
    auto child = std::make_shared<View>(Rect::make(10, 20, 30, 40));
    child->setAutoresizingMask(c.mask);
    parent->addSubview(child);
    // Setting the parent's frame is what resizes its subviews by their masks.
    parent->setFrame(Rect::make(0, 0, 200, 150));
    expectRectNear(child->frame(), c.after, "mask " + std::to_string(static_cast<unsigned>(c.mask)));
  }
}

}  // namespace
}  // namespace quorlith
