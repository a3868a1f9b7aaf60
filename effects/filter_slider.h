#pragma once
// FilterSlider: one adjustable number of an effect — a name (the row title), a minimum and a
// maximum (the bounds of the control), the current value and the default it resets to. Values
// are single-precision floats. The effect and the screen hold the same slider object, so moving
// the control changes what the effect computes.
//
//   auto radius = FilterSlider::make("inputRadius", 10, 0, 100);
//   radius->setValue(25); radius->reset();   // back to 10

#include <memory>
#include <string>
#include <vector>

namespace quorlith {

class FilterSlider {
 public:
  FilterSlider(std::string name, float defaultValue, float minimum, float maximum);
  static std::shared_ptr<FilterSlider> make(std::string name, float defaultValue, float minimum, float maximum);

  const std::string& name() const { return name_; }
  float minimum() const { return minimum_; }
  float maximum() const { return maximum_; }
  float defaultValue() const { return default_; }
  float value() const { return value_; }
  // Any number is kept as given, the way the control's value is: the effects themselves keep
  // out-of-range values safe. Not-a-number is refused and leaves the value as it was.
  void setValue(float value);
  void reset() { value_ = default_; }

 private:
  std::string name_;
  float default_;
  float minimum_;
  float maximum_;
  float value_;
};

using Sliders = std::vector<std::shared_ptr<FilterSlider>>;

}  // namespace quorlith
