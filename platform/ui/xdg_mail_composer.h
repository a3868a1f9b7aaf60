#pragma once
// XdgMailComposer: hands a mail draft to the desktop's mail handler through `xdg-email`, which
// opens the user's mail program with the draft filled in. Mail can be sent when `xdg-email` is
// found on the PATH. The draft's texts and addresses go to the program as separate arguments,
// never through a shell; an address that would read as an option ("-…") or holds control
// characters is refused. Attachments are written to a private temporary folder (under their own
// file name only) and attached from there; they stay for the mail program to read.
//
//   XdgMailComposer mail(queue);
//   if (mail.canSendMail()) mail.present({.recipients = {address}, .subject = "Feedback"});
//
// The completion runs on the next turn of the queue: Sent once the handler has started (what the
// mail program then does is the user's business), Failed with the reason when it could not be
// started or the draft was refused. Handlers that have ended are collected by a main-queue timer,
// which logs a handler that failed.

#include <filesystem>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

#include "platform/runloop/main_queue.h"
#include "platform/ui/mail_composer.h"

namespace quorlith {

class XdgMailComposer final : public MailComposer {
 public:
  static constexpr double kCollectInterval = 0.25;

  explicit XdgMailComposer(MainQueue& queue, std::string program = "xdg-email");
  ~XdgMailComposer() override;
  XdgMailComposer(const XdgMailComposer&) = delete;
  XdgMailComposer& operator=(const XdgMailComposer&) = delete;

  bool canSendMail() const override;
  void present(MailDraft draft) override;

  // The program found on the PATH, or nothing.
  std::optional<std::filesystem::path> handlerPath() const;
  // Handlers started and not yet collected.
  std::size_t runningHandlers() const { return running_.size(); }

 private:
  Result<std::vector<std::string>> arguments(const MailDraft& draft, const std::filesystem::path& program) const;
  Result<std::vector<std::string>> writeAttachments(const MailDraft& draft) const;
  void finish(MailDraft& draft, MailResult result, std::string errorText);
  void collectEnded();

  MainQueue& queue_;
  std::string program_;
  std::vector<pid_t> running_;
  Timer collector_;
};

}  // namespace quorlith
