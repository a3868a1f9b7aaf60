/*
 * Routes each touch event in a fixed order: handleTouches records the fingers, hands them to the
 * recognisers that watch each finger, then to the views (control tracking, scrolling, cell
 * selection), and finally drops lifted fingers and retires recognisers with nothing left to watch.
 * Each finger's recogniser list is fixed when it lands, by hit-testing the root and walking up the
 * view chain. active_ gathers these lists across all fingers. Recognisers ask mayBegin while their
 * state moves, so arbitration happens inside the delivery loop. Several steps write state_
 * directly to fail a recogniser without running its action or asking the router.
 */
#include "platform/gestures/gesture_router.h"

#include <algorithm>
#include <cmath>

#include "platform/gestures/tap_gesture_recognizer.h"
#include "platform/view/collection_view.h"
#include "platform/view/control.h"
#include "platform/view/scroll_view.h"

namespace quorlith {

namespace {

// How far a finger may wander before a tap becomes a drag (for scrolling and cell taps).
constexpr double kTapSlop = 10;

double distance(Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y); }

// False for a null view too, since dynamic_cast of a null pointer yields null.
bool isEnabledControl(const std::shared_ptr<View>& view) {
  auto* control = dynamic_cast<Control*>(view.get());
  return control && control->isEnabled();
}

// Only a tap that needs one tap of one finger counts, so a double tap or a two-finger tap above a
// control still sees the touch.
bool isSingleTap(const GestureRecognizer& r) {
  auto* tap = dynamic_cast<const TapGestureRecognizer*>(&r);
  return tap && tap->numberOfTapsRequired() == 1 && tap->numberOfTouchesRequired() == 1;
}

}  // namespace

// Everything the router keeps for one finger from landing to lifting. hit, recognizers and
// scroller are fixed at landing, and control is cleared once cancelled.
struct GestureRouter::Finger {
  Touch touch;       // the latest report
  Point previous;    // the location before it
  Point start;       // where it landed
  std::shared_ptr<View> hit;
  RecognizerList recognizers;  // deepest view first
  std::shared_ptr<Control> control;
  // Stays true after control is cleared, so a tap that began on a control never selects a
  // collection cell.
  bool landedOnControl = false;
  std::shared_ptr<ScrollView> scroller;
  // Sticky: it stays true even if the finger comes back, so the finger can no longer count as a
  // tap.
  bool wandered = false;  // beyond the tap slop at some point
  // Set on the first scroll step; from then on moves keep scrolling even within the slop.
  bool scrolling = false;
};

GestureRouter::GestureRouter(MainQueue& queue, std::shared_ptr<View> root) : queue_(queue), root_(std::move(root)) {}

// Resets every recogniser still in a gesture before the router goes away.
GestureRouter::~GestureRouter() {
  for (const auto& r : active_) r->resetForNextGesture();
}

void GestureRouter::setRoot(std::shared_ptr<View> root) {
  // Cancelling first ends the touches against the views and recognisers of the old root, which hit
  // tests in the new root could not reach.
  cancelAllTouches();
  root_ = std::move(root);
}

void GestureRouter::cancelAllTouches() {
  std::vector<Touch> cancelled;
  for (const auto& [id, finger] : fingers_) {
    Touch t = finger.touch;
    t.phase = TouchPhase::Cancelled;
    // Cancelled reports carry the queue's current time, not the finger's last timestamp.
    t.timestamp = queue_.now();
    cancelled.push_back(t);
  }
  if (!cancelled.empty()) handleTouches(cancelled);
}

void GestureRouter::handleTouches(const std::vector<Touch>& touches) {
  // Retiring first clears recognisers that finished between events before a new finger can join
  // them.
  retireFinishedRecognizers();
  std::vector<Touch> accepted;
  for (const Touch& t : touches) {
    if (t.phase == TouchPhase::Stationary) continue;
    auto it = fingers_.find(t.id);
    if (t.phase == TouchPhase::Began) {
      // A second Began for an id already down is ignored; the first finger keeps its hit view and
      // recognisers.
      if (it != fingers_.end()) continue;
      fingerLanded(t);
    } else {
      if (it == fingers_.end()) continue;
      // previous must be taken before touch is overwritten, because scroll uses the step from
      // previous to current.
      it->second.previous = it->second.touch.location;
      it->second.touch = t;
      // Measured from the landing point, not from the previous report: a finger drifting 3 points
      // per move becomes wandered on its fourth move (12 ≥ 10).
      if (distance(t.location, it->second.start) >= kTapSlop) it->second.wandered = true;
    }
    accepted.push_back(t);
  }
  if (accepted.empty()) return;
  // Recognisers go first, so when the views see the touch, isTaken already reflects any recogniser
  // that began on it. Release comes last so the views still find the finger.
  deliverToRecognizers(accepted);
  deliverToViews(accepted);
  releaseLiftedFingers(accepted);
}

