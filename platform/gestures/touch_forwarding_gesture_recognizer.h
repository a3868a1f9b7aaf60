#pragma once
// TouchForwardingGestureRecognizer: hands every touch of its view straight to a delegate, for
// views that follow the finger themselves (freehand drawing). It takes the touches as soon as
// a finger lands (Began, then Changed on every move, Ended when the last finger lifts), so
// other recognisers watching the same touches fail unless allowed to run alongside.
// Locations given to the delegate are in the recogniser's view's coordinates.
//
//   auto drag = std::make_shared<TouchForwardingGestureRecognizer>();
//   drag->onTouchesMoved = [&](const std::vector<Touch>& t) { stroke.lineTo(t[0].location); };

#include <functional>

#include "platform/gestures/gesture_recognizer.h"

namespace quorlith {

class TouchForwardingGestureRecognizer : public GestureRecognizer {
 public:
  using Forward = std::function<void(const std::vector<Touch>&)>;
  using GestureRecognizer::GestureRecognizer;

  Forward onTouchesBegan;
  Forward onTouchesMoved;
  Forward onTouchesEnded;
  // The touches were taken away (another recogniser won, or the window cancelled them).
  Forward onTouchesCancelled;

 protected:
  void touchesBegan(const std::vector<Touch>& touches) override;
  void touchesMoved(const std::vector<Touch>& touches) override;
  void touchesEnded(const std::vector<Touch>& touches) override;
  void touchesCancelled(const std::vector<Touch>& touches) override;

 private:
  void forward(const Forward& to, const std::vector<Touch>& touches) const;
};

}  // namespace quorlith
