#pragma once
// PinchGestureRecognizer: two fingers moving apart or together. It begins once their distance
// has changed by 8 points; the scale is the distance now over the distance at touch-down or at
// the last setScale (usually back to 1 after applying it). Lifting a finger ends it.
//
//   view->setTransform(view->transform().scaledBy(pinch.scale(), pinch.scale()));
//   pinch.setScale(1);

#include <deque>

#include "platform/gestures/gesture_recognizer.h"

namespace quorlith {

class PinchGestureRecognizer : public GestureRecognizer {
 public:
  static constexpr double kMinimumDistanceChange = 8;

  using GestureRecognizer::GestureRecognizer;

  double scale() const;
  // Makes the current distance count as `scale` of the reference one.
  void setScale(double scale);
  double velocity() const;  // scale per second

 protected:
  void touchesBegan(const std::vector<Touch>& touches) override;
  void touchesMoved(const std::vector<Touch>& touches) override;
  void touchesEnded(const std::vector<Touch>& touches) override;
  void reset() override;

 private:
  double distance() const;
  void sample();
  double startDistance_ = 0;
  double lastDistance_ = 0;
  double reference_ = 0;  // the distance at which the scale is 1
  std::deque<std::pair<double, double>> samples_;  // (time, scale)
};

}  // namespace quorlith
