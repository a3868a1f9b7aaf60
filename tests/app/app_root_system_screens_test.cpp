// The system screens the root hands its screens: the desktop's share sheet and PDF menu, drawn in
// the root's own dialogs, when it was given the desktop's sinks; recording stand-ins otherwise.
#include <gtest/gtest.h>

#include "app/app_root.h"
#include "tests/support/temp_dir.h"

namespace quorlith {
namespace {

// Holds every recorder the root might receive. services(true) adds the desktop's save chooser,
// clipboard and file launcher together with the print panel; services(false) leaves them out.
struct SystemScreensFixture : ::testing::Test {
  testing::TempDir dir;
  MainQueue queue{ClockKind::Virtual};
  ScopedMainQueue installed{queue};
  Screen screen = *Screen::profile("iphone6");
  UserDefaults defaults{dir.path() / "preferences.plist"};
  RecordingImagePicker picker;
  RecordingMailComposer mail;
  RecordingUrlOpener urls;
  RecordingSaveFileChooser chooser;
  RecordingClipboard clipboard;
  RecordingFileLauncher launcher;
  RecordingPrintPanel printer;

  AppRootServices services(bool desktop) {
    AppRootServices s{queue, screen, defaults, picker, mail, urls, AppConfiguration{}, dir.path()};
    if (desktop) {
      s.desktopSinks.emplace(DesktopSinks{chooser, clipboard, launcher});
      s.printPanel = &printer;
    }
    return s;
  }
};

// A shared picture shows as an action sheet in the root's own alerts. "Save As…" asks the chooser,
// and answering it writes the 30 × 20 picture and reports the activity as completed.
TEST_F(SystemScreensFixture, WithTheDesktopsSinksAPictureSharedFromAScreenIsSavedWhereTheUserSays) {
  AppRoot root(services(true));
  Presenters given = root.presenters();
  EXPECT_EQ(&given.printPanel, &printer);

  std::optional<ActivityOutcome> outcome;
  given.activitySheet.present({.items = {Image::filled(30, 20, Color::fromRGB(0x10a040))},
                               .completion = [&](ActivityOutcome o) { outcome = o; }});
  ASSERT_TRUE(root.desktopSheet() && root.desktopSheet()->visible());
  ASSERT_TRUE(root.alerts().visible());
  EXPECT_EQ(root.alerts().visible()->kind, AlertKind::ActionSheet);
  ASSERT_TRUE(root.alerts().press("Save As…"));
  ASSERT_TRUE(chooser.answer(dir.path() / "shared.png"));
  ASSERT_TRUE(outcome);
  EXPECT_TRUE(outcome->completed);
  Result<Image> saved = Image::decodeFile(dir.path() / "shared.png");
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->pixelWidth(), 30);

  // The PDF menu for a file opens in the root's dialogs, titled with the file name.
  given.documentMenu.present({.file = dir.path() / "shared.png"});
  ASSERT_TRUE(root.desktopMenu() && root.desktopMenu()->visible());
  EXPECT_EQ(root.alerts().visible()->title, "shared.png");
}

TEST_F(SystemScreensFixture, WithoutThemTheRecordingStandInsAnswer) {
  AppRoot root(services(false));
  Presenters given = root.presenters();
  EXPECT_EQ(root.desktopSheet(), nullptr);
  EXPECT_EQ(&given.activitySheet, &root.recordings().activitySheet);
  EXPECT_EQ(&given.documentMenu, &root.recordings().documentMenu);
  EXPECT_EQ(&given.printPanel, &root.recordings().printPanel);
}

}  // namespace
}  // namespace quorlith
