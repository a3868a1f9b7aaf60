/*
 * Keeps a value clamped to a range and turns touches into values. Each touch goes through track(),
 * which maps x with valueAt and stores the result with setValue. A continuous slider reports every
 * change at once; otherwise changedWhileTracking_ holds the change until touchEnded reports it
 * once. partsIn works out where the track, its filled part and the thumb are drawn.
 */
#include "platform/view/slider.h"

#include <algorithm>
#include <cmath>

namespace quorlith {

void Slider::setValue(double value) {
  // std::clamp hands NaN straight back, so without this check the value would become NaN.
  if (std::isnan(value)) return;
  assign(value_, std::clamp(value, minimum_, maximum_));
}

void Slider::setRange(double minimum, double maximum) {
  minimum_ = minimum;
  maximum_ = std::max(minimum, maximum);
  // This clamps directly rather than through setValue, and it redraws even when nothing moved.
  value_ = std::clamp(value_, minimum_, maximum_);
  setNeedsDisplay();
}

SliderParts Slider::partsIn(const Rect& bounds) const {
  const Rect b = bounds.standardized();
  const double span = maximum_ - minimum_;
  // An empty range (maximum equal to minimum) puts the thumb at the left end. Example: range 1 to
  // 50 at value 25.5 gives a share of 0.5.
  const double share = span > 0 ? std::clamp((value_ - minimum_) / span, 0.0, 1.0) : 0;
  // The thumb shrinks to fit small bounds. Example: in 200 × 30 bounds the thumb is 18, so the
  // track starts 9 in and is 182 long, and a share of 0.5 centres the thumb at 9 + 91 = 100.
  const double thumb = std::min({kThumbSide, b.width(), b.height()});
  const double start = b.minX() + thumb / 2;
  const double length = std::max(0.0, b.width() - thumb);
  const double x = start + share * length;
  const double y = b.midY();
  return {Rect::make(start, y - kTrackHeight / 2, length, kTrackHeight),
          Rect::make(start, y - kTrackHeight / 2, x - start, kTrackHeight),
          Rect::make(x - thumb / 2, y - thumb / 2, thumb, thumb)};
}

double Slider::valueAt(double x) const {
  const Rect& b = bounds();
  if (b.width() <= 0) return minimum_;
  // The whole bounds width is used, not partsIn's shorter track. Example: width 200 and x 50 give
  // t = 0.25, so range 0 to 1 yields 0.25.
  double t = std::clamp((x - b.minX()) / b.width(), 0.0, 1.0);
  return minimum_ + t * (maximum_ - minimum_);
}

void Slider::track(Point point) {
  double v = valueAt(point.x);
  // An unchanged value neither reports nor marks the touch as having changed anything.
  if (v == value_) return;
  setValue(v);
  if (continuous_) {
    if (onValueChanged) onValueChanged(value_);
  } else {
    changedWhileTracking_ = true;
  }
}

void Slider::touchBegan(Point point) {
  Control::touchBegan(point);
  // Cleared at each touch's start, so a change left by a cancelled touch is never reported later.
  changedWhileTracking_ = false;
  track(point);
}

void Slider::touchMoved(Point point) {
  Control::touchMoved(point);
  track(point);
}

void Slider::touchEnded(Point point, TouchEnd end) {
  Control::touchEnded(point, end);
  // A cancelled touch keeps the value it reached but does not report it.
  if (end == TouchEnd::Cancelled) return;
  track(point);
  if (changedWhileTracking_ && onValueChanged) onValueChanged(value_);
  changedWhileTracking_ = false;
}

}  // namespace quorlith
