/*
 * Checks the editor's viewport: the canvas size in points and its flattened pixel size for several
 * devices and project sizes, the opening and limiting zoom scales, the zoom buttons' timed steps,
 * the motion hint that tells whether scaling is ongoing or resting, where the canvas centres when
 * a panel opens, and the workspace and canvas background colours. Each test builds its own
 * EditorFixture, opens a project with f.open and drives the editor through named actions with
 * f.call. Timers and animations run only when f.queue.advance moves time on, so every expectation
 * is tied to how far the queue has been advanced.
 */
#include <gtest/gtest.h>

#include "platform/archive/archive_codecs.h"
#include "platform/render/motion_hints.h"
#include "tests/editor/editor_fixture.h"

namespace quorlith::testing {
namespace {

TEST(Viewport, CanvasHasTheProjectsPixelsAndOpensFittedWithAMargin) {
  struct Case {
    const char* device;
    Size pixels;
    Size canvas;
    double minimumZoom, openingZoom;
  };
  // Canvas points are pixels divided by the device scale (1080 / 2 = 540, 1800 / 3 = 600). The
  // minimum zoom fits the pixels into the screen's limiting side, as in 375 / 1080 for the square.
  // The opening zoom is the 375-point width over 1.2 times the canvas width, as in 375 / (1.2 ×
  // 540) = 375 / 648, which leaves a margin around the canvas.
  const Case cases[] = {
      {"iphone6", {1080, 1080}, {540, 540}, 375.0 / 1080, 375.0 / 648},      // square: width / W
      {"iphone6", {816, 1056}, {408, 528}, 667.0 / 1056, 375.0 / 489.6},     // portrait: height / H
      {"iphone6", {1056, 816}, {528, 408}, 375.0 / 1056, 375.0 / 633.6},     // landscape: width / W
      {"iphonex", {1200, 1800}, {400, 600}, 812.0 / 1800, 375.0 / 480},      // scale 3
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.device) + " " + std::to_string(int(c.pixels.width)));
    EditorFixture f(c.device);
    MVDrawingViewController& editor = f.open(c.pixels);
    EXPECT_EQ(editor.layerContainerView->bounds().size, c.canvas);
    EXPECT_NEAR(editor.minimumZoomScale, c.minimumZoom, 1e-9);
    EXPECT_NEAR(editor.zoomScale(), c.openingZoom, 1e-9);
    const Rect shown = editor.canvasFrameOnScreen();
    const Rect area = editor.layout().touchArea();
    EXPECT_NEAR(shown.midX(), area.midX(), 1e-9);
    EXPECT_NEAR(shown.midY(), area.midY(), 1e-9);
    EXPECT_EQ(editor.projectScrollView->maximumZoomScale(), 0) << "nothing else zooms between steps";
    // The flattened picture has the project's pixel size, not the canvas size in points.
    Image flat = editor.flattenedImage();
    EXPECT_EQ(flat.pixelWidth(), c.pixels.width);
    EXPECT_EQ(flat.pixelHeight(), c.pixels.height);
  }
}

// Holding plus for 1 s, releasing, then letting the last step settle for 0.2 s raises the zoom by
// exactly 0.2. Holding minus for 5 s or plus for 20 s stops at the editor's own limits, and
// advancing a further second after release leaves the zoom where it was.
TEST(Viewport, HoldingAZoomButtonStepsTwoTenthsASecondWithinTheLimits) {
  EditorFixture f;
  MVDrawingViewController& editor = f.open();
  const double opening = editor.zoomScale();
  ASSERT_TRUE(f.router);
  f.call("zoomPlusAction");
  f.queue.advance(1.0);
  f.call("zoomActionEnd");
  f.queue.advance(0.2);
  EXPECT_NEAR(editor.zoomScale(), opening + 0.2, 1e-9);
  // The scroll view's own limit stays 0, so only the editor's minimumZoomScale and
  // maximumZoomScale bound the steps.
  EXPECT_EQ(editor.projectScrollView->minimumZoomScale(), 0);

  f.call("zoomMinusAction");
  f.queue.advance(5);
  f.call("zoomActionEnd");
  EXPECT_NEAR(editor.zoomScale(), editor.minimumZoomScale, 1e-9);
  f.call("zoomPlusAction");
  f.queue.advance(20);
  f.call("zoomActionEnd");
  EXPECT_NEAR(editor.zoomScale(), editor.maximumZoomScale, 1e-9);
  const double steps = editor.zoomScale();
  f.queue.advance(1);
  EXPECT_EQ(editor.zoomScale(), steps) << "released: the timer is gone";
}

