#pragma once
// Slider: a value between a minimum and a maximum, set by dragging along the track. A
// continuous slider reports every change while the finger moves; otherwise only when it lifts.
//
//   auto width = std::make_shared<Slider>(Rect::make(0, 0, 200, 30));
//   width->setRange(1, 50);  width->onValueChanged = [&](double v) { lineWidth = v; };

#include <functional>

#include "platform/view/control.h"

namespace quorlith {

class Slider : public Control {
 public:
  using Control::Control;

  double value() const { return value_; }
  void setValue(double value);  // clamped to the range; does not report
  double minimumValue() const { return minimum_; }
  double maximumValue() const { return maximum_; }
  // Keeps the value inside the new range; a maximum below the minimum is raised to it.
  void setRange(double minimum, double maximum);
  bool isContinuous() const { return continuous_; }
  void setContinuous(bool continuous) { continuous_ = continuous; }

  // The value a touch at `x` (bounds coordinates) picks: the track spans the bounds' width.
  double valueAt(double x) const;

  std::function<void(double)> onValueChanged;

  void touchBegan(Point point) override;
  void touchMoved(Point point) override;
  void touchEnded(Point point, TouchEnd end) override;

 private:
  void track(Point point);
  double value_ = 0;
  double minimum_ = 0;
  double maximum_ = 1;
  bool continuous_ = true;
  bool changedWhileTracking_ = false;
};

}  // namespace quorlith
