// The window's keys, the wheel with Ctrl and the touchpad's gestures: shortcuts run the screen's
// actions by name through onAction; Quit and Help are the window's own.
#include <QKeyEvent>
#include <QNativeGestureEvent>
#include <QWheelEvent>
#include <cmath>
#include <string>

#include "shell/app_window.h"
#include "shell/shortcut_help.h"
#include "shell/shortcuts.h"

namespace quorlith::shell {
namespace {

// One wheel notch (120 units) zooms by a tenth; a touchpad's smaller steps zoom in proportion.
constexpr double kZoomPerNotch = 1.1;

std::string number(double value) { return std::to_string(value); }

}  // namespace

bool AppWindow::runShortcut(QKeyEvent* event) {
  const Shortcut* shortcut = shortcutFor(*event);
  if (!shortcut) return false;
  if (shortcutHelp_ && (shortcut->role == ShortcutRole::Help || shortcut->name == "Escape")) {
    toggleShortcutHelp();
    return true;
  }
  switch (shortcut->role) {
    case ShortcutRole::Help: toggleShortcutHelp(); break;
    case ShortcutRole::Quit: close(); break;  // closeEvent asks about unsaved work
    case ShortcutRole::ScreenAction:
      if (onAction) onAction(shortcut->action, shortcut->args);
      break;
  }
  return true;
}

void AppWindow::toggleShortcutHelp() {
  if (shortcutHelp_) {
    shortcutHelp_->removeFromSuperview();
    shortcutHelp_.reset();
  } else if (const auto& root = router_.root()) {
    shortcutHelp_ = makeShortcutHelp(options_.screen.bounds);
    root->addSubview(shortcutHelp_);
  }
  refresh();
}

// Ctrl+wheel zooms the canvas about the pointer; the point under it stays put.
void AppWindow::zoomWithWheel(QWheelEvent* event) {
  const double notches = event->angleDelta().y() / 120.0;
  if (notches == 0 || !onAction) return;
  const Point at = toPoints(event->position());
  onAction("zoomAboutPoint:", {number(std::pow(kZoomPerNotch, notches)), number(at.x), number(at.y)});
  event->accept();
  refresh();
}

// A touchpad pinch or turn is two fingers either side of the pointer, as Ctrl+drag and Alt+drag are.
bool AppWindow::handleNativeGesture(QNativeGestureEvent* event) {
  const double now = queue_.now();
  switch (event->gestureType()) {
    case Qt::BeginNativeGesture: route(touchpad_.begin(toPoints(event->position()), now)); break;
    case Qt::ZoomNativeGesture:
      if (!touchpad_.isDown()) route(touchpad_.begin(toPoints(event->position()), now));
      route(touchpad_.zoom(event->value(), now));
      break;
    case Qt::RotateNativeGesture:
      if (!touchpad_.isDown()) route(touchpad_.begin(toPoints(event->position()), now));
      route(touchpad_.rotate(event->value(), now));
      break;
    case Qt::EndNativeGesture: route(touchpad_.end(now)); break;
    default: return false;
  }
  event->accept();
  return true;
}

}  // namespace quorlith::shell
