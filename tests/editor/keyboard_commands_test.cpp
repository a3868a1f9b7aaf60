// The editor's keyboard and wheel commands: nudges as undo steps, Delete that leaves typing alone,
// Escape's two meanings, and zooms that follow the zoom buttons' limits.
#include <gtest/gtest.h>

#include "editor/keyboard_commands.h"
#include "platform/view/text_view.h"
#include "tests/editor/editor_fixture.h"

namespace quorlith::testing {
namespace {

// Members are initialised in declaration order: `f` must come before `editor`, which opens the
// project, and `stack` reads the editor that has just opened.
struct KeyboardCommands : ::testing::Test {
  EditorFixture f;
  MVDrawingViewController& editor = f.open();
  LayerStack& stack = editor.layerStack();

  // Unlike `f.call`, this passes arguments with the action.
  void call(const std::string& action, const ActionArgs& args) {
    ASSERT_TRUE(editor.actions().call(action, args)) << action;
  }
};

TEST_F(KeyboardCommands, EachNudgeMovesTheSelectedLayerAndUndoesOnItsOwn) {
  f.placePhoto();
  auto photo = stack.activeImageView();
  const Point start = photo->center();
  // Counted after the photo is placed, so the checks below see only the nudges' own undo steps.
  const std::size_t steps = editor.undoManager().undoCount();

  // The arguments are the x and y offsets: start (x, y) goes to (x + 1, y), then to (x + 1, y −
  // 10), and each nudge adds one undo step.
  call("nudgeSelectedLayer:", {"1", "0"});
  call("nudgeSelectedLayer:", {"0", "-10"});
  EXPECT_EQ(photo->center(), (Point{start.x + 1, start.y - 10}));
  EXPECT_EQ(editor.resizingBorderView->frame(), photo->frame()) << "the border follows";
  EXPECT_EQ(editor.undoManager().undoCount(), steps + 2);
  EXPECT_TRUE(stack.didUserMakeChanges);

  // Undo reverts the nudges one at a time, the last first.
  f.call("undoNew");
  EXPECT_EQ(photo->center(), (Point{start.x + 1, start.y}));
  f.call("undoNew");
  EXPECT_EQ(photo->center(), start);
  f.call("redoNew");
  EXPECT_EQ(photo->center(), (Point{start.x + 1, start.y}));
}

TEST_F(KeyboardCommands, NudgeWithoutASelectionOrWithBadNumbersDoesNothing) {
  f.placePhoto();
  auto photo = stack.activeImageView();
  // With no panel open, this action ends the selection instead of closing anything.
  f.call("closePanelOrEndSelection");  // ends the selection
  ASSERT_FALSE(editor.isBorderVisible());
  const Point start = photo->center();
  const std::size_t steps = editor.undoManager().undoCount();
  call("nudgeSelectedLayer:", {"10", "0"});
  EXPECT_EQ(photo->center(), start);
  EXPECT_EQ(editor.undoManager().undoCount(), steps);
  // Each bad set is refused: one number only, a non-number, a number with a unit suffix, and
  // "nan"; well-formed numbers without a selection are accepted but move nothing.
  for (const ActionArgs& bad : {ActionArgs{"1"}, ActionArgs{"x", "1"}, ActionArgs{"1", "2pt"}, ActionArgs{"nan", "0"}})
    EXPECT_FALSE(editor.actions().call("nudgeSelectedLayer:", bad)) << bad[0];
}

TEST_F(KeyboardCommands, DeleteParksTheSelectedLayerButNeverWhileATextIsTyped) {
  f.placePhoto();
  auto photo = stack.activeImageView();
  const Point start = photo->center();

  // A text view being edited takes Delete for itself, so the layer must stay where it is.
  auto field = std::make_shared<TextView>(Rect::make(10, 10, 200, 40));
  editor.view()->addSubview(field);
  ASSERT_TRUE(field->beginEditing());
  f.call("deleteSelectedLayer");
  EXPECT_EQ(photo->center(), start) << "Backspace belongs to the text being typed";

  field->endEditing();
  f.call("deleteSelectedLayer");
  // Deletion parks the layer at the parking point rather than removing it, which is why undo can
  // put it back at its old centre.
  EXPECT_EQ(photo->center(), LayerStack::kParkingPoint);
  f.call("undoNew");
  EXPECT_EQ(photo->center(), start);
}

TEST_F(KeyboardCommands, EscapeClosesTheOpenPanelAndOtherwiseEndsTheSelection) {
  f.call("showSaveMenu");
  f.queue.advance(1);
  ASSERT_TRUE(editor.isRightTabsShowing);
  // The first call closes the open save menu; the same action later closes the colour panel and,
  // once no panel is open, ends the selection.
  f.call("closePanelOrEndSelection");
  f.queue.advance(1);
  EXPECT_FALSE(editor.isRightTabsShowing);

  f.call("toolSettingsAction");
  f.queue.advance(1);
  f.call("closePanelOrEndSelection");
  f.queue.advance(1);
  EXPECT_EQ(editor.view()->viewWithTag(BackgroundColorPanel::kViewTag), nullptr) << "the colour panel is gone";

  f.placePhoto();
  ASSERT_TRUE(editor.isBorderVisible());
  f.call("closePanelOrEndSelection");
  EXPECT_FALSE(editor.isBorderVisible());
}

TEST_F(KeyboardCommands, ZoomStepsStayWithinTheLimitsAndFitReturnsToTheOpeningZoom) {
  const double opening = editor.zoomScale();
  f.call("zoomInStep");
  // Each step adds `kKeyboardZoomStep` to the scale, and a hundred steps either way stop at the
  // editor's maximum or minimum.
  EXPECT_NEAR(editor.zoomScale(), opening + kKeyboardZoomStep, 1e-9);
  EXPECT_EQ(editor.projectScrollView->maximumZoomScale(), 0) << "nothing else zooms between steps";
  for (int i = 0; i < 100; ++i) f.call("zoomInStep");
  EXPECT_NEAR(editor.zoomScale(), editor.maximumZoomScale, 1e-9);
  for (int i = 0; i < 100; ++i) f.call("zoomOutStep");
  EXPECT_NEAR(editor.zoomScale(), editor.minimumZoomScale, 1e-9);

  // Fitting returns to the scale the editor opened with and centres the canvas in the scroll view
  // within half a point.
  f.call("zoomToFit");
  EXPECT_NEAR(editor.zoomScale(), opening, 1e-9);
  const Rect canvas = editor.canvasFrameOnScreen();
  const Rect area = editor.projectScrollView->frame();
  EXPECT_NEAR(canvas.center().x, area.center().x, 0.5) << "centred again";
}

TEST_F(KeyboardCommands, ZoomAboutAPointKeepsTheCanvasPointUnderIt) {
  // A factor of 3 about (160, 200) makes the canvas overflow the view, so each later zoom must
  // shift the content to keep the point under the pointer.
  call("zoomAboutPoint:", {"3", "160", "200"});  // the canvas now overflows the view
  for (const Point pointer : {Point{100, 150}, Point{250, 300}}) {
    // The canvas point under the pointer is recorded before zooming by 1.25 and must map back onto
    // the pointer within 0.01 points.
    const Point under = editor.layerContainerView->convertPointFrom(pointer, nullptr);
    const double before = editor.zoomScale();
    call("zoomAboutPoint:", {"1.25", std::to_string(pointer.x), std::to_string(pointer.y)});
    EXPECT_NEAR(editor.zoomScale(), before * 1.25, 1e-9);
    const Point now = f.onScreen(under);
    EXPECT_NEAR(now.x, pointer.x, 0.01);
    EXPECT_NEAR(now.y, pointer.y, 0.01);
  }
  // A zero factor is refused.
  EXPECT_FALSE(editor.actions().call("zoomAboutPoint:", {"0", "1", "1"}));
}

}  // namespace
}  // namespace quorlith::testing
