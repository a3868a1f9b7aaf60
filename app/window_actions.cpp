#include "app/window_actions.h"

#include "app/drawings_view_controller.h"
#include "app/first_run_guides.h"
#include "editor/drawing_view_controller.h"

namespace quorlith {

Result<void> runWindowAction(AppRoot& root, std::string_view name, const ActionArgs& args) {
  if (root.alerts().visible()) {
    // A dialog without a cancel button stays until one of its own buttons is chosen.
    if (name == kEscapeAction) (void)root.alerts().cancel();
    return {};
  }
  if (CameraImagePicker* camera = root.cameraPicker(); camera && camera->captureScreen()) {
    // The capture screen covers the project: no key may change what the user cannot see.
    if (name == kEscapeAction) camera->dismiss();
    return {};
  }
  if (MVDrawingViewController* editor = root.visibleEditor(); editor && !editor->isTornDown()) {
    // The tutorial and the guide cover the project in the same way; Escape is the tutorial's
    // "LET'S START".
    if (auto* guides = dynamic_cast<AppFirstRunGuides*>(editor->firstRunGuides()); guides && guides->coversEditor()) {
      if (name == kEscapeAction) guides->closeTutorial();
      return {};
    }
  }
  if (MVDrawingViewController* editor = root.visibleEditor(); editor && !editor->isTornDown() && editor->vcor()) {
    // The effects screen covers the project as well: Escape is its Cancel, other keys, drops and
    // pastes wait until it has gone.
    if (name == kEscapeAction)
      for (const EffectsScreenAction& action : editor->vcor()->actions())
        if (action.name == "cancelPressedWithSender:") return action.run({});
    return {};
  }
  ActionTable* actions = nullptr;
  if (MVDrawingViewController* editor = root.visibleEditor(); editor && !editor->isTornDown())
    actions = &editor->actions();
  else if (root.visibleGallery() && root.gallery())
    actions = &root.gallery()->actions();
  if (!actions || !actions->has(name)) return {};
  return actions->call(name, args);
}

}  // namespace quorlith
