/*
 * Recognises a discrete swipe by comparing the touches' centroid with where it was at the first
 * touch-down of the gesture. touchesBegan records that start point and time once per gesture and
 * fails when too many fingers land. Each move with exactly the required count, and each lift,
 * calls evaluate. evaluate fails the gesture on timeout, or recognises the first allowed direction
 * whose travel and sideways drift qualify. reset clears the started flag, so the next touch-down
 * records a new start.
 */
#include "platform/gestures/swipe_gesture_recognizer.h"

#include <cmath>

#include "platform/gestures/gesture_timing.h"

namespace quorlith {

SwipeGestureRecognizer::SwipeGestureRecognizer(SwipeDirection directions, Action action)
    : GestureRecognizer(std::move(action)), directions_(directions) {}

void SwipeGestureRecognizer::touchesBegan(const std::vector<Touch>& touches) {
  if (!started_) {
    started_ = true;
    start_ = centroid();
    startTime_ = gesture_detail::latest(touches);
  }
  // More fingers than required fails at once; fewer keeps waiting for the rest.
  if (this->touches().size() > touchesRequired_) setState(GestureState::Failed);
}

void SwipeGestureRecognizer::touchesMoved(const std::vector<Touch>& touches) {
  if (this->touches().size() == touchesRequired_) evaluate(gesture_detail::latest(touches));
}

void SwipeGestureRecognizer::touchesEnded(const std::vector<Touch>& touches) {
  if (state() != GestureState::Possible) return;
  evaluate(gesture_detail::latest(touches));
  // If every finger has lifted without a qualifying stroke, the gesture fails rather than staying
  // Possible.
  if (state() == GestureState::Possible && this->touches().empty()) setState(GestureState::Failed);
}

void SwipeGestureRecognizer::evaluate(double now) {
  if (now - startTime_ > kMaximumDuration) {
    setState(GestureState::Failed);
    return;
  }
  Point moved = centroid() - start_;
  struct Way {
    SwipeDirection direction;
    double along, across;
  } ways[] = {{SwipeDirection::Right, moved.x, moved.y},
              {SwipeDirection::Left, -moved.x, moved.y},
              {SwipeDirection::Down, moved.y, moved.x},
              {SwipeDirection::Up, -moved.y, moved.x}};
  // Ways are tried in the order Right, Left, Down, Up, and the first allowed match wins.
  for (const Way& way : ways) {
    bool allowed = (static_cast<unsigned>(directions_) & static_cast<unsigned>(way.direction)) != 0;
    // For example, moved (60, 25) passes Right (60 ≥ 50 and 25 ≤ 30). Moved (60, 35) fails every
    // way: across 35 > 30 for Right, and the other ways have along -60, 35 or -35.
    if (allowed && way.along >= kMinimumDistance && std::fabs(way.across) <= way.along / 2) {
      recognized_ = way.direction;
      setState(GestureState::Recognized);
      return;
    }
  }
}

void SwipeGestureRecognizer::reset() { started_ = false; }

Point SwipeGestureRecognizer::locationInView(const View* view) const {
  return view ? view->convertPointFrom(start_, nullptr) : start_;
}

}  // namespace quorlith
