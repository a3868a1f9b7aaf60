#pragma once
// AppWindow: the desktop window that shows the app. It draws the router's root view at the
// device profile's size times a display zoom, hands mouse, touch, wheel and keyboard input to the
// platform (touches through the GestureRouter, typing to the focused text view), and drives the
// main queue on the real clock: a timer armed for the next due work, and a frame timer while a
// shown view animates. It draws only what changed on screen: the areas the RedrawTracker finds
// are handed to Qt as the parts to paint again, and each is rendered on its own; an idle window
// draws nothing and runs no timer.
//
// While a text view edits, the window takes the platform's input methods (compose keys and
// input-method windows, placed at the caret), the editing shortcuts (Ctrl+A, Ctrl+C, Ctrl+X,
// Ctrl+V through the system clipboard), draws the caret blinking on main-queue timers and the
// selection, and shows the view's input accessory along the bottom of the screen, where a phone
// shows it over its keyboard. Nothing blinks and no timer runs while nothing edits. While the
// window is minimised or hidden, the root view is hidden too, so nothing animates unseen.
//
//   AppWindow window(queue, router, {Screen::desktopDefault(), 1.0, "Quorlith"});
//   window.show();

#include <QPainter>
#include <QRegion>
#include <QString>
#include <QTimer>
#include <QNativeGestureEvent>
#include <QTouchEvent>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/device/screen.h"
#include "platform/gestures/gesture_router.h"
#include "platform/render/redraw_tracker.h"
#include "platform/render/renderer.h"
#include "platform/runloop/main_queue.h"
#include "platform/view/text_view.h"
#include "shell/editing_marks.h"
#include "shell/mouse_fingers.h"
#include "shell/touchpad_fingers.h"

namespace quorlith::shell {

// Fixed: the window has the screen profile's size. FollowsWindow: the user resizes the window and
// the screen follows it, in points at the display's device pixel ratio (the desktop profile).
enum class WindowSizing { Fixed, FollowsWindow };

struct WindowOptions {
  Screen screen;
  double zoom = 1;  // window pixels per point, before the desktop's own device pixel ratio
  std::string title = "Quorlith";
  WindowSizing sizing = WindowSizing::Fixed;
};

class AppWindow : public QWidget {
 public:
  AppWindow(MainQueue& queue, GestureRouter& router, WindowOptions options);
  ~AppWindow() override;

  const WindowOptions& options() const { return options_; }
  // Called when the window comes back after being away: restored from minimised, or shown again
  // after being hidden. Switching to another window and back, or the app's own file dialogs, is
  // not a return; the first showing is the launch, not a return.
  std::function<void()> onReturnToForeground;
  // Asked when the user closes the window. The window stays open until the handler calls the
  // function it is given, now or later (after asking about unsaved work, say), or for good if it
  // never does. Without a handler the window closes at once.
  std::function<void(std::function<void()> closeWindow)> onCloseRequested;
  // With WindowSizing::FollowsWindow: called once the window has settled at a new size, with the
  // screen of that size; the app lays itself out again for it (shell/window_sizing.cpp).
  std::function<void(const Screen&)> onScreenChanged;
  const Screen& appScreen() const { return options_.screen; }
  // Takes the window's current size as the screen now rather than after the settling delay.
  void followWindowSize();
  // Runs an action of the screen in view by name: what the shortcuts (shell/shortcuts.h) and
  // Ctrl+wheel ("zoomAboutPoint:" FACTOR X Y) ask for. Without a handler they do nothing.
  std::function<void(const std::string& action, const std::vector<std::string>& args)> onAction;
  bool isShowingShortcutHelp() const { return shortcutHelp_ != nullptr; }
  // Paints so far, and the screen area they rendered, in square points (a whole screen of the
  // "iphone6" profile is 375 × 667).
  std::uint64_t framesDrawn() const { return framesDrawn_; }
  double pointsDrawn() const { return pointsDrawn_; }
  // Runs the main queue's due work and asks for what changed on screen to be painted: what the
  // window's own timers do, for tests that move a virtual clock.
  void catchUp() { runDueWork(); }
  // Window coordinates (logical pixels) to root view points.
  Point toPoints(const QPointF& position) const;
  // The text view typing goes to, if one is editing.
  std::shared_ptr<TextView> editingTextView() const { return editing_.lock(); }
  bool caretBlinks() const { return blinkTimer_.isValid(); }
  // Composition shown at the caret that the input method has not committed yet.
  const QString& preeditText() const { return preedit_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
  bool event(QEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  bool handleTouchEvent(QTouchEvent* event);
  void setUpSizing();
  void noteDisplayScale();
  // Keys, the wheel with Ctrl and touchpad gestures (shell/app_window_shortcuts.cpp).
  bool runShortcut(QKeyEvent* event);
  void toggleShortcutHelp();
  void zoomWithWheel(QWheelEvent* event);
  bool handleNativeGesture(QNativeGestureEvent* event);
  void route(const std::vector<Touch>& touches);
  void armQueueTimer();
  void runDueWork();
  void refresh();  // asks for the changed areas to be painted; keeps frames coming while animating
  // What changed on screen since the last look, in window pixels.
  QRegion takeChangedRegion(const View& root);
  // Renders the views inside `region` and lays them on the window.
  void drawViews(QPainter& painter, const View& root, const QRegion& region);
  void drawArea(QPainter& painter, const View& root, const Rect& area, double pixelsPerPoint);
  void drawWholeFrame(QPainter& painter, const View& root);
  // Where the caret, selection and composition are drawn now and were drawn last, in window pixels.
  QRegion editingMarksRegion();
  QRect currentMarksRect();
  QRect caretRegion();
  void syncEditing();  // follows the editing text view: input methods, blinking, accessory
  bool runEditCommand(QKeyEvent* event, TextView& field);
  void drawEditingMarks(QPainter& painter);
  void followCaret();
  // A click inside the editing text moves its caret; false when the click is not for it.
  bool placeCaretInEditedText(Point at);
  void showAccessory(std::shared_ptr<View> accessory);

  MainQueue& queue_;
  GestureRouter& router_;
  WindowOptions options_;
  Renderer renderer_;
  MouseFingers mouse_;
  TouchpadFingers touchpad_;
  std::shared_ptr<View> shortcutHelp_;
  QTimer queueTimer_;
  QTimer frameTimer_;
  QTimer sizeSettles_;  // a drag of the window's edge is laid out once, when it pauses
  std::uint64_t drawnGeneration_ = ~std::uint64_t{0};
  std::uint64_t framesDrawn_ = 0;
  double pointsDrawn_ = 0;
  RedrawTracker tracker_;
  QRect marksDrawn_;  // where the editing marks were last painted
  bool isAway_ = false;  // minimised or hidden since it was last on screen
  void wentAway();
  void cameBack();
  bool closeApproved_ = false;
  bool askingToClose_ = false;  // inside onCloseRequested, where close() would not reach closeEvent
  std::weak_ptr<TextView> editing_;
  std::shared_ptr<View> shownAccessory_;
  Timer blinkTimer_;
  bool caretShown_ = true;
  QString preedit_;
  mutable EditingMarks marks_;  // a cache, filled when the caret is drawn or asked for
};

}  // namespace quorlith::shell
