/*
 * Exercises the gesture router by driving fingers through a GestureFixture onto views under its
 * root and checking which recognisers, buttons and collection views react. Each test builds its
 * own fixture, attaches recognisers with attach(), which also names them for the shared log of
 * "name:state" lines, then plays taps and drags and compares the log, counters or router state.
 * The fixture's target view sits on screen from (100, 100), so a screen point minus 100 gives the
 * target's own coordinates. The router's touchesInFlight() shows whether cancelling or swapping
 * the root dropped every finger.
 */
#include <gtest/gtest.h>

#include "platform/gestures/pan_gesture_recognizer.h"
#include "platform/gestures/tap_gesture_recognizer.h"
#include "platform/gestures/touch_forwarding_gesture_recognizer.h"
#include "platform/view/button.h"
#include "platform/view/collection_view.h"
#include "tests/platform/gestures/gesture_fixture.h"

namespace quorlith {
namespace {

using testing::GestureFixture;

// Only recognisers on the hit view and its ancestors get the touch, so the sibling at (300, 300)
// never appears in the log.
TEST(GestureRouter, TheHitViewAndItsAncestorsSeeTheTouch) {
  GestureFixture f;
  auto child = std::make_shared<View>(Rect::make(0, 0, 50, 50));
  auto sibling = std::make_shared<View>(Rect::make(300, 300, 100, 100));
  f.target->addSubview(child);
  f.root->addSubview(sibling);
  auto onChild = f.attach<TapGestureRecognizer>(child, "child");
  auto onTarget = f.attach<PanGestureRecognizer>(f.target, "target");
  auto onSibling = f.attach<TapGestureRecognizer>(sibling, "sibling");
  // Lets the child's tap recognise alongside others, which is why the expected log holds both the
  // child's tap and the target's pan from one stream of touches.
  onChild->shouldRecognizeSimultaneously = [](GestureRecognizer&, GestureRecognizer&) { return true; };

  f.fingers.tap({110, 110});  // lands on the child
  // Three steps after the press give the pan its began, two changes and the end.
  f.fingers.drag({110, 110}, {140, 110}, 0.3, 3);
  EXPECT_EQ(f.log, (std::vector<std::string>{"child:ended", "target:began", "target:changed", "target:changed",
                                             "target:ended"}));
  f.log.clear();
  child->setHidden(true);  // now the finger lands on the target itself
  // With the child hidden the target is hit, but it has only a pan, so a tap logs nothing.
  f.fingers.tap({110, 110});
  onTarget->setEnabled(false);
  f.fingers.drag({110, 110}, {140, 110});
  // Neither the tap on the bare target nor the drag with the pan disabled may add anything to the
  // log.
  EXPECT_TRUE(f.log.empty());
}

// Every case starts from a fresh fixture and button, so recognisers set up by one case cannot leak
// into the next.
TEST(GestureRouter, ATapOnAButtonRunsItsActionWhenNoRecogniserTakesIt) {
  struct Case {
    const char* name;
    std::function<void(GestureFixture&, Button&)> setUp;
    std::function<void(GestureFixture&)> play;
    int clicks;
  } cases[] = {
      {"plain tap", [](GestureFixture&, Button&) {}, [](GestureFixture& f) { f.fingers.tap({150, 150}); }, 1},
      {"pan further up stays quiet on a tap",
       [](GestureFixture& f, Button&) { f.attach<PanGestureRecognizer>(f.root, "pan"); },
       [](GestureFixture& f) { f.fingers.tap({150, 150}); }, 1},
      {"a drag taken by a pan is no click",
       [](GestureFixture& f, Button&) { f.attach<PanGestureRecognizer>(f.root, "pan"); },
       [](GestureFixture& f) { f.fingers.drag({150, 150}, {155, 170}); }, 0},
      {"single taps further up leave buttons alone",
       [](GestureFixture& f, Button&) { f.attach<TapGestureRecognizer>(f.root, "tap"); },
       [](GestureFixture& f) { f.fingers.tap({150, 150}); }, 1},
      {"a tap recogniser on the button itself takes the tap",
       [](GestureFixture& f, Button& b) { f.attach<TapGestureRecognizer>(b.shared_from_this(), "tap"); },
       [](GestureFixture& f) { f.fingers.tap({150, 150}); }, 0},
      {"disabled", [](GestureFixture&, Button& b) { b.setEnabled(false); },
       [](GestureFixture& f) { f.fingers.tap({150, 150}); }, 0},
      {"lifted outside", [](GestureFixture&, Button&) {},
       [](GestureFixture& f) { f.fingers.drag({150, 150}, {250, 150}); }, 0},
  };
  for (const auto& c : cases) {
    GestureFixture f;
    // The action below counts clicks through a reference to the loop's local counter.
    auto button = std::make_shared<Button>(Rect::make(20, 20, 60, 60));  // (120, 120) to (180, 180) on screen
    f.target->addSubview(button);
    int clicks = 0;
    button->setAction("saveMenuActionSave", [&] { ++clicks; });
    // Setup runs after the action is set, so a case can still disable the button or hang a
    // recogniser on it.
    c.setUp(f, *button);
    c.play(f);
    // Each case names itself in the failure message, since all of them share this one assertion.
    EXPECT_EQ(clicks, c.clicks) << c.name;
    // The highlight must be gone afterwards in every case, whether the tap clicked, was taken by a
    // recogniser, was refused or was lifted outside the button's (120, 120) to (180, 180) frame.
    EXPECT_FALSE(button->isHighlighted()) << c.name;
  }
}

TEST(GestureRouter, AnActionMayReplaceTheScreenUnderTheFinger) {
  GestureFixture f;
  auto next = std::make_shared<View>(Rect::make(0, 0, 400, 400));
  auto button = std::make_shared<Button>(Rect::make(0, 0, 100, 100));
  f.target->addSubview(button);
  // The button's action swaps the router's root while the finger that pressed it is still being
  // handled.
  button->setAction("open", [&] { f.router.setRoot(next); });
  auto pan = f.attach<PanGestureRecognizer>(f.target, "pan");
  pan->setAction([&](GestureRecognizer&) { f.router.cancelAllTouches(); });
  // This finger at (350, 350) is outside the button, so the root swap must drop it as well for the
  // count to reach zero.
  int holding = f.fingers.down({350, 350});  // a second finger elsewhere, cancelled along
  f.fingers.tap({150, 150});
  EXPECT_EQ(f.router.root(), next);
  // Setting a new root leaves no touch in flight, including the finger that was still held down.
  EXPECT_EQ(f.router.touchesInFlight(), 0u);
  f.fingers.up(holding);  // unknown by now: ignored

  // Restores the fixture's root so the pan on the target can be hit again.
  f.router.setRoot(f.root);
  f.fingers.drag({110, 110}, {180, 110});  // the pan cancels every finger from its own action
  EXPECT_EQ(f.router.touchesInFlight(), 0u);
  // Cancelling all touches from inside the pan's own action must still bring the pan back to
  // Possible.
  EXPECT_EQ(pan->state(), GestureState::Possible);
}

// The forwarding recogniser on the target receives raw touch phases, converted into the target's
// coordinates: (110, 120) on screen becomes {10, 20}.
TEST(GestureRouter, ForwardingRecogniserSeesEveryTouchInItsViewsCoordinates) {
  GestureFixture f;
  auto drawing = f.attach<TouchForwardingGestureRecognizer>(f.target, "drawing");
  auto tapBelow = std::make_shared<View>(Rect::make(0, 0, 200, 200));
  f.target->addSubview(tapBelow);
  f.attach<TapGestureRecognizer>(tapBelow, "tap");
  std::vector<std::string> seen;
  // Builds one callback per phase; the phase string is captured by value and the shared list by
  // reference.
  auto record = [&](const char* phase) {
    return [&seen, phase](const std::vector<Touch>& touches) {
      for (const Touch& t : touches) seen.push_back(std::string(phase) + " " + toString(t.location));
    };
  };
  drawing->onTouchesBegan = record("began");
  drawing->onTouchesMoved = record("moved");
  drawing->onTouchesEnded = record("ended");
  drawing->onTouchesCancelled = record("cancelled");

  // Two steps of the drag give two moved entries, the last at {30, 20}, before the end.
  f.fingers.drag({110, 120}, {130, 120}, 0.2, 2);
  f.fingers.tap({150, 150});  // the drawing takes taps too
  // This finger is cancelled while down; its later lift must add nothing, so "cancelled {90, 90}"
  // is the last entry.
  int finger = f.fingers.down({190, 190});
  f.router.cancelAllTouches();
  f.fingers.up(finger);
  EXPECT_EQ(seen, (std::vector<std::string>{"began {10, 20}", "moved {20, 20}", "moved {30, 20}", "ended {30, 20}",
                                            "began {50, 50}", "ended {50, 50}", "began {90, 90}",
                                            "cancelled {90, 90}"}));
  // The tap recogniser on the view below never ends because the forwarding recogniser takes every
  // touch, taps included.
  EXPECT_EQ(f.count("tap:ended"), 0);
  EXPECT_EQ(f.router.touchesInFlight(), 0u);
}

// Cells are 50 wide with 10 between them, so in content coordinates cell i spans x from 60i to 60i
// + 50, and the strip begins at screen x 100.
TEST(GestureRouter, UntakenTouchesScrollAndSelectInAStrip) {
  GestureFixture f;
  auto strip = std::make_shared<CollectionView>(Rect::make(0, 0, 200, 60));
  f.target->addSubview(strip);  // on screen from (100, 100)
  strip->setItemSize({50, 50});
  strip->setSpacing(10);
  strip->setItemCount(10);
  std::vector<std::size_t> picked;
  strip->onSelect = [&](std::size_t i) { picked.push_back(i); };

  // Screen x 170 is 70 in the strip, inside cell 1's 60 to 110.
  f.fingers.tap({170, 130});  // the second cell
  f.fingers.drag({250, 130}, {150, 130}, 0.3, 10);  // swipe the strip 100 points to the left
  EXPECT_EQ(strip->contentOffset(), (Point{100, 0}));
  // After the 100-point scroll, screen x 170 is content x 170, in the gap between cell 2 (120 to
  // 170) and cell 3 (180 to 230).
  f.fingers.tap({170, 130});  // between two cells now: nothing
  // Screen x 190 is content x 190, inside cell 3.
  f.fingers.tap({190, 130});  // the fourth cell
  EXPECT_EQ(picked, (std::vector<std::size_t>{1, 3}));

  // With scrolling off, the same swipe must leave the offset where the first swipe left it.
  strip->setScrollEnabled(false);
  f.fingers.drag({250, 130}, {150, 130});
  EXPECT_EQ(strip->contentOffset(), (Point{100, 0}));
}

// The pan begins during the 30-point move; removing it from its view must end it as cancelled.
TEST(GestureRouter, DetachingARecogniserMidGestureCancelsIt) {
  GestureFixture f;
  auto pan = f.attach<PanGestureRecognizer>(f.target, "pan");
  int finger = f.fingers.down({150, 150});
  f.fingers.move(finger, {180, 150});
  f.target->removeGestureRecognizer(*pan);
  // Moves and the lift after removal must not reach the detached pan, so the log ends at
  // cancelled.
  f.fingers.move(finger, {190, 150});
  f.fingers.up(finger);
  EXPECT_EQ(f.log, (std::vector<std::string>{"pan:began", "pan:cancelled"}));
  EXPECT_EQ(pan->view(), nullptr);
  // The detached pan has no view and is back in Possible, ready to be attached again.
  EXPECT_EQ(pan->state(), GestureState::Possible);
}

}  // namespace
}  // namespace quorlith
