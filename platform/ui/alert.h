#pragma once
// Alerts: a description of a dialog (plain, styled, or an action sheet) that a screen hands to an
// AlertPresenter. The window draws it; a RecordingAlertPresenter keeps it so that a test or a
// session script can read it and answer it by button title. Pressing a button closes the dialog
// first and then runs the button's action, once.
//
//   alerts.present(Alert::plain("Oops", "You can't send an email right now.", {{"OK"}}));
//   recording.press("OK");   // Result<void>: an error when no visible dialog has that button
//
// Description structs give every field a default, so designated initializers may leave any out.
// Text fields are shared objects: the screen keeps its pointers and reads `text` in its button
// actions, and `onEdit` lets it rewrite the fields as the user types (the custom-size dialog
// keeps width and height in proportion that way).

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/color/color.h"
#include "platform/result/result.h"
#include "platform/ui/popover_anchor.h"

namespace quorlith {

enum class ButtonStyle { Default, Cancel, Destructive };

struct AlertButton {
  AlertButton(std::string title, ButtonStyle style = ButtonStyle::Default,
              std::function<void()> action = {})
      : title(std::move(title)), style(style), action(std::move(action)) {}
  AlertButton(std::string title, std::function<void()> action)
      : AlertButton(std::move(title), ButtonStyle::Default, std::move(action)) {}

  std::string title;
  ButtonStyle style = ButtonStyle::Default;
  std::function<void()> action;  // may be empty: the button only closes the dialog
};

enum class KeyboardType { Default, NumberPad };

struct TextField {
  explicit TextField(std::string placeholder = "", KeyboardType keyboard = KeyboardType::Default)
      : placeholder(std::move(placeholder)), keyboard(keyboard) {}

  std::string placeholder;
  std::string text;
  KeyboardType keyboard = KeyboardType::Default;
  std::function<void(TextField&)> onEdit;  // after every change the user makes

  // Whether the field takes `typed` as the user enters it: a number pad has digits and nothing
  // else, so a letter or a sign typed or pasted into it is refused whole.
  bool accepts(std::string_view typed) const {
    if (keyboard != KeyboardType::NumberPad) return true;
    for (char c : typed)
      if (c < '0' || c > '9') return false;
    return true;
  }
};

enum class AlertKind { Plain, Styled, ActionSheet };

// The styled dialog's look: a coloured circle with an icon above the title.
enum class StyledLook { Custom, Warning, Success, Error, Info };

struct StyledAppearance {
  StyledLook look = StyledLook::Custom;
  std::string iconName{};  // the Custom look's picture, e.g. "importIcon.png"
  std::optional<Color> color{};
  std::optional<Color> iconTint{};
  std::string soundFile{};  // played as the dialog appears; empty for none
  int animationStyle = 0;   // how it comes and goes; 0 is the ordinary fade
};

struct Alert {
  AlertKind kind = AlertKind::Plain;
  std::string title{};
  std::string message{};  // the styled dialog's subtitle
  std::vector<AlertButton> buttons{};
  std::vector<std::shared_ptr<TextField>> textFields{};
  StyledAppearance appearance{};          // Styled only
  std::optional<PopoverAnchor> anchor{};  // action sheets on a tablet

  static Alert plain(std::string title, std::string message, std::vector<AlertButton> buttons);
  static Alert styled(StyledAppearance look, std::string title, std::string message,
                      std::vector<AlertButton> buttons);
  static Alert actionSheet(std::string title, std::vector<AlertButton> buttons);
  // A warning dialog with a white icon, as the editor's confirmations and error notes use.
  static Alert warning(std::string title, std::string message, std::vector<AlertButton> buttons);

  const AlertButton* button(std::string_view title) const;  // the first with that title
  std::vector<std::string> buttonTitles() const;
};

class AlertPresenter {
 public:
  virtual ~AlertPresenter() = default;
  // Shows the dialog in front of whatever is showing; it stays until a button is pressed.
  virtual void present(Alert alert) = 0;
  // Closes every dialog without running any action (a screen that goes away takes its dialogs).
  virtual void dismissAll() = 0;
};

// Keeps what was presented and answers it. The visible dialogs form a stack, frontmost last.
class RecordingAlertPresenter final : public AlertPresenter {
 public:
  void present(Alert alert) override;
  void dismissAll() override;

  const Alert* visible() const;  // the frontmost dialog, or null
  const std::vector<Alert>& visibleStack() const { return visible_; }
  const std::vector<Alert>& history() const { return history_; }  // everything ever presented

  // Presses the frontmost dialog's button of that title.
  Result<void> press(std::string_view title);
  // Presses the frontmost dialog's cancel-style button; an action sheet without one just closes,
  // as a tap outside it does.
  Result<void> cancel();
  // Replaces the text of the frontmost dialog's field `index` and tells the field's onEdit.
  Result<void> typeText(std::size_t index, std::string text);

 private:
  Result<void> pressAt(std::size_t buttonIndex);
  std::vector<Alert> visible_;
  std::vector<Alert> history_;
};

}  // namespace quorlith
