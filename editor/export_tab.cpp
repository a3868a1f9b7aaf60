// The editor's side of export and sharing: the save menu's Share, AirPrint and Email, and what
// the export tools ask of the editor (the flattened canvas, where the ring and pop-overs go).
#include "editor/drawing_view_controller.h"
#include "core/project_store.h"

namespace quorlith {

void MVDrawingViewController::buildExportTools() {
  if (!services_.exportToolsFactory) return;
  exportTools_ = services_.exportToolsFactory->makeExportTools(*this);
  shareTools_ = services_.exportToolsFactory->makeShareTools(*this, *exportTools_);
  auto join = [this](const std::vector<ExportToolAction>& tools) {
    for (const auto& action : tools) {
      if (action.usage.empty())
        actions_.add(action.name, [run = action.run] { (void)run({}); });
      else
        actions_.addWithArguments(action.name, action.usage, action.run);
    }
  };
  join(exportTools_->actions());
  join(shareTools_->actions());
  actions_.add("saveMenuActionShare", [this] { saveMenuActionShare(); });
  actions_.add("saveMenuActionAirprint", [this] { saveMenuActionAirprint(); });
  actions_.add("saveMenuActionEmail", [this] { saveMenuActionEmail(); });
  actions_.add("shareDrawingTapped", [this] { shareTools_->shareDrawingTapped(); });
}

void MVDrawingViewController::saveMenuActionShare() {
  if (!shareTools_) return;
  closeAllViews();
  shareTools_->shareDrawingTapped();
}

void MVDrawingViewController::saveMenuActionAirprint() {
  if (exportTools_) exportTools_->saveMenuActionAirprint();
}

void MVDrawingViewController::saveMenuActionEmail() {
  if (shareTools_) shareTools_->saveMenuActionEmail();
}

// The canvas at the screen scale, scrolling left as it is: the editor stays open.
Result<Image> MVDrawingViewController::exportSourceImage() {
  Image flat = flattenDrawing(*stack_);
  if (flat.isNull()) return Error{"the canvas could not be flattened"};
  return flat;
}

std::optional<PrintableCanvas> MVDrawingViewController::printableCanvas() {
  return PrintableCanvas{stack_->layerContainerView.get(), stack_->layerContainerViewMain->backgroundColor(),
                         services_.screen.scale};
}

Point MVDrawingViewController::shareMenuCentre() const { return touchView->center(); }

PopoverAnchor MVDrawingViewController::activitySheetAnchor() const {
  const Rect area = touchView->frame();
  return {Rect::make(area.minX() + area.width() / 2, area.minY() + area.height() / 3, 1, 1), ArrowDirection::Up};
}

PopoverAnchor MVDrawingViewController::documentMenuAnchor() const {
  const Rect area = touchView->frame();
  return {Rect::make(area.minX() + area.width() / 2, area.minY() + canvasFrameOnScreen().height() / 2, 1, 1)};
}

}  // namespace quorlith
