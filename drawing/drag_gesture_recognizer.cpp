/*
 * Passes each touch phase to the delegate while moving the recogniser's state from Possible
 * through Began and Changed to Ended or Cancelled.
 */
#include "drawing/drag_gesture_recognizer.h"

namespace quorlith {

DragGestureRecognizer::DragGestureRecognizer() {
  setName("dragGestureR");
  // Always true, so this recogniser never holds back another, such as a tap that selects a layer.
  shouldRecognizeSimultaneously = [](GestureRecognizer&, GestureRecognizer&) { return true; };
}

void DragGestureRecognizer::touchesBegan(const std::vector<Touch>& touches) {
  // Only a touch arriving in Possible moves the state to Began; later fingers leave it as it is.
  if (state() == GestureState::Possible) setState(GestureState::Began);
  if (!isTracking()) return;  // another recogniser holds the finger
  if (delegate_) delegate_->gestureRecognizerBeganWithTouches(*this, touches);
}

void DragGestureRecognizer::touchesMoved(const std::vector<Touch>& touches) {
  if (!isTracking()) return;
  setState(GestureState::Changed);
  if (delegate_) delegate_->gestureRecognizerMovedWithTouches(*this, touches);
}

void DragGestureRecognizer::touchesEnded(const std::vector<Touch>& touches) {
  if (!isTracking()) return;
  if (delegate_) delegate_->gestureRecognizerEndedWithTouches(*this, touches);
  // Ended is set only when the recogniser's own touches() list is empty, after the delegate has
  // heard the lift.
  if (this->touches().empty()) setState(GestureState::Ended);
}

void DragGestureRecognizer::touchesCancelled(const std::vector<Touch>& touches) {
  if (!isTracking()) return;
  std::vector<Touch> lifted = touches;
  // Each cancelled touch gets phase Ended, so the delegate closes the stroke as it would for a
  // real lift.
  for (Touch& t : lifted) t.phase = TouchPhase::Ended;
  if (delegate_) delegate_->gestureRecognizerEndedWithTouches(*this, lifted);
  setState(GestureState::Cancelled);
}

}  // namespace quorlith
