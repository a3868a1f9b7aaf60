#pragma once
// ManipulationSession: one two-finger manipulation of a layer, shared by the move, pinch and
// rotation recognisers that run together. The first recogniser to join records where the layer
// stood (centre and transform); the last one to leave says so, and the editor then registers the
// whole change as one undo step, so an undo never lands in a state the user did not see.
//
//   session.join({view->center(), view->transform()});   // each recogniser as it begins
//   if (session.leave()) registerOneStep(session.start());  // each as it ends
#include "platform/geometry/geometry.h"

namespace quorlith {

// Where a view stands: its centre and its transform.
struct Placement {
  Point center;
  AffineTransform transform;
  friend bool operator==(const Placement&, const Placement&) = default;
};

class ManipulationSession {
 public:
  // A recogniser begins acting on a target standing at `targetNow`; true when it is the first.
  bool join(Placement targetNow) {
    if (running_++ == 0) {
      start_ = targetNow;
      return true;
    }
    return false;
  }
  // A recogniser that joined has ended or been cancelled; true when it was the last one.
  bool leave() {
    if (running_ == 0) return false;
    return --running_ == 0;
  }
  bool isOpen() const { return running_ > 0; }
  const Placement& start() const { return start_; }

 private:
  int running_ = 0;
  Placement start_;
};

}  // namespace quorlith
