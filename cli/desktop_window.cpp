/*
 * Decides whether the app gets a resizable desktop window. desktopWindowFrame places the
 * remembered frame within the primary screen's available area, and desktopScreen turns that frame
 * into a screen measured in points.
 */
#include "cli/desktop_window.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace quorlith::cli {

std::optional<QRect> desktopWindowFrame(const WindowCommandOptions& options, const shell::WindowGeometry& remembered) {
  QScreen* desktop = QGuiApplication::primaryScreen();
  if (options.namedDevice || !desktop) return std::nullopt;
  const QRect available = desktop->availableGeometry();
  if (!shell::WindowGeometry::desktopIsLargerThanTablet(available)) return std::nullopt;
  return shell::WindowGeometry::placeWithin(remembered.load(), available, shell::WindowGeometry::kDefaultSize);
}

Screen desktopScreen(const QRect& frame, double zoom) {
  QScreen* desktop = QGuiApplication::primaryScreen();
  const double scale = desktop ? desktop->devicePixelRatio() : 1;
  // Sizes are whole points: at zoom 2, a frame 1001 pixels wide gives floor(500.5) = 500.
  return Screen::desktop({std::floor(frame.width() / zoom), std::floor(frame.height() / zoom)}, scale);
}

}  // namespace quorlith::cli
