#pragma once
// ToolSlider: the text panel's slider, drawn as a thin track, the part below the value in blue
// and a round thumb at the value. The thumb follows every value, set or dragged.
//
//   auto size = ToolSlider::make(Rect::make(8, 0, 160, 22));
//   size->setRange(0, 10);  size->setValue(4);

#include <memory>

#include "platform/view/slider.h"

namespace quorlith {

class ToolSlider : public Slider {
 public:
  // Views join their superview only once they are shared, so the slider is made here.
  static std::shared_ptr<ToolSlider> make(const Rect& frame);
  using Slider::Slider;
  void setValue(double value);
  void setRange(double minimum, double maximum);
  // Puts the thumb at the value; a drag calls this before reporting.
  void placeThumb();

 private:
  void build();
  std::shared_ptr<View> track_, fill_, thumb_;
};

}  // namespace quorlith
