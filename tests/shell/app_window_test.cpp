/*
 * Runs the demo scene in a shown AppWindow for the "iphone6" screen profile and drives it with Qt
 * mouse events. A GestureRouter over the scene's root turns those events into touches. The
 * fixture's helpers map a view's centre to window coordinates and drag in ten evenly spaced moves.
 * The tests check that a plain drag pans a picture, that Ctrl and Alt drags pinch and turn it, and
 * that a click runs a button's action and shows the result. A separate test checks MouseFingers'
 * two-finger geometry on its own.
 */
#include "shell/app_window.h"

#include <gtest/gtest.h>

#include <QTest>
#include <cmath>

#include "cli/demo_scene.h"
#include "shell/mouse_fingers.h"

namespace quorlith::shell {
namespace {

// The demo scene in a real window on Qt's offscreen platform, driven by QTest mouse events.
class AppWindowTest : public ::testing::Test {
 protected:
  // Members are built in declaration order. The queue and its ScopedMainQueue therefore exist
  // before the scene, the router and the window are made from them.
  AppWindowTest()
      : scene(cli::makeDemoScene(*Screen::profile("iphone6"))),
        router(queue, scene->root),
        window(queue, router, {*Screen::profile("iphone6"), 1.0, "test"}) {
    window.show();
  }

  QPoint onScreen(const std::shared_ptr<View>& view) const {
    // The centre is given in the superview's coordinates. Converting to nullptr yields window
    // coordinates, rounded to whole pixels, so the view must have a superview.
    Point p = view->superview()->convertPointTo(view->center(), nullptr);
    return QPoint(static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y)));
  }

  void drag(QPoint from, QPoint to, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::mousePress(&window, Qt::LeftButton, modifiers, from);
    for (int step = 1; step <= 10; ++step) {
      // Moves are spaced a tenth of the way apart. From (100, 100) to (160, 60), step 5 lands at
      // (130, 80).
      QPoint at = from + (to - from) * step / 10;
      // The button state LeftButton makes each move read as a drag in progress.
      QMouseEvent move(QEvent::MouseMove, at, window.mapToGlobal(at), Qt::NoButton, Qt::LeftButton, modifiers);
      QApplication::sendEvent(&window, &move);
    }
    QTest::mouseRelease(&window, Qt::LeftButton, modifiers, to);
  }

  MainQueue queue{ClockKind::Virtual};
  ScopedMainQueue installed{queue};
  std::shared_ptr<cli::DemoScene> scene;
  GestureRouter router;
  AppWindow window;
};

TEST_F(AppWindowTest, PressMoveReleaseIsAPanThatMovesThePicture) {
  auto star = scene->pictures[2];
  Point before = star->center();
  drag(onScreen(star), onScreen(star) + QPoint(60, -40));
  // A drag of (60, −40) must move the centre by exactly that, so window pixels and scene points
  // match at scale 1.0.
  EXPECT_NEAR(star->center().x - before.x, 60, 1e-9);
  EXPECT_NEAR(star->center().y - before.y, -40, 1e-9);
  // After the release, no touch may still be tracked.
  EXPECT_EQ(router.touchesInFlight(), 0u);
}

TEST_F(AppWindowTest, CtrlDragPinchesAndAltDragTurns) {
  auto sun = scene->pictures[1];  // both synthesized fingers land on it
  // The square root of the absolute determinant gives s for a uniform scale s. atan2(b, a) gives
  // the turn angle.
  auto scaleOf = [](const AffineTransform& t) { return std::sqrt(std::fabs(t.a * t.d - t.b * t.c)); };
  auto angleOf = [](const AffineTransform& t) { return std::atan2(t.b, t.a); };
  AffineTransform start = sun->transform();

  drag(onScreen(sun), onScreen(sun) + QPoint(120, 0), Qt::ControlModifier);  // fingers twice as far apart
  EXPECT_NEAR(scaleOf(sun->transform()), 2 * scaleOf(start), 1e-6);
  EXPECT_NEAR(angleOf(sun->transform()), angleOf(start), 1e-6);

  AffineTransform pinched = sun->transform();
  drag(onScreen(sun), onScreen(sun) + QPoint(60, 0), Qt::AltModifier);  // half a radian
  EXPECT_NEAR(angleOf(sun->transform()) - angleOf(pinched), 0.5, 1e-6);
  EXPECT_NEAR(scaleOf(sun->transform()), scaleOf(pinched), 1e-6);
}

TEST_F(AppWindowTest, ClickOnAButtonRunsItsActionAndTheWindowShowsIt) {
  QPoint button = onScreen(scene->colourButton);
  QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, button);
  EXPECT_EQ(scene->colourPresses, 1);

  // The grabbed image is 375 × 667, the window's size at scale 1.0.
  QImage shown = window.grab().toImage();
  EXPECT_EQ(shown.size(), QSize(375, 667));
  // After one press, the pixel 60 to the left of the button centre and a point 150 up and left of
  // the canvas centre must show the expected colours.
  EXPECT_EQ(shown.pixelColor(button.x() - 60, button.y()).rgb(), QColor(0x00, 0x89, 0x7B).rgb());
  QPoint canvasCorner = onScreen(scene->canvas) - QPoint(150, 150);
  EXPECT_EQ(shown.pixelColor(canvasCorner).rgb(), QColor(0xE3, 0xF2, 0xFD).rgb());  // second canvas colour
}

TEST(MouseFingers, SynthesizesTwoFingersAboutThePressPoint) {
  struct Case {
    MouseGesture gesture;
    double travel;
    double expectedDistance;
    double expectedAngle;
  } cases[] = {
      {MouseGesture::Pinch, 0, 2 * MouseFingers::kSpread, 0},
      {MouseGesture::Pinch, MouseFingers::kTravelPerUnit, 4 * MouseFingers::kSpread, 0},
      {MouseGesture::Pinch, -MouseFingers::kTravelPerUnit, MouseFingers::kSpread, 0},
      {MouseGesture::Rotate, MouseFingers::kTravelPerUnit / 2, 2 * MouseFingers::kSpread, 0.5},
  };
  for (const auto& c : cases) {
    MouseFingers mouse;
    Point pressed{200, 300};
    auto down = mouse.press(pressed, c.gesture, 0);
    ASSERT_EQ(down.size(), 2u);
    // The vertical 25 of travel must change neither distance nor angle.
    auto moved = mouse.move(pressed + Point{c.travel, 25}, 0.1);
    ASSERT_EQ(moved.size(), 2u);
    Point a = moved[0].location, b = moved[1].location;
    EXPECT_NEAR(std::hypot(b.x - a.x, b.y - a.y), c.expectedDistance, 1e-9);
    EXPECT_NEAR(std::atan2(b.y - a.y, b.x - a.x), c.expectedAngle, 1e-9);
    // The two fingers must stay centred on the press point.
    EXPECT_EQ((a + b) * 0.5, pressed);
    auto up = mouse.release(pressed, 0.2);
    EXPECT_EQ(up[0].phase, TouchPhase::Ended);
    // Once released, further moves produce no touches.
    EXPECT_TRUE(mouse.move(pressed, 0.3).empty());
  }
}

}  // namespace
}  // namespace quorlith::shell
