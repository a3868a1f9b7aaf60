#pragma once
// EditorLayout: where the editor's pieces sit on a given screen, and the sizes that follow from
// the project. Everything is in points of the editor's view, which fills the screen.
//
// The working area (touch area) spans the screen's width and reaches down to the bottom toolbar.
// Phones with a home indicator (screens at least 812 points tall) give half of its 34-point
// inset to the toolbar, which moves up by that much. Panels rise from the toolbar: the text panel
// (also the save menu's background) and the taller picker panels.
//
//   EditorLayout layout(*Screen::profile("iphone6"));
//   Rect area = layout.touchArea();                 // {{0, 0}, {375, 618}}
//   Size canvas = canvasSizeInPoints({1080, 1080}, 2);   // {540, 540}

#include "core/device_check.h"
#include "platform/device/screen.h"
#include "platform/geometry/geometry.h"

namespace quorlith {

class EditorLayout {
 public:
  explicit EditorLayout(const Screen& screen);

  const Screen& screen() const { return screen_; }
  Size screenSize() const { return screen_.bounds; }
  // The device classes of this screen, asked anew each time.
  CurrentDeviceCheck device() const { return CurrentDeviceCheck(screen_); }
  bool isTablet() const { return device().isTablet(); }
  // A tablet with a 1366-point side.
  bool isLargeTablet() const { return device().isLargeTablet(); }

  // The home indicator's inset at the bottom of the screen (0 where there is none).
  double bottomSafeAreaInset() const;
  double toolbarHeight() const { return isTablet() ? 56 : 49; }
  Rect toolbarFrame() const;
  Rect touchArea() const;
  // The bar across the top that carries the title, the effects and the workspace-colour buttons.
  Rect topBarFrame() const;
  // Where the canvas is fitted and centred, in the touch area's coordinates. A phone centres it in
  // the whole touch area, the top bar floating over it; the desktop window, whose canvas can be
  // as tall as the area, leaves the bar's strip out so the canvas never starts under it.
  Rect canvasArea() const;

  // The text panel: the save menu's background and the text tool's panel.
  double textPanelHeight() const;
  Rect textPanelFrame() const;
  // The wallpaper and brand-design picker panels.
  double childPanelHeight() const { return isTablet() && !isLargeTablet() ? 220 : 270; }
  // The background colour panel, which covers the toolbar as well.
  Rect colorPanelFrame() const;

  // Square buttons: the resize border's four, undo and redo, zoom.
  double buttonSide() const { return isTablet() ? 48 : 40; }
  // The resize border's buttons in a row near the top of the touch area, centred on it: send
  // back, OK, delete, send front.
  Rect resizeButtonFrame(int position) const;
  // Undo and redo at the bottom left of the touch area, zoom minus and plus at the bottom right.
  Rect undoButtonFrame() const;
  Rect redoButtonFrame() const;
  Rect zoomMinusButtonFrame() const;
  Rect zoomPlusButtonFrame() const;

 private:
  Screen screen_;
};

// The canvas of a project of `pixels` on a screen of `scale`: rendering it at the scale gives
// exactly the project's pixels. Sides below one pixel count as one.
Size canvasSizeInPoints(Size pixels, double scale);

// The resize border's line width for a project of `pixels`.
double resizeBorderWidth(Size pixels);

}  // namespace quorlith
