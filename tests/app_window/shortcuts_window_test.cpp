// The window's keys, Ctrl+wheel and the help overlay, on the app in a real window: each key runs
// the editor's action by name, typing keeps its keys, and the wheel zooms about the pointer.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QNativeGestureEvent>
#include <QPointingDevice>
#include <QWheelEvent>
#include <cmath>

#include "app/window_actions.h"
#include "editor/keyboard_commands.h"
#include "platform/view/text_view.h"
#include "shell/shortcut_help.h"
#include "tests/support/app_window_harness.h"
#include "tests/support/onboarding_seen.h"

namespace quorlith {
namespace {

// Each test starts in a new 1080 square project with the hint and the onboarding out of the way,
// and with window actions run through runWindowAction on the app root.
class ShortcutsWindowTest : public testing::AppWindowHarness, public ::testing::Test {
 protected:
  ShortcutsWindowTest() {
    defaults.setBool(Gyrandel::kShowSwipeInfoOnce, true);
    window.onAction = [this](const std::string& action, const std::vector<std::string>& args) {
      // The ASSERT leaves only this lambda; the failure is still recorded against the test.
      ASSERT_TRUE(runWindowAction(root, action, args)) << action;
    };
    window.show();
    root.launch();
    testing::markOnboardingSeen(defaults);  // the onboarding has its own tests
    queue.advance(3);
    EXPECT_TRUE(root.openNewProject({1080, 1080}));
    queue.advance(1);
    editor = root.visibleEditor();
  }

  // A photo placed through the import prompt; it ends selected.
  std::shared_ptr<View> placePhoto() {
    EXPECT_TRUE(editor->actions().call("importAction"));
    queue.advance(0.5);
    EXPECT_TRUE(root.alerts().press("Photo Library"));
    queue.advance(0.1);
    EXPECT_TRUE(picker.pick(Image::filled(400, 300, Color::fromRGB(0x3366CC))));
    queue.advance(1);
    return editor->layerStack().activeImageView();
  }

  void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(&window, key, modifiers);
    // Advancing by zero runs work the key queued for now without moving the virtual clock, so
    // positions can be checked at once.
    queue.advance(0);
  }
  void keys(const QKeySequence& sequence) {
    QTest::keySequence(&window, sequence);
    queue.advance(0);
  }

  // A Ctrl-modified wheel event at a window point; the angle is the vertical angle delta, where
  // 120 is one notch and negative values zoom out. It is sent straight to the window with no queue
  // step.
  void ctrlWheel(Point at, int angle) {
    const QPointF position(at.x, at.y);
    QWheelEvent wheel(position, window.mapToGlobal(position), QPoint(), QPoint(0, angle), Qt::NoButton,
                      Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&window, &wheel);
  }

