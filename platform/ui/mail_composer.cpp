/*
 * Shows a draft only while mail can be sent, keeping it in history; finish closes it and passes
 * the result and error text to its completion.
 */
#include "platform/ui/mail_composer.h"

#include "platform/log/log.h"

namespace quorlith {

void RecordingMailComposer::present(MailDraft draft) {
  // The draft is dropped: not recorded, and its completion is never called.
  if (!canSend_) {
    diagnostic("mail composer not shown: no mail set-up");
    return;
  }
  diagnostic("mail composer shown: \"" + draft.subject + "\"");
  history_.push_back(draft);
  visible_ = std::move(draft);
}

Result<void> RecordingMailComposer::finish(MailResult result, std::string errorText) {
  if (!visible_) return Error{"no mail composer is showing"};
  auto completion = std::move(visible_->completion);
  // Closed before the completion runs.
  visible_.reset();
  if (completion) completion(result, errorText);
  return Result<void>::success();
}

}  // namespace quorlith
