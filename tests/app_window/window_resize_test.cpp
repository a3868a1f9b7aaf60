// The desktop window: resizing it lays the gallery and the editor out again for the new size, the
// tablet rules give way to the phone rules below 768 points, and the named profiles stay fixed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "app/app_root.h"
#include "platform/gestures/gesture_router.h"
#include "shell/app_window.h"
#include "tests/support/temp_dir.h"

namespace quorlith {
namespace {

struct DesktopWindow : ::testing::Test {
  testing::TempDir dir;
  MainQueue queue{ClockKind::Virtual};
  ScopedMainQueue installed{queue};
  Screen screen = Screen::desktop({1280, 800}, 1);
  UserDefaults defaults{dir.path() / "preferences.plist"};
  RecordingImagePicker picker;
  RecordingMailComposer mail;
  RecordingUrlOpener urls;
  AppRoot root{AppRootServices{queue, screen, defaults, picker, mail, urls, AppConfiguration{}, dir.path()}};
  GestureRouter router{queue, root.root()};
  shell::AppWindow window{queue, router, {screen, 1.0, "Quorlith", shell::WindowSizing::FollowsWindow}};
  int changes = 0;

  DesktopWindow() {
    window.onScreenChanged = [this](const Screen& s) {
      ++changes;
      root.setScreen(s);
    };
    root.launch();
    window.show();
    queue.advance(2);
  }

  // The user drags the window's edge; the layout follows once the size settles.
  void resizeTo(int width, int height) {
    window.resize(width, height);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.appScreen().bounds == Size{double(width), double(height)}; }, 2000));
    queue.advance(1);
  }
};

TEST_F(DesktopWindow, ResizingLaysTheGalleryOutAgainAndSwitchesToThePhoneRulesBelow768Points) {
  EXPECT_EQ(window.size(), QSize(1280, 800));
  EXPECT_LT(window.minimumSize().width(), window.maximumSize().width()) << "the window is resizable";
  EXPECT_EQ(root.gallery()->carousel().view()->frame().width(), 1280);

  resizeTo(767, 900);
  EXPECT_EQ(window.appScreen().idiom, Idiom::Phone);
  EXPECT_EQ(root.screen().bounds, (Size{767, 900}));
  EXPECT_EQ(root.gallery()->carousel().view()->frame().width(), 767);
  EXPECT_EQ(root.gallery()->carousel().view()->frame().maxY(), 900);

  resizeTo(768, 900);
  EXPECT_EQ(window.appScreen().idiom, Idiom::Pad) << "tablet rules from 768 points wide";
  EXPECT_EQ(root.gallery()->screen().idiom, Idiom::Pad);

  const QImage frame = window.grab().toImage();
  EXPECT_EQ(frame.width(), 768) << "the whole window is drawn at its new size";
}

TEST_F(DesktopWindow, AnOpenEditorFollowsTheWindowAndKeepsItsWork) {
  ASSERT_TRUE(root.openNewProject({1200, 900}));
  queue.advance(2);
  MVDrawingViewController* editor = root.visibleEditor();
  ASSERT_TRUE(editor);
  ASSERT_TRUE(editor->actions().call("importAction"));
  queue.advance(0.5);
  ASSERT_TRUE(root.alerts().press("Photo Library"));
  queue.advance(0.1);
  ASSERT_TRUE(picker.pick(Image::filled(400, 300, Color::fromRGB(0x3366CC))));
  queue.advance(1);
  auto photo = editor->layerStack().activeImageView();
  ASSERT_TRUE(photo);

  const int before = changes;
  resizeTo(600, 700);
  EXPECT_EQ(changes, before + 1) << "one layout for one resize";
  EXPECT_EQ(root.visibleEditor(), editor);
  EXPECT_EQ(editor->view()->bounds().size, (Size{600, 700}));
  EXPECT_EQ(editor->bottomToolbar->frame().maxY(), 700);
  EXPECT_EQ(editor->layerStack().activeImageView(), photo);
  EXPECT_TRUE(editor->undoButton->isEnabled()) << "the placement can still be undone";
}

TEST(FixedWindow, TheLinuxPhoneProfileKeepsItsSize) {
  testing::TempDir dir;
  MainQueue queue{ClockKind::Virtual};
  ScopedMainQueue installed{queue};
  const Screen phone = *Screen::profile("linuxphone");
  UserDefaults defaults{dir.path() / "preferences.plist"};
  RecordingImagePicker picker;
  RecordingMailComposer mail;
  RecordingUrlOpener urls;
  AppRoot root{AppRootServices{queue, phone, defaults, picker, mail, urls, AppConfiguration{}, dir.path()}};
  GestureRouter router{queue, root.root()};
  shell::AppWindow window{queue, router, {phone, 1.0, "Quorlith"}};
  root.launch();
  window.show();
  queue.advance(2);
  EXPECT_EQ(window.size(), QSize(360, 720));
  EXPECT_EQ(window.minimumSize(), window.maximumSize()) << "a named profile is not resizable";
  window.resize(800, 600);
  QTest::qWait(150);
  EXPECT_EQ(window.appScreen(), phone);
  EXPECT_EQ(root.gallery()->view()->frame().size, (Size{360, 720}));
}

}  // namespace
}  // namespace quorlith
