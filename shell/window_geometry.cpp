#include "shell/window_geometry.h"

#include <QFile>
#include <QSettings>
#include <algorithm>

namespace quorlith::shell {
namespace {

constexpr int kLargestTabletSide = 1024;  // the small tablet in landscape, in points

QString settingsPath(const std::filesystem::path& file) { return QFile::decodeName(file.c_str()); }

}  // namespace

std::optional<QRect> WindowGeometry::load() const {
  if (!std::filesystem::is_regular_file(file_)) return std::nullopt;
  QSettings settings(settingsPath(file_), QSettings::IniFormat);
  const QRect frame = settings.value("window/frame").toRect();
  // A hand-edited or damaged file must not open a window too small to use.
  if (!frame.isValid() || frame.width() < kMinimumSize.width() || frame.height() < kMinimumSize.height())
    return std::nullopt;
  return frame;
}

void WindowGeometry::save(const QRect& frame) const {
  QSettings settings(settingsPath(file_), QSettings::IniFormat);
  settings.setValue("window/frame", frame);
  settings.sync();
}

QRect WindowGeometry::placeWithin(std::optional<QRect> saved, const QRect& available, QSize fallback) {
  QRect frame = saved.value_or(QRect(QPoint(0, 0), fallback));
  frame.setSize(frame.size().boundedTo(available.size()).expandedTo(kMinimumSize));
  if (!saved) frame.moveCenter(available.center());
  // Keep the whole frame on the desktop: past the right or bottom edge it moves back first.
  frame.moveLeft(std::max(available.left(), std::min(frame.left(), available.right() + 1 - frame.width())));
  frame.moveTop(std::max(available.top(), std::min(frame.top(), available.bottom() + 1 - frame.height())));
  return frame;
}

bool WindowGeometry::desktopIsLargerThanTablet(const QRect& available) {
  return std::max(available.width(), available.height()) > kLargestTabletSide;
}

}  // namespace quorlith::shell
