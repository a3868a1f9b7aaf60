/*
 * Passes touches to the optional delegate callbacks after converting their root-view locations
 * into the view's coordinates. Meanwhile its own state moves from Began through Changed to Ended
 * or Cancelled. Each handler except touchesBegan does nothing unless isTracking() holds.
 */
#include "platform/gestures/touch_forwarding_gesture_recognizer.h"

namespace quorlith {

void TouchForwardingGestureRecognizer::forward(const Forward& to, const std::vector<Touch>& touches) const {
  if (!to) return;
  auto target = view();
  std::vector<Touch> local = touches;
  // Without a view, the locations are passed on unchanged in root coordinates.
  for (Touch& t : local) t.location = target ? target->convertPointFrom(t.location, nullptr) : t.location;
  to(local);
}

void TouchForwardingGestureRecognizer::touchesBegan(const std::vector<Touch>& touches) {
  // The gesture is claimed at the first touch-down; later fingers are only forwarded.
  if (state() == GestureState::Possible) setState(GestureState::Began);
  if (isTracking()) forward(onTouchesBegan, touches);
}

void TouchForwardingGestureRecognizer::touchesMoved(const std::vector<Touch>& touches) {
  if (!isTracking()) return;
  setState(GestureState::Changed);
  forward(onTouchesMoved, touches);
}

void TouchForwardingGestureRecognizer::touchesEnded(const std::vector<Touch>& touches) {
  if (!isTracking()) return;
  forward(onTouchesEnded, touches);
  // The gesture ends only when the last finger lifts.
  if (this->touches().empty()) setState(GestureState::Ended);
}

void TouchForwardingGestureRecognizer::touchesCancelled(const std::vector<Touch>& touches) {
  if (!isTracking()) return;
  forward(onTouchesCancelled, touches);
  setState(GestureState::Cancelled);
}

}  // namespace quorlith
