#pragma once
// SwipeGestureRecognizer: a quick stroke in one of the allowed directions: at least 50 points
// along it, at most half as far across, within half a second of touch-down. It is discrete,
// and its location is where the stroke started.
//
//   auto down = std::make_shared<SwipeGestureRecognizer>(SwipeDirection::Down, [&](auto& g) { close(g); });
//   Point start = down->locationInView(editorView.get());

#include "platform/gestures/gesture_recognizer.h"

namespace quorlith {

enum class SwipeDirection : unsigned { Right = 1, Left = 2, Up = 4, Down = 8 };
constexpr SwipeDirection operator|(SwipeDirection a, SwipeDirection b) {
  return static_cast<SwipeDirection>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}

class SwipeGestureRecognizer : public GestureRecognizer {
 public:
  static constexpr double kMinimumDistance = 50;
  static constexpr double kMaximumDuration = 0.5;

  explicit SwipeGestureRecognizer(SwipeDirection directions = SwipeDirection::Right, Action action = {});

  SwipeDirection direction() const { return directions_; }  // the allowed ones
  void setDirection(SwipeDirection directions) { directions_ = directions; }
  // The way the last recognised swipe went (one of the allowed ones).
  SwipeDirection recognizedDirection() const { return recognized_; }
  std::size_t numberOfTouchesRequired() const { return touchesRequired_; }
  void setNumberOfTouchesRequired(std::size_t n) { touchesRequired_ = n < 1 ? 1 : n; }

  Point locationInView(const View* view) const override;

 protected:
  void touchesBegan(const std::vector<Touch>& touches) override;
  void touchesMoved(const std::vector<Touch>& touches) override;
  void touchesEnded(const std::vector<Touch>& touches) override;
  void reset() override;

 private:
  void evaluate(double now);
  SwipeDirection directions_;
  SwipeDirection recognized_ = SwipeDirection::Right;
  std::size_t touchesRequired_ = 1;
  Point start_;
  double startTime_ = 0;
  bool started_ = false;
};

}  // namespace quorlith
