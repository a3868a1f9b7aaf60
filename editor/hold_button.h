#pragma once
// HoldButton: a button that acts while it is held, such as the zoom buttons: one call when the
// finger lands, one when it lifts or is cancelled. Its action name is the press operation, so
// scripts find it by that name.
//
//   auto plus = std::make_shared<HoldButton>(frame);
//   plus->setHoldActions("zoomPlusAction", [&] { zoomPlusAction(); }, [&] { zoomActionEnd(); });

#include <functional>
#include <string>

#include "platform/view/button.h"

namespace quorlith {

class HoldButton : public Button {
 public:
  using Button::Button;

  void setHoldActions(std::string pressName, std::function<void()> onPress, std::function<void()> onRelease);

  void touchBegan(Point point) override;
  void touchEnded(Point point, TouchEnd end) override;

 private:
  std::function<void()> onPress_;
  std::function<void()> onRelease_;
};

}  // namespace quorlith
