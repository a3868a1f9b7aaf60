/*
 * Tracks one mouse press at a time and emits synthetic touches for it. press cancels any touches
 * still down before starting new ones; move, release and cancel do nothing unless a press is
 * active. fingersAt places the fingers from horizontal travel since the press.
 */
#include "shell/mouse_fingers.h"

#include <cmath>

namespace quorlith::shell {

std::vector<Touch> MouseFingers::press(Point at, MouseGesture gesture, double time) {
  std::vector<Touch> ended = down_ ? cancel(time) : std::vector<Touch>{};
  down_ = true;
  gesture_ = gesture;
  pressedAt_ = at;
  last_ = at;
  firstId_ = nextId_;
  // Two ids per press even for one finger, so every press has fresh ids: 1000 and 1001, then 1002
  // and 1003.
  nextId_ += 2;
  std::vector<Touch> touches = fingersAt(at, TouchPhase::Began, time);
  ended.insert(ended.end(), touches.begin(), touches.end());
  return ended;
}

std::vector<Touch> MouseFingers::move(Point to, double time) {
  if (!down_) return {};
  last_ = to;
  return fingersAt(to, TouchPhase::Moved, time);
}

std::vector<Touch> MouseFingers::release(Point at, double time) {
  if (!down_) return {};
  down_ = false;
  return fingersAt(at, TouchPhase::Ended, time);
}

std::vector<Touch> MouseFingers::cancel(double time) {
  if (!down_) return {};
  down_ = false;
  return fingersAt(last_, TouchPhase::Cancelled, time);
}

std::vector<Touch> MouseFingers::fingersAt(Point mouse, TouchPhase phase, double time) const {
  if (gesture_ == MouseGesture::OneFinger) return {{firstId_, mouse, phase, time}};
  // Only x counts. With Pinch and the mouse 120 points right of the press, travel is 1, so half is
  // 120 and the fingers stand 240 apart; 120 points left gives 30. With Rotate, travel is the
  // angle in radians.
  double travel = (mouse.x - pressedAt_.x) / kTravelPerUnit;
  double half = kSpread, angle = 0;
  if (gesture_ == MouseGesture::Pinch)
    half = kSpread * std::exp2(travel);
  else
    angle = travel;
  Point offset{half * std::cos(angle), half * std::sin(angle)};
  // The fingers sit symmetrically about the press point, not the mouse.
  return {{firstId_, pressedAt_ - offset, phase, time}, {firstId_ + 1, pressedAt_ + offset, phase, time}};
}

}  // namespace quorlith::shell
