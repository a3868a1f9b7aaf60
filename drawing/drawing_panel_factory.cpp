/*
 * Builds the drawing tools by passing straight through to drawingToolsFactory(), and builds each
 * drawing panel over the given tools with the resources folder as Paths::resources() reports it at
 * that moment and the strip maker kept since construction.
 */
#include "drawing/drawing_panel_factory.h"

#include "drawing/drawing_factory.h"
#include "drawing/drawing_panel.h"
#include "platform/paths/paths.h"

namespace quorlith {

DrawingToolsWithPanelFactory::DrawingToolsWithPanelFactory(DrawingColorStripMaker strips) : strips_(std::move(strips)) {}

std::unique_ptr<DrawingTools> DrawingToolsWithPanelFactory::makeDrawingTools(DrawingToolsHost& host) {
  return drawingToolsFactory().makeDrawingTools(host);
}

std::unique_ptr<DrawingPanel> DrawingToolsWithPanelFactory::makeDrawingPanel(DrawingToolsHost& host, DrawingTools& tools) {
  return std::make_unique<DrawingPanelView>(host, tools, Paths::resources(), strips_);
}

}  // namespace quorlith
