// The root when the desktop window changes size: the gallery and an open editor lay themselves
// out again for the new screen, the dialogs and the HUD cover it, and the device class follows.
#include <gtest/gtest.h>

#include "app/app_root.h"
#include "content/picker_panel.h"
#include "editor/background_color_panel.h"
#include "editor/color_map_picker.h"
#include "tests/support/temp_dir.h"
#include "text/text_tool.h"
#include "tests/app/app_root_test_home.h"

namespace quorlith {
namespace {

// The AppRootTestHome base is initialized before the root member, so the queue, defaults and
// recorders exist when the root is built on a 1280 × 800 desktop at scale 1.
struct RootRelayout : ::testing::Test, AppRootTestHome {
  AppRoot root{AppRootServices{queue, Screen::desktop({1280, 800}, 1), defaults, picker, mail, urls,
                               AppConfiguration{}, dir.path()}};

  // Two seconds of virtual time let the launch's delayed work finish before any frame is measured.
  RootRelayout() {
    root.launch();
    queue.advance(2);
  }

  // Checks that the root, the alert layer, the HUD and the gallery all match the size. The
  // carousel fills the space under the bar: at 1280 × 800 with a bar of height b, it is (0, b,
  // 1280, 800 − b).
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

  // A width of 700 is below 768, so the rebuilt gallery must switch to the phone idiom yet keep
  // the same item count and carousel parent.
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

