#pragma once
// KeyboardBar: the bar shown above the keyboard while a label's text is edited: "<" and ">" move
// the caret one character, "Done" ends editing. A light grey bar with white buttons, "<" and ">"
// on the left with a fixed space between them, "Done" at the right end.
//
//   auto bar = KeyboardBar::make(320, {[&] { label.left(); }, [&] { label.right(); }, [&] { label.done(); }});
//   bar->doneButton().sendAction();

#include <functional>
#include <memory>

#include "platform/view/button.h"
#include "platform/view/view.h"

namespace quorlith {

struct KeyboardBarActions {
  std::function<void()> left;
  std::function<void()> right;
  std::function<void()> done;
};

class KeyboardBar : public View {
 public:
  static constexpr double kHeight = 44;

  // Views join their superview only once they are shared, so the bar is made here.
  static std::shared_ptr<KeyboardBar> make(double width, KeyboardBarActions actions);
  using View::View;

  Button& leftButton() const { return *left_; }
  Button& rightButton() const { return *right_; }
  Button& doneButton() const { return *done_; }

 private:
  std::shared_ptr<Button> left_, right_, done_;
};

}  // namespace quorlith
