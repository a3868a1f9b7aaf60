/*
 * Drives RecordingAlertPresenter the way a user would. present() stacks dialogs, visible() returns
 * the frontmost one, and press, cancel and typeText act only on that dialog, returning a Result
 * whose error message explains any refusal. The tests check that a dialog closes before its
 * button's action runs, that actions may present further dialogs, what cancel does for sheets and
 * alerts with and without a Cancel button, and that number pad fields filter what is typed before
 * their onEdit hook runs.
 */
#include "platform/ui/alert.h"

#include <gtest/gtest.h>

#include <string>

namespace quorlith {
namespace {

TEST(RecordingAlertPresenter, PressingAButtonClosesTheDialogThenRunsItsActionOnce) {
  RecordingAlertPresenter alerts;
  int left = 0;
  alerts.present(Alert::warning("Canceling Changes",
                                "Are you sure you want to exit without saving?",
                                {{"Cancel Changes & Exit", ButtonStyle::Default,
                                  [&] {
                                    // The action runs only after the dialog has been removed, so
                                    // visible() is already empty inside it.
                                    EXPECT_EQ(alerts.visible(), nullptr);  // already closed
                                    ++left;
                                  }},
                                 {"Cancel", ButtonStyle::Cancel}}));
  ASSERT_NE(alerts.visible(), nullptr);
  EXPECT_EQ(alerts.visible()->appearance.look, StyledLook::Warning);

  ASSERT_TRUE(alerts.press("Cancel Changes & Exit"));
  EXPECT_EQ(left, 1);
  // The dialog is gone, so a second press fails with "no dialog", the action does not run again,
  // and history() records one dialog.
  Result<void> again = alerts.press("Cancel Changes & Exit");
  ASSERT_FALSE(again);
  EXPECT_NE(again.error().message.find("no dialog"), std::string::npos);
  EXPECT_EQ(left, 1);
  EXPECT_EQ(alerts.history().size(), 1u);
}

TEST(RecordingAlertPresenter, AMissingTitleIsAnErrorThatNamesTheButtonsAndKeepsTheDialog) {
  RecordingAlertPresenter alerts;
  alerts.present(Alert::plain("Oops", "You can't send an email right now.", {{"OK"}}));
  // Titles must match exactly: "Ok" does not find "OK", and the error lists the real titles in
  // quotes so the mistake is easy to see.
  Result<void> result = alerts.press("Ok");
  ASSERT_FALSE(result);
  EXPECT_NE(result.error().message.find("\"OK\""), std::string::npos);
  EXPECT_NE(alerts.visible(), nullptr);
}

TEST(RecordingAlertPresenter, AnswersGoToTheFrontmostDialogAndActionsMayPresentTheNext) {
  RecordingAlertPresenter alerts;
  std::string said;
  alerts.present(
      Alert::plain("Back", "", {{"Back", ButtonStyle::Default, [&] { said += "back "; }}}));
  alerts.present(Alert::actionSheet(
      "Options", {{"Send Feedback", ButtonStyle::Default,
                   [&] { alerts.present(Alert::plain("Thanks", "", {{"OK"}})); }},
                  {"Close", ButtonStyle::Cancel, [&] { said += "close "; }}}));

  // The "Back" dialog sits under the sheet, so its button cannot be pressed yet.
  EXPECT_FALSE(alerts.press("Back"));  // hidden behind the sheet
  ASSERT_TRUE(alerts.press("Send Feedback"));
  EXPECT_EQ(alerts.visible()->title, "Thanks");
  ASSERT_TRUE(alerts.press("OK"));
  // Once "Thanks" is closed, the "Back" dialog is frontmost again and can be answered.
  ASSERT_TRUE(alerts.press("Back"));
  EXPECT_EQ(said, "back ");
  EXPECT_EQ(alerts.visible(), nullptr);
}

TEST(RecordingAlertPresenter, CancelUsesTheCancelButtonOrClosesAnActionSheet) {
  RecordingAlertPresenter alerts;
  int closed = 0;
  alerts.present(Alert::actionSheet(
      "Options", {{"Credits"}, {"Close", ButtonStyle::Cancel, [&] { ++closed; }}}));
  // cancel() presses the Cancel-styled button, so its action runs once.
  ASSERT_TRUE(alerts.cancel());
  EXPECT_EQ(closed, 1);

  alerts.present(Alert::actionSheet("Options", {{"Credits"}}));
  // A sheet without a Cancel button still closes on cancel, and the call reports success.
  ASSERT_TRUE(alerts.cancel());  // a tap outside the sheet
  EXPECT_EQ(alerts.visible(), nullptr);

  alerts.present(Alert::styled({}, "Export Options", "Export as:", {{"JPG"}, {"Back"}}));
  // An alert without a Cancel-styled button refuses cancel() and stays showing; dismissAll()
  // clears it anyway.
  EXPECT_FALSE(alerts.cancel());  // no way out but its buttons
  EXPECT_NE(alerts.visible(), nullptr);
  alerts.dismissAll();
  EXPECT_EQ(alerts.visible(), nullptr);
}

// A number pad field takes digits only: anything else typed or pasted is refused whole, before
// the dialog hears of it, and the field keeps what it had.
TEST(RecordingAlertPresenter, NumberPadFieldsRefuseAnythingButDigits) {
  struct Case {
    const char* typed;
    bool taken;
  } cases[] = {{"640", true}, {"", true}, {"64a", false}, {"-5", false}, {"1.5", false},
               {" 12", false}, {"1e3", false}, {"\xD9\xA3", false} /* an Arabic-Indic three */};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    RecordingAlertPresenter alerts;
    auto pad = std::make_shared<TextField>("Width", KeyboardType::NumberPad);
    auto plain = std::make_shared<TextField>("Name");
    pad->text = "12";
    int edits = 0;
    pad->onEdit = [&](TextField&) { ++edits; };
    Alert dialog = Alert::plain("Size", "", {{"OK"}});
    dialog.textFields = {pad, plain};
    alerts.present(std::move(dialog));
    // A refused input still returns success: the field keeps "12" and onEdit is not called.
    ASSERT_TRUE(alerts.typeText(0, c.typed));
    EXPECT_EQ(pad->text, c.taken ? c.typed : "12");
    EXPECT_EQ(edits, c.taken ? 1 : 0);
    ASSERT_TRUE(alerts.typeText(1, c.typed));
    EXPECT_EQ(plain->text, c.typed) << "other fields take any text";
  }
}

TEST(RecordingAlertPresenter, TextFieldsAreEditedInPlaceAndReadByTheButtons) {
  RecordingAlertPresenter alerts;
  auto width = std::make_shared<TextField>("Width: 1080 pixels", KeyboardType::NumberPad);
  auto height = std::make_shared<TextField>("Height: 1080 pixels", KeyboardType::NumberPad);
  // Keeps a square: editing one side rewrites the other, as the size dialog does.
  width->onEdit = [&](TextField& edited) { height->text = edited.text; };
  std::string stored;
  Alert dialog = Alert::styled({}, "Custom Size", "Export your Project in specific size.",
                               {{"Export in this Size", ButtonStyle::Default,
                                 [&] { stored = width->text + "x" + height->text; }}});
  dialog.textFields = {width, height};
  alerts.present(std::move(dialog));

  ASSERT_TRUE(alerts.typeText(0, "640"));
  EXPECT_EQ(height->text, "640");
  // Field indices start at 0, so 2 is out of range for two fields, and the error gives the count.
  Result<void> wrong = alerts.typeText(2, "1");
  ASSERT_FALSE(wrong);
  EXPECT_NE(wrong.error().message.find("2 text fields"), std::string::npos);
  ASSERT_TRUE(alerts.press("Export in this Size"));
  EXPECT_EQ(stored, "640x640");
}

}  // namespace
}  // namespace quorlith
