#pragma once
// TapGestureRecognizer: recognises a given number of taps with a given number of fingers. Each
// tap must lift without wandering more than 10 points; the next tap must land within 0.35
// seconds of the last lift, or the gesture fails. The location is where the last tap lifted.
//
//   auto tap = std::make_shared<TapGestureRecognizer>([&](GestureRecognizer& g) { select(g); });
//   tap->setNumberOfTapsRequired(2);

#include <map>

#include "platform/gestures/gesture_recognizer.h"
#include "platform/runloop/main_queue.h"

namespace quorlith {

class TapGestureRecognizer : public GestureRecognizer {
 public:
  static constexpr double kAllowableMovement = 10;
  static constexpr double kMaximumTapInterval = 0.35;

  using GestureRecognizer::GestureRecognizer;

  int numberOfTapsRequired() const { return tapsRequired_; }
  void setNumberOfTapsRequired(int taps) { tapsRequired_ = taps < 1 ? 1 : taps; }
  int numberOfTouchesRequired() const { return touchesRequired_; }
  void setNumberOfTouchesRequired(int touches) { touchesRequired_ = touches < 1 ? 1 : touches; }

  Point locationInView(const View* view) const override;

 protected:
  void touchesBegan(const std::vector<Touch>& touches) override;
  void touchesMoved(const std::vector<Touch>& touches) override;
  void touchesEnded(const std::vector<Touch>& touches) override;
  void reset() override;
  bool awaitsMoreTouches() const override { return tapsDone_ > 0; }

 private:
  int tapsRequired_ = 1;
  int touchesRequired_ = 1;
  int tapsDone_ = 0;
  std::size_t fingersThisTap_ = 0;
  std::map<int, Point> landedAt_;  // root coordinates, for this tap's fingers
  Point lastLocation_;             // root coordinates
  Timer nextTapDeadline_;
};

}  // namespace quorlith
