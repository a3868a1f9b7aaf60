/*
 * Hands a mail draft to an external mail program found through the absolute PATH entries.
 * Attachments go into a fresh private temporary folder, and the draft becomes command-line
 * arguments for a program spawned with stdin on /dev/null. The completion runs on the next queue
 * turn and reports Sent once the spawn succeeds. A repeating timer reaps spawned process ids until
 * none remain.
 */
#include "platform/ui/xdg_mail_composer.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "platform/log/log.h"

extern char** environ;

namespace quorlith {
namespace fs = std::filesystem;

namespace {

bool hasControlCharacter(std::string_view text) {
  // Control characters include newline and tab; rejecting them keeps names and addresses on one
  // plain line.
  return std::any_of(text.begin(), text.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; });
}

// An attachment's own file name, without any folder it may name; a made-up one when nothing usable is left.
std::string safeFileName(const std::string& given, std::size_t index) {
  // Example: "../x/report.pdf" becomes "report.pdf"; for the second attachment, "..", an empty
  // name or a name holding a newline becomes "attachment-2".
  const std::string name = fs::path(given).filename().string();
  if (name.empty() || name == "." || name == ".." || hasControlCharacter(name))
    return "attachment-" + std::to_string(index + 1);
  return name;
}

}  // namespace

XdgMailComposer::XdgMailComposer(MainQueue& queue, std::string program)
    : queue_(queue), program_(std::move(program)) {}

XdgMailComposer::~XdgMailComposer() {
  // Handlers still running are left to finish; collect those that already have.
  collectEnded();
}

std::optional<fs::path> XdgMailComposer::handlerPath() const {
  const char* path = std::getenv("PATH");
  if (!path || !*path) return std::nullopt;
  std::string_view folders(path);
  while (!folders.empty()) {
    const auto colon = folders.find(':');
    const std::string_view folder = folders.substr(0, colon);
    // After the last entry no colon is left, so folders becomes empty and the loop ends.
    folders = colon == std::string_view::npos ? std::string_view{} : folders.substr(colon + 1);
    if (folder.empty() || folder.front() != '/') continue;  // a relative PATH entry depends on where we happen to be
    const fs::path candidate = fs::path(folder) / program_;
    std::error_code ec;
    // The first folder that holds an executable regular file wins; an is_regular_file error counts
    // as not found.
    if (fs::is_regular_file(candidate, ec) && ::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return std::nullopt;
}

bool XdgMailComposer::canSendMail() const { return handlerPath().has_value(); }

Result<std::vector<std::string>> XdgMailComposer::writeAttachments(const MailDraft& draft) const {
  std::vector<std::string> files;
  if (draft.attachments.empty()) return files;
  std::string pattern = (fs::temp_directory_path() / "quorlith-mail-XXXXXX").string();
  // mkdtemp fills in the XXXXXX in place, so pattern then holds the new folder's path.
  if (!::mkdtemp(pattern.data())) return Error{std::string("cannot make a folder for the attachments: ") + std::strerror(errno)};
  for (std::size_t i = 0; i < draft.attachments.size(); ++i) {
    const MailAttachment& attachment = draft.attachments[i];
    const fs::path file = fs::path(pattern) / safeFileName(attachment.fileName, i);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(attachment.data.data()), static_cast<std::streamsize>(attachment.data.size()));
    out.close();
    // The state is checked after close, so a failed flush also counts as a failed write.
    if (!out) return Error{"cannot write the attachment " + file.string()};
    files.push_back(file.string());
  }
  return files;
}

Result<std::vector<std::string>> XdgMailComposer::arguments(const MailDraft& draft, const fs::path& program) const {
  // An address starting with '-' would be read as an option; an address with control characters is
  // not echoed into the error.
  for (const std::string& address : draft.recipients)
    if (address.empty() || address.front() == '-' || hasControlCharacter(address))
      return Error{"not a usable mail address: \"" + (hasControlCharacter(address) ? std::string("…") : address) + "\""};
  Result<std::vector<std::string>> attachments = writeAttachments(draft);
  if (!attachments) return attachments.error();

  // argv[0] is the resolved path; the options come first and the recipients last, as plain
  // arguments.
  std::vector<std::string> args{program.string(), "--utf8"};
  if (!draft.subject.empty()) args.insert(args.end(), {"--subject", draft.subject});
  if (!draft.body.empty()) args.insert(args.end(), {"--body", draft.body});
  for (const std::string& file : *attachments) args.insert(args.end(), {"--attach", file});
  args.insert(args.end(), draft.recipients.begin(), draft.recipients.end());
  return args;
}

void XdgMailComposer::present(MailDraft draft) {
  const std::optional<fs::path> program = handlerPath();
  // When no program is found, nothing is spawned and the completion is never called.
  if (!program) {
    diagnostic("mail composer not shown: no " + program_ + " on the PATH");
    return;
  }
  Result<std::vector<std::string>> args = arguments(draft, *program);
  if (!args) {
    finish(draft, MailResult::Failed, args.error().message);
    return;
  }
  std::vector<char*> argv;
  // argv points into the strings of args, so args must stay alive until posix_spawn returns.
  for (std::string& arg : *args) argv.push_back(arg.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  pid_t pid = 0;
  const int failed = ::posix_spawn(&pid, program->c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) {
    finish(draft, MailResult::Failed, "cannot start " + program->string() + ": " + std::strerror(failed));
    return;
  }
  diagnostic("mail draft handed to " + program->string());
  running_.push_back(pid);
  // One collector timer serves all running handlers and starts only when none is active.
  if (!collector_.isValid())
    collector_ = queue_.scheduleTimer(kCollectInterval, Repeat::Yes, [this] { collectEnded(); });
  finish(draft, MailResult::Sent, "");
}

void XdgMailComposer::finish(MailDraft& draft, MailResult result, std::string errorText) {
  if (result == MailResult::Failed) diagnostic("mail not handed over: " + errorText);
  if (!draft.completion) return;
  // runNextTurn keeps the completion from running inside present(); the completion is moved out of
  // the draft.
  queue_.runNextTurn([completion = std::move(draft.completion), result, errorText = std::move(errorText)] {
    completion(result, errorText);
  });
}

void XdgMailComposer::collectEnded() {
  std::erase_if(running_, [this](pid_t pid) {
    int status = 0;
    // WNOHANG gives 0 for a child still running; any other result, including -1, drops the pid.
    const pid_t ended = ::waitpid(pid, &status, WNOHANG);
    if (ended == 0) return false;
    if (ended == pid && !(WIFEXITED(status) && WEXITSTATUS(status) == 0))
      diagnostic(program_ + " ended with " +
                 (WIFEXITED(status) ? "status " + std::to_string(WEXITSTATUS(status))
                                    : "signal " + std::to_string(WTERMSIG(status))));
    return true;
  });
  // Stopping the timer once nothing runs lets the next present start a new one.
  if (running_.empty()) collector_.invalidate();
}

}  // namespace quorlith
