#pragma once
// RotationGestureRecognizer: two fingers turning about each other. It begins once the line
// between them has turned by 0.1 radians; the rotation (radians, clockwise on screen is
// positive) counts from touch-down or the last setRotation, and keeps counting past half a turn.
//
//   view->setTransform(view->transform().rotatedBy(rotate.rotation()));
//   rotate.setRotation(0);

#include <deque>

#include "platform/gestures/gesture_recognizer.h"

namespace quorlith {

class RotationGestureRecognizer : public GestureRecognizer {
 public:
  static constexpr double kMinimumTurn = 0.1;

  using GestureRecognizer::GestureRecognizer;

  double rotation() const { return turned_ - reference_; }
  void setRotation(double radians) { reference_ = turned_ - radians; }
  double velocity() const;  // radians per second

 protected:
  void touchesBegan(const std::vector<Touch>& touches) override;
  void touchesMoved(const std::vector<Touch>& touches) override;
  void touchesEnded(const std::vector<Touch>& touches) override;
  void reset() override;

 private:
  double angle() const;
  void sample();
  double lastAngle_ = 0;
  double turned_ = 0;     // total turn since touch-down, unwrapped
  double reference_ = 0;  // the turn at which the rotation is 0
  std::deque<std::pair<double, double>> samples_;  // (time, turned)
};

}  // namespace quorlith