  // Set by the constructor from visibleEditor(); null before that.
  MVDrawingViewController* editor = nullptr;
};

TEST_F(ShortcutsWindowTest, ArrowsNudgeAndTheStandardKeysUndoRedoDeleteAndEscape) {
  ASSERT_NE(editor, nullptr);
  auto photo = placePhoto();
  ASSERT_TRUE(editor->isBorderVisible());
  const Point start = photo->center();

  // Right nudges by 1 point and Shift+Down by 10, so the centre ends at start plus (1, 10); Undo
  // then takes back only the last nudge, leaving (start.x + 1, start.y).
  key(Qt::Key_Right);
  key(Qt::Key_Down, Qt::ShiftModifier);
  EXPECT_EQ(photo->center(), (Point{start.x + 1, start.y + 10}));
  keys(QKeySequence::Undo);
  EXPECT_EQ(photo->center(), (Point{start.x + 1, start.y}));
  keys(QKeySequence::Redo);
  EXPECT_EQ(photo->center(), (Point{start.x + 1, start.y + 10}));

  editor->setUpResizingStrokeBorder();  // undo ended the selection
  key(Qt::Key_Escape);
  EXPECT_FALSE(editor->isBorderVisible()) << "Escape ends the selection";
  key(Qt::Key_Left);
  EXPECT_EQ(photo->center(), (Point{start.x + 1, start.y + 10})) << "nothing selected, nothing nudged";

  editor->setUpResizingStrokeBorder();
  // Backspace deletes the selected photo the same way the border's Delete does, parking it.
  key(Qt::Key_Backspace);
  EXPECT_EQ(photo->center(), LayerStack::kParkingPoint) << "as the border's Delete";
}

TEST_F(ShortcutsWindowTest, DeleteAndArrowsBelongToTheTextWhileOneIsTyped) {
  auto photo = placePhoto();
  const Point start = photo->center();
  auto field = std::make_shared<TextView>(Rect::make(20, 80, 200, 40));
  field->setText("Sale");
  editor->view()->addSubview(field);
  // While this field is typing, Backspace, Left and Delete must reach it: the photo neither moves
  // nor loses its border.
  ASSERT_TRUE(field->beginEditing());

  key(Qt::Key_Backspace);
  key(Qt::Key_Left);
  key(Qt::Key_Delete);
  EXPECT_EQ(field->text(), "Sal");
  EXPECT_EQ(photo->center(), start);
  EXPECT_TRUE(editor->isBorderVisible());
}

TEST_F(ShortcutsWindowTest, ZoomKeysAndEscapeOnADialog) {
  const double opening = editor->zoomScale();
  // Each zoom key steps the scale by kKeyboardZoomStep: opening, +1 step, +2 steps (Ctrl+= zooms
  // in too), back to +1, and Ctrl+0 restores the opening scale.
  keys(QKeySequence::ZoomIn);
  EXPECT_NEAR(editor->zoomScale(), opening + kKeyboardZoomStep, 1e-9);
  key(Qt::Key_Equal, Qt::ControlModifier);
  EXPECT_NEAR(editor->zoomScale(), opening + 2 * kKeyboardZoomStep, 1e-9);
  keys(QKeySequence::ZoomOut);
  EXPECT_NEAR(editor->zoomScale(), opening + kKeyboardZoomStep, 1e-9);
  key(Qt::Key_0, Qt::ControlModifier);
  EXPECT_NEAR(editor->zoomScale(), opening, 1e-9);

  ASSERT_TRUE(editor->actions().call("importAction"));
  queue.advance(0.5);
  ASSERT_NE(root.alerts().visible(), nullptr);
  key(Qt::Key_Right);  // a dialog is modal: nothing behind it moves
  key(Qt::Key_Escape);
  queue.advance(0.5);
  EXPECT_EQ(root.alerts().visible(), nullptr) << "Escape cancels the dialog";
}

TEST_F(ShortcutsWindowTest, SaveAndQuit) {
  placePhoto();
  bool askedToClose = false;
  // Replaced by a recorder, so Ctrl+Q is seen to ask rather than closing the test's window.
  window.onCloseRequested = [&](std::function<void()>) { askedToClose = true; };
  key(Qt::Key_Q, Qt::ControlModifier);  // the desktop may bind Quit to nothing else
  EXPECT_TRUE(askedToClose) << "Quit goes through the unsaved-work question";

  const int tiles = root.gallery()->carousel().numberOfItems();
  // Save returns to the gallery, which gains one tile for the new project.
  keys(QKeySequence::Save);
  queue.advance(2);
  EXPECT_EQ(root.visibleEditor(), nullptr) << "saved and back to the gallery";
  EXPECT_EQ(root.gallery()->carousel().numberOfItems(), tiles + 1);
}

TEST_F(ShortcutsWindowTest, CtrlWheelZoomsAboutThePointer) {
  // Zoomed in far enough that the canvas overflows the view, where the pointer can be followed.
  for (int i = 0; i < 4; ++i) ctrlWheel({187, 300}, 240);
  ASSERT_GT(editor->canvasFrameOnScreen().width(), window.width());
  for (const Point pointer : {Point{100, 150}, Point{280, 420}}) {
    // The point in the layer container under the pointer before one zoom-in notch must still be
    // under the pointer afterwards, within 0.01 points.
    const Point under = editor->layerContainerView->convertPointFrom(pointer, nullptr);
    const double before = editor->zoomScale();
    ctrlWheel(pointer, 120);
    EXPECT_GT(editor->zoomScale(), before);
    const Point now = editor->layerContainerView->convertPointTo(under, nullptr);
    EXPECT_NEAR(now.x, pointer.x, 0.01);
    EXPECT_NEAR(now.y, pointer.y, 0.01);
  }
  const double zoomed = editor->zoomScale();
  // A negative angle zooms back out.
  ctrlWheel({187, 300}, -120);
  EXPECT_LT(editor->zoomScale(), zoomed);
}

TEST_F(ShortcutsWindowTest, TouchpadPinchAndTurnActOnTheSelectedLayerAsTwoFingers) {
  auto photo = placePhoto();
  // The photo's centre in window coordinates, where the touchpad gestures are aimed.
  const QPointF at = [&] {
    const Point c = photo->superview()->convertPointTo(photo->center(), nullptr);
    return QPointF(c.x, c.y);
  }();
  auto gesture = [&](Qt::NativeGestureType type, double value) {
    // A two-finger native gesture at that point; each one is followed by 0.02 seconds on the
    // clock.
    QNativeGestureEvent event(type, QPointingDevice::primaryPointingDevice(), 2, at, at, window.mapToGlobal(at), value,
                              QPointF());
    QApplication::sendEvent(&window, &event);
    queue.advance(0.02);
  };
  gesture(Qt::BeginNativeGesture, 0);
  // Five pinches of 0.1 should compound to a scale of 1.1^5, about 1.61, and three turns of 10
  // degrees to 30 degrees; the scale is read as hypot(a, b) and the angle as atan2(b, a) of the
  // photo's transform.
  for (int i = 0; i < 5; ++i) gesture(Qt::ZoomNativeGesture, 0.1);
  for (int i = 0; i < 3; ++i) gesture(Qt::RotateNativeGesture, 10);
  gesture(Qt::EndNativeGesture, 0);

  const AffineTransform t = photo->transform();
  EXPECT_NEAR(std::hypot(t.a, t.b), std::pow(1.1, 5), 0.02) << "pinched as the fingers spread";
  EXPECT_NEAR(std::atan2(t.b, t.a), 30 * M_PI / 180, 0.02) << "turned with them";
  keys(QKeySequence::Undo);
  EXPECT_TRUE(photo->transform().isIdentity()) << "one gesture, one undo step";
}

TEST_F(ShortcutsWindowTest, HelpOverlayOpensAndClosesByEscapeClickAndHelpKey) {
  // The overlay counts as shown while a view with its tag is anywhere under the root view.
  auto shown = [&] { return root.root()->viewWithTag(shell::kShortcutHelpTag) != nullptr; };
  key(Qt::Key_F1);
  EXPECT_TRUE(window.isShowingShortcutHelp());
  EXPECT_TRUE(shown());
  key(Qt::Key_Escape);
  EXPECT_FALSE(shown());

  // Typing "?" opens the overlay as F1 does, and a click anywhere in the window closes it.
  QTest::keyClicks(&window, "?");
  EXPECT_TRUE(shown());
  QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
  EXPECT_FALSE(shown());

  // A second F1 closes what the first one opened.
  key(Qt::Key_F1);
  key(Qt::Key_F1);
  EXPECT_FALSE(shown());
  EXPECT_NE(root.visibleEditor(), nullptr) << "the editor under the help stayed as it was";
}

}  // namespace
}  // namespace quorlith
