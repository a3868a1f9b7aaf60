#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "content/photo_import.h"

namespace quorlith::testing {

// A canvas with its stack, standing in for the editor: it records the undoable moves and can
// pretend to be zoomed in.
class StandInEditor : public PhotoImportHost, public LayerStackHost {
 public:
  explicit StandInEditor(Size canvas, double scale)
      : main(std::make_shared<View>(Rect{{0, 0}, canvas})),
        container(std::make_shared<View>(Rect{{0, 0}, canvas})),
        stack(main, container, scale, queue, *this) {
    main->addSubview(container);
    stack.addNewLayer();  // a new project's one empty layer
  }

  LayerStack& layerStack() override { return stack; }
  AlertPresenter& alertPresenter() override { return alerts; }
  ImagePicker& imagePicker() override { return picker; }
  MainQueue& mainQueue() override { return queue; }
  bool isTablet() const override { return false; }
  Point centreForNewPictures() const override { return container->bounds().center(); }
  bool isZoomedInBeyondOpening() const override { return visible.has_value(); }
  Rect visibleCanvasRect() const override { return visible.value_or(container->bounds()); }
  void setUpGestures() override { ++gestureSetUps; }
  void showMapImport() override { ++mapImports; }

  void setTranslate(Point newCenter, const std::shared_ptr<View>& view, Point undoCenter) override {
    moves.push_back({newCenter, undoCenter});
    view->setCenter(newCenter);
  }

  MainQueue queue;
  RecordingAlertPresenter alerts;
  RecordingImagePicker picker;
  std::shared_ptr<View> main, container;
  LayerStack stack;
  std::optional<Rect> visible;
  std::vector<std::pair<Point, Point>> moves;  // (new centre, undo centre)
  int gestureSetUps = 0, mapImports = 0;
};

}  // namespace quorlith::testing
