/*
 * Tests the tap and swipe recognisers. Tap cases count the "tap:ended" entries written by the
 * fixture's default action. A tap must not move, must land inside the view, and must follow the
 * previous tap within the interval to count toward a multi-tap. A swipe must go in an allowed
 * direction, cover enough distance quickly, and stay close to one axis.
 */
#include <gtest/gtest.h>

#include "platform/gestures/swipe_gesture_recognizer.h"
#include "platform/gestures/tap_gesture_recognizer.h"
#include "tests/platform/gestures/gesture_fixture.h"

namespace quorlith {
namespace {

using testing::GestureFixture;

TEST(TapGesture, CountsTapsWithinTheInterval) {
  struct Case {
    const char* name;
    int required;
    std::function<void(GestureFixture&)> play;
    int recognised;
  } cases[] = {
      {"single tap", 1, [](GestureFixture& f) { f.fingers.tap({150, 150}); }, 1},
      {"two single taps", 1, [](GestureFixture& f) { f.fingers.tap({150, 150}, 2); }, 2},
      {"double tap", 2, [](GestureFixture& f) { f.fingers.tap({150, 150}, 2); }, 1},
      {"double tap, one tap short", 2, [](GestureFixture& f) { f.fingers.tap({150, 150}); }, 0},
      {"double tap too slow", 2,
       [](GestureFixture& f) {
         f.fingers.tap({150, 150});
         // With a 0.4 s pause between the taps, the two do not make a double tap.
         f.fingers.wait(0.4);
         f.fingers.tap({150, 150});
       },
       0},
      {"triple tap", 3, [](GestureFixture& f) { f.fingers.tap({150, 150}, 3); }, 1},
      {"double tap, second tap outside the view", 2,
       [](GestureFixture& f) {
         f.fingers.tap({150, 150});
         // (20, 20) lies outside the target, which spans 100 to 300, so the sequence is broken.
         f.fingers.tap({20, 20});
         f.fingers.tap({150, 150});
       },
       0},
      {"a drag is no tap", 1, [](GestureFixture& f) { f.fingers.drag({150, 150}, {170, 150}); }, 0},
  };
  for (const auto& c : cases) {
    GestureFixture f;
    auto tap = f.attach<TapGestureRecognizer>(f.target, "tap");
    tap->setNumberOfTapsRequired(c.required);
    c.play(f);
    // The one-second wait lets any pending multi-tap window close before the count.
    f.fingers.wait(1);
    EXPECT_EQ(f.count("tap:ended"), c.recognised) << c.name;
  }
}

TEST(TapGesture, ReportsWhereItLandedInAnyView) {
  GestureFixture f;
  auto tap = f.attach<TapGestureRecognizer>(f.target, "tap");
  Point inTarget, inRoot;
  tap->setAction([&](GestureRecognizer& g) {
    inTarget = g.locationInView(f.target.get());
    inRoot = g.locationInView(nullptr);
  });
  f.fingers.tap({130, 170});
  // The window point (130, 170) minus the target origin (100, 100) gives (30, 70).
  EXPECT_EQ(inTarget, (Point{30, 70}));
  EXPECT_EQ(inRoot, (Point{130, 170}));
}

TEST(SwipeGesture, RecognisesQuickStrokesInAllowedDirections) {
  constexpr auto all = SwipeDirection::Up | SwipeDirection::Down | SwipeDirection::Left | SwipeDirection::Right;
  struct Case {
    const char* name;
    SwipeDirection allowed;
    Point to;
    double seconds;
    std::optional<SwipeDirection> recognised;
  } cases[] = {
      {"right", all, {280, 200}, 0.2, SwipeDirection::Right},
      {"left", all, {120, 200}, 0.2, SwipeDirection::Left},
      {"up", all, {200, 120}, 0.2, SwipeDirection::Up},
      {"down", all, {210, 280}, 0.2, SwipeDirection::Down},
      {"down only, going up", SwipeDirection::Down, {200, 120}, 0.2, std::nullopt},
      {"too short", all, {240, 200}, 0.2, std::nullopt},
      {"too slow", all, {280, 200}, 1.6, std::nullopt},
      {"too diagonal", all, {270, 270}, 0.2, std::nullopt},
  };
  for (const auto& c : cases) {
    GestureFixture f;
    // The extra argument reaches the recogniser's constructor as its allowed directions.
    auto swipe = f.attach<SwipeGestureRecognizer>(f.target, "swipe", c.allowed);
    Point start;
    swipe->setAction([&](GestureRecognizer& g) {
      start = g.locationInView(f.target.get());
      f.log.push_back("swipe");
    });
    // Every stroke starts at (200, 200). "too short" moves 40 points, and "too diagonal" moves
    // equally on both axes.
    f.fingers.drag({200, 200}, c.to, c.seconds, 8);
    EXPECT_EQ(f.count("swipe"), c.recognised ? 1 : 0) << c.name;
    if (c.recognised) {
      EXPECT_EQ(swipe->recognizedDirection(), *c.recognised) << c.name;
      EXPECT_EQ(start, (Point{100, 100})) << c.name << ": the location is where the stroke started";
    }
  }
}

}  // namespace
}  // namespace quorlith
