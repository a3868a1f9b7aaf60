// The window's size: fixed at a named profile's size, or free, with the app's screen following it
// once a resize pauses so that a drag of the window's edge lays the screens out once, not per pixel.

#include <QEvent>
#include <QResizeEvent>
#include <QScreen>
#include <QWindow>
#include <cmath>

#include "shell/app_window.h"
#include "shell/shortcut_help.h"
#include "shell/window_geometry.h"

namespace quorlith::shell {
namespace {

constexpr int kSizeSettleMilliseconds = 60;

// Moving the window to a display of another scale, or the display's scale changing, takes the
// same path as a resize, so the app's screen has the scale the window is drawn at. The native
// window exists only once shown, so the watch starts then.
class DisplayScaleWatch final : public QObject {
 public:
  explicit DisplayScaleWatch(AppWindow& window) : QObject(&window), window_(window) { window.installEventFilter(this); }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == &window_ && event->type() == QEvent::Show && !watching_ && window_.windowHandle()) {
      watching_ = true;
      connect(window_.windowHandle(), &QWindow::screenChanged, this, [this](QScreen* screen) {
        watchScale(screen);
        follow();
      });
      watchScale(window_.windowHandle()->screen());
    }
    return false;
  }

 private:
  void watchScale(QScreen* screen) {
    disconnect(scaleChanged_);
    if (screen) scaleChanged_ = connect(screen, &QScreen::logicalDotsPerInchChanged, this, [this] { follow(); });
  }
  // After the events of the change, when the window reports the new ratio.
  void follow() {
    QMetaObject::invokeMethod(&window_, [window = &window_] { window->followWindowSize(); }, Qt::QueuedConnection);
  }

  AppWindow& window_;
  bool watching_ = false;
  QMetaObject::Connection scaleChanged_;
};

}  // namespace

void AppWindow::setUpSizing() {
  const QSize size(static_cast<int>(std::lround(options_.screen.bounds.width * options_.zoom)),
                   static_cast<int>(std::lround(options_.screen.bounds.height * options_.zoom)));
  if (options_.sizing == WindowSizing::Fixed) {
    setFixedSize(size);
    return;
  }
  const QSize smallest = WindowGeometry::kMinimumSize;
  setMinimumSize(static_cast<int>(std::ceil(smallest.width() * options_.zoom)),
                 static_cast<int>(std::ceil(smallest.height() * options_.zoom)));
  resize(size);
  sizeSettles_.setSingleShot(true);
  sizeSettles_.setInterval(kSizeSettleMilliseconds);
  connect(&sizeSettles_, &QTimer::timeout, this, [this] { followWindowSize(); });
  new DisplayScaleWatch(*this);  // owned by the window
}

void AppWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (options_.sizing == WindowSizing::FollowsWindow) sizeSettles_.start();
}

void AppWindow::followWindowSize() {
  sizeSettles_.stop();
  if (options_.sizing != WindowSizing::FollowsWindow) return;
  // Whole points, so that the layouts' edges stay on pixel boundaries.
  const Size points{std::floor(width() / options_.zoom), std::floor(height() / options_.zoom)};
  const Screen next = Screen::desktop(points, devicePixelRatioF());
  if (next == options_.screen) return;
  route(mouse_.cancel(queue_.now()));  // a drag under way ends where the old layout had it
  options_.screen = next;
  if (onScreenChanged) onScreenChanged(next);
  if (shownAccessory_) {  // the keyboard bar stays along the bottom, across the new width
    const double barHeight = shownAccessory_->bounds().height();
    shownAccessory_->setFrame(Rect::make(0, points.height - barHeight, points.width, barHeight));
  }
  if (shortcutHelp_) {  // the help is drawn again for the new size, in the same place in front
    const std::shared_ptr<View> parent = shortcutHelp_->superview();
    shortcutHelp_->removeFromSuperview();
    shortcutHelp_ = makeShortcutHelp(points);
    if (parent) parent->addSubview(shortcutHelp_);
  }
  drawnGeneration_ = ~std::uint64_t{0};
  update();
  refresh();
}

}  // namespace quorlith::shell
