#pragma once
// The drawing tools with their panel, for an editor: the tools as drawingToolsFactory() makes
// them, and the drawing panel over them with the colour strip the app hands in (the material
// palette's strip lives in the text subsystem, which drawing does not link). The panel reads its
// tool icons from the resources folder as it is when the panel is made.
//
//   static DrawingToolsWithPanelFactory factory(makePaletteStrip);
//   services.drawingToolsFactory = &factory;

#include <memory>

#include "core/drawing_tools.h"
#include "drawing/drawing_color_strip.h"

namespace quorlith {

class DrawingToolsWithPanelFactory final : public DrawingToolsFactory {
 public:
  explicit DrawingToolsWithPanelFactory(DrawingColorStripMaker strips);
  std::unique_ptr<DrawingTools> makeDrawingTools(DrawingToolsHost& host) override;
  std::unique_ptr<DrawingPanel> makeDrawingPanel(DrawingToolsHost& host, DrawingTools& tools) override;

 private:
  DrawingColorStripMaker strips_;
};

}  // namespace quorlith
