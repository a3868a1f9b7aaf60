#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/view/transform3d.h"
#include "platform/view/view.h"

namespace quorlith {
namespace {

constexpr double kPi = std::numbers::pi;

// A turn of 30 degrees about the vertical axis seen with the eye 500 points away: the right edge
// comes towards the eye (z = +50 at x = 100), the left edge goes away.
Transform3D tiltedThirtyDegrees() { return Transform3D::perspective(-0.002).rotated(-kPi / 6, 0, 1, 0); }

TEST(Transform3D, MapsPointsTheWayTheMatrixSays) {
  // (100, 0, 0) turns to (86.60, 0, 50); w = 1 − 0.002 × 50 = 0.9.
  auto p = tiltedThirtyDegrees().apply({100, 0, 0});
  ASSERT_TRUE(p);
  EXPECT_NEAR(p->x, 100 * std::cos(kPi / 6) / 0.9, 1e-9);
  EXPECT_NEAR(p->y, 0, 1e-9);
  auto flat = tiltedThirtyDegrees().flattened().map({-100, -50});
  ASSERT_TRUE(flat);
  EXPECT_NEAR(flat->x, -100 * std::cos(kPi / 6) / 1.1, 1e-9);
  EXPECT_NEAR(flat->y, -50 / 1.1, 1e-9);

  // Steps apply before what is already there: turn first, then move.
  auto moved = Transform3D::identity().translated(10, 0, 0).rotated(kPi / 2, 0, 0, 1).apply({1, 0, 0});
  ASSERT_TRUE(moved);
  EXPECT_NEAR(moved->x, 10, 1e-12);
  EXPECT_NEAR(moved->y, 1, 1e-12);

  // About the z axis it turns the way the 2-D rotation does.
  AffineTransform turn = AffineTransform::rotation(0.7);
  ProjectiveTransform same = Transform3D::rotation(0.7, 0, 0, 1).flattened();
  EXPECT_NEAR(same.apply({3, 4}).x, turn.apply(Point{3, 4}).x, 1e-12);
  EXPECT_NEAR(same.apply({3, 4}).y, turn.apply(Point{3, 4}).y, 1e-12);

  // A point at or behind the eye does not map.
  EXPECT_FALSE(Transform3D::perspective(-0.002).apply({0, 0, 500}));
}

TEST(Transform3D, ProjectiveInverseUndoesTheTilt) {
  ProjectiveTransform t = Transform3D::perspective(-0.002)
                              .translated(140, 0, -150)
                              .rotated(-0.47, 0, 1, 0)
                              .flattened()
                              .concatenating(ProjectiveTransform::fromAffine(AffineTransform::translation(160, 280)));
  auto inverse = t.inverted();
  ASSERT_TRUE(inverse);
  for (Point p : {Point{0, 0}, Point{150, -150}, Point{-150, 150}, Point{37.5, 12}}) {
    Point back = inverse->apply(t.apply(p));
    EXPECT_NEAR(back.x, p.x, 1e-9);
    EXPECT_NEAR(back.y, p.y, 1e-9);
  }
  EXPECT_FALSE(Transform3D::scale(0, 1, 1).flattened().inverted());
}

struct TiltedTree {
  std::shared_ptr<View> root = std::make_shared<View>(Rect::make(0, 0, 600, 400));
  std::shared_ptr<View> card = std::make_shared<View>(Rect::make(200, 150, 200, 100));  // centre (300, 200)
  TiltedTree() {
    root->addSubview(card);
    card->setLayerTransform(tiltedThirtyDegrees());
  }
};

TEST(LayerTransform, ConvertsPointsThroughThePerspective) {
  TiltedTree tree;
  // The card's right edge, 100 points right of its centre, shows 96.2 points right of it.
  Point shown = tree.card->convertPointTo({200, 50}, nullptr);
  EXPECT_NEAR(shown.x, 300 + 100 * std::cos(kPi / 6) / 0.9, 1e-9);
  EXPECT_NEAR(shown.y, 200, 1e-9);
  Point back = tree.card->convertPointFrom(shown, nullptr);
  EXPECT_NEAR(back.x, 200, 1e-9);
  EXPECT_NEAR(back.y, 50, 1e-9);

  // The layer transform comes after the 2-D one: doubled first, then moved 10 points.
  auto plain = std::make_shared<View>(Rect::make(0, 0, 100, 100));
  tree.root->addSubview(plain);
  plain->setTransform(AffineTransform::scale(2, 2));
  plain->setLayerTransform(Transform3D::translation(10, 0, 0));
  Point p = plain->convertPointTo({60, 50}, nullptr);  // 10 right of the centre (50, 50)
  EXPECT_NEAR(p.x, 50 + 20 + 10, 1e-12);
  EXPECT_NEAR(p.y, 50, 1e-12);
}

TEST(LayerTransform, HitTestingFollowsTheTiltedPlane) {
  TiltedTree tree;
  const double nearEdge = 300 + 100 * std::cos(kPi / 6) / 0.9;  // 396.2
  const double farEdge = 300 - 100 * std::cos(kPi / 6) / 1.1;   // 221.3
  struct Case {
    const char* name;
    Point point;
    bool hitsCard;
  } cases[] = {
      {"centre", {300, 200}, true},
      {"just inside the near edge", {nearEdge - 1, 200}, true},
      {"inside the flat frame, past the near edge", {nearEdge + 2, 200}, false},
      {"just inside the far edge", {farEdge + 1, 200}, true},
      {"inside the flat frame, past the far edge", {farEdge - 2, 200}, false},
      // The near edge stands 111 points tall, so it reaches above the flat frame's top (150).
      {"above the flat frame at the near edge", {nearEdge - 1, 147}, true},
      // The far edge stands 91 points tall, so a point inside the flat frame misses there.
      {"below the far edge's top", {farEdge + 1, 152}, false},
  };
  for (const auto& c : cases) {
    auto hit = tree.root->hitTest(c.point);
    EXPECT_EQ(hit == tree.card, c.hitsCard) << c.name;
  }
}

TEST(LayerTransform, SubviewsOfATiltedViewAreHitWhereTheyShow) {
  TiltedTree tree;
  auto rightHalf = std::make_shared<View>(Rect::make(100, 0, 100, 100));
  tree.card->addSubview(rightHalf);
  Point shown = rightHalf->convertPointTo({90, 5}, nullptr);
  EXPECT_EQ(tree.root->hitTest(shown), rightHalf);
  EXPECT_EQ(tree.root->hitTest(tree.card->convertPointTo({50, 50}, nullptr)), tree.card);
}

}  // namespace
}  // namespace quorlith
