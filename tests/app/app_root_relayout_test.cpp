// The root when the desktop window changes size: the gallery and an open editor lay themselves
// out again for the new screen, the dialogs and the HUD cover it, and the device class follows.
#include <gtest/gtest.h>

#include "app/app_root.h"
#include "tests/support/temp_dir.h"

namespace quorlith {
namespace {

struct RootRelayout : ::testing::Test {
  testing::TempDir dir;
  MainQueue queue{ClockKind::Virtual};
  ScopedMainQueue installed{queue};
  UserDefaults defaults{dir.path() / "preferences.plist"};
  RecordingImagePicker picker;
  RecordingMailComposer mail;
  RecordingUrlOpener urls;
  AppRoot root{AppRootServices{queue, Screen::desktop({1280, 800}, 1), defaults, picker, mail, urls,
                               AppConfiguration{}, dir.path()}};

  RootRelayout() {
    root.launch();
    queue.advance(2);
  }

  void expectGalleryFills(Size size) {
    MVDrawingsViewController& gallery = *root.gallery();
    EXPECT_EQ(root.root()->bounds().size, size);
    EXPECT_EQ(root.alerts().layer()->frame().size, size);
    EXPECT_EQ(root.hud().layer()->frame().size, size);
    EXPECT_EQ(gallery.view()->frame().size, size);
    EXPECT_EQ(gallery.navigationBar->frame().width(), size.width);
    const double bar = gallery.navigationBar->frame().height();
    EXPECT_EQ(gallery.carousel().view()->frame(), Rect::make(0, bar, size.width, size.height - bar));
    EXPECT_EQ(gallery.screen().bounds, size);
  }
};

TEST_F(RootRelayout, TheGalleryIsBuiltAgainForTheNewSizeWithTheSameItems) {
  expectGalleryFills({1280, 800});
  EXPECT_EQ(root.gallery()->screen().idiom, Idiom::Pad);
  const int items = root.gallery()->carousel().numberOfItems();
  ASSERT_GT(items, 0) << "the premade projects are listed";

  root.setScreen(Screen::desktop({700, 1000}, 1));
  queue.advance(2);
  expectGalleryFills({700, 1000});
  EXPECT_EQ(root.gallery()->screen().idiom, Idiom::Phone) << "below 768 points wide the phone rules hold";
  EXPECT_EQ(root.gallery()->carousel().numberOfItems(), items);
  EXPECT_EQ(root.gallery()->carousel().view()->superview(), root.gallery()->view());
  ASSERT_TRUE(root.gallery()->actions().call("openNewProjectBox")) << "the rebuilt gallery still opens projects";
}

TEST_F(RootRelayout, AnOpenEditorFollowsWhileTheGalleryBehindItDoesToo) {
  ASSERT_TRUE(root.openNewProject({1200, 900}));
  queue.advance(2);
  MVDrawingViewController* editor = root.visibleEditor();
  ASSERT_TRUE(editor);
  EXPECT_TRUE(editor->layout().isTablet());

  root.setScreen(Screen::desktop({500, 900}, 1));
  queue.advance(1);
  EXPECT_EQ(root.visibleEditor(), editor) << "the project stays open";
  EXPECT_EQ(editor->view()->bounds().size, (Size{500, 900}));
  EXPECT_FALSE(editor->layout().isTablet());
  EXPECT_EQ(editor->bottomToolbar->frame().width(), 500);
  expectGalleryFills({500, 900});
}

}  // namespace
}  // namespace quorlith
