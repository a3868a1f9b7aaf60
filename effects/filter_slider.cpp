/*
 * Builds sliders and guards their value: the constructor and make both start the value at the
 * default, and setValue stores any number except not-a-number.
 */
#include "effects/filter_slider.h"

#include <cmath>
#include <utility>

namespace quorlith {

// Bounds and default are stored as given, with no check that the default lies between them.
FilterSlider::FilterSlider(std::string name, float defaultValue, float minimum, float maximum)
    : name_(std::move(name)), default_(defaultValue), minimum_(minimum), maximum_(maximum), value_(defaultValue) {}

std::shared_ptr<FilterSlider> FilterSlider::make(std::string name, float defaultValue, float minimum, float maximum) {
  return std::make_shared<FilterSlider>(std::move(name), defaultValue, minimum, maximum);
}

void FilterSlider::setValue(float value) {
  if (!std::isnan(value)) value_ = value;
}

}  // namespace quorlith
