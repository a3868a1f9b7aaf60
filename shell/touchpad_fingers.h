#pragma once
// TouchpadFingers: turns a touchpad's pinch and turn (the desktop's native zoom and rotate
// gestures) into the two fingers a touch screen would report, standing either side of the
// pointer, so the layer under them is pinched and turned by the same recognisers as on a phone.
//
//   TouchpadFingers pad;
//   router.handleTouches(pad.begin(pointer, now));
//   router.handleTouches(pad.zoom(0.1, now));   // the fingers spread by a tenth
//   router.handleTouches(pad.end(now));

#include <vector>

#include "platform/gestures/touch.h"

namespace quorlith::shell {

class TouchpadFingers {
 public:
  // Half the distance between the two fingers when the gesture begins, in points.
  static constexpr double kSpread = 60;

  std::vector<Touch> begin(Point at, double time);
  // The distance between the fingers grows by `delta` (0.1 is a tenth), as the desktop reports it.
  std::vector<Touch> zoom(double delta, double time);
  std::vector<Touch> rotate(double degrees, double time);
  std::vector<Touch> end(double time);
  bool isDown() const { return down_; }

 private:
  std::vector<Touch> fingers(TouchPhase phase, double time) const;

  bool down_ = false;
  Point centre_;
  double scale_ = 1;
  double radians_ = 0;
  int firstId_ = 0;
  int nextId_ = 2000;  // apart from the mouse's and real touch points' ids
};

}  // namespace quorlith::shell
