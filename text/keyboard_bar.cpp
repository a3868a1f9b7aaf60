/*
 * Builds the bar shown over the keyboard as one fixed-height view holding three buttons. make
 * first widens the bar to the least width that fits all three. It places "<" and ">" from the left
 * edge and "Done" against the right edge, and wires each button to the matching caller-supplied
 * action.
 */
#include "text/keyboard_bar.h"

#include <algorithm>

namespace quorlith {

namespace {

constexpr double kItemWidth = 44;
constexpr double kFixedSpace = 20;
constexpr double kDoneWidth = 64;
constexpr double kEdge = 8;

// Every bar button gets a white title and tint. The image is optional (Done has none), and the
// action is registered under the given name.
std::shared_ptr<Button> barItem(const Rect& frame, const char* title, const char* imageName, const char* actionName,
                                std::function<void()> action) {
  auto item = std::make_shared<Button>(frame);
  item->setTitle(title);
  if (imageName) item->setImageName(imageName);
  item->setTitleColor(Color::white(1));
  item->setTintColor(Color::white(1));
  item->setAction(actionName, std::move(action));
  return item;
}

}  // namespace

std::shared_ptr<KeyboardBar> KeyboardBar::make(double width, KeyboardBarActions actions) {
  // The least width is 2*8 + 2*44 + 20 + 64 = 188, so asking for 120 gives a bar 188 wide.
  width = std::max(width, 2 * kEdge + 2 * kItemWidth + kFixedSpace + kDoneWidth);
  auto bar = std::make_shared<KeyboardBar>(Rect::make(0, 0, width, kHeight));
  bar->setBackgroundColor(Color::fromRGB(0xD3D3D3));
  bar->setAutoresizingMask(Autoresizing::FlexibleWidth);
  bar->left_ = barItem(Rect::make(kEdge, 0, kItemWidth, kHeight), "<", "arrowLeft", "leftFromKeyboardClicked",
                       std::move(actions.left));
  // The right arrow starts at 8 + 44 + 20 = 72.
  bar->right_ = barItem(Rect::make(kEdge + kItemWidth + kFixedSpace, 0, kItemWidth, kHeight), ">", "arrowRight",
                        "rightFromKeyboardClicked", std::move(actions.right));
  // Done sits at width - 8 - 64, which is 248 on a 320-wide bar.
  bar->done_ = barItem(Rect::make(width - kEdge - kDoneWidth, 0, kDoneWidth, kHeight), "Done", nullptr,
                       "doneBtnFromKeyboardClicked", std::move(actions.done));
  bar->done_->setTitleFont(Font{"Helvetica-Bold", 17});  // the done style
  // The flexible left margin keeps Done against the right end when the bar's width changes.
  bar->done_->setAutoresizingMask(Autoresizing::FlexibleLeftMargin);
  for (const auto& item : {bar->left_, bar->right_, bar->done_}) bar->addSubview(item);
  return bar;
}

}  // namespace quorlith
