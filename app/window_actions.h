#pragma once
// Window actions: what a key or the wheel asks of the app, run by name on the screen in view (the
// open editor, else the gallery), so that the window, session scripts and tests reach the same
// code. A dialog on screen is modal: Escape ("closePanelOrEndSelection") presses its cancel
// button and every other action waits until it is answered. So does the camera's capture
// screen, which Escape cancels. A name the screen in view does not
// know does nothing: a key that has no meaning there is simply not for it.
//
//   runWindowAction(root, "undoNew");
//   runWindowAction(root, "zoomAboutPoint:", {"1.1", "160", "240"});

#include <string_view>

#include "app/app_root.h"
#include "editor/action_table.h"

namespace quorlith {

// The editor's Escape, and the dialog's cancel while one is up.
inline constexpr std::string_view kEscapeAction = "closePanelOrEndSelection";

// An error only when the screen in view refuses the action's arguments.
Result<void> runWindowAction(AppRoot& root, std::string_view name, const ActionArgs& args = {});

}  // namespace quorlith