void GestureRouter::fingerLanded(const Touch& touch) {
  Finger finger;
  finger.touch = touch;
  finger.previous = finger.start = touch.location;
  // With no root the finger is still tracked, but it has no hit view, recognisers, control or
  // scroller.
  finger.hit = root_ ? root_->hitTest(touch.location) : nullptr;
  finger.recognizers = recognizersFor(finger.hit, touch);
  if (isEnabledControl(finger.hit)) {
    finger.control = std::static_pointer_cast<Control>(finger.hit);
    finger.landedOnControl = true;
  }
  // Starts at the hit view itself, so a scroll view that is hit directly is its own scroller. A
  // scroll view with scrolling off is skipped and the search goes on upward.
  for (auto v = finger.hit; v; v = v->superview()) {
    if (auto scroller = std::dynamic_pointer_cast<ScrollView>(v); scroller && scroller->isScrollEnabled()) {
      finger.scroller = scroller;
      break;
    }
  }
  // A recogniser waiting for another tap fails when the finger lands somewhere it does not watch.
  for (const auto& r : active_) {
    bool watches = std::find(finger.recognizers.begin(), finger.recognizers.end(), r) != finger.recognizers.end();
    // The state is written directly, so the failing recogniser's action does not run and no
    // arbitration happens.
    if (!watches && r->state() == GestureState::Possible && r->awaitsMoreTouches()) r->state_ = GestureState::Failed;
  }
  for (const auto& r : finger.recognizers) {
    // Keeps active_ free of duplicates when several fingers share a recogniser.
    if (std::find(active_.begin(), active_.end(), r) == active_.end()) active_.push_back(r);
  }
  fingers_[touch.id] = std::move(finger);
}

GestureRouter::RecognizerList GestureRouter::recognizersFor(const std::shared_ptr<View>& hit, const Touch& touch) const {
  RecognizerList list;
  bool onControl = isEnabledControl(hit);
  for (auto v = hit; v; v = v->superview()) {
    // Walking from the hit view to the root puts the deepest view's recognisers first, each view's
    // in its own order.
    for (const auto& r : v->gestureRecognizers()) {
      if (!r->isEnabled()) continue;
      // A button under the finger keeps its clicks from single-tap recognisers further up.
      if (onControl && v != hit && isSingleTap(*r)) continue;
      if (r->shouldReceiveTouch && !r->shouldReceiveTouch(*r, touch)) continue;
      list.push_back(r);
    }
  }
  return list;
}

bool GestureRouter::isLive(const GestureRecognizer& r) const { return r.isEnabled() && r.view() != nullptr; }

void GestureRouter::deliverToRecognizers(const std::vector<Touch>& touches) {
  const RecognizerList recognizers = active_;  // actions may attach or detach recognisers
  for (const auto& r : recognizers) {
    // Touches are grouped so each recogniser gets one call per phase, in the order Began, Moved,
    // Ended, Cancelled.
    std::vector<Touch> byPhase[4];
    for (const Touch& t : touches) {
      auto finger = fingers_.find(t.id);  // an action may have cancelled every finger
      if (finger == fingers_.end()) continue;
      const auto& list = finger->second.recognizers;
      if (std::find(list.begin(), list.end(), r) == list.end()) continue;
      switch (t.phase) {
        case TouchPhase::Began: byPhase[0].push_back(t); break;
        case TouchPhase::Moved: byPhase[1].push_back(t); break;
        case TouchPhase::Ended: byPhase[2].push_back(t); break;
        case TouchPhase::Cancelled: byPhase[3].push_back(t); break;
        case TouchPhase::Stationary: break;
      }
    }
    const TouchPhase phases[4] = {TouchPhase::Began, TouchPhase::Moved, TouchPhase::Ended, TouchPhase::Cancelled};
    for (int i = 0; i < 4; ++i) {
      if (byPhase[i].empty()) continue;
      GestureState s = r->state();
      bool listening = s == GestureState::Possible || s == GestureState::Began || s == GestureState::Changed;
      // Stops at the first phase after the recogniser has left Possible, Began and Changed, or is
      // no longer live. A recogniser that fails on its Began touches gets no Moved or Ended call
      // in this event.
      if (!listening || !isLive(*r)) break;
      // router_ is set before each delivery so that setState and queue() reach this router during
      // the call.
      r->router_ = this;
      r->deliver(phases[i], byPhase[i]);
    }
  }
}

