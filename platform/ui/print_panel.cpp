/*
 * The recording print panel stores each job, keeps the latest one showing, and hands that job its
 * outcome in finish.
 */
#include "platform/ui/print_panel.h"

#include "platform/log/log.h"

namespace quorlith {

bool RecordingPrintPanel::canPrint(const std::vector<std::uint8_t>& item) const {
  return available_ && !item.empty();
}

void RecordingPrintPanel::present(PrintJob job) {
  diagnostic("print panel shown for \"" + job.jobName + "\"");
  history_.push_back(job);
  visible_ = std::move(job);
}

Result<void> RecordingPrintPanel::finish(PrintOutcome outcome) {
  if (!visible_) return Error{"no print panel is showing"};
  // The completion is taken out and the panel cleared before it runs.
  auto completion = std::move(visible_->completion);
  visible_.reset();
  if (completion) completion(std::move(outcome));
  return Result<void>::success();
}

}  // namespace quorlith
