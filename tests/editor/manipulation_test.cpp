/*
 * Tests how touches, undo and redo, delete and panel switching act on layers in the editor. The
 * Manipulation fixture opens a new project once per test and keeps references to the editor and
 * its layer stack. Its helpers map a view's centre to screen points for the injected fingers and
 * read the enabled state of the undo and redo buttons. Tests drive gestures through f.fingers,
 * call editor actions by name, and advance the queue where the editor acts after a delay. Deleted
 * or unplaced layers are checked against LayerStack::kParkingPoint, because they are moved there
 * and kept in the stack.
 */
#include <gtest/gtest.h>

#include "platform/render/motion_hints.h"
#include "tests/core/stand_ins.h"
#include "tests/editor/editor_fixture.h"

namespace quorlith::testing {
namespace {

// The members must keep this order: f is built before editor is bound to f.open(), and stack binds
// to that editor's layer stack.
struct Manipulation : ::testing::Test {
  EditorFixture f;
  MVDrawingViewController& editor = f.open();
  LayerStack& stack = editor.layerStack();

  // The fixture maps a view's centre to the screen point where an injected finger must land to
  // touch it.
  Point screenCentreOf(const std::shared_ptr<View>& view) const { return f.onScreen(view->center()); }
  bool undoEnabled() const { return editor.undoButton->isEnabled(); }
  bool redoEnabled() const { return editor.redoButton->isEnabled(); }
};

TEST_F(Manipulation, PlacedPhotoIsSelectedAndItsMovesUndoAndRedo) {
  f.placePhoto();
  auto photo = stack.activeImageView();
  EXPECT_TRUE(editor.isBorderVisible());
  EXPECT_EQ(editor.resizingBorderView->frame(), photo->frame());
  EXPECT_TRUE(undoEnabled()) << "the placement can be undone";

  const Point start = photo->center();
  const Point from = screenCentreOf(photo);
  // A drag of (50, 30) screen points moves the centre by that amount divided by the zoom. At a
  // zoom of 0.5, for example, it moves 100 by 60 canvas points.
  f.fingers->drag(from, from + Point{50, 30});
  const double zoom = editor.zoomScale();
  EXPECT_NEAR(photo->center().x, start.x + 50 / zoom, 1e-6);
  EXPECT_NEAR(photo->center().y, start.y + 30 / zoom, 1e-6);
  EXPECT_EQ(editor.resizingBorderView->frame(), photo->frame()) << "the border follows";

  // The first undo reverts the drag and ends the selection. The second undoes the placement
  // itself.
  f.call("undoNew");
  EXPECT_EQ(photo->center(), start);
  EXPECT_FALSE(editor.isBorderVisible()) << "undo ends the selection";
  EXPECT_TRUE(undoEnabled());
  EXPECT_TRUE(redoEnabled());
  f.call("undoNew");
  EXPECT_EQ(photo->center(), LayerStack::kParkingPoint) << "undoing the placement parks the photo";
  EXPECT_FALSE(undoEnabled()) << "nothing is left to undo";
  f.call("redoNew");
  EXPECT_EQ(photo->center(), start);
  // Two redos replay the placement and then the drag, which leaves nothing to redo.
  f.call("redoNew");
  EXPECT_NEAR(photo->center().x, start.x + 50 / zoom, 1e-6);
  EXPECT_FALSE(redoEnabled());
}

// While a finger drags a layer the others are drawn from two kept pictures; the drag's end, or a
// cancelled touch, gives them back to the ordinary frames.
TEST_F(Manipulation, TheDraggedLayerIsTheMovingOneUntilTheFingerLifts) {
  f.placePhoto();
  auto photo = stack.activeImageView();
  const View& layers = *editor.layerContainerView;
  const Point from = screenCentreOf(photo);
  // The same drag runs twice, ending once with a lift and once with a cancelled touch. Both must
  // leave no moving subview.
  for (bool cancelled : {false, true}) {
    const int finger = f.fingers->down(from);
    // Five moves of (8, 4) each make a drag of (40, 20) that is still under way.
    for (int step = 1; step <= 5; ++step) f.fingers->move(finger, from + Point{8.0 * step, 4.0 * step});
    const auto moving = movingSubviewsOf(layers);
    ASSERT_EQ(moving.size(), 1u);
    EXPECT_EQ(moving.front(), photo);
    if (cancelled) {
      f.fingers->cancel(finger);
    } else {
      f.fingers->up(finger);
    }
    EXPECT_TRUE(movingSubviewsOf(layers).empty()) << (cancelled ? "cancelled" : "lifted");
  }
}

TEST_F(Manipulation, PinchAndRotationAreUndoableButLeaveTheButtonsAlone) {
  const std::string id = f.storedProject();
  MVDrawingViewController& opened = f.open({1080, 1080}, id);
  // Once the stored project has settled, a tap selects the photo after 0.3 s.
  f.queue.advance(2.5);  // the layers take taps once the project has settled
  auto photo = opened.layerStack().activeImageView();
  f.fingers->tap(screenCentreOf(photo));
  f.queue.advance(0.3);
  ASSERT_TRUE(opened.isBorderVisible());

  // A pinch whose finger spread grows from 100 to 150 scales by 1.5, and the rotation turns by 0.5
  // rad. The transform's scale is therefore hypot(a, b) = 1.5 and its angle is atan2(b, a) = 0.5.
  f.fingers->pinch(screenCentreOf(photo), 100, 150);
  f.fingers->rotate(screenCentreOf(photo), 100, 0.5);
  const AffineTransform turned = photo->transform();
  EXPECT_NEAR(std::hypot(turned.a, turned.b), 1.5, 1e-6);
  EXPECT_NEAR(std::atan2(turned.b, turned.a), 0.5, 1e-6);
  // Each gesture is its own undo step, even though neither enables the Undo button.
  EXPECT_EQ(opened.undoManager().undoCount(), 2u);
  EXPECT_FALSE(opened.undoButton->isEnabled()) << "a first pinch or rotation does not enable Undo";
  EXPECT_TRUE(opened.layerStack().didUserMakeChanges);

  f.call("undoNew");
  // Two undos take back both steps, leaving the identity transform.
  f.call("undoNew");
  EXPECT_TRUE(photo->transform().isIdentity());
}

// Fingers that spread, turn and drift at once are one change to the user, so one undo takes all
// of it back (never a scaled but unturned state) and one redo brings all of it again.
TEST_F(Manipulation, OneTwoFingerGestureIsOneUndoStep) {
  const std::string id = f.storedProject();
  MVDrawingViewController& opened = f.open({1080, 1080}, id);
  f.queue.advance(2.5);
  auto photo = opened.layerStack().activeImageView();
  f.fingers->tap(screenCentreOf(photo));
  f.queue.advance(0.3);
  ASSERT_TRUE(opened.isBorderVisible());
  // The centre and transform are captured together, so that undo can be checked for restoring both
  // at once.
  const Placement start{photo->center(), photo->transform()};
  const size_t stepsBefore = opened.undoManager().undoCount();

  // One gesture spreads from 100 to 150, drifts by (40, -25) and turns by 0.5 rad.
  f.fingers->twoFingers(screenCentreOf(photo), 100, 150, {40, -25}, 0.5);
  const Placement end{photo->center(), photo->transform()};
  ASSERT_NE(end.center, start.center) << "the gesture drifted";
  ASSERT_NEAR(std::atan2(end.transform.b, end.transform.a), 0.5, 1e-6);
  ASSERT_NEAR(std::hypot(end.transform.a, end.transform.b), 1.5, 1e-6);
  // Exactly one step is added for the whole gesture.
  EXPECT_EQ(opened.undoManager().undoCount(), stepsBefore + 1);
  EXPECT_TRUE(opened.undoButton->isEnabled()) << "the drift is a move, which Undo shows";

  f.call("undoNew");
  EXPECT_EQ(photo->center(), start.center);
  EXPECT_EQ(photo->transform(), start.transform);
  f.call("redoNew");
  EXPECT_EQ(photo->center(), end.center);
  EXPECT_EQ(photo->transform(), end.transform);
}

// A pinch must leave the zoom unchanged, both on an empty canvas and with a photo placed.
TEST_F(Manipulation, PinchOnTheCanvasNeverZooms) {
  const double zoom = editor.zoomScale();
  f.fingers->pinch(f.onScreen(editor.viewCenterPoint), 100, 200);
  f.placePhoto();
  f.fingers->pinch(f.onScreen(editor.viewCenterPoint), 100, 200);
  EXPECT_EQ(editor.zoomScale(), zoom);
}

TEST_F(Manipulation, DeleteParksAndTheFirstMoveAfterUndoClearsParkedViews) {
  f.placePhoto(400, 300);
  auto back = stack.activeImageView();
  f.placePhoto(200, 300);
  auto front = stack.activeImageView();
  const Point home = front->center();
  // The delete parks the front photo and keeps it in the stack, so the stack still holds two
  // layers.
  f.call("resizeDeleteButtonPressed");
  EXPECT_EQ(front->center(), LayerStack::kParkingPoint);
  EXPECT_FALSE(editor.isBorderVisible());
  EXPECT_TRUE(stack.didUserMakeChanges);
  EXPECT_EQ(stack.layers.size(), 2u) << "a soft delete keeps the layer";

  // With the front photo parked, the back one is deleted and brought back.
  f.fingers->tap(f.onScreen(home));
  f.queue.advance(0.3);
  ASSERT_EQ(stack.activeImageView(), back);
  f.call("resizeDeleteButtonPressed");
  f.call("undoNew");
  EXPECT_EQ(back->center(), home);
  // After the undo, this flag marks that parked views are still waiting on the canvas.
  EXPECT_TRUE(stack.isUserTriggeringUndo);
  EXPECT_NE(front->superview(), nullptr) << "still on the canvas, parked";

  // The next move first takes the parked front photo off the canvas.
  f.fingers->tap(f.onScreen(home));
  f.queue.advance(0.3);
  // The first move after the undo removes the parked front photo from the view tree and clears the
  // flag, while the layer itself stays in the stack.
  f.fingers->drag(f.onScreen(home), f.onScreen(home) + Point{20, 0});
  EXPECT_GT(back->center().x, home.x);
  EXPECT_EQ(front->superview(), nullptr);
  EXPECT_EQ(stack.layers.size(), 2u);
  EXPECT_FALSE(stack.isUserTriggeringUndo);
}

TEST_F(Manipulation, DeletingATextLayerParksLabelAndPictureAndOneUndoBringsBothBack) {
  auto label = std::make_shared<StandInLabel>(Rect::make(0, 0, 200, 60));
  label->setTextViewBounds(Rect::make(0, 0, 180, 50));
  stack.activeTabName = "Text";
  stack.addTextLayer(label);
  auto picture = stack.activeImageView();
  picture->setBounds(label->textViewBounds());
  picture->setCenter(label->center());
  const Point home = label->center();
  // This selects the text layer, so that the delete button applies to it.
  editor.setUpResizingStrokeBorder();

  f.call("resizeDeleteButtonPressed");
  EXPECT_EQ(label->center(), LayerStack::kParkingPoint);
  EXPECT_EQ(picture->center(), LayerStack::kParkingPoint);
  EXPECT_EQ(stack.currentlyEditingLabel, nullptr);
  // The border stays up briefly after the delete and is gone by 0.35 s.
  EXPECT_TRUE(editor.isBorderVisible()) << "the border goes after a short wait";
  f.queue.advance(0.35);
  EXPECT_FALSE(editor.isBorderVisible());

  // One undo step covers both the label and its picture, so undo and redo move them together.
  EXPECT_EQ(editor.undoManager().undoCount(), 1u) << "one step for both views";
  f.call("undoNew");
  EXPECT_EQ(label->center(), home);
  EXPECT_EQ(picture->center(), home);
  f.call("redoNew");
  EXPECT_EQ(label->center(), LayerStack::kParkingPoint);
  EXPECT_EQ(picture->center(), LayerStack::kParkingPoint);
}

TEST_F(Manipulation, QuickTapsMoveTheVisibleBorderWithoutHidingIt) {
  f.placePhoto(400, 300);
  auto back = stack.activeImageView();
  // The 100-wide front photo sits centred on the 400-wide back one, so a point 150 left of the
  // centre touches only the back photo.
  f.placePhoto(100, 300);
  auto front = stack.activeImageView();
  // The wait lets the border from the last placement settle as visible before the quick taps.
  f.queue.advance(1.2);
  ASSERT_TRUE(editor.isBorderVisible());
  // The wide photo shows on both sides of the narrow one in front of it.
  const Point besideFront = f.onScreen({back->center().x - 150, back->center().y});
  f.fingers->tap(besideFront);
  EXPECT_TRUE(editor.isBorderVisible());
  EXPECT_EQ(editor.resizingBorderView->frame(), back->frame());
  f.fingers->tap(screenCentreOf(front));
  EXPECT_TRUE(editor.isBorderVisible());
  EXPECT_EQ(editor.resizingBorderView->frame(), front->frame());
  // Index 0 holds the front layer, as the reorder case in the lifecycle tests shows, so the last
  // tap made the front photo active.
  EXPECT_EQ(stack.activeLayerIndex, stack.indexOfLayer(*stack.layers[0]));
}

TEST_F(Manipulation, DragStartingOnAnOpenPanelDoesNotMoveTheLayer) {
  f.placePhoto();
  auto photo = stack.activeImageView();
  const Point before = photo->center();
  f.call("showWallpapers");
  f.queue.advance(0.6);
  const EditorLayout& layout = editor.layout();
  // The point lies 40 points above the bottom of the touch area, over the open panel rather than
  // the layer.
  const Point onPanel{layout.touchArea().midX(), layout.touchArea().maxY() - 40};
  f.fingers->drag(onPanel, onPanel + Point{0, -200});
  EXPECT_EQ(photo->center(), before);

  f.call("showWallpapers");  // closes it again
  f.queue.advance(0.7);
  // After 0.7 s the second toggle has removed the panel view tagged
  // MVBrushSettingsViewController::kViewTag.
  EXPECT_FALSE(editor.view()->viewWithTag(MVBrushSettingsViewController::kViewTag));
}

// Opening a panel, the save menu or a picker ends the selection: the border and its buttons go,
// and a drag over the canvas above the panel no longer moves the layer that was selected.
TEST_F(Manipulation, OpeningAPanelOrPickerEndsTheSelection) {
  // Each opener gets its own fixture, so every run starts with a freshly placed, selected photo
  // and no panel open.
  for (const char* opener : {"showSaveMenu", "showWallpapers", "showbrandDesigns", "toolSettingsAction", "importAction"}) {
    SCOPED_TRACE(opener);
    EditorFixture fixture;
    MVDrawingViewController& opened = fixture.open();
    fixture.placePhoto();
    auto photo = opened.layerStack().activeImageView();
    ASSERT_TRUE(opened.isBorderVisible());
    const Point before = photo->center();

    fixture.call(opener);
    fixture.queue.advance(0.7);
    EXPECT_FALSE(opened.isBorderVisible());
    EXPECT_TRUE(opened.resizeDeleteButton->isHidden());
    const Point onThePhoto = fixture.onScreen(photo->center());
    fixture.fingers->drag(onThePhoto, onThePhoto + Point{60, -40});
    EXPECT_EQ(photo->center(), before);
  }
}

// Switching tabs clears the active tab at once. At 0.6 s the right tabs are still closed, and by
// 0.65 s the Save tab is open with its title.
TEST_F(Manipulation, AnotherTabClosesTheOpenPanelAndOpensAfterSixtyFiveHundredths) {
  f.call("showWallpapers");
  EXPECT_EQ(stack.activeTabName, "Wallpaper");
  f.call("showSaveMenu");
  EXPECT_EQ(stack.activeTabName, "");
  f.queue.advance(0.6);
  EXPECT_FALSE(editor.isRightTabsShowing);
  f.queue.advance(0.05);
  EXPECT_EQ(stack.activeTabName, "Save");
  EXPECT_TRUE(editor.isRightTabsShowing);
  EXPECT_EQ(editor.titleLabel->text(), "Save Options");
}

}  // namespace
}  // namespace quorlith::testing
