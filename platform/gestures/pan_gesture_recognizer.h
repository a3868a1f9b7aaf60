#pragma once
// PanGestureRecognizer: a drag. It begins once the fingers' centroid has moved 10 points from
// where it landed; the translation counts from touch-down until someone sets it (usually back
// to zero after applying it). A finger landing or lifting mid-drag does not make it jump.
//
//   Point step = pan.translationInView(container.get());
//   view->setCenter(view->center() + step);  pan.setTranslation({0, 0}, container.get());

#include <deque>

#include "platform/gestures/gesture_recognizer.h"

namespace quorlith {

class PanGestureRecognizer : public GestureRecognizer {
 public:
  static constexpr double kMinimumMovement = 10;

  using GestureRecognizer::GestureRecognizer;

  std::size_t minimumNumberOfTouches() const { return minimumTouches_; }
  void setMinimumNumberOfTouches(std::size_t n) { minimumTouches_ = n < 1 ? 1 : n; }
  std::size_t maximumNumberOfTouches() const { return maximumTouches_; }
  void setMaximumNumberOfTouches(std::size_t n) { maximumTouches_ = n; }

  // The movement since touch-down or the last setTranslation, in `view`'s coordinates.
  Point translationInView(const View* view) const;
  void setTranslation(Point translation, const View* view);
  // Points per second over the last tenth of a second, in `view`'s coordinates.
  Point velocityInView(const View* view) const;

 protected:
  void touchesBegan(const std::vector<Touch>& touches) override;
  void touchesMoved(const std::vector<Touch>& touches) override;
  void touchesEnded(const std::vector<Touch>& touches) override;
  void reset() override;

 private:
  void fingersChanged(Point centroidBefore);
  void sample();
  std::size_t minimumTouches_ = 1;
  std::size_t maximumTouches_ = static_cast<std::size_t>(-1);
  Point origin_;        // root coordinates: the translation is the centroid minus this
  Point start_;
  struct Sample {
    double time;
    Point location;
  };
  std::deque<Sample> samples_;
};

}  // namespace quorlith
