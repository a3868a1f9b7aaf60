/*
 * Waits until exactly the required number of fingers is down, then starts a one-shot timer on the
 * router's queue that begins the gesture if it is still Possible. Too many fingers, moving beyond
 * the allowable distance while the timer is pending, or lifting first all fail it.
 */
#include "platform/gestures/long_press_gesture_recognizer.h"

#include <cmath>

namespace quorlith {

void LongPressGestureRecognizer::touchesBegan(const std::vector<Touch>&) {
  std::size_t fingers = touches().size();
  if (state() != GestureState::Possible) return;
  if (fingers > touchesRequired_) {
    pressTimer_.invalidate();
    setState(GestureState::Failed);
    return;
  }
  if (fingers < touchesRequired_) return;
  start_ = centroid();
  // Without a queue no timer is scheduled, so the press stays Possible until it fails.
  if (MainQueue* q = queue()) {
    pressTimer_ = q->scheduleTimer(minimumDuration_, Repeat::No, [this] {
      if (state() == GestureState::Possible) setState(GestureState::Began);
    });
  }
}

void LongPressGestureRecognizer::touchesMoved(const std::vector<Touch>&) {
  if (state() != GestureState::Possible) {
    setState(GestureState::Changed);
    return;
  }
  Point moved = centroid() - start_;
  if (pressTimer_.isValid() && std::hypot(moved.x, moved.y) > allowableMovement_) {
    pressTimer_.invalidate();
    setState(GestureState::Failed);
  }
}

void LongPressGestureRecognizer::touchesEnded(const std::vector<Touch>&) {
  pressTimer_.invalidate();
  if (state() == GestureState::Possible) {
    setState(GestureState::Failed);  // lifted too soon
  } else if (touches().size() < touchesRequired_) {
    setState(GestureState::Ended);
  }
}

void LongPressGestureRecognizer::reset() { pressTimer_.invalidate(); }

}  // namespace quorlith
