#pragma once
// Button: a title and/or a named picture, tinted, that runs its action when a finger lifts
// inside it (a click on a button runs its action). The action has a name so that session
// scripts and tests can find the button that runs a given operation.
//
//   auto ok = std::make_shared<Button>(Rect::make(0, 0, 44, 44));
//   ok->setAction("resizeOKButtonPressed", [this] { resizeOKButtonPressed(); });

#include <functional>
#include <optional>
#include <string>

#include "platform/color/color.h"
#include "platform/image/image.h"
#include "platform/text/font.h"
#include "platform/view/control.h"

namespace quorlith {

class Button : public Control {
 public:
  Button();
  explicit Button(const Rect& frame);

  const std::string& title() const { return title_; }
  void setTitle(std::string title);
  Color titleColor() const { return titleColor_; }
  void setTitleColor(Color color);
  const Font& titleFont() const { return titleFont_; }
  void setTitleFont(Font font);
  // The resource name of the picture, and the picture itself once someone has loaded it.
  const std::string& imageName() const { return imageName_; }
  void setImageName(std::string name);
  const std::optional<Image>& image() const { return image_; }
  void setImage(std::optional<Image> image);
  // Colours the picture's opaque pixels when set.
  const std::optional<Color>& tintColor() const { return tintColor_; }
  void setTintColor(std::optional<Color> color);

  const std::string& actionName() const { return actionName_; }
  void setAction(std::string name, std::function<void()> action);
  // Runs the action as a click would: nothing when the button is disabled or has no action.
  void sendAction();

  void touchEnded(Point point, TouchEnd end) override;

 private:
  std::string title_;
  Color titleColor_ = Color::fromRGB(0x007AFF);
  Font titleFont_{"Helvetica", 15};
  std::string imageName_;
  std::optional<Image> image_;
  std::optional<Color> tintColor_;
  std::string actionName_;
  std::function<void()> action_;
};

}  // namespace quorlith
