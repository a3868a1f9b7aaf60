/*
 * Builds dialog descriptions through factories that all start from plain(), and answers them in a
 * recording presenter. The presenter keeps a stack of visible dialogs, frontmost last, beside a
 * history of everything presented. press, cancel and typeText act only on the frontmost dialog and
 * return an error naming the dialog and what it lacks. Every button press goes through pressAt.
 */
#include "platform/ui/alert.h"

#include <algorithm>

#include "platform/log/log.h"

namespace quorlith {
namespace {

// Quotes and comma-joins titles for messages: {"OK", "Cancel"} gives "OK", "Cancel", and an empty
// list gives none.
std::string joined(const std::vector<std::string>& titles) {
  std::string text;
  for (const auto& t : titles) text += (text.empty() ? "\"" : ", \"") + t + "\"";
  return text.empty() ? "none" : text;
}

}  // namespace

Alert Alert::plain(std::string title, std::string message, std::vector<AlertButton> buttons) {
  Alert alert;
  alert.title = std::move(title);
  alert.message = std::move(message);
  alert.buttons = std::move(buttons);
  return alert;
}

Alert Alert::styled(StyledAppearance look, std::string title, std::string message,
                    std::vector<AlertButton> buttons) {
  Alert alert = plain(std::move(title), std::move(message), std::move(buttons));
  alert.kind = AlertKind::Styled;
  alert.appearance = std::move(look);
  return alert;
}

Alert Alert::actionSheet(std::string title, std::vector<AlertButton> buttons) {
  // An action sheet carries no message.
  Alert alert = plain(std::move(title), "", std::move(buttons));
  alert.kind = AlertKind::ActionSheet;
  return alert;
}

Alert Alert::warning(std::string title, std::string message, std::vector<AlertButton> buttons) {
  StyledAppearance look;
  look.look = StyledLook::Warning;
  look.iconTint = Color::white(1);
  return styled(std::move(look), std::move(title), std::move(message), std::move(buttons));
}

const AlertButton* Alert::button(std::string_view title) const {
  auto it = std::find_if(buttons.begin(), buttons.end(),
                         [&](const AlertButton& b) { return b.title == title; });
  // The pointer aims into this alert's buttons vector and is valid only while that vector is
  // unchanged.
  return it == buttons.end() ? nullptr : &*it;
}

std::vector<std::string> Alert::buttonTitles() const {
  std::vector<std::string> titles;
  for (const auto& b : buttons) titles.push_back(b.title);
  return titles;
}

void RecordingAlertPresenter::present(Alert alert) {
  diagnostic("alert shown: \"" + alert.title + "\" " + joined(alert.buttonTitles()));
  // The history copy keeps the button actions too; the visible stack gets the moved original.
  history_.push_back(alert);
  visible_.push_back(std::move(alert));
}

void RecordingAlertPresenter::dismissAll() { visible_.clear(); }

const Alert* RecordingAlertPresenter::visible() const {
  return visible_.empty() ? nullptr : &visible_.back();
}

Result<void> RecordingAlertPresenter::press(std::string_view title) {
  if (visible_.empty())
    return Error{"no dialog is showing, so \"" + std::string(title) + "\" cannot be pressed"};
  const Alert& front = visible_.back();
  if (!front.button(title))
    return Error{"the dialog \"" + front.title + "\" has no button \"" + std::string(title) +
                 "\" (buttons: " + joined(front.buttonTitles()) + ")"};
  // The index comes from the pointer's distance to the first button, so among duplicate titles the
  // first one is pressed.
  return pressAt(static_cast<std::size_t>(front.button(title) - front.buttons.data()));
}

Result<void> RecordingAlertPresenter::cancel() {
  if (visible_.empty()) return Error{"no dialog is showing to cancel"};
  const Alert& front = visible_.back();
  // The first cancel-style button is pressed, even when there are several.
  for (std::size_t i = 0; i < front.buttons.size(); ++i)
    if (front.buttons[i].style == ButtonStyle::Cancel) return pressAt(i);
  // Only action sheets may close without a cancel button; plain and styled dialogs report an
  // error.
  if (front.kind != AlertKind::ActionSheet)
    return Error{"the dialog \"" + front.title + "\" has no cancel button"};
  visible_.pop_back();
  return Result<void>::success();
}

// The dialog closes before the action runs, so an action may present the next dialog.
Result<void> RecordingAlertPresenter::pressAt(std::size_t buttonIndex) {
  // The action is moved out before pop_back destroys the alert that holds it.
  std::function<void()> action = std::move(visible_.back().buttons[buttonIndex].action);
  visible_.pop_back();
  if (action) action();
  return Result<void>::success();
}

Result<void> RecordingAlertPresenter::typeText(std::size_t index, std::string text) {
  if (visible_.empty()) return Error{"no dialog is showing to type into"};
  const Alert& front = visible_.back();
  if (index >= front.textFields.size())
    return Error{"the dialog \"" + front.title + "\" has " +
                 std::to_string(front.textFields.size()) + " text fields, not " +
                 std::to_string(index + 1)};
  // Copying the shared pointer keeps the field alive through onEdit, even if the visible stack
  // changes meanwhile.
  std::shared_ptr<TextField> field = front.textFields[index];
  // A refused text leaves the field untouched and does not call onEdit.
  if (!field->accepts(text)) return Result<void>::success();  // refused as typed: the field stays
  field->text = std::move(text);
  if (field->onEdit) field->onEdit(*field);
  return Result<void>::success();
}

}  // namespace quorlith
