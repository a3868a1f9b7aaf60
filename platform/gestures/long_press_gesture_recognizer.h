#pragma once
// LongPressGestureRecognizer: fingers held still. It begins once they have been down for the
// minimum duration (0.5 seconds on the main queue's clock) without wandering more than the
// allowable movement (10 points); then moves report Changed and lifting ends it.
//
//   auto hold = std::make_shared<LongPressGestureRecognizer>([&](GestureRecognizer& g) { menu(g); });
//   hold->setMinimumPressDuration(1.0);

#include "platform/gestures/gesture_recognizer.h"
#include "platform/runloop/main_queue.h"

namespace quorlith {

class LongPressGestureRecognizer : public GestureRecognizer {
 public:
  using GestureRecognizer::GestureRecognizer;

  double minimumPressDuration() const { return minimumDuration_; }
  void setMinimumPressDuration(double seconds) { minimumDuration_ = seconds; }
  double allowableMovement() const { return allowableMovement_; }
  void setAllowableMovement(double points) { allowableMovement_ = points; }
  std::size_t numberOfTouchesRequired() const { return touchesRequired_; }
  void setNumberOfTouchesRequired(std::size_t n) { touchesRequired_ = n < 1 ? 1 : n; }

 protected:
  void touchesBegan(const std::vector<Touch>& touches) override;
  void touchesMoved(const std::vector<Touch>& touches) override;
  void touchesEnded(const std::vector<Touch>& touches) override;
  void reset() override;

 private:
  double minimumDuration_ = 0.5;
  double allowableMovement_ = 10;
  std::size_t touchesRequired_ = 1;
  Point start_;
  Timer pressTimer_;
};

}  // namespace quorlith
