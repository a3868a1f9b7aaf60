// One two-finger manipulation is one undo step: the move, pinch and rotation recognisers that run
// together share a session, and the last one to end registers the whole change.
#include "editor/drawing_view_controller.h"
#include "platform/render/motion_hints.h"

namespace quorlith {

void MVDrawingViewController::joinManipulation(const View& target) {
  if (!manipulation_.join({target.center(), target.transform()})) return;
  // The other layers stay put while the fingers are down: frames draw them as two kept pictures,
  // those behind and those in front of what moves (a label moves its picture view along).
  std::vector<std::shared_ptr<const View>> moving{target.shared_from_this()};
  if (auto picture = stack_->activeImageView(); picture && picture.get() != &target) moving.push_back(picture);
  setMovingSubviews(*layerContainerView, moving);
}

void MVDrawingViewController::leaveManipulation(const std::shared_ptr<View>& target) {
  const bool last = manipulation_.leave();
  if (last) setMovingSubviews(*layerContainerView, {});
  if (!last || !target) return;
  const Placement now{target->center(), target->transform()};
  const Placement& start = manipulation_.start();
  if (now == start) return;  // fingers that changed nothing leave nothing to undo
  WayBack wayBack = WayBack::Register;
  const auto views = undoUnitOf(target, wayBack);
  placeViews(views, now, start, wayBack);
}

// The way back puts the same views where they stood, so undo and redo keep a label and its
// picture view together whatever is selected when they run.
void MVDrawingViewController::placeViews(const std::vector<std::shared_ptr<View>>& views, const Placement& to,
                                         const Placement& back, WayBack wayBack) {
  if (wayBack == WayBack::Register) {
    undoManager_.beginUndoGrouping();
    undoManager_.registerUndo(views.front().get(),
                              [this, views, to, back] { placeViews(views, back, to, WayBack::Register); });
    undoManager_.endUndoGrouping();
  }
  for (const auto& view : views) {
    view->setTransform(to.transform);
    view->setCenter(to.center);
    if (to.center != stack_->deletedUndoLayerCenterPoint) stack_->returnToCanvas(view);
  }
  // A move shows on the Undo and Redo buttons; a pinch or turn alone leaves them as they were.
  if (to.center != back.center) updateUndoRedoButtons();
  updateStrokeBorder();
}

}  // namespace quorlith
