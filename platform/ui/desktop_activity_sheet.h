#pragma once
// The share sheet of the desktop: a small action sheet, shown through the app's alert presenter,
// that offers what a desktop can do with the shared item. A picture: "Save As…" (a save dialog;
// the picture written as it was exported), "Copy" (to the clipboard) and "Open With…" (a private
// temporary copy opened in the desktop's handler for its type). A text: the same. A file: "Save
// As…" and "Open With…". "Cancel" closes it. The sheet works on its first item; the screens hand
// it one.
//
// A completed choice reports {true, its title}, so the screen shows its success; a cancelled sheet
// or save dialog, or a choice that failed (its reason shown in an alert), reports nothing done.
// The request stays visible() until the choice has finished, save dialog included.
//
//   DesktopActivitySheet sheet(alerts, {chooser, clipboard, launcher});
//   sheet.present({.items = {picture}, .completion = [](ActivityOutcome o) { … }});
//   alerts.press("Save As…");  chooser.answer("/tmp/out.png");

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/activity_sheet.h"
#include "platform/ui/alert.h"
#include "platform/ui/desktop_sinks.h"

namespace quorlith {

class DesktopActivitySheet final : public ActivitySheetPresenter {
 public:
  static constexpr const char* kTitle = "Share";
  static constexpr const char* kSaveAs = "Save As…";
  static constexpr const char* kCopy = "Copy";
  static constexpr const char* kOpenWith = "Open With…";
  static constexpr const char* kCancel = "Cancel";

  DesktopActivitySheet(AlertPresenter& alerts, DesktopSinks sinks);
  ~DesktopActivitySheet() override;
  DesktopActivitySheet(const DesktopActivitySheet&) = delete;
  DesktopActivitySheet& operator=(const DesktopActivitySheet&) = delete;

  void present(ActivityRequest request) override;
  void dismiss() override;

  const ActivityRequest* visible() const { return visible_ ? &*visible_ : nullptr; }
  // The titles offered for the visible request, "Cancel" last; empty when none is showing.
  std::vector<std::string> choices() const;

 private:
  void run(const std::string& choice);
  void copy(const ActivityItem& item);
  void finish(ActivityOutcome outcome);

  AlertPresenter& alerts_;
  DesktopSinks sinks_;
  std::optional<ActivityRequest> visible_;
  bool sheetShowing_ = false;  // the action sheet itself, not a save dialog it led to
  unsigned generation_ = 0;  // a button of a replaced sheet does nothing
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace quorlith
