/*
 * Holds a button's title, picture and tint, redrawing when they change, and runs its named action
 * when a touch lifts inside it or when sendAction is called.
 */
#include "platform/view/button.h"

namespace quorlith {

Button::Button() = default;
Button::Button(const Rect& frame) : Control(frame) {}

void Button::setTitle(std::string title) { assign(title_, title); }
void Button::setTitleColor(Color color) { assign(titleColor_, color); }
void Button::setTitleFont(Font font) { assign(titleFont_, font); }
void Button::setImageName(std::string name) { assign(imageName_, name); }
void Button::setTintColor(std::optional<Color> color) { assign(tintColor_, color); }

void Button::setImage(std::optional<Image> image) {
  image_ = std::move(image);
  setNeedsDisplay();
}

void Button::setAction(std::string name, std::function<void()> action) {
  actionName_ = std::move(name);
  action_ = std::move(action);
}

void Button::sendAction() {
  if (!isEnabled() || !action_) return;
  // The action may replace itself or drop the button; run a copy.
  auto action = action_;
  action();
}

void Button::touchEnded(Point point, TouchEnd end) {
  // The base call clears the highlight first; a cancelled touch, or one lifted outside, runs
  // nothing.
  Control::touchEnded(point, end);
  if (end == TouchEnd::Lifted && pointInside(point)) sendAction();
}

}  // namespace quorlith
