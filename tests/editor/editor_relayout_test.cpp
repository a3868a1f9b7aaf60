// The editor when the desktop window changes size: its bars and buttons follow the new screen, the
// canvas is fitted again, and the project, its selection and its undo history stay as they were.
#include <gtest/gtest.h>

#include "tests/editor/editor_fixture.h"

namespace quorlith::testing {
namespace {

struct EditorRelayout : ::testing::Test {
  EditorFixture f;
  EditorRelayout() { f.screen = Screen::desktop({1280, 800}, 1); }

  // Every piece sits where the layout for the editor's current screen puts it; an open panel
  // lifts the undo and zoom buttons by its height.
  void expectLaidOutFor(Size size, double lift = 0) {
    MVDrawingViewController& editor = *f.editor;
    EXPECT_EQ(editor.view()->bounds().size, size);
    EXPECT_EQ(editor.layout().screenSize(), size);
    EXPECT_EQ(editor.touchView->frame(), editor.layout().touchArea());
    EXPECT_EQ(editor.bottomToolbar->frame().minY(), editor.layout().toolbarFrame().minY());
    EXPECT_EQ(editor.bottomToolbar->frame().width(), size.width);
    EXPECT_EQ(editor.topBar->frame(), editor.layout().topBarFrame());
    EXPECT_EQ(editor.redoButton->frame(), editor.layout().redoButtonFrame().offsetBy(0, -lift));
    EXPECT_EQ(editor.zoomPlusButton->frame(), editor.layout().zoomPlusButtonFrame().offsetBy(0, -lift));
    EXPECT_EQ(editor.sendFrontButton->frame(), editor.layout().resizeButtonFrame(3));
    const auto& tabs = editor.bottomToolbar->subviews();
    ASSERT_FALSE(tabs.empty());
    EXPECT_NEAR(tabs.back()->frame().maxX(), size.width, 1e-9) << "the last tab reaches the right edge";
    for (const auto& tab : tabs) {
      ASSERT_FALSE(tab->subviews().empty());
      EXPECT_EQ(tab->subviews().front()->frame().width(), tab->bounds().width()) << "the caption is centred under the icon";
      const auto picture = static_cast<Button&>(*tab).image();
      ASSERT_TRUE(picture);
      // Drawn for the tab's size (to whole pixels), not squeezed into it.
      EXPECT_NEAR(picture->size().width, tab->bounds().width(), 1);
      EXPECT_NEAR(picture->size().height, tab->bounds().height(), 1);
    }
    // The whole canvas shows inside the working area, centred across it.
    const Rect canvas = editor.canvasFrameOnScreen();
    EXPECT_LE(canvas.width(), size.width + 1e-9);
    EXPECT_NEAR(canvas.midX(), size.width / 2, 1);
  }
};

TEST_F(EditorRelayout, ResizingLaysTheEditorOutAgainAndKeepsLayersSelectionAndUndo) {
  MVDrawingViewController& editor = f.open({1500, 1000});
  EXPECT_TRUE(editor.layout().isTablet()) << "1280 points wide follows the tablet rules";
  f.placePhoto();
  auto photo = editor.layerStack().activeImageView();
  const Point placed = photo->center();
  const Point from = f.onScreen(placed);
  f.fingers->drag(from, from + Point{40, 20});
  const Point moved = photo->center();
  ASSERT_NE(moved, placed);
  const std::size_t layers = editor.layerContainerView->subviews().size();

  for (Size size : {Size{600, 900}, Size{1920, 1080}, Size{767, 700}}) {
    SCOPED_TRACE(size.width);
    editor.screenDidChange(Screen::desktop(size, 2));
    f.queue.advance(0.5);
    expectLaidOutFor(size);
    EXPECT_EQ(editor.layout().isTablet(), size.width >= 768);
    EXPECT_EQ(editor.screen().scale, 1) << "the canvas keeps the scale it was made for";
    EXPECT_EQ(editor.layerContainerView->subviews().size(), layers);
    EXPECT_EQ(editor.layerStack().activeImageView(), photo) << "the selection stays";
    EXPECT_TRUE(editor.isBorderVisible());
    EXPECT_EQ(photo->center(), moved);
  }
  f.call("undoNew");
  EXPECT_EQ(photo->center(), placed) << "the move made before the resizes is still undone";
}

TEST_F(EditorRelayout, AnOpenSaveMenuStaysOpenAtItsNewPlaceWithTheButtonsLiftedAboveIt) {
  MVDrawingViewController& editor = f.open();
  f.call("showSaveMenu");
  f.queue.advance(1);
  ASSERT_FALSE(editor.saveMenuView->isHidden());

  editor.screenDidChange(Screen::desktop({700, 1000}, 1));
  f.queue.advance(0.5);
  expectLaidOutFor({700, 1000}, editor.layout().textPanelHeight());
  EXPECT_FALSE(editor.saveMenuView->isHidden());
  EXPECT_EQ(editor.saveMenuView->frame(), editor.layout().textPanelFrame());
  EXPECT_EQ(editor.saveMenuView->subviews().size(), 6u);
  ASSERT_TRUE(editor.actions().call("saveMenuActionExit")) << "the rebuilt menu's buttons still act";
}

// A phone fills its screen along the project's long side; the desktop window, wider than most
// projects, shows the whole project between the top bar and the toolbar when it opens and after
// each resize, whatever the project's shape.
TEST_F(EditorRelayout, OnTheDesktopTheWholeCanvasShowsBetweenTheBars) {
  for (Size pixels : {Size{1200, 900}, Size{816, 1056}, Size{1080, 1080}}) {
    SCOPED_TRACE(pixels.width);
    MVDrawingViewController& editor = f.open(pixels);
    auto expectBetweenTheBars = [&] {
      const Rect canvas = editor.canvasFrameOnScreen();
      EXPECT_GE(canvas.minY(), editor.topBar->frame().maxY() - 1e-6) << "not under the top bar";
      EXPECT_LE(canvas.maxY(), editor.bottomToolbar->frame().minY() + 1e-6);
      EXPECT_GE(canvas.minX(), -1e-6);
      EXPECT_LE(canvas.maxX(), editor.view()->bounds().width() + 1e-6);
    };
    expectBetweenTheBars();
    for (Size size : {Size{1920, 1080}, Size{800, 1000}, Size{600, 500}}) {
      editor.screenDidChange(Screen::desktop(size, 1));
      f.queue.advance(0.5);
      expectBetweenTheBars();
    }
    f.call("zoomPlusAction");
    f.queue.advance(0.3);
    f.call("zoomActionEnd");
    f.queue.advance(0.5);
    f.call("zoomToFit");
    expectBetweenTheBars();
  }
}

}  // namespace
}  // namespace quorlith::testing
