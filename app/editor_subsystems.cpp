/*
 * Points each subsystem factory field of an EditorServices at what its accessor returns: sticker
 * labels, the text tool, first-run guides, the effects screen, and the drawing tools with their
 * palette strip; other fields stay as given.
 */
#include "app/editor_subsystems.h"

#include "app/drawing_panel_strip.h"
#include "app/first_run_guides.h"
#include "effects/screen/effects_screen_factory.h"
#include "text/sticker_label_view.h"
#include "text/text_tool.h"

namespace quorlith {

void giveEditorTheSubsystems(EditorServices& services) {
  services.labelFactory = &stickerLabelViewFactory();
  services.textToolFactory = &textToolFactory();
  services.firstRunGuidesFactory = &firstRunGuidesFactory();
  services.effectsScreenFactory = &effectsScreenFactory();
  services.drawingToolsFactory = &drawingToolsWithPaletteStrip();
}

}  // namespace quorlith
