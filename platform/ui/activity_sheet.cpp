/*
 * Records share-sheet requests for tests: present() logs and keeps each request and makes it the
 * visible one, and complete() or cancel() close it and report the outcome to its completion.
 */
#include "platform/ui/activity_sheet.h"

#include "platform/log/log.h"

namespace quorlith {

void RecordingActivitySheet::present(ActivityRequest request) {
  diagnostic("activity sheet shown with " + std::to_string(request.items.size()) + " item(s)");
  history_.push_back(request);
  visible_ = std::move(request);
}

Result<void> RecordingActivitySheet::complete(std::string activity) {
  return finish({true, std::move(activity)});
}

Result<void> RecordingActivitySheet::cancel() { return finish({false, ""}); }

Result<void> RecordingActivitySheet::finish(ActivityOutcome outcome) {
  if (!visible_) return Error{"no activity sheet is showing"};
  // The completion is taken and the sheet cleared before the call, so the callback may present
  // another sheet.
  auto completion = std::move(visible_->completion);
  visible_.reset();
  if (completion) completion(std::move(outcome));
  return Result<void>::success();
}

}  // namespace quorlith
