#pragma once
// Every editor the app opens, from the root or from the gallery, gets the same subsystems: text
// labels and their tool, the onboarding guides, the effects screen and the drawing tools with
// their panel. The export tools stay the caller's choice (the gallery may be handed its own).
//
//   EditorServices services{queue, screen, defaults, presenters, files};
//   giveEditorTheSubsystems(services);

#include "editor/drawing_view_controller.h"

namespace quorlith {

void giveEditorTheSubsystems(EditorServices& services);

}  // namespace quorlith
