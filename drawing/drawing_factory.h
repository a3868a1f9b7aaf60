#pragma once
// The drawing subsystem's factory: the tools (and, once it is there, the drawing panel) for an
// editor. The app hands it to every editor it opens.
//
//   EditorServices services{queue, screen, defaults, presenters};
//   services.drawingToolsFactory = &drawingToolsFactory();

#include "core/drawing_tools.h"

namespace quorlith {

DrawingToolsFactory& drawingToolsFactory();

}  // namespace quorlith
