/*
 * Creates a ToolSlider and sets its three tints once, so callers such as buildPanel only give it a
 * range, a value and a handler.
 */
#include "text/text_tool_slider.h"

namespace quorlith {

std::shared_ptr<ToolSlider> ToolSlider::make(const Rect& frame) {
  auto slider = std::make_shared<ToolSlider>(frame);
  slider->setMaximumTrackTintColor(Color::white(0.7));
  slider->setMinimumTrackTintColor(Color::fromRGB(0x2196F3));
  slider->setThumbTintColor(Color::white(1));
  return slider;
}

}  // namespace quorlith
