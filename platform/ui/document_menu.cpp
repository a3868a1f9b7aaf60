/*
 * Records each request in history and as the visible one; choose hands onDismiss the given app and
 * close hands it "", both failing when no menu shows.
 */
#include "platform/ui/document_menu.h"

#include "platform/log/log.h"

namespace quorlith {

void RecordingDocumentMenu::present(DocumentMenuRequest request) {
  diagnostic("document menu shown for " + request.file.filename().string());
  history_.push_back(request);
  visible_ = std::move(request);
}

Result<void> RecordingDocumentMenu::choose(std::string app) {
  if (!visible_) return Error{"no document menu is showing"};
  auto onDismiss = std::move(visible_->onDismiss);
  // Cleared before the callback so it may present again.
  visible_.reset();
  if (onDismiss) onDismiss(app);
  return Result<void>::success();
}

Result<void> RecordingDocumentMenu::close() { return choose(""); }

}  // namespace quorlith