// Ended also covers Recognized, since they share a value. A recogniser that does not cancel
// touches in its view never takes a finger from the views.
bool GestureRouter::isTaken(const Finger& finger) const {
  return std::any_of(finger.recognizers.begin(), finger.recognizers.end(), [](const auto& r) {
    GestureState s = r->state();
    bool recognised = s == GestureState::Began || s == GestureState::Changed || s == GestureState::Ended;
    return recognised && r->cancelsTouchesInView();
  });
}

void GestureRouter::cancelControl(Finger& finger) {
  if (!finger.control) return;
  // The control is cleared before touchEnded, so a re-entrant call (for example its action
  // cancelling every finger) finds nothing left to cancel.
  auto control = std::move(finger.control);
  finger.control = nullptr;
  control->touchEnded(control->convertPointFrom(finger.touch.location, nullptr), TouchEnd::Cancelled);
}

void GestureRouter::deliverToViews(const std::vector<Touch>& touches) {
  for (const Touch& t : touches) {
    if (!fingers_.count(t.id)) continue;
    // A taken finger has its control cancelled, then skips scrolling and cell selection for this
    // report.
    if (isTaken(fingers_.at(t.id))) {
      cancelControl(fingers_.at(t.id));
      continue;
    }
    if (auto control = fingers_.at(t.id).control) {
      Point local = control->convertPointFrom(t.location, nullptr);
      switch (t.phase) {
        case TouchPhase::Began: control->touchBegan(local); break;
        case TouchPhase::Moved: control->touchMoved(local); break;
        case TouchPhase::Ended: control->touchEnded(local, TouchEnd::Lifted); break;
        case TouchPhase::Cancelled: control->touchEnded(local, TouchEnd::Cancelled); break;
        case TouchPhase::Stationary: break;
      }
    }
    // A button's action may have changed the screen and cancelled every finger.
    auto it = fingers_.find(t.id);
    if (it == fingers_.end()) continue;
    Finger& f = it->second;
    // Scrolls only while one finger is down and it has passed the slop. Because each step runs
    // from previous to current, the slop itself is never applied: a finger moving straight down to
    // 4, then 12 points from its start scrolls the content by 8.
    if (t.phase == TouchPhase::Moved && f.scroller && fingers_.size() == 1 && (f.scrolling || f.wandered)) {
      scroll(f, t);
    }
    // A finger that never wandered and did not land on an enabled control counts as a tap for the
    // nearest collection view at or above the hit view.
    if (t.phase == TouchPhase::Ended && !f.wandered && !f.landedOnControl && f.hit) {
      for (auto v = f.hit; v; v = v->superview()) {
        auto strip = std::dynamic_pointer_cast<CollectionView>(v);
        if (!strip) continue;
        if (auto index = strip->indexOfCellContaining(*f.hit)) strip->selectItem(*index);
        // Only the nearest collection view is tried, even when the hit view is not inside one of
        // its cells.
        break;
      }
    }
  }
}

void GestureRouter::scroll(Finger& finger, const Touch& touch) {
  if (!finger.scrolling) {
    // Dragging the content takes the finger from the control and the recognisers under it.
    finger.scrolling = true;
    cancelControl(finger);
    for (const auto& r : finger.recognizers) {
      // Only recognisers still Possible fail, and they are written directly without running their
      // actions. One that has already begun keeps tracking.
      if (r->state() == GestureState::Possible) r->state_ = GestureState::Failed;
    }
  }
  auto& scroller = *finger.scroller;
  // Both points are converted into the scroll view's coordinates, so the step is in its units.
  Point from = scroller.convertPointFrom(finger.previous, nullptr);
  Point to = scroller.convertPointFrom(touch.location, nullptr);
  // The offset moves against the finger: dragging down by 5 points lowers the offset by 5.
  scroller.setContentOffset(scroller.contentOffset() - (to - from));
}

