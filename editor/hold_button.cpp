/*
 * Runs the press callback after Button handles a landing touch, and the release callback after
 * Button handles any touch end.
 */
#include "editor/hold_button.h"

namespace quorlith {

void HoldButton::setHoldActions(std::string pressName, std::function<void()> onPress, std::function<void()> onRelease) {
  onPress_ = std::move(onPress);
  onRelease_ = std::move(onRelease);
  // Only the name reaches Button, with an empty action; the two callbacks do the work.
  setAction(std::move(pressName), {});
}

void HoldButton::touchBegan(Point point) {
  Button::touchBegan(point);
  if (onPress_) onPress_();
}

void HoldButton::touchEnded(Point point, TouchEnd end) {
  Button::touchEnded(point, end);
  if (onRelease_) onRelease_();
}

}  // namespace quorlith
