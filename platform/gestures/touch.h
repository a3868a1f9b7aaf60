#pragma once
// Touch: one finger at one moment, as the window reports it. A finger keeps its id from the
// moment it lands until it lifts; locations are in the root view's coordinates (the window's)
// and timestamps are seconds on the main queue's clock.
//
//   Touch down{1, {120, 300}, TouchPhase::Began, queue.now()};
//   router.handleTouches({down});

#include "platform/geometry/geometry.h"

namespace quorlith {

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

struct Touch {
  int id = 0;
  Point location;
  TouchPhase phase = TouchPhase::Began;
  double timestamp = 0;
  friend bool operator==(const Touch&, const Touch&) = default;
};

}  // namespace quorlith
