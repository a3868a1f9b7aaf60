/*
 * Checks that hitTest returns the deepest, frontmost view under a point. The point is mapped
 * through each view's transform, not read against its frame. Hidden, nearly transparent and
 * non-interactive views are skipped together with their subviews. Points inside a subview but
 * outside its non-clipping parent miss that subview. A point outside the root gives null.
 */
#include <gtest/gtest.h>

#include <functional>
#include <numbers>

#include "platform/view/image_view.h"
#include "platform/view/label.h"
#include "platform/view/view.h"

namespace quorlith {
namespace {

// A 100 × 50 box centred at (200, 100) has the unturned frame (150, 75, 100, 50). Turned 45°, its
// long axis runs diagonally down and to the right.
TEST(HitTest, FollowsTheTransformNotTheFrame) {
  auto root = std::make_shared<View>(Rect::make(0, 0, 500, 500));
  auto turned = std::make_shared<View>();
  turned->setBounds(Rect::make(0, 0, 100, 50));
  turned->setCenter({200, 100});
  turned->setTransform(AffineTransform::rotation(std::numbers::pi / 4));
  root->addSubview(turned);

  // 45 points out along the turned long axis: inside the box, below its unturned frame.
  Point alongAxis{200 + 45 / std::sqrt(2.0), 100 + 45 / std::sqrt(2.0)};
  EXPECT_FALSE(Rect::make(150, 75, 100, 50).contains(alongAxis));
  // The point lies 45 along the turned long axis, under the half-length of 50, and 0 across it, so
  // the turned view takes it.
  EXPECT_EQ(root->hitTest(alongAxis), turned);
  // Inside the unturned frame's corner, outside the turned box.
  EXPECT_EQ(root->hitTest({245, 80}), root);
  EXPECT_EQ(root->hitTest({200, 100}), turned);
}

// A front view with alpha 0.01 is still hit and one with 0.009 is not. Whenever the front view is
// skipped, its inner subview is skipped with it.
TEST(HitTest, FrontmostTouchableViewWins) {
  struct Case {
    const char* name;
    std::function<void(View& front)> change;
    bool frontHit;
  } cases[] = {
      {"front as is", [](View&) {}, true},
      {"front hidden", [](View& v) { v.setHidden(true); }, false},
      {"front nearly transparent", [](View& v) { v.setAlpha(0.009); }, false},
      {"front faint but touchable", [](View& v) { v.setAlpha(0.01); }, true},
      {"front without interaction", [](View& v) { v.setUserInteractionEnabled(false); }, false},
  };
  for (const auto& c : cases) {
    auto root = std::make_shared<View>(Rect::make(0, 0, 100, 100));
    auto back = std::make_shared<View>(Rect::make(0, 0, 60, 60));
    // (50, 50) lies in both back and front. In front's bounds it is (10, 10), which falls inside
    // inner.
    auto front = std::make_shared<View>(Rect::make(40, 40, 60, 60));
    auto inner = std::make_shared<View>(Rect::make(0, 0, 20, 20));  // skipped along with its parent
    root->addSubview(back);
    root->addSubview(front);
    front->addSubview(inner);
    c.change(*front);
    EXPECT_EQ(root->hitTest({50, 50}), c.frontHit ? inner : back) << c.name;
  }
}

// parent does not clip, yet a point in the part of overhang lying outside parent never reaches
// overhang, because the search stops at parent's edge.
TEST(HitTest, PointsOutsideAViewMissItsSubviews) {
  auto root = std::make_shared<View>(Rect::make(0, 0, 300, 300));
  auto parent = std::make_shared<View>(Rect::make(0, 0, 100, 100));
  auto overhang = std::make_shared<View>(Rect::make(80, 80, 100, 100));  // reaches past its parent
  root->addSubview(parent);
  parent->addSubview(overhang);
  EXPECT_FALSE(parent->clipsToBounds());
  EXPECT_EQ(root->hitTest({90, 90}), overhang);
  EXPECT_EQ(root->hitTest({150, 150}), root);
  // Rects are half-open, so x = 300 on the root's right edge is outside and nothing is hit.
  EXPECT_EQ(root->hitTest({300, 10}), nullptr);  // the right edge is outside
}

// ImageView and Label start with user interaction off. The label, though frontmost, stays
// untouchable, so enabling only the picture lets the picture win.
TEST(HitTest, PicturesAndLabelsTakeNoTouchesUntilEnabled) {
  auto root = std::make_shared<View>(Rect::make(0, 0, 100, 100));
  auto picture = std::make_shared<ImageView>(Rect::make(0, 0, 100, 100));
  auto label = std::make_shared<Label>(Rect::make(0, 0, 100, 100), "Sale");
  root->addSubview(picture);
  root->addSubview(label);
  EXPECT_EQ(root->hitTest({50, 50}), root);
  picture->setUserInteractionEnabled(true);
  EXPECT_EQ(root->hitTest({50, 50}), picture);
}

}  // namespace
}  // namespace quorlith
