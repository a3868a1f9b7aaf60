#pragma once
// ToolSlider: the text panel's slider, the platform slider in the panel's colours: a light track,
// the part below the value in blue and a white thumb at the value.
//
//   auto size = ToolSlider::make(Rect::make(8, 0, 160, 22));
//   size->setRange(0, 10);  size->setValue(4);

#include <memory>

#include "platform/view/slider.h"

namespace quorlith {

class ToolSlider : public Slider {
 public:
  static std::shared_ptr<ToolSlider> make(const Rect& frame);
  using Slider::Slider;
};

}  // namespace quorlith