// While the zoom moves, frames stretch the layers' pictures; 0.15 s after it rests they are
// resampled once. Every way of zooming counts: the buttons, wheel notches and the View Color zoom.
TEST(Viewport, LayersAreStretchedWhileTheZoomMovesAndResampledOnceItRests) {
  EditorFixture f;
  MVDrawingViewController& editor = f.open();
  const View& canvas = *editor.layerContainerViewMain;
  EXPECT_EQ(scaleMotionOf(canvas), ScaleMotion::Resting);

  f.call("zoomPlusAction");
  f.queue.advance(0.5);
  EXPECT_EQ(scaleMotionOf(canvas), ScaleMotion::Ongoing);
  f.call("zoomActionEnd");
  f.queue.advance(0.19);  // the last step's animation (0.05 s) and the 0.15 s rest: not yet
  EXPECT_EQ(scaleMotionOf(canvas), ScaleMotion::Ongoing);
  f.queue.advance(0.02);
  EXPECT_EQ(scaleMotionOf(canvas), ScaleMotion::Resting);

  // Each notch comes 0.1 s after the previous one, inside the 0.15 s rest, so the motion stays
  // Ongoing. After the third notch, 0.1 + 0.06 = 0.16 s pass and the canvas rests.
  for (int notch = 0; notch < 3; ++notch) {
    ASSERT_TRUE(editor.actions().call("zoomAboutPoint:", {"1.1", "100", "200"}));
    f.queue.advance(0.1);
    EXPECT_EQ(scaleMotionOf(canvas), ScaleMotion::Ongoing) << "notches close together are one zoom";
  }
  f.queue.advance(0.06);
  EXPECT_EQ(scaleMotionOf(canvas), ScaleMotion::Resting);
}

// The first showSaveMenu opens the panel and the second closes it. While it is open, the canvas
// centres in the touch area above the text panel, at (touch height − panel height) / 2.
TEST(Viewport, CanvasCentresAboveAnOpenPanel) {
  EditorFixture f;
  MVDrawingViewController& editor = f.open();
  const EditorLayout& layout = editor.layout();
  f.call("showSaveMenu");
  f.queue.advance(0.5);
  EXPECT_NEAR(editor.canvasFrameOnScreen().midY(), (layout.touchArea().height() - layout.textPanelHeight()) / 2, 1e-9);
  f.call("showSaveMenu");
  f.queue.advance(0.5);
  EXPECT_NEAR(editor.canvasFrameOnScreen().midY(), layout.touchArea().midY(), 1e-9);
}

// The colour button does nothing until the save menu is open. Choosing Black colours the editor's
// view without marking the project changed, stores the colour in the defaults under
// kProjectBackgroundColor, and a project opened afterwards starts with it.
TEST(Viewport, WorkspaceColourIsChosenWhileTheSaveMenuIsOpenAndPersists) {
  EditorFixture f;
  MVDrawingViewController& editor = f.open();
  f.call("projectBackgroundColorPopUpChanger");
  EXPECT_FALSE(f.presenters.alerts.visible()) << "the button is off while the save menu is closed";

  f.call("showSaveMenu");
  f.call("projectBackgroundColorPopUpChanger");
  ASSERT_TRUE(f.presenters.alerts.visible());
  EXPECT_EQ(f.presenters.alerts.visible()->title, "View Color");
  EXPECT_EQ(f.presenters.alerts.visible()->buttonTitles(),
            (std::vector<std::string>{"White", "Light Gray", "Dark Gray", "Gray", "Black", "Cancel"}));
  EXPECT_FALSE(editor.isRightTabsShowing) << "the panels close for the dialog";
  ASSERT_TRUE(f.presenters.alerts.press("Black"));
  EXPECT_EQ(editor.view()->backgroundColor(), Color::black());
  EXPECT_FALSE(editor.layerStack().didUserMakeChanges) << "the workspace is not part of the project";

  // Reading the defaults file again shows that the colour was written to the file and not only
  // kept in the open defaults object.
  UserDefaults reread(f.defaults.file());
  ASSERT_TRUE(reread.findData(EditorDefaults::kProjectBackgroundColor));
  EXPECT_EQ(*unarchiveColorPreference(*reread.findData(EditorDefaults::kProjectBackgroundColor)), Color::black());
  EXPECT_EQ(f.open().view()->backgroundColor(), Color::black());
}

// Opening tool settings turns a transparent canvas white without counting as a change, and 0.3 s
// later the panel sits at colorPanelFrame. A tap one point inside the map's hue 0, full saturation
// and value spot, converted to window coordinates, makes the canvas red and marks the project
// changed. Closing the panel removes its view within 0.8 s.
TEST(Viewport, BackgroundColourPanelColoursTheCanvasAndSlidesAway) {
  EditorFixture f;
  MVDrawingViewController& editor = f.open();
  f.call("toolSettingsAction");
  auto panel = editor.view()->viewWithTag(BackgroundColorPanel::kViewTag);
  ASSERT_TRUE(panel);
  EXPECT_EQ(editor.layerContainerViewMain->backgroundColor(), Color::white(1)) << "a transparent canvas turns white";
  EXPECT_FALSE(editor.layerStack().didUserMakeChanges);
  f.queue.advance(0.3);
  EXPECT_EQ(panel->frame(), editor.layout().colorPanelFrame());

  // A touch on the colour map picks full red at its top left.
  auto picker = std::dynamic_pointer_cast<ColorMapPicker>(panel->subviews().back());
  ASSERT_TRUE(picker);
  f.fingers->tap(picker->convertPointTo(picker->pointForHsv({0, 1, 1}) + Point{1, 1}, nullptr));
  const auto red = editor.layerContainerViewMain->backgroundColor();
  ASSERT_TRUE(red);
  EXPECT_GT(red->red, 0.99);
  EXPECT_LT(red->blue, 0.05);
  EXPECT_TRUE(editor.layerStack().didUserMakeChanges);

  f.call("setTransparentBackground");
  EXPECT_EQ(editor.layerContainerViewMain->backgroundColor()->alpha, 0);
  f.call("closeToolSettings");
  f.queue.advance(0.8);
  EXPECT_FALSE(editor.view()->viewWithTag(BackgroundColorPanel::kViewTag));
}

}  // namespace
}  // namespace quorlith::testing
