#pragma once
// Switch: an on/off control that flips when tapped and reports the new state.
//
//   auto sound = std::make_shared<Switch>(Rect::make(0, 0, 51, 31));
//   sound->onValueChanged = [&](bool on) { playSounds = on; };

#include <functional>

#include "platform/view/control.h"

namespace quorlith {

class Switch : public Control {
 public:
  using Control::Control;

  bool isOn() const { return on_; }
  void setOn(bool on);  // does not report
  std::function<void(bool)> onValueChanged;

  void touchEnded(Point point, TouchEnd end) override;

 private:
  bool on_ = false;
};

}  // namespace quorlith
