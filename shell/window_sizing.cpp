// The window's size: fixed at a named profile's size, or free, with the app's screen following it
// once a resize pauses so that a drag of the window's edge lays the screens out once, not per pixel.

#include <QResizeEvent>
#include <cmath>

#include "shell/app_window.h"
#include "shell/window_geometry.h"

namespace quorlith::shell {
namespace {

constexpr int kSizeSettleMilliseconds = 60;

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
  drawnGeneration_ = ~std::uint64_t{0};
  update();
  refresh();
}

}  // namespace quorlith::shell
