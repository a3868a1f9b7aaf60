/*
 * Measures the distance between the first two recorded fingers. The scale is that distance over
 * reference_, and both setScale and a change of finger pair move reference_ so the scale carries
 * on without a jump. Samples record the distance; dividing their rate by the reference turns it
 * into scale per second.
 */
#include "platform/gestures/pinch_gesture_recognizer.h"

#include <cmath>

#include "platform/gestures/gesture_timing.h"

namespace quorlith {

double PinchGestureRecognizer::distance() const {
  const auto& t = touches();
  // With fewer than two fingers the last distance is kept, so the scale holds when a finger lifts.
  if (t.size() < 2) return lastDistance_;
  return std::hypot(t[1].location.x - t[0].location.x, t[1].location.y - t[0].location.y);
}

void PinchGestureRecognizer::sample() {
  gesture_detail::addSample(samples_, gesture_detail::latest(touches()), lastDistance_);
}

void PinchGestureRecognizer::touchesBegan(const std::vector<Touch>&) {
  if (touches().size() != 2) return;  // a third finger changes nothing
  startDistance_ = reference_ = lastDistance_ = distance();
  samples_.clear();
  sample();
}

void PinchGestureRecognizer::touchesMoved(const std::vector<Touch>&) {
  if (touches().size() < 2) return;
  lastDistance_ = distance();
  sample();
  if (state() == GestureState::Possible) {
    // Example: fingers starting 100 apart begin at 108, with a scale of 1.08.
    if (std::fabs(lastDistance_ - startDistance_) >= kMinimumDistanceChange) setState(GestureState::Began);
  } else {
    setState(GestureState::Changed);
  }
}

void PinchGestureRecognizer::touchesEnded(const std::vector<Touch>&) {
  if (touches().size() < 2) {
    setState(state() == GestureState::Possible ? GestureState::Failed : GestureState::Ended);
    return;
  }
  // Another pair of fingers takes over: keep the scale where it was.
  double current = scale();
  lastDistance_ = distance();
  // Example: at scale 1.5, a new pair 60 apart sets the reference to 40, so the scale stays 1.5.
  reference_ = current > 0 ? lastDistance_ / current : lastDistance_;
  samples_.clear();
  sample();
}

void PinchGestureRecognizer::reset() {
  startDistance_ = reference_ = lastDistance_ = 0;
  samples_.clear();
}

double PinchGestureRecognizer::scale() const { return reference_ > 0 ? lastDistance_ / reference_ : 1; }

void PinchGestureRecognizer::setScale(double scale) {
  // Ignored for a scale of zero or less, or before any distance is known.
  if (scale > 0 && lastDistance_ > 0) reference_ = lastDistance_ / scale;
}

double PinchGestureRecognizer::velocity() const {
  return reference_ > 0 ? gesture_detail::rate(samples_) / reference_ : 0;
}

}  // namespace quorlith
