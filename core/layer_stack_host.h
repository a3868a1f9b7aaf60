#pragma once
// LayerStackHost: the editor's side of the layer stack. Stack operations that touch the resize
// border, the tap recognisers or the undo stack call these; the editor implements them. The
// defaults do nothing except move a view, which is all a headless stack (the command line, a
// benchmark) needs.
//
//   class Editor : public LayerStackHost { void hideResizeBorder() override { ... } };
//   LayerStack stack(main, container, 2, queue, editor);

#include <memory>

#include "platform/geometry/geometry.h"
#include "platform/view/view.h"

namespace quorlith {

class LayerStackHost {
 public:
  virtual ~LayerStackHost() = default;

  // Shows the border and its buttons around the active picture view (when hidden).
  virtual void setUpResizingStrokeBorder() {}
  virtual void hideResizeBorder() {}
  // Moves the border to the active picture view's current frame.
  virtual void updateStrokeBorder() {}
  // Gives a picture view or label a tap recogniser that selects its layer.
  virtual void attachLayerTapRecognizer(View&) {}
  // The undoable move: registers the way back to `undoCenter`, then moves the view.
  virtual void setTranslate(Point newCenter, const std::shared_ptr<View>& view, Point undoCenter) {
    (void)undoCenter;
    view->setCenter(newCenter);
  }
  // Before the canvas is flattened: the viewport lets the whole canvas show at its real size.
  virtual void prepareCanvasForFlattening() {}
};

}  // namespace quorlith
