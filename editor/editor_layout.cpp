/*
 * Computes the frames of the editor's views from a copy of the screen, using the screen bounds,
 * the device class checks and a few fixed measures. The toolbar sits at the bottom and the touch
 * area fills everything above it. Panels and corner buttons are placed against the touch area's
 * lower edge, so moving the toolbar moves all of them. Two free functions size the canvas and the
 * resize border from the project's pixels.
 */
#include "editor/editor_layout.h"

#include <algorithm>

namespace quorlith {
namespace {

constexpr double kHomeIndicatorInset = 34;
constexpr double kButtonGap = 12;
constexpr double kEdgeMargin = 10;

}  // namespace

EditorLayout::EditorLayout(const Screen& screen) : screen_(screen) {}

double EditorLayout::bottomSafeAreaInset() const {
  // Tall phones that are not tablets get the 34-point inset; everything else gets 0.
  return !isTablet() && device().isTall() ? kHomeIndicatorInset : 0;
}

Rect EditorLayout::toolbarFrame() const {
  // The toolbar rises by half the inset: on an 812-point screen with a 49-point toolbar, top = 812
  // − 49 − 17 = 746.
  const double top = screen_.bounds.height - toolbarHeight() - bottomSafeAreaInset() / 2;
  return Rect::make(0, top, screen_.bounds.width, toolbarHeight());
}

Rect EditorLayout::touchArea() const {
  return Rect::make(0, 0, screen_.bounds.width, toolbarFrame().minY());
}

Rect EditorLayout::topBarFrame() const {
  // Tall phones keep the bar clear of the sensor housing.
  const double top = !isTablet() && device().isTall() ? 30 : 0;
  return Rect::make(0, top, screen_.bounds.width, 44);
}

Rect EditorLayout::canvasArea() const {
  const Rect area = touchArea();
  // Off the desktop, the canvas area is the whole touch area at the origin.
  if (!screen_.isDesktop()) return Rect{{0, 0}, area.size};
  // Clamping keeps the remaining height at zero or above when the area is shorter than the top
  // bar.
  const double top = std::min(topBarFrame().maxY(), area.height());
  return Rect::make(0, top, area.width(), area.height() - top);
}

double EditorLayout::textPanelHeight() const {
  if (isTablet()) return 260;
  return device().isCompact() ? 170 : 190;
}

Rect EditorLayout::textPanelFrame() const {
  const double height = textPanelHeight();
  // The panel's bottom edge meets the toolbar's top.
  return Rect::make(0, touchArea().maxY() - height, screen_.bounds.width, height);
}

Rect EditorLayout::colorPanelFrame() const {
  const double inset = bottomSafeAreaInset();
  // Its bottom edge reaches the screen bottom, because y plus the height equals bounds.height.
  const double y = screen_.bounds.height - textPanelHeight() - toolbarHeight() - inset / 2;
  return Rect::make(0, y, screen_.bounds.width, textPanelHeight() + toolbarHeight() + inset / 2);
}

Rect EditorLayout::resizeButtonFrame(int position) const {
  const double side = buttonSide();
  // Four buttons and three gaps: on a phone, 4·40 + 36 = 196. On a 375-point screen this gives
  // left = 89.5, and position 0 to 3 steps by 52.
  const double rowWidth = 4 * side + 3 * kButtonGap;
  const double left = (screen_.bounds.width - rowWidth) / 2;
  return Rect::make(left + position * (side + kButtonGap), topBarFrame().maxY() + kEdgeMargin, side, side);
}

Rect EditorLayout::undoButtonFrame() const {
  const double side = buttonSide();
  return Rect::make(kEdgeMargin, touchArea().maxY() - side - kEdgeMargin, side, side);
}

Rect EditorLayout::redoButtonFrame() const {
  // Redo is half a gap from undo, not a full one; zoom minus mirrors this to the left of plus.
  return undoButtonFrame().offsetBy(buttonSide() + kButtonGap / 2, 0);
}

Rect EditorLayout::zoomPlusButtonFrame() const {
  const double side = buttonSide();
  return Rect::make(screen_.bounds.width - kEdgeMargin - side, touchArea().maxY() - side - kEdgeMargin, side, side);
}

Rect EditorLayout::zoomMinusButtonFrame() const {
  return zoomPlusButtonFrame().offsetBy(-(buttonSide() + kButtonGap / 2), 0);
}

Size canvasSizeInPoints(Size pixels, double scale) {
  // A scale of zero or below is treated as 1. Each side is raised to at least one pixel before
  // dividing, so the result is never zero.
  const double s = scale > 0 ? scale : 1;
  return {std::max(1.0, pixels.width) / s, std::max(1.0, pixels.height) / s};
}

double resizeBorderWidth(Size pixels) {
  const double w = pixels.width, h = pixels.height;
  // Thresholds apply to the larger side: 800×800 gives 1, 2000×800 gives 2, and any side above
  // 4000 gives 4.
  if (w < 1001 && h < 1001) return 1;
  if (w < 3001 && h < 3001) return 2;
  if (w < 4001 && h < 4001) return 3;
  return 4;
}

}  // namespace quorlith
