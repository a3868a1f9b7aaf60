/*
 * Runs the desktop share sheet: present stores the request and shows an action sheet whose buttons
 * call run with their title, run dispatches to copy, open or an asynchronous save, and every path
 * ends in finish, which clears the request and calls its completion. Each deferred callback holds
 * the generation it was made for and a weak copy of alive_, so a button or save answer from a
 * replaced, dismissed or finished request, or one arriving after the object is gone, does nothing.
 * sheetShowing_ tracks only the action sheet, so present and dismiss close it through the alert
 * presenter only while it is up.
 */
#include "platform/ui/desktop_activity_sheet.h"

#include "platform/log/log.h"
#include "platform/ui/shared_file_actions.h"

namespace quorlith {

DesktopActivitySheet::DesktopActivitySheet(AlertPresenter& alerts, DesktopSinks sinks)
    : alerts_(alerts), sinks_(sinks) {}

DesktopActivitySheet::~DesktopActivitySheet() { *alive_ = false; }

std::vector<std::string> DesktopActivitySheet::choices() const {
  if (!visible_) return {};
  // An empty request offers only Cancel, which run answers with nothing done.
  if (visible_->items.empty()) return {kCancel};
  // A file is copied by saving it; only pictures and texts go to the clipboard.
  if (std::holds_alternative<std::filesystem::path>(visible_->items.front())) return {kSaveAs, kOpenWith, kCancel};
  // A picture or a text gets all four titles, Cancel last.
  return {kSaveAs, kCopy, kOpenWith, kCancel};
}

void DesktopActivitySheet::present(ActivityRequest request) {
  // A new sheet replaces one still showing, which then closes without reporting.
  if (sheetShowing_) alerts_.dismissAll();
  diagnostic("share sheet shown with " + std::to_string(request.items.size()) + " item(s)");
  // Each button captures this number; any later present, dismiss or finish bumps it and so
  // disables them.
  const unsigned generation = ++generation_;
  // Copied out before the request is moved into visible_.
  std::optional<PopoverAnchor> anchor = request.anchor;
  visible_ = std::move(request);
  std::vector<AlertButton> buttons;
  for (const std::string& title : choices()) {
    const ButtonStyle style = title == kCancel ? ButtonStyle::Cancel : ButtonStyle::Default;
    buttons.emplace_back(title, style, [this, title, generation, alive = std::weak_ptr<bool>(alive_)] {
      // Once the object is destroyed its shared flag expires, so the weak copy fails to lock.
      if (!alive.lock() || generation != generation_) return;
      sheetShowing_ = false;  // pressing a button closed it
      run(title);
    });
  }
  Alert sheet = Alert::actionSheet(kTitle, std::move(buttons));
  sheet.anchor = anchor;
  alerts_.present(std::move(sheet));
  sheetShowing_ = true;
}

void DesktopActivitySheet::dismiss() {
  if (!visible_) return;
  // Bumping the generation makes a save dialog still open report nothing when answered; the
  // completion is dropped without being called.
  ++generation_;
  visible_.reset();
  if (sheetShowing_) alerts_.dismissAll();
  sheetShowing_ = false;
}

void DesktopActivitySheet::run(const std::string& choice) {
  // Cancel, a request already gone and an empty item list all report {false, ""}.
  if (!visible_ || choice == kCancel || visible_->items.empty()) {
    finish({false, ""});
    return;
  }
  // Only the first item is used; it is copied because finish resets visible_.
  const ActivityItem item = visible_->items.front();
  if (choice == kCopy) {
    copy(item);
    return;
  }
  // If the item cannot become a shared file, the reason is shown and nothing done is reported.
  Result<SharedFile> file = sharedFileOf(item);
  if (!file) {
    showShareFailure(alerts_, "Cannot Share", file.error().message);
    finish({false, ""});
    return;
  }
  if (choice == kOpenWith) {
    const SharedFileDone opened = openSharedFile(*file, sinks_, alerts_);
    // Open With finishes at once; a failed open reports an empty outcome.
    finish(opened == SharedFileDone::Yes ? ActivityOutcome{true, kOpenWith} : ActivityOutcome{});
    return;
  }
  // Save As is the remaining choice; the request stays visible until the dialog answers, and the
  // captured generation ignores an answer that comes after a dismiss or a new present.
  const unsigned generation = generation_;
  saveSharedFileAs(std::move(*file), sinks_, alerts_,
                   [this, generation, alive = std::weak_ptr<bool>(alive_)](SharedFileDone saved) {
                     if (!alive.lock() || generation != generation_) return;
                     finish(saved == SharedFileDone::Yes ? ActivityOutcome{true, kSaveAs} : ActivityOutcome{});
                   });
}

void DesktopActivitySheet::copy(const ActivityItem& item) {
  // A file item gets an error here, though choices never offers Copy for one.
  Result<void> copied = Result<void>::success();
  if (const Image* picture = std::get_if<Image>(&item))
    copied = sinks_.clipboard.setImage(*picture);
  else if (const std::string* text = std::get_if<std::string>(&item))
    copied = sinks_.clipboard.setText(*text);
  else
    copied = Error{"a file cannot be copied from here"};
  if (!copied) showShareFailure(alerts_, "Not Copied", copied.error().message);
  finish(copied ? ActivityOutcome{true, kCopy} : ActivityOutcome{});
}

// visible_ is cleared and the generation bumped before the completion runs, so the completion may
// present a new request, and a second finish does nothing.
void DesktopActivitySheet::finish(ActivityOutcome outcome) {
  if (!visible_) return;
  auto completion = std::move(visible_->completion);
  visible_.reset();
  ++generation_;
  if (completion) completion(std::move(outcome));
}

}  // namespace quorlith
