// The brush's recogniser reports every phase of one finger, holds the finger so the canvas does
// not scroll under a stroke, lets a tap on the same view still be recognised, and reports a
// cancelled touch as ended.
#include "drawing/drag_gesture_recognizer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gestures/gesture_router.h"
#include "platform/gestures/tap_gesture_recognizer.h"
#include "platform/gestures/touch_injector.h"
#include "platform/view/scroll_view.h"

namespace quorlith {
namespace {

// Records the delegate's calls as phase names in the order they arrive, so a test can compare the
// whole sequence at once.
struct Recorder : DragGestureRecognizerDelegate {
  std::vector<std::string> phases;
  void gestureRecognizerBeganWithTouches(DragGestureRecognizer&, const std::vector<Touch>&) override {
    phases.push_back("began");
  }
  void gestureRecognizerMovedWithTouches(DragGestureRecognizer&, const std::vector<Touch>&) override {
    phases.push_back("moved");
  }
  void gestureRecognizerEndedWithTouches(DragGestureRecognizer&, const std::vector<Touch>&) override {
    phases.push_back("ended");
  }
};

// A 300 × 300 scroll view shows a 600 × 600 canvas, so a finger could scroll it. The drag and a
// tap recogniser sit together on the canvas, and touches are injected through the router on a
// virtual clock.
struct Stage {
  MainQueue queue{ClockKind::Virtual};
  std::shared_ptr<View> root = std::make_shared<View>(Rect::make(0, 0, 300, 300));
  std::shared_ptr<ScrollView> scroller = std::make_shared<ScrollView>(Rect::make(0, 0, 300, 300));
  std::shared_ptr<View> canvas = std::make_shared<View>(Rect::make(0, 0, 600, 600));
  std::shared_ptr<DragGestureRecognizer> drag = std::make_shared<DragGestureRecognizer>();
  Recorder recorder;
  int taps = 0;
  // Members are initialised in declaration order, so the router must come after the queue and the
  // root, and the injector after the router.
  GestureRouter router{queue, root};
  TouchInjector fingers{router};

  Stage() {
    root->addSubview(scroller);
    scroller->addSubview(canvas);
    scroller->setContentSize({600, 600});
    drag->setDelegate(&recorder);
    canvas->addGestureRecognizer(drag);
    canvas->addGestureRecognizer(std::make_shared<TapGestureRecognizer>([this](GestureRecognizer&) { ++taps; }));
  }
};

TEST(DragGestureRecognizer, ReportsEveryPhaseAndHoldsTheFinger) {
  Stage s;
  // Five move steps give five moved calls between began and ended. The unchanged content offset
  // shows that the drag kept the finger from the scroll view.
  s.fingers.drag({50, 50}, {150, 120}, 0.3, 5);
  EXPECT_EQ(s.recorder.phases, (std::vector<std::string>{"began", "moved", "moved", "moved", "moved", "moved", "ended"}));
  EXPECT_EQ(s.scroller->contentOffset(), Point(0, 0));  // the canvas did not scroll
  EXPECT_EQ(s.taps, 0);
}

TEST(DragGestureRecognizer, ATapIsStillSeenAndACancelEndsTheStroke) {
  Stage s;
  // The tap fires the tap recogniser and also reaches the drag as began then ended, with no move
  // between.
  s.fingers.tap({60, 60});
  EXPECT_EQ(s.taps, 1);
  EXPECT_EQ(s.recorder.phases, (std::vector<std::string>{"began", "ended"}));

  s.recorder.phases.clear();
  const int finger = s.fingers.down({80, 80});
  s.fingers.move(finger, {120, 90});
  // Cancelling in the middle of a stroke is still reported as ended, just as a lift would be.
  s.router.cancelAllTouches();
  EXPECT_EQ(s.recorder.phases, (std::vector<std::string>{"began", "moved", "ended"}));
}

}  // namespace
}  // namespace quorlith
