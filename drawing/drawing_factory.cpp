/*
 * Supplies the drawing tools factory: one StandardDrawingToolsFactory, made on the first call and
 * kept, that gives each editor host its own DrawingController with the app's resource folder.
 */
#include "drawing/drawing_factory.h"

#include "drawing/drawing_controller.h"
#include "platform/paths/paths.h"

namespace quorlith {
namespace {

class StandardDrawingToolsFactory final : public DrawingToolsFactory {
 public:
  std::unique_ptr<DrawingTools> makeDrawingTools(DrawingToolsHost& host) override {
    return std::make_unique<DrawingController>(host, Paths::resources());
  }
};

}  // namespace

DrawingToolsFactory& drawingToolsFactory() {
  static StandardDrawingToolsFactory factory;
  return factory;
}

}  // namespace quorlith
