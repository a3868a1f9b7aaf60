/*
 * Counts taps. During each tap it records where each finger landed and fails if any finger strays
 * more than kAllowableMovement or more fingers than required land. A tap completes when every
 * finger has lifted. Once enough taps are done the gesture is recognised. Otherwise a main-queue
 * timer fails it unless another touch lands first, which invalidates the timer.
 */
#include "platform/gestures/tap_gesture_recognizer.h"

#include <algorithm>
#include <cmath>

namespace quorlith {

void TapGestureRecognizer::touchesBegan(const std::vector<Touch>& touches) {
  nextTapDeadline_.invalidate();
  for (const Touch& t : touches) landedAt_[t.id] = t.location;
  // This keeps the most fingers down at once during this tap, so fingers that land one after
  // another still count together.
  fingersThisTap_ = std::max(fingersThisTap_, this->touches().size());
  if (fingersThisTap_ > static_cast<std::size_t>(touchesRequired_)) setState(GestureState::Failed);
}

void TapGestureRecognizer::touchesMoved(const std::vector<Touch>& touches) {
  for (const Touch& t : touches) {
    Point from = landedAt_[t.id];
    if (std::hypot(t.location.x - from.x, t.location.y - from.y) > kAllowableMovement) {
      setState(GestureState::Failed);
      return;
    }
  }
}

void TapGestureRecognizer::touchesEnded(const std::vector<Touch>& touches) {
  touchesMoved(touches);  // the lift itself may be far from the landing
  // Nothing more happens until the last finger of this tap lifts, or once the gesture has left
  // Possible.
  if (state() != GestureState::Possible || !this->touches().empty()) return;
  lastLocation_ = centroid();
  if (fingersThisTap_ != static_cast<std::size_t>(touchesRequired_)) {
    setState(GestureState::Failed);
    return;
  }
  ++tapsDone_;
  fingersThisTap_ = 0;
  landedAt_.clear();
  if (tapsDone_ >= tapsRequired_) {
    setState(GestureState::Recognized);
    return;
  }
  // Without a queue no deadline is set, and the gesture waits for the next tap with no time limit.
  if (MainQueue* q = queue()) {
    nextTapDeadline_ = q->scheduleTimer(kMaximumTapInterval, Repeat::No, [this] {
      if (state() == GestureState::Possible) setState(GestureState::Failed);
    });
  }
}

void TapGestureRecognizer::reset() {
  tapsDone_ = 0;
  fingersThisTap_ = 0;
  landedAt_.clear();
  nextTapDeadline_.invalidate();
}

Point TapGestureRecognizer::locationInView(const View* view) const {
  return view ? view->convertPointFrom(lastLocation_, nullptr) : lastLocation_;
}

}  // namespace quorlith
