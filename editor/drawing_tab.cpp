// The editor's Vector tab and its side of freehand drawing: opening and closing the drawing panel
// that the drawing tools bring, and what the tools ask of the editor (the canvas, manipulation
// mode, undo for a placed stroke, the first-run guide).
#include "editor/drawing_view_controller.h"
#include "platform/log/log.h"

namespace quorlith {

void MVDrawingViewController::buildDrawingTools() {
  if (!services_.drawingToolsFactory) return;
  drawingTools_ = services_.drawingToolsFactory->makeDrawingTools(*this);
  drawingTools_->startUp();
  drawingPanel_ = services_.drawingToolsFactory->makeDrawingPanel(*this, *drawingTools_);
  std::vector<DrawingToolAction> named = drawingTools_->actions();
  if (drawingPanel_) {
    view_->insertSubviewBelow(drawingPanel_->view(), *bottomToolbar);
    drawingPanel_->prepareAtStart();
    vectorTabButton->setAction("showVectorDesigns", [this] { showVectorDesigns(); });
    actions_.add("showVectorDesigns", [this] { showVectorDesigns(); });
    for (auto& action : drawingPanel_->actions()) named.push_back(std::move(action));
  }
  for (auto& action : named) {
    if (action.usage.empty())
      actions_.add(action.name, [run = action.run] { (void)run({}); });
    else
      actions_.addWithArguments(action.name, action.usage, action.run);
  }
}

void MVDrawingViewController::showVectorDesigns() {
  if (!drawingPanel_) return;
  toggleRightTab("Vector", &MVDrawingViewController::showVectorDesigns, &MVDrawingViewController::openVectorPanel,
                 &MVDrawingViewController::closeVectorPanel);
}

void MVDrawingViewController::openVectorPanel() {
  hideResizeBorder();
  markRightTabOpen("Vector", "Vector Icons");
  view_->bringSubviewToFront(*drawingPanel_->view());
  view_->bringSubviewToFront(*bottomToolbar);
  drawingPanel_->open();
  // Drawing, not manipulation, while the panel is open: the last chosen tool is on the canvas.
  detachCanvasGestures();
  drawingTools_->enterDrawingMode();
  placeExtraToTop(layout_.textPanelHeight());
  centerScrollViewContentsAnimatedUP();
}

// The mode stays: the next stroke draws with the tool last chosen.
void MVDrawingViewController::closeVectorPanel() {
  drawingPanel_->close();
  markRightTabClosed();
  stack_->updateLayerTapGestures();
}

void MVDrawingViewController::detachCanvasGestures() {
  for (GestureRecognizer* recognizer : {static_cast<GestureRecognizer*>(pan.get()),
                                        static_cast<GestureRecognizer*>(pinch.get()),
                                        static_cast<GestureRecognizer*>(rotate.get())})
    if (recognizer->view() == projectScrollView) projectScrollView->removeGestureRecognizer(*recognizer);
}

// Undo parks the stroke's layer; the stroke itself stays exactly where it was drawn.
void MVDrawingViewController::registerStrokeForUndoNextTurn(const std::shared_ptr<ImageView>& view) {
  nextTurn([this, placed = std::weak_ptr<ImageView>(view)] {
    auto stroke = placed.lock();
    if (!stroke) return;
    const Point centre = stroke->center();
    setTranslate(centre, stroke, LayerStack::kParkingPoint);
    stack_->deletedUndoLayerCenterPoint = LayerStack::kParkingPoint;
    stroke->setCenter(centre);
  });
}

// A placed shape starts the first-run guide as a placed photo does.
void MVDrawingViewController::strokePlacedForFirstRunGuide() { (void)startFirstRunGuideAfterPhoto(); }

}  // namespace quorlith
