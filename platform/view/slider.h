#pragma once
// Slider: a value between a minimum and a maximum, set by dragging along the track. A
// continuous slider reports every change while the finger moves; otherwise only when it lifts.
// It is drawn as a thin track across its middle, the part below the value in the minimum track
// tint, the rest in the maximum track tint, and a round thumb at the value (`partsIn`).
//
//   auto width = std::make_shared<Slider>(Rect::make(0, 0, 200, 30));
//   width->setRange(1, 50);  width->onValueChanged = [&](double v) { lineWidth = v; };

#include <functional>

#include "platform/color/color.h"
#include "platform/view/control.h"

namespace quorlith {

// Where a slider's parts are drawn, in its bounds' coordinates.
struct SliderParts {
  Rect track;   // the whole track
  Rect filled;  // the track from the minimum up to the value
  Rect thumb;   // the thumb's square, centred on the value
};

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

  // The filled part, the rest of the track and the thumb.
  Color minimumTrackTintColor() const { return minimumTrackTint_; }
  void setMinimumTrackTintColor(Color color) { assign(minimumTrackTint_, color); }
  Color maximumTrackTintColor() const { return maximumTrackTint_; }
  void setMaximumTrackTintColor(Color color) { assign(maximumTrackTint_, color); }
  Color thumbTintColor() const { return thumbTint_; }
  void setThumbTintColor(Color color) { assign(thumbTint_, color); }
  // The parts for `bounds` (the slider's own, or those an animation shows): the track runs between
  // the thumb's centres at the two ends, so the thumb never leaves the bounds.
  SliderParts partsIn(const Rect& bounds) const;

  static constexpr double kThumbSide = 18;
  static constexpr double kTrackHeight = 2;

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
  Color minimumTrackTint_ = Color::fromRGB(0x007AFF);
  Color maximumTrackTint_ = Color::white(0.8);
  Color thumbTint_ = Color::white(1);
};

}  // namespace quorlith
