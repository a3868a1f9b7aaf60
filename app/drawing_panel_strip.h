#pragma once
// The drawing panel's colour strip: the text subsystem's material palette strip, handed to the
// drawing panel through DrawingColorStrip (drawing does not link text), and the drawing factory
// the app gives every editor, whose panels carry it.
//
//   services.drawingToolsFactory = &drawingToolsWithPaletteStrip();

#include <memory>

#include "drawing/drawing_color_strip.h"
#include "drawing/drawing_panel_factory.h"

namespace quorlith {

// A material palette strip in the editor's look, reporting picks to the panel.
std::unique_ptr<DrawingColorStrip> makePaletteDrawingStrip(const Rect& frame, MainQueue& queue);

// The drawing tools and a drawing panel with the palette strip.
DrawingToolsWithPanelFactory& drawingToolsWithPaletteStrip();

}  // namespace quorlith
