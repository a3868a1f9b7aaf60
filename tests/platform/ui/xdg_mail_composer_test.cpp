/*
 * Checks XdgMailComposer, which hands a mail draft to an xdg-email program found on the PATH.
 * FakeHandler puts a script of that name first on the PATH, and the script writes its arguments to
 * a file so a test can compare them with what the draft should produce. The composer reports Sent
 * or Failed through the draft's completion on a later queue turn. It keeps started handlers until
 * it collects them on the queue every kCollectInterval, logging any non-zero exit status then.
 */
#include "platform/ui/xdg_mail_composer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

#include "platform/log/log.h"
#include "tests/support/temp_dir.h"

namespace quorlith {
namespace {
namespace fs = std::filesystem;
using testing::TempDir;

// A stand-in mail handler first on the PATH: it records its arguments (NUL-separated) and exits
// with the status the test gives it.
class FakeHandler {
 public:
  // The old PATH is saved before it is replaced so the destructor can put it back; an unset PATH
  // is restored as empty.
  explicit FakeHandler(int exitStatus = 0) : oldPath_(std::getenv("PATH") ? std::getenv("PATH") : "") {
    fs::create_directories(dir_.path() / "bin");
    const fs::path script = dir_.path() / "bin" / "xdg-email";
    // The script writes to a .part file and renames it once done, so arguments() never reads a
    // half-written list.
    std::ofstream(script) << "#!/bin/sh\n"
                          << "out='" << argvFile().string() << "'\n"
                          << "for a in \"$@\"; do printf '%s\\0' \"$a\"; done > \"$out.part\"\n"
                          << "mv \"$out.part\" \"$out\"\n"
                          << "exit " << exitStatus << "\n";
    // owner_all makes the script executable, for this user only.
    fs::permissions(script, fs::perms::owner_all);
    // The script's folder comes first, and /usr/bin and /bin stay so printf and mv can still be
    // found.
    setenv("PATH", ((dir_.path() / "bin").string() + ":/usr/bin:/bin").c_str(), 1);
  }
  ~FakeHandler() { setenv("PATH", oldPath_.c_str(), 1); }

  fs::path argvFile() const { return dir_.path() / "argv"; }
  const fs::path& folder() const { return dir_.path(); }

