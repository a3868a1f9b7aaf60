/*
 * Tests the pan, pinch, rotation and long-press recognisers, with touches injected into a
 * GestureFixture on a virtual clock. Each action reads the recogniser's state and measurements.
 * The pan and pinch tests apply and reset the measurement at every step, so the per-step values
 * must add up, or multiply up, to the whole gesture. Recognisers on one view take the fingers
 * alone unless shouldRecognizeSimultaneously lets them run together.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/gestures/long_press_gesture_recognizer.h"
#include "platform/gestures/pan_gesture_recognizer.h"
#include "platform/gestures/pinch_gesture_recognizer.h"
#include "platform/gestures/rotation_gesture_recognizer.h"
#include "tests/platform/gestures/gesture_fixture.h"

namespace quorlith {
namespace {

using testing::GestureFixture;

TEST(PanGesture, AppliedStepByStepItAddsUpToTheWholeDrag) {
  GestureFixture f;
  auto pan = f.attach<PanGestureRecognizer>(f.target, "pan");
  Point applied;
  Point velocity;
  // The editor's way: apply the translation so far, then set it back to zero.
  pan->setAction([&](GestureRecognizer&) {
    if (pan->state() == GestureState::Changed) {
      // Because the translation is reset after each read, every callback sees only the movement
      // since the last one, and their sum is the whole 60 × 40 drag.
      applied = applied + pan->translationInView(f.root.get());
      pan->setTranslation({0, 0}, f.root.get());
      velocity = pan->velocityInView(f.root.get());
    }
    f.log.push_back(std::string("pan:") + testing::stateName(pan->state()));
  });
  f.fingers.drag({150, 150}, {210, 190}, 0.3, 10);
  EXPECT_NEAR(applied.x, 60, 1e-9);
  EXPECT_NEAR(applied.y, 40, 1e-9);
  EXPECT_NEAR(velocity.x, 200, 1e-6);  // 60 points in 0.3 seconds
  // 40 points in 0.3 seconds gives 133.3 points per second.
  EXPECT_NEAR(velocity.y, 400.0 / 3, 1e-6);
  EXPECT_EQ(f.count("pan:began"), 1);
  EXPECT_EQ(f.count("pan:ended"), 1);
  EXPECT_EQ(pan->state(), GestureState::Possible);  // ready for the next drag

  f.log.clear();
  // A move of (7, 5) covers about 8.6 points.
  f.fingers.drag({150, 150}, {157, 155});  // under 10 points: never begins
  EXPECT_TRUE(f.log.empty());
}

TEST(PanGesture, TranslationIsMeasuredInTheAskedView) {
  GestureFixture f;
  f.target->setTransform(AffineTransform::rotation(std::numbers::pi / 2).scaledBy(2, 2));
  auto pan = f.attach<PanGestureRecognizer>(f.target, "pan");
  Point inTarget;
  pan->setAction([&](GestureRecognizer&) { inTarget = pan->translationInView(f.target.get()); });
  f.fingers.drag({200, 200}, {240, 200});
  // 40 points right on screen is 20 points along the target's own negative y axis.
  EXPECT_NEAR(inTarget.x, 0, 1e-9);
  EXPECT_NEAR(inTarget.y, -20, 1e-9);
}

TEST(PanGesture, AFingerLandingOrLiftingMidDragDoesNotJump) {
  GestureFixture f;
  auto pan = f.attach<PanGestureRecognizer>(f.target, "pan");
  int first = f.fingers.down({150, 150});
  f.fingers.move(first, {180, 150});
  int second = f.fingers.down({250, 250});  // the centroid leaps; the translation must not
  // nullptr measures in window coordinates.
  EXPECT_EQ(pan->translationInView(nullptr), (Point{30, 0}));
  // Both fingers move by (10, 10), so the translation goes from (30, 0) to (40, 10).
  f.fingers.moveAll({{first, {190, 160}}, {second, {260, 260}}});
  EXPECT_EQ(pan->translationInView(nullptr), (Point{40, 10}));
  f.fingers.up(first);
  // Lifting one finger leaves the translation as it was; the remaining finger's 5-point move then
  // adds to x.
  EXPECT_EQ(pan->translationInView(nullptr), (Point{40, 10}));
  f.fingers.move(second, {265, 260});
  EXPECT_EQ(pan->translationInView(nullptr), (Point{45, 10}));
  f.fingers.up(second);
  EXPECT_EQ(f.log.back(), "pan:ended");
}

TEST(PinchAndRotation, MeasureTheTwoFingers) {
  for (double turn : {0.5, -0.8, 3.5}) {  // the last goes past half a turn
    GestureFixture f;
    auto rotate = f.attach<RotationGestureRecognizer>(f.target, "rotate");
    double last = 0;
    rotate->setAction([&](GestureRecognizer&) { last = rotate->rotation(); });
    f.fingers.rotate({200, 200}, 80, turn);
    // The rotation is not wrapped, so 3.5 radians, more than π, is reported as it is.
    EXPECT_NEAR(last, turn, 1e-9) << turn;
  }

  GestureFixture f;
  auto pinch = f.attach<PinchGestureRecognizer>(f.target, "pinch");
  double product = 1;  // applied and reset at every step, as the editor does
  pinch->setAction([&](GestureRecognizer&) {
    f.log.push_back(std::string("pinch:") + testing::stateName(pinch->state()));
    // After Began, the per-step scales multiply to 150 / 60 = 2.5.
    if (pinch->state() == GestureState::Began) return;
    product *= pinch->scale();
    pinch->setScale(1);
  });
  f.fingers.pinch({200, 200}, 60, 150);
  EXPECT_NEAR(product, 2.5, 1e-9);
  ASSERT_FALSE(f.log.empty());
  EXPECT_EQ(f.log.back(), "pinch:ended");
}

TEST(SimultaneousGestures, PanPinchAndRotationRunTogetherOnlyWhenAllowed) {
  for (bool allowed : {false, true}) {
    GestureFixture f;
    auto pan = f.attach<PanGestureRecognizer>(f.target, "pan");
    auto pinch = f.attach<PinchGestureRecognizer>(f.target, "pinch");
    auto rotate = f.attach<RotationGestureRecognizer>(f.target, "rotate");
    if (allowed) {
      // The casts give the list one element type, the common base pointer.
      for (auto* r : {static_cast<GestureRecognizer*>(pan.get()), static_cast<GestureRecognizer*>(pinch.get()),
                      static_cast<GestureRecognizer*>(rotate.get())}) {
        r->shouldRecognizeSimultaneously = [](GestureRecognizer&, GestureRecognizer&) { return true; };
      }
    }
    Point translation;
    double scale = 1;
    pan->setAction([&](GestureRecognizer& g) {
      f.log.push_back(std::string("pan:") + testing::stateName(g.state()));
      translation = pan->translationInView(nullptr);
    });
    pinch->setAction([&](GestureRecognizer& g) {
      f.log.push_back(std::string("pinch:") + testing::stateName(g.state()));
      scale = pinch->scale();
    });
    // Spread from 60 to 120 apart while moving 50 to the right and turning a little.
    f.fingers.twoFingers({200, 200}, 60, 120, {50, 0}, 0.4);
    int began = f.count("pan:began") + f.count("pinch:began") + f.count("rotate:began");
    if (allowed) {
      EXPECT_EQ(began, 3);
      // The translation of 50 and the scale of 120 / 60 = 2 are checked only when all three
      // recognisers run.
      EXPECT_NEAR(translation.x, 50, 1e-9);
      EXPECT_NEAR(scale, 2, 1e-9);
    } else {
      EXPECT_EQ(began, 1) << "only the first to begin takes the fingers";
    }
  }
}

TEST(LongPress, BeginsAfterHalfASecondOfStillness) {
  struct Case {
    const char* name;
    double hold;
    Point wander;
    bool began;
  } cases[] = {
      {"lifted at 0.4 s", 0.4, {0, 0}, false},
      {"held 0.6 s", 0.6, {0, 0}, true},
      {"wobbling within 10 points", 0.6, {6, 6}, true},
      {"wandering off", 0.6, {12, 0}, false},
  };
  // The finger lands, moves by the wander amount at 0.1 s, then waits out the hold. A move of (6,
  // 6) stays within 10 points (≈ 8.5), while 12 points does not.
  for (const auto& c : cases) {
    GestureFixture f;
    auto press = f.attach<LongPressGestureRecognizer>(f.target, "press");
    double beganAt = -1;
    press->setAction([&](GestureRecognizer& g) {
      if (g.state() == GestureState::Began) beganAt = f.queue.now();
      f.log.push_back(std::string("press:") + testing::stateName(g.state()));
    });
    int finger = f.fingers.down({200, 200});
    f.fingers.wait(0.1);
    f.fingers.move(finger, Point{200, 200} + c.wander);
    f.fingers.wait(c.hold - 0.1);
    f.fingers.up(finger);
    EXPECT_EQ(f.count("press:began"), c.began ? 1 : 0) << c.name;
    EXPECT_EQ(f.count("press:ended"), c.began ? 1 : 0) << c.name;
    if (c.began) {
      // The fixture's clock reads 0 when the finger goes down, so the press begins at exactly 0.5.
      EXPECT_DOUBLE_EQ(beganAt, 0.5) << c.name;
    }
  }
}

}  // namespace
}  // namespace quorlith
