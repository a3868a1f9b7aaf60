// The desktop window: resizing it lays the gallery and the editor out again for the new size, the
// tablet rules give way to the phone rules below 768 points, and the named profiles stay fixed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include <QWindow>

#include "app/app_root.h"
#include "platform/gestures/gesture_router.h"
#include "shell/app_window.h"
#include "shell/shortcut_help.h"
#include "tests/support/temp_dir.h"
#include "text/text_tool.h"

namespace quorlith {
namespace {

// A window whose display pixel ratio a test can change, as moving it to another monitor does.
class MovableWindow : public shell::AppWindow {
 public:
  using AppWindow::AppWindow;
  double ratio = 1;

 protected:
  int metric(PaintDeviceMetric metric) const override {
    if (metric == PdmDevicePixelRatio) return static_cast<int>(ratio);
    if (metric == PdmDevicePixelRatioScaled) return static_cast<int>(ratio * devicePixelRatioFScale());
    return AppWindow::metric(metric);
  }
};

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
  MovableWindow window{queue, router, {screen, 1.0, "Quorlith", shell::WindowSizing::FollowsWindow}};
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

// The text panel open at 1280 x 800, then the window made taller than wide: the panel is laid out
// inside the new screen and the canvas sits below the top bar.
TEST_F(DesktopWindow, AnOpenTextPanelFollowsTheWindow) {
  ASSERT_TRUE(root.openNewProject({1080, 1080}));
  queue.advance(2);
  MVDrawingViewController* editor = root.visibleEditor();
  ASSERT_TRUE(editor);
  ASSERT_TRUE(editor->actions().call("showEmojiTextTool"));
  queue.advance(1);
  ASSERT_TRUE(editor->actions().call("textButtonAddAction"));
  queue.advance(1);
  const auto& panel = static_cast<TextTool&>(*editor->textTool()).controls().panel;
  ASSERT_FALSE(panel->isHidden());

  resizeTo(800, 1000);
  EXPECT_FALSE(panel->isHidden());
  EXPECT_TRUE(Rect::make(0, 0, 800, 1000).contains(panel->frame()));
  EXPECT_EQ(panel->frame(), editor->layout().textPanelFrame());
  EXPECT_GE(editor->canvasFrameOnScreen().minY(), editor->topBar->frame().maxY());
  EXPECT_EQ(root.layoutName(), AppConfiguration{}.defaultMainInterface);
}

TEST_F(DesktopWindow, TheShortcutHelpIsDrawnAgainForTheNewSize) {
  QTest::keyClick(&window, Qt::Key_F1);
  ASSERT_TRUE(window.isShowingShortcutHelp());
  resizeTo(700, 900);
  auto help = root.root()->viewWithTag(shell::kShortcutHelpTag);
  ASSERT_TRUE(help);
  EXPECT_EQ(help->frame(), Rect::make(0, 0, 700, 900));
  QTest::keyClick(&window, Qt::Key_F1);
  EXPECT_FALSE(window.isShowingShortcutHelp());
  EXPECT_FALSE(root.root()->viewWithTag(shell::kShortcutHelpTag)) << "the redrawn help closes as the first would";
}

// Moved to a monitor of another scale, the window takes the same path as a resize: the app's
// screen gets the new scale, so the pictures the screens make are sharp there.
TEST_F(DesktopWindow, MovingToAMonitorOfAnotherScaleGivesTheAppThatScale) {
  const int before = changes;
  window.ratio = 2;
  Q_EMIT window.windowHandle()->screenChanged(window.windowHandle()->screen());
  ASSERT_TRUE(QTest::qWaitFor([&] { return window.appScreen().scale == 2; }, 2000));
  queue.advance(1);
  EXPECT_EQ(changes, before + 1);
  EXPECT_EQ(root.screen().scale, 2);
  EXPECT_EQ(root.screen().bounds, (Size{1280, 800})) << "the size in points stays";
  EXPECT_EQ(root.gallery()->screen().scale, 2);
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
