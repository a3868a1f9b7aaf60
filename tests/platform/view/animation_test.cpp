/*
 * Checks View::animate on a MainQueue. Changes made in the block show at once in the model values,
 * while presentation(t) gives the shown values between start and end, after any delay. Only views
 * in the animated view's tree animate, and a rotation is interpolated by angle. The completion
 * runs when the queue reaches the end, and a new animation starts from what is shown.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/runloop/main_queue.h"
#include "platform/view/view.h"

namespace quorlith {
namespace {

TEST(ViewAnimation, ModelChangesAtOnceAndThePresentationCatchesUp) {
  MainQueue queue;
  auto root = std::make_shared<View>(Rect::make(0, 0, 500, 500));
  auto panel = std::make_shared<View>(Rect::make(0, 400, 100, 100));
  auto outsider = std::make_shared<View>(Rect::make(0, 0, 10, 10));
  root->addSubview(panel);
  bool done = false;
  root->animate(
      queue, {0.4, 0.1},
      [&] {
        panel->setCenter({50, 150});
        panel->setTransform(AffineTransform::rotation(std::numbers::pi / 2));
        outsider->setAlpha(0);  // not in the animated tree: just jumps
      },
      [&](Finished) { done = true; }, AnimationCurve::Linear);

  EXPECT_EQ(panel->center(), (Point{50, 150}));
  EXPECT_EQ(panel->presentation(0.05).center, (Point{50, 450}));  // still in its delay
  EXPECT_TRUE(root->isAnimating(0.3));
  EXPECT_FALSE(outsider->isAnimating(0.3));

  ViewPresentation halfway = panel->presentation(0.3);
  // Time 0.3 is 0.2 s into the 0.4 s run after a 0.1 s delay, so the centre's y is halfway from
  // 450 to 150.
  EXPECT_NEAR(halfway.center.y, 300, 1e-9);
  // A turning view turns: halfway through a quarter turn it is an eighth turn, not shrunk.
  EXPECT_NEAR(halfway.transform.a, std::cos(std::numbers::pi / 4), 1e-9);
  EXPECT_NEAR(halfway.transform.b, std::sin(std::numbers::pi / 4), 1e-9);

  // The run ends at 0.1 + 0.4 = 0.5 s, so 0.49 falls just short of it.
  queue.advance(0.49);
  EXPECT_FALSE(done);
  queue.advance(0.01);
  EXPECT_TRUE(done);
  EXPECT_FALSE(root->isAnimating(queue.now()));
  EXPECT_EQ(panel->presentation(queue.now()).center, (Point{50, 150}));
}

TEST(ViewAnimation, ANewAnimationStartsFromWhereTheViewIsShown) {
  MainQueue queue;
  auto view = std::make_shared<View>(Rect::make(0, 0, 10, 10));
  view->animate(queue, {1, 0}, [&] { view->setAlpha(0); }, {}, AnimationCurve::Linear);
  queue.advance(0.5);
  view->animate(queue, {1, 0}, [&] { view->setAlpha(1); }, {}, AnimationCurve::Linear);
  EXPECT_NEAR(view->presentation(0.5).alpha, 0.5, 1e-9);
  // At 1.0 the second run is half over, halfway from the shown 0.5 to 1, giving 0.75.
  EXPECT_NEAR(view->presentation(1.0).alpha, 0.75, 1e-9);
}

}  // namespace
}  // namespace quorlith