  // At 500 wide the same editor stays open but moves to the phone layout, and its bottom toolbar
  // spans the width.
  root.setScreen(Screen::desktop({500, 900}, 1));
  queue.advance(1);
  EXPECT_EQ(root.visibleEditor(), editor) << "the project stays open";
  EXPECT_EQ(editor->view()->bounds().size, (Size{500, 900}));
  EXPECT_FALSE(editor->layout().isTablet());
  EXPECT_EQ(editor->bottomToolbar->frame().width(), 500);
  expectGalleryFills({500, 900});
}

// Resizing with the text panel open, across the tablet and phone rules: the panel stays open at
// its place on the new screen, every control of the open segment lies inside it, and what the
// user picked (segment, colour cell, font, opacity, offsets) is still what the controls show.
TEST_F(RootRelayout, AnOpenTextPanelIsLaidOutAgainAndKeepsWhatItShows) {
  ASSERT_TRUE(root.openNewProject({1080, 1080}));
  queue.advance(2);
  MVDrawingViewController& editor = *root.visibleEditor();
  // Runs a named editor action and then lets one second pass for its animations. A failed ASSERT
  // inside the lambda returns only from the lambda, not from the test.
  auto call = [&](const std::string& action, std::vector<std::string> args = {}) {
    ASSERT_TRUE(editor.actions().call(action, args)) << action;
    queue.advance(1);
  };
  call("showEmojiTextTool");
  call("textButtonAddAction");
  call("setUpResizeButtonsAndView:");
  call("seUpForShadowEditing");
  // Arguments go in as strings: colour index 41 here, then an offset of 7 and a stepper value of
  // 35.
  call("didSelectColorAtIndex:index:color:", {"41"});
  call("offsetWidthSliderChanged:", {"7"});
  call("stepperValueChanged:", {"35"});
  // static_cast assumes the editor's text tool is a TextTool.
  const TextTool& tool = static_cast<const TextTool&>(*editor.textTool());
  const TextToolControls& c = tool.controls();
  c.fontWheel->pickRow(3);
  // The picked strip cell and font are taken before any resize, to compare after each one.
  const auto strip = c.colorStrip->selectedIndex();
  const std::string font = c.fontWheel->selectedFaceName();
  ASSERT_TRUE(strip.has_value());
  ASSERT_FALSE(font.empty());

  // The sizes cross 768 both ways: tablet at 800, phone at 600, tablet again at 1280.
  for (Size size : {Size{800, 1000}, Size{600, 900}, Size{1280, 800}}) {
    SCOPED_TRACE(size.width);
    root.setScreen(Screen::desktop(size, 1));
    queue.advance(1);
    EXPECT_FALSE(c.panel->isHidden());
    EXPECT_EQ(c.panel->frame(), editor.layout().textPanelFrame());
    EXPECT_EQ(c.panel->frame().width(), size.width);
    EXPECT_LE(c.panel->frame().maxY(), editor.bottomToolbar->frame().minY());
    EXPECT_EQ(c.colorStrip->bounds().width(), size.width);
    // The colour strip is 45 points high from 768 wide and 60 below that.
    EXPECT_EQ(c.colorStrip->bounds().height(), size.width >= 768 ? 45 : 60) << "the strip follows the device class";
    for (const auto& control : {std::shared_ptr<View>(c.sizeSlider), std::shared_ptr<View>(c.offsetXSlider),
                                std::shared_ptr<View>(c.offsetYSlider), std::shared_ptr<View>(c.stepper),
                                std::shared_ptr<View>(c.addTextButton)}) {
      EXPECT_FALSE(control->isHidden());
      EXPECT_TRUE(c.panel->bounds().contains(control->frame())) << control->frame().minX();
    }
    EXPECT_EQ(tool.openSegment(), TextSegment::Shadow);
    EXPECT_EQ(c.colorStrip->selectedIndex(), strip);
    EXPECT_EQ(c.fontWheel->selectedFaceName(), font);
    EXPECT_EQ(c.offsetXSlider->value(), 7);
    EXPECT_EQ(c.stepper->value(), 35);
    EXPECT_GE(editor.canvasFrameOnScreen().minY(), editor.topBar->frame().maxY()) << "the canvas is below the top bar";
  }
  // Opening another segment after the resizes checks that it is placed for the current screen too.
  call("seUpforTitleEditing");
  EXPECT_TRUE(c.panel->bounds().contains(c.fontWheel->frame())) << "a segment opened after a resize comes home";
  call("showEmojiTextTool");
  EXPECT_TRUE(c.panel->isHidden()) << "the tab still closes its panel";
}

// The picture library's panel and the background colour panel stay open too, cut for the new
// width, with the colour picked so far.
TEST_F(RootRelayout, OpenPickersAndTheColourPanelStayOpenAtTheirNewPlaces) {
  ASSERT_TRUE(root.openNewProject({1080, 1080}));
  queue.advance(2);
  MVDrawingViewController& editor = *root.visibleEditor();
  ASSERT_TRUE(editor.actions().call("showWallpapers"));
  queue.advance(1);
  root.setScreen(Screen::desktop({600, 900}, 1));
  queue.advance(1);
  // The picture library's panel is found by its tag. The check against editor.view() excludes the
  // editor's own view being returned.
  auto picker = editor.view()->viewWithTag(MVBrushSettingsViewController::kViewTag);
  ASSERT_TRUE(picker && picker != editor.view());
  EXPECT_TRUE(editor.isChildViewShowing);
  EXPECT_EQ(picker->frame().width(), 600);
  EXPECT_EQ(picker->frame().maxY(), editor.layout().touchArea().maxY());
  EXPECT_EQ(picker->frame().height(), editor.layout().childPanelHeight());
  // Undo is raised by the picker's height. With the picker at height h, undo's maxY is the
  // layout's undo frame maxY minus h.
  EXPECT_EQ(editor.undoButton->frame().maxY(), editor.layout().undoButtonFrame().maxY() - picker->frame().height())
      << "undo and zoom stay lifted above it";

  // All child views are closed first, so only the background colour panel is open when it is
  // measured.
  ASSERT_TRUE(editor.actions().call("closeAllViews"));
  ASSERT_TRUE(editor.actions().call("toolSettingsAction"));
  queue.advance(1);
  auto panel = editor.view()->viewWithTag(BackgroundColorPanel::kViewTag);
  ASSERT_TRUE(panel && panel != editor.view());
  // The picker is looked up among the panel's children each time, so the checks after the resize
  // see whatever picker the panel holds then.
  auto findPicker = [&] {
    for (const auto& child : panel->subviews())
      if (auto found = std::dynamic_pointer_cast<ColorMapPicker>(child)) return found;
    return std::shared_ptr<ColorMapPicker>();
  };
  ASSERT_TRUE(findPicker());
  // Picks the point for hue 0.6, saturation 0.8 and value 1. The colour actually read back is what
  // is compared later.
  findPicker()->pickAt(findPicker()->pointForHsv({0.6, 0.8, 1}));
  const Color picked = findPicker()->color();

  // At 1100 wide the panel takes its new frame, and the picker must be wider than 400 while
  // keeping the picked colour.
  root.setScreen(Screen::desktop({1100, 700}, 1));
  queue.advance(1);
  EXPECT_EQ(editor.view()->viewWithTag(BackgroundColorPanel::kViewTag), panel) << "still open";
  EXPECT_EQ(panel->frame(), editor.layout().colorPanelFrame());
  ASSERT_TRUE(findPicker());
  EXPECT_TRUE(panel->bounds().contains(findPicker()->frame()));
  EXPECT_GT(findPicker()->frame().width(), 400) << "the picker takes the wider panel";
  EXPECT_EQ(findPicker()->color(), picked);
  EXPECT_EQ(editor.layerContainerViewMain->backgroundColor(), picked);
}

}  // namespace
}  // namespace quorlith
