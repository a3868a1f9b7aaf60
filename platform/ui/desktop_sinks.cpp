/*
 * Recording sinks keep what they are handed: the chooser holds one pending request until answered,
 * the clipboard the latest picture or text, and the launcher each path opened. A non-empty refusal
 * makes the clipboard and launcher fail with it and record nothing.
 */
#include "platform/ui/desktop_sinks.h"

#include "platform/log/log.h"

namespace quorlith {

void RecordingSaveFileChooser::choose(SaveFileRequest request,
                                      std::function<void(std::optional<std::filesystem::path>)> done) {
  diagnostic("save dialog shown for " + request.suggestedName);
  // A second choose replaces the first, whose done is then never called.
  pending_ = Pending{std::move(request), std::move(done)};
}

Result<void> RecordingSaveFileChooser::answer(std::optional<std::filesystem::path> file) {
  if (!pending_) return Error{"no save dialog is showing"};
  auto done = std::move(pending_->done);
  // Cleared before done runs so that done may open another dialog.
  pending_.reset();
  if (done) done(std::move(file));
  return Result<void>::success();
}

Result<void> RecordingClipboard::setImage(const Image& picture) {
  if (!refusal_.empty()) return Error{refusal_};
  image_ = picture;
  // The clipboard holds one thing: setting a picture drops any text, and the reverse.
  text_.reset();
  return Result<void>::success();
}

Result<void> RecordingClipboard::setText(const std::string& text) {
  if (!refusal_.empty()) return Error{refusal_};
  text_ = text;
  image_.reset();
  return Result<void>::success();
}

Result<void> RecordingFileLauncher::open(const std::filesystem::path& file) {
  if (!refusal_.empty()) return Error{refusal_};
  opened_.push_back(file);
  return Result<void>::success();
}

}  // namespace quorlith
