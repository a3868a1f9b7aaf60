/*
 * Shows the desktop document menu for one file: present stores the request and shows Save As, Open
 * With and Cancel under the file's name, run turns the file into a shared file and opens or saves
 * it, and finish hands onDismiss the completed choice's title or "". As in the share sheet, a
 * generation counter and a weak alive flag make buttons and save answers from a replaced or
 * finished menu, or from after destruction, do nothing.
 */
#include "platform/ui/desktop_document_menu.h"

#include "platform/log/log.h"
#include "platform/ui/shared_file_actions.h"

namespace quorlith {

DesktopDocumentMenu::DesktopDocumentMenu(AlertPresenter& alerts, DesktopSinks sinks)
    : alerts_(alerts), sinks_(sinks) {}

DesktopDocumentMenu::~DesktopDocumentMenu() { *alive_ = false; }

std::string DesktopDocumentMenu::title() const {
  // An empty name when no request is held.
  return visible_ ? visible_->file.filename().string() : std::string();
}

void DesktopDocumentMenu::present(DocumentMenuRequest request) {
  // A new menu replaces one still showing, which then closes without reporting.
  if (sheetShowing_) alerts_.dismissAll();
  diagnostic("document menu shown for " + request.file.filename().string());
  const unsigned generation = ++generation_;
  std::optional<PopoverAnchor> anchor = request.anchor;
  visible_ = std::move(request);
  std::vector<AlertButton> buttons;
  // A fixed set of choices, Cancel last.
  for (const char* choice : {kSaveAs, kOpenWith, kCancel}) {
    const std::string title = choice;
    const ButtonStyle style = title == kCancel ? ButtonStyle::Cancel : ButtonStyle::Default;
    buttons.emplace_back(title, style, [this, title, generation, alive = std::weak_ptr<bool>(alive_)] {
      if (!alive.lock() || generation != generation_) return;
      sheetShowing_ = false;  // pressing a button closed it
      run(title);
    });
  }
  // title() reads visible_, so the request must be stored before this.
  Alert sheet = Alert::actionSheet(title(), std::move(buttons));
  sheet.anchor = anchor;
  alerts_.present(std::move(sheet));
  sheetShowing_ = true;
}

void DesktopDocumentMenu::run(const std::string& choice) {
  if (!visible_ || choice == kCancel) {
    finish("");
    return;
  }
  // The path is wrapped as an item so the share helpers apply.
  Result<SharedFile> file = sharedFileOf(ActivityItem{visible_->file});
  if (!file) {
    showShareFailure(alerts_, "Cannot Share", file.error().message);
    finish("");
    return;
  }
  if (choice == kOpenWith) {
    finish(openSharedFile(*file, sinks_, alerts_) == SharedFileDone::Yes ? kOpenWith : "");
    return;
  }
  // The request stays visible through the save dialog; an answer after a new present is ignored
  // through the captured generation.
  const unsigned generation = generation_;
  saveSharedFileAs(std::move(*file), sinks_, alerts_,
                   [this, generation, alive = std::weak_ptr<bool>(alive_)](SharedFileDone saved) {
                     if (!alive.lock() || generation != generation_) return;
                     finish(saved == SharedFileDone::Yes ? kSaveAs : "");
                   });
}

// Cleared and bumped before onDismiss so that it may present another menu.
void DesktopDocumentMenu::finish(const std::string& app) {
  if (!visible_) return;
  auto onDismiss = std::move(visible_->onDismiss);
  visible_.reset();
  ++generation_;
  if (onDismiss) onDismiss(app);
}

}  // namespace quorlith
