/*
 * Measures the angle of the line from the first touch to the second and adds each move's change to
 * an unwrapped total, which rotation() reads against a reference. Counting restarts only when
 * exactly two fingers are down. A move past kMinimumTurn takes the gesture from Possible to Began,
 * and later moves report Changed. Every step stores a (time, turn) sample, and velocity() turns
 * these into a rate.
 */
#include "platform/gestures/rotation_gesture_recognizer.h"

#include <cmath>
#include <numbers>

#include "platform/gestures/gesture_timing.h"

namespace quorlith {

double RotationGestureRecognizer::angle() const {
  const auto& t = touches();
  // With fewer than two touches the last computed angle is returned, so the next delta does not
  // jump.
  if (t.size() < 2) return lastAngle_;
  return std::atan2(t[1].location.y - t[0].location.y, t[1].location.x - t[0].location.x);
}

void RotationGestureRecognizer::sample() {
  gesture_detail::addSample(samples_, gesture_detail::latest(touches()), turned_);
}

void RotationGestureRecognizer::touchesBegan(const std::vector<Touch>&) {
  if (touches().size() != 2) return;
  lastAngle_ = angle();
  turned_ = reference_ = 0;
  samples_.clear();
  sample();
}

void RotationGestureRecognizer::touchesMoved(const std::vector<Touch>&) {
  if (touches().size() < 2) return;
  double now = angle();
  // For example, lastAngle_ 3.1 and now -3.1 give a raw difference of -6.2, and the remainder by
  // 2π is about +0.083, a small positive turn.
  turned_ += std::remainder(now - lastAngle_, 2 * std::numbers::pi);  // across ±π without a jump
  lastAngle_ = now;
  sample();
  if (state() == GestureState::Possible) {
    if (std::fabs(turned_) >= kMinimumTurn) setState(GestureState::Began);
  } else {
    setState(GestureState::Changed);
  }
}

void RotationGestureRecognizer::touchesEnded(const std::vector<Touch>&) {
  if (touches().size() < 2) {
    // When fewer than two fingers remain, a gesture that never passed kMinimumTurn fails and one
    // that began ends.
    setState(state() == GestureState::Possible ? GestureState::Failed : GestureState::Ended);
    return;
  }
  lastAngle_ = angle();  // another pair takes over from here
  // The old samples belong to the previous pair, so the rate starts afresh.
  samples_.clear();
  sample();
}

void RotationGestureRecognizer::reset() {
  lastAngle_ = turned_ = reference_ = 0;
  samples_.clear();
}

double RotationGestureRecognizer::velocity() const { return gesture_detail::rate(samples_); }

}  // namespace quorlith
