#pragma once
// WindowGeometry: where the resizable desktop window opens. It keeps the window's frame in the app
// home ("window.ini") when the window closes and reads it back at the next start; a frame that no
// longer fits the desktop (a smaller monitor, a changed layout) is moved and shrunk into it. It
// also decides when the desktop window is the default: on a desktop larger than a tablet.
//
//   WindowGeometry geometry(Paths::appHome() / "window.ini");
//   QRect frame = WindowGeometry::placeWithin(geometry.load(), available, WindowGeometry::kDefaultSize);
//   ...   geometry.save(window.geometry());

#include <QRect>
#include <QSize>
#include <filesystem>
#include <optional>

namespace quorlith::shell {

class WindowGeometry {
 public:
  // The size a first start opens at, and the smallest window the layouts are made for (points).
  static constexpr QSize kDefaultSize{1280, 800};
  static constexpr QSize kMinimumSize{320, 480};

  explicit WindowGeometry(std::filesystem::path file) : file_(std::move(file)) {}

  // The frame saved last, or nothing when there is none or it is not a usable size.
  std::optional<QRect> load() const;
  // Keeps `frame` (the window's client area, in desktop coordinates) for the next start.
  void save(const QRect& frame) const;

  // `saved`, or a `fallback`-sized frame centred in `available`, made to fit inside `available`.
  static QRect placeWithin(std::optional<QRect> saved, const QRect& available, QSize fallback);
  // The desktop window is the default where the desktop's free area is larger than a tablet held
  // sideways (1024 points wide); smaller screens open on a phone or tablet profile.
  static bool desktopIsLargerThanTablet(const QRect& available);

 private:
  std::filesystem::path file_;
};

}  // namespace quorlith::shell
