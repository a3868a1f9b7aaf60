/*
 * Stands in two touch points mirrored about a centre. begin places them kSpread points either side
 * of the pointer, zoom scales the half-distance and rotate turns it, and end reports them lifted.
 * Each gesture gets a fresh pair of ids. begin first ends a gesture still down, so those Ended
 * touches come before the new Began pair.
 */
#include "shell/touchpad_fingers.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quorlith::shell {

std::vector<Touch> TouchpadFingers::begin(Point at, double time) {
  std::vector<Touch> ended = end(time);  // a gesture that never ended gives way
  down_ = true;
  centre_ = at;
  scale_ = 1;
  radians_ = 0;
  firstId_ = nextId_;
  // Ids go up by two: the first gesture uses 2000 and 2001, the next 2002 and 2003.
  nextId_ += 2;
  std::vector<Touch> began = fingers(TouchPhase::Began, time);
  ended.insert(ended.end(), began.begin(), began.end());
  return ended;
}

std::vector<Touch> TouchpadFingers::zoom(double delta, double time) {
  if (!down_) return {};
  // The fingers never meet, however far the pinch closes.
  scale_ = std::max(0.05, scale_ * (1 + delta));
  return fingers(TouchPhase::Moved, time);
}

std::vector<Touch> TouchpadFingers::rotate(double degrees, double time) {
  if (!down_) return {};
  radians_ += degrees * std::numbers::pi / 180;
  return fingers(TouchPhase::Moved, time);
}

std::vector<Touch> TouchpadFingers::end(double time) {
  if (!down_) return {};
  std::vector<Touch> ended = fingers(TouchPhase::Ended, time);
  down_ = false;
  return ended;
}

std::vector<Touch> TouchpadFingers::fingers(TouchPhase phase, double time) const {
  const double reach = kSpread * scale_;
  // With no rotation the fingers sit at centre.x minus and plus 60 points, on the same y.
  const Point offset{reach * std::cos(radians_), reach * std::sin(radians_)};
  return {Touch{firstId_, {centre_.x - offset.x, centre_.y - offset.y}, phase, time},
          Touch{firstId_ + 1, {centre_.x + offset.x, centre_.y + offset.y}, phase, time}};
}

}  // namespace quorlith::shell
