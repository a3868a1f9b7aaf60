/*
 * Tracks the centroid of the recorded fingers against two points: start_ decides when the drag has
 * moved far enough to begin, and origin_ is what the translation is measured from. When fingers
 * land or lift mid-gesture, both points shift by the centroid's jump and the velocity samples
 * restart.
 */
#include "platform/gestures/pan_gesture_recognizer.h"

#include <algorithm>
#include <cmath>

#include "platform/gestures/gesture_timing.h"

namespace quorlith {

namespace {

Point centroidOf(const std::vector<Touch>& touches) {
  Point sum;
  for (const Touch& t : touches) sum = sum + t.location;
  // No fingers yield the origin rather than a division by zero.
  return touches.empty() ? sum : sum * (1.0 / static_cast<double>(touches.size()));
}

}  // namespace

void PanGestureRecognizer::touchesBegan(const std::vector<Touch>& touches) {
  // Every recorded finger is new only on the gesture's first landing.
  if (this->touches().size() == touches.size()) {  // the first fingers of the gesture
    origin_ = start_ = centroid();
    samples_.clear();
    sample();
    return;
  }
  std::vector<Touch> before;
  for (const Touch& t : this->touches()) {
    bool isNew = std::any_of(touches.begin(), touches.end(), [&](const Touch& n) { return n.id == t.id; });
    if (!isNew) before.push_back(t);
  }
  fingersChanged(centroidOf(before));
}

void PanGestureRecognizer::touchesMoved(const std::vector<Touch>&) {
  sample();
  std::size_t fingers = touches().size();
  if (state() == GestureState::Possible) {
    Point moved = centroid() - start_;
    // Example: landing at (100,100) and moving to (106,108) is 10 points away, enough to begin if
    // the finger count is in range.
    bool enough = std::hypot(moved.x, moved.y) >= kMinimumMovement;
    if (enough && fingers >= minimumTouches_ && fingers <= maximumTouches_) setState(GestureState::Began);
  } else {
    setState(GestureState::Changed);
  }
}

void PanGestureRecognizer::touchesEnded(const std::vector<Touch>& touches) {
  if (this->touches().size() < minimumTouches_) {
    setState(state() == GestureState::Possible ? GestureState::Failed : GestureState::Ended);
    return;
  }
  // The centroid before the lift is rebuilt from the fingers left plus those that lifted.
  std::vector<Touch> before = this->touches();
  before.insert(before.end(), touches.begin(), touches.end());
  fingersChanged(centroidOf(before));
}

// The centroid jumps when a finger lands or lifts; the translation must not.
void PanGestureRecognizer::fingersChanged(Point centroidBefore) {
  // Example: fingers at (0,0) and (20,0) give (10,0). A third at (40,30) moves the centroid to
  // (20,10), and shifting origin_ by (10,10) keeps the translation unchanged.
  Point jump = centroid() - centroidBefore;
  origin_ = origin_ + jump;
  start_ = start_ + jump;
  samples_.clear();
  sample();
}

void PanGestureRecognizer::sample() {
  double now = gesture_detail::latest(touches());
  samples_.push_back({now, centroid()});
  while (samples_.size() > 2 && samples_.front().time < now - 0.1) samples_.pop_front();
}

void PanGestureRecognizer::reset() {
  samples_.clear();
  origin_ = start_ = {};
}

Point PanGestureRecognizer::translationInView(const View* view) const {
  return vectorFromRoot(centroid() - origin_, view);
}

void PanGestureRecognizer::setTranslation(Point translation, const View* view) {
  // Moves origin_ so that translationInView returns the given value right away.
  origin_ = centroid() - vectorToRoot(translation, view);
}

Point PanGestureRecognizer::velocityInView(const View* view) const {
  if (samples_.size() < 2) return {};
  const Sample& first = samples_.front();
  const Sample& last = samples_.back();
  double dt = last.time - first.time;
  if (dt <= 0) return {};
  // Example: 5 points over 0.05 seconds gives 100 points per second.
  return vectorFromRoot((last.location - first.location) * (1 / dt), view);
}

}  // namespace quorlith
