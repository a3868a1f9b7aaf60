/*
 * Checks the recording system screens held in RecordingPresenters: share sheet, print panel, mail
 * composer, image picker and document menu, plus RecordingUrlOpener. A test presents through the
 * Presenters from presenters() or straight on a member. It then answers through the member's
 * test-side calls, which run the screen's completion once and close it. Answering with no screen
 * open returns an error, and mail and printing can be made unavailable.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/ui/presenters.h"
#include "tests/support/temp_dir.h"

namespace quorlith {
namespace {

TEST(RecordingSystemScreens, AnsweringWithNothingShowingIsAnErrorForEveryScreen) {
  MainQueue queue;
  RecordingPresenters r(queue);
  // Each answer is given while nothing has been presented, so each must fail with a message
  // containing "no ".
  const Result<void> answers[] = {
      r.activitySheet.complete("copy"),
      r.activitySheet.cancel(),
      r.printPanel.finish(PrintOutcome::done()),
      r.mail.finish(MailResult::Sent),
      r.imagePicker.pick(Image::filled(1, 1, Color::black())),
      r.imagePicker.cancel(),
      r.documentMenu.choose("Files"),
  };
  for (const Result<void>& answer : answers) {
    ASSERT_FALSE(answer);
    EXPECT_NE(answer.error().message.find("no "), std::string::npos) << answer.error().message;
  }
}

TEST(RecordingSystemScreens, EachAnswerClosesTheScreenAndReportsOnce) {
  MainQueue queue;
  RecordingPresenters r(queue);
  // Screens presented through p are answered through the matching members of r.
  Presenters p = r.presenters();
  std::vector<std::string> reports;

  p.activitySheet.present(
      {.items = {Image::filled(4, 4, Color::white(1))},
       .anchor = PopoverAnchor{Rect::make(10, 10, 1, 1)},
       .completion = [&](ActivityOutcome o) { reports.push_back("share " + o.activity); }});
  ASSERT_TRUE(r.activitySheet.complete("save"));

  p.printPanel.present({.jobName = "Quorlith",
                        .duplex = DuplexMode::LongEdge,
                        .showsPageRange = true,
                        .item = {1, 2},
                        .completion = [&](PrintOutcome o) {
                          reports.push_back("print " + (o.failure ? o.failure->domain : "ok"));
                        }});
  // A failed print still reports through the completion, carrying the failure's domain rather than
  // "ok".
  ASSERT_TRUE(r.printPanel.finish(PrintOutcome::failed({"PrintErrorDomain", 4})));

  p.mail.present({.attachments = {{{1}, "image/png", "Drawing.png"}},
                  .completion = [&](MailResult m, const std::string&) {
                    reports.push_back(m == MailResult::Sent ? "mail sent" : "mail ?");
                  }});
  ASSERT_TRUE(r.mail.finish(MailResult::Sent));

  p.documentMenu.present(
      {.file = "Quorlith.pdf", .anchor = {}, .onDismiss = [&](const std::string& app) {
         reports.push_back("pdf " + app);
       }});
  // Closing the document menu without a choice passes an empty app name, hence the lone "pdf "
  // report.
  ASSERT_TRUE(r.documentMenu.close());

  EXPECT_EQ(reports, (std::vector<std::string>{"share save", "print PrintErrorDomain", "mail sent",
                                               "pdf "}));
  EXPECT_FALSE(r.activitySheet.visible() || r.printPanel.visible() || r.mail.visible() ||
               r.documentMenu.visible());
  // The mail screen keeps each presented draft in its history, attachments included.
  EXPECT_EQ(r.mail.history().at(0).attachments.at(0).fileName, "Drawing.png");
}

TEST(RecordingSystemScreens, MailAndPrintingCanBeUnavailable) {
  MainQueue queue;
  RecordingPresenters r(queue);
  r.mail.setCanSendMail(false);
  r.mail.present({.recipients = {"feedback@example.com"}, .subject = "Feedback for Quorlith"});
  // With mail unavailable, present shows nothing and records no draft, so no completion can come.
  EXPECT_EQ(r.mail.visible(), nullptr);
  EXPECT_TRUE(r.mail.history().empty());

  EXPECT_TRUE(r.printPanel.canPrint({1}));
  // An empty item can never be printed; setAvailable(false) then refuses even a non-empty one.
  EXPECT_FALSE(r.printPanel.canPrint({}));
  r.printPanel.setAvailable(false);
  EXPECT_FALSE(r.printPanel.canPrint({1}));
}

TEST(RecordingSystemScreens, ThePickerHandsOverADecodedFileAndStaysOpenOnAnUnreadableOne) {
  testing::TempDir dir;
  ASSERT_TRUE(Image::filled(30, 20, Color::fromRGB(0x336699))
                  .writeFile(dir.path() / "photo.png", ImageFormat::Png));
  std::ofstream(dir.path() / "broken.jpg") << "not a picture";

  MainQueue queue;
  RecordingPresenters r(queue);
  // By default the photo library counts as available and the camera does not.
  EXPECT_TRUE(r.imagePicker.isSourceAvailable(PickerSource::PhotoLibrary));
  EXPECT_FALSE(r.imagePicker.isSourceAvailable(PickerSource::Camera));
  std::optional<Image> picked;
  int cancelled = 0;
  r.imagePicker.present({.source = PickerSource::PhotoLibrary,
                         .onPicked = [&](Image image) { picked = image; },
                         .onCancel = [&] { ++cancelled; }});

  // A file that does not decode is refused with an error naming it, and the picker stays open for
  // another try.
  Result<void> broken = r.imagePicker.pickFile(dir.path() / "broken.jpg");
  ASSERT_FALSE(broken);
  EXPECT_NE(broken.error().message.find("broken.jpg"), std::string::npos);
  ASSERT_NE(r.imagePicker.visible(), nullptr);

  ASSERT_TRUE(r.imagePicker.pickFile(dir.path() / "photo.png"));
  ASSERT_TRUE(picked);
  EXPECT_EQ(picked->pixelWidth(), 30);
  EXPECT_EQ(picked->pixelHeight(), 20);
  // A good pick hands over the decoded image, closes the picker and never calls onCancel.
  EXPECT_EQ(r.imagePicker.visible(), nullptr);
  EXPECT_EQ(cancelled, 0);
}

TEST(RecordingSystemScreens, OnlyInstalledSchemesOpen) {
  RecordingUrlOpener urls;
  std::vector<bool> results;
  auto note = [&](bool opened) { results.push_back(opened); };
  urls.open("instagram://library?AssetPath=x", note);
  urls.addScheme("instagram");
  urls.open("instagram://library?AssetPath=x", note);
  urls.open("https://example.com", note);
  urls.open("no-scheme", note);
  // Only the instagram scheme needs adding; https opens without it, and a string with no scheme
  // never opens. Every call is kept in requested, only successes in opened.
  EXPECT_EQ(results, (std::vector<bool>{false, true, true, false}));
  EXPECT_EQ(urls.requested().size(), 4u);
  EXPECT_EQ(urls.opened().size(), 2u);
}

}  // namespace
}  // namespace quorlith