void GestureRouter::releaseLiftedFingers(const std::vector<Touch>& touches) {
  for (const Touch& t : touches) {
    if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Cancelled) fingers_.erase(t.id);
  }
  // Retiring after the erase lets recognisers whose last finger just lifted be cancelled or reset
  // in the same event.
  retireFinishedRecognizers();
}

void GestureRouter::retireFinishedRecognizers() {
  // Iterates over a copy because active_ is erased from inside the loop.
  const RecognizerList recognizers = active_;
  for (const auto& r : recognizers) {
    bool hasFinger = std::any_of(fingers_.begin(), fingers_.end(), [&](const auto& entry) {
      const auto& list = entry.second.recognizers;
      return std::find(list.begin(), list.end(), r) != list.end();
    });
    bool live = isLive(*r);
    if (live && hasFinger) continue;
    // Kept with no finger down while it awaits another tap, as long as it is still live.
    if (live && r->state() == GestureState::Possible && r->awaitsMoreTouches()) continue;
    // A recogniser that is disabled, detached or without fingers while tracking is cancelled,
    // which runs its action; otherwise it is only reset.
    if (r->isTracking()) r->setState(GestureState::Cancelled);
    r->resetForNextGesture();
    active_.erase(std::find(active_.begin(), active_.end(), r));
    // Removed from every finger's list too, so a detached or disabled recogniser gets no further
    // touches from fingers still down.
    for (auto& [id, finger] : fingers_) {
      auto& list = finger.recognizers;
      list.erase(std::remove(list.begin(), list.end(), r), list.end());
    }
  }
}

// The other recognisers on any finger this one watches, each listed once.
GestureRouter::RecognizerList GestureRouter::competitorsOf(const GestureRecognizer& recognizer) const {
  RecognizerList competitors;
  for (const auto& [id, finger] : fingers_) {
    const auto& list = finger.recognizers;
    bool shares = std::any_of(list.begin(), list.end(), [&](const auto& r) { return r.get() == &recognizer; });
    if (!shares) continue;
    for (const auto& r : list) {
      if (r.get() != &recognizer && std::find(competitors.begin(), competitors.end(), r) == competitors.end()) {
        competitors.push_back(r);
      }
    }
  }
  return competitors;
}

bool GestureRouter::canRunTogether(GestureRecognizer& a, GestureRecognizer& b) const {
  return (a.shouldRecognizeSimultaneously && a.shouldRecognizeSimultaneously(a, b)) ||
         (b.shouldRecognizeSimultaneously && b.shouldRecognizeSimultaneously(b, a));
}

// Two passes: the first refuses when a competitor already holds the touches and neither allows
// running together. Only after that does the second fail the competitors still Possible, so a
// refused recogniser fails nobody.
bool GestureRouter::mayBegin(GestureRecognizer& recognizer) {
  RecognizerList competitors = competitorsOf(recognizer);
  for (const auto& other : competitors) {
    GestureState s = other->state();
    bool holds = s == GestureState::Began || s == GestureState::Changed || s == GestureState::Ended;
    if (holds && !canRunTogether(recognizer, *other)) return false;
  }
  for (const auto& other : competitors) {
    if (other->state() == GestureState::Possible && !canRunTogether(recognizer, *other)) {
      other->state_ = GestureState::Failed;
    }
  }
  return true;
}

// A recogniser that does not cancel touches in its view leaves the controls under its fingers
// tracking.
void GestureRouter::didTake(GestureRecognizer& recognizer) {
  if (!recognizer.cancelsTouchesInView()) return;
  for (auto& [id, finger] : fingers_) {
    const auto& list = finger.recognizers;
    bool watches = std::any_of(list.begin(), list.end(), [&](const auto& r) { return r.get() == &recognizer; });
    if (watches) cancelControl(finger);
  }
}

}  // namespace quorlith