  // The arguments of the run, once it has written them.
  std::optional<std::vector<std::string>> arguments() const {
    // Polls up to 200 times at 25 ms, about 5 s, for the handler to finish; past that the missing
    // file gives nullopt.
    for (int i = 0; i < 200 && !fs::exists(argvFile()); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(25));
    std::ifstream in(argvFile(), std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<std::string> args;
    // Each NUL ends one argument, so arguments holding spaces, quotes or newlines come back whole.
    for (std::string arg; std::getline(in, arg, '\0');) args.push_back(arg);
    return args;
  }

 private:
  TempDir dir_;
  std::string oldPath_;
};

// Drives the queue until the composer has collected its handlers (they end on their own time).
void collectHandlers(MainQueue& queue, const XdgMailComposer& mail) {
  // Sleeps to let the handler process end, then advances the queue one collect interval so the
  // composer's collection runs; it gives up after 200 rounds.
  for (int i = 0; i < 200 && mail.runningHandlers() > 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    queue.advance(XdgMailComposer::kCollectInterval);
  }
}

struct Outcome {
  std::optional<MailResult> result;
  std::string error;
};

// The completion captures outcome by reference, so outcome must outlive the queue turn that runs
// it.
MailDraft draft(std::vector<std::string> recipients, std::string subject, std::string body, Outcome& outcome) {
  return MailDraft{.recipients = std::move(recipients),
                   .subject = std::move(subject),
                   .body = std::move(body),
                   .completion = [&outcome](MailResult result, const std::string& error) {
                     outcome = {result, error};
                   }};
}

TEST(XdgMailComposer, HandsTheDraftOverAsSeparateArgumentsNeverThroughAShell) {
  struct Case {
    std::string subject;
    std::string body;
    std::string address;
  };
  // The cases are a plain draft, shell syntax that would create a pwned file if any shell read it,
  // and an option-looking subject and body beside a non-ASCII address.
  for (const Case& c : std::vector<Case>{
           {"Feedback for Quorlith", "Here is my feedback: ", "feedback@example.org"},
           {"$(touch pwned) `touch pwned`", "a; touch pwned\n'quoted' \"double\" && | > pwned", "x@example.org"},
           {"--attach /etc/passwd", "-h", "naïve@exämple.org"},
       }) {
    FakeHandler handler;
    MainQueue queue;
    XdgMailComposer mail(queue);
    ASSERT_TRUE(mail.canSendMail());
    Outcome outcome;
    mail.present(draft({c.address}, c.subject, c.body, outcome));
    std::optional<std::vector<std::string>> args = handler.arguments();
    ASSERT_TRUE(args) << c.subject;
    // Each field is its own argument after --utf8, with options before the address, so "--attach
    // /etc/passwd" arrives only as the subject's value.
    EXPECT_EQ(*args, (std::vector<std::string>{"--utf8", "--subject", c.subject, "--body", c.body, c.address}));
    EXPECT_FALSE(fs::exists(handler.folder() / "pwned"));
    EXPECT_FALSE(fs::exists(fs::current_path() / "pwned"));
    EXPECT_FALSE(outcome.result) << "the completion waits for the next turn";
    // Advancing by zero runs the turn that is already due.
    queue.advance(0);
    EXPECT_EQ(outcome.result, MailResult::Sent);
    collectHandlers(queue, mail);
    EXPECT_EQ(mail.runningHandlers(), 0u) << "the ended handler is collected";
  }
}

TEST(XdgMailComposer, AddressesThatWouldReadAsOptionsAreRefused) {
  // A leading - would read as an option, an empty address is nothing, and a newline could add
  // headers; each one is refused.
  for (const std::string address : {"--help", "-x@example.org", "", "a@b.c\nBcc: all@example.org"}) {
    FakeHandler handler;
    MainQueue queue;
    XdgMailComposer mail(queue);
    Outcome outcome;
    // A valid first address does not save the draft: one bad address fails it all before anything
    // starts.
    mail.present(draft({"ok@example.org", address}, "s", "b", outcome));
    queue.advance(0);
    EXPECT_EQ(outcome.result, MailResult::Failed) << address;
    EXPECT_NE(outcome.error.find("not a usable mail address"), std::string::npos) << outcome.error;
    EXPECT_FALSE(fs::exists(handler.argvFile())) << "nothing was started for " << address;
  }
}

TEST(XdgMailComposer, WithoutAHandlerOnThePathNothingIsShown) {
  TempDir empty;
  const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  // A relative entry would depend on the working folder: it is never searched.
  setenv("PATH", (empty.path().string() + ":.:bin").c_str(), 1);
  MainQueue queue;
  XdgMailComposer mail(queue);
  EXPECT_FALSE(mail.canSendMail());
  Outcome outcome;
  LogCapture log;
  mail.present(draft({"a@example.org"}, "s", "b", outcome));
  queue.advance(1);
  setenv("PATH", oldPath.c_str(), 1);
  // Nothing is shown, the completion is never called even a second later, and the reason goes only
  // to the log.
  EXPECT_FALSE(outcome.result);
  EXPECT_TRUE(log.contains("no xdg-email on the PATH"));
}

TEST(XdgMailComposer, AHandlerThatFailsIsLoggedWhenCollected) {
  FakeHandler handler(4);
  MainQueue queue;
  XdgMailComposer mail(queue);
  Outcome outcome;
  mail.present(draft({"a@example.org"}, "s", "b", outcome));
  ASSERT_TRUE(handler.arguments());
  LogCapture log;
  collectHandlers(queue, mail);
  // Sent only means the handler was started; its exit status 4 is logged when the composer
  // collects it.
  EXPECT_EQ(outcome.result, MailResult::Sent) << "the handler was started";
  EXPECT_TRUE(log.contains("xdg-email ended with status 4"));
}

TEST(XdgMailComposer, AttachmentsAreWrittenUnderTheirOwnNameOnly) {
  FakeHandler handler;
  MainQueue queue;
  XdgMailComposer mail(queue);
  Outcome outcome;
  MailDraft withFiles = draft({"a@example.org"}, "Drawing", "", outcome);
  // The first name tries to climb out of the folder, and the second has no file name at all.
  withFiles.attachments = {{{1, 2, 3}, "image/png", "../../escape.png"}, {{4}, "image/png", ".."}};
  mail.present(std::move(withFiles));
  std::optional<std::vector<std::string>> args = handler.arguments();
  ASSERT_TRUE(args);
  // Eight arguments: --utf8, --subject and its value, two --attach pairs and the address; the
  // empty body adds no --body pair.
  ASSERT_EQ(args->size(), 8u);
  EXPECT_EQ((std::vector<std::string>(args->begin(), args->begin() + 3)),
            (std::vector<std::string>{"--utf8", "--subject", "Drawing"}));
  const fs::path first = (*args)[4];
  const fs::path second = (*args)[6];
  EXPECT_EQ((*args)[3], "--attach");
  EXPECT_EQ(first.filename(), "escape.png");
  // With no usable name, the second file is named from its place in the list, counting from 1.
  EXPECT_EQ(second.filename(), "attachment-2");
  EXPECT_EQ(first.parent_path(), second.parent_path());
  // Both files share one folder that only its owner can use.
  EXPECT_EQ(fs::status(first.parent_path()).permissions() & fs::perms::all, fs::perms::owner_all);
  std::ifstream in(first, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), std::string("\x01\x02\x03"));
  EXPECT_EQ((*args)[7], "a@example.org");
  // The composer leaves the attachment folder in place here, so the test removes it.
  fs::remove_all(first.parent_path());
}

}  // namespace
}  // namespace quorlith
