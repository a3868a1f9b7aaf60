#pragma once
// Where the app window opens on a desktop: without --device, a desktop larger than a tablet gets
// the resizable desktop window at the frame it had when it last closed (or a default size centred),
// and its screen is that frame's size in points at the display's scale. Named profiles keep
// their fixed windows.
//
//   WindowGeometry remembered(Paths::appHome() / "window.ini");
//   if (auto frame = desktopWindowFrame(*options, remembered)) options->screen = desktopScreen(*frame, zoom);

#include <QRect>
#include <optional>

#include "cli/options.h"
#include "shell/window_geometry.h"

namespace quorlith::cli {

// The desktop window's frame, or nothing when the window keeps a named profile's fixed size.
std::optional<QRect> desktopWindowFrame(const WindowCommandOptions& options, const shell::WindowGeometry& remembered);
// The screen of a desktop window of `frame` at `zoom` window pixels per point.
Screen desktopScreen(const QRect& frame, double zoom);

}  // namespace quorlith::cli
