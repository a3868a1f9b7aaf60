#pragma once
// The mail composer: a prepared message the user may edit and send. Screens ask canSendMail
// first; without a mail set-up the composer is never shown. The completion reports the result
// once the composer has closed.
//
//   if (mail.canSendMail()) mail.present({.recipients = {address}, .subject = "Feedback"});
//   recording.finish(MailResult::Sent);

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/result/result.h"

namespace quorlith {

enum class MailResult { Cancelled, Saved, Sent, Failed };

struct MailAttachment {
  std::vector<std::uint8_t> data{};
  std::string mimeType{};  // "image/png"
  std::string fileName{};  // "Drawing.png"
};

struct MailDraft {
  std::vector<std::string> recipients{};
  std::string subject{};
  std::string body{};
  bool bodyIsHtml = false;
  std::vector<MailAttachment> attachments{};
  std::function<void(MailResult, const std::string& errorText)> completion{};
};

class MailComposer {
 public:
  virtual ~MailComposer() = default;
  virtual bool canSendMail() const = 0;
  virtual void present(
      MailDraft draft) = 0;  // ignored (with a diagnostic) when mail cannot be sent
};

class RecordingMailComposer final : public MailComposer {
 public:
  void setCanSendMail(bool can) { canSend_ = can; }  // true unless a test says otherwise
  bool canSendMail() const override { return canSend_; }
  void present(MailDraft draft) override;

  const MailDraft* visible() const { return visible_ ? &*visible_ : nullptr; }
  const std::vector<MailDraft>& history() const { return history_; }
  Result<void> finish(MailResult result, std::string errorText = "");

 private:
  bool canSend_ = true;
  std::optional<MailDraft> visible_;
  std::vector<MailDraft> history_;
};

}  // namespace quorlith
