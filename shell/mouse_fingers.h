#pragma once
// MouseFingers: turns a mouse drag into the fingers a touch screen would report. A plain drag is
// one finger. With Ctrl held, two fingers stand either side of the press point and spread as the
// mouse moves right (or close as it moves left): a pinch. With Alt held, the two fingers turn
// about the press point as the mouse moves sideways: a rotation.
//
//   MouseFingers mouse;
//   router.handleTouches(mouse.press({100, 100}, MouseGesture::Pinch, now));

#include <vector>

#include "platform/gestures/touch.h"

namespace quorlith::shell {

enum class MouseGesture { OneFinger, Pinch, Rotate };

class MouseFingers {
 public:
  // Half the distance between the two synthesized fingers when the button goes down, in points.
  static constexpr double kSpread = 60;
  // Points of horizontal mouse travel that double the pinch distance, or turn by one radian.
  static constexpr double kTravelPerUnit = 120;

  std::vector<Touch> press(Point at, MouseGesture gesture, double time);
  std::vector<Touch> move(Point to, double time);
  std::vector<Touch> release(Point at, double time);
  std::vector<Touch> cancel(double time);
  bool isDown() const { return down_; }

 private:
  std::vector<Touch> fingersAt(Point mouse, TouchPhase phase, double time) const;

  bool down_ = false;
  MouseGesture gesture_ = MouseGesture::OneFinger;
  Point pressedAt_;
  Point last_;
  int firstId_ = 0;
  int nextId_ = 1000;  // far from the ids of real touch points
};

}  // namespace quorlith::shell
