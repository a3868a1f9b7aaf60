#pragma once
// The editor with the drawing tools, on a virtual clock, fingers on its screen, and a resources
// folder of small generated stamps: "vectorDesign12.png" (the default) and "vectorDesign40.png",
// both an opaque square with a soft transparent rim.
//
//   DrawingFixture f;  f.openDrawing();
//   f.stroke({{100, 100}, {200, 120}}, 0.5);   // a pen stroke, canvas points, half a second

#include <vector>

#include "core/project_store.h"
#include "drawing/drawing_controller.h"
#include "drawing/drawing_factory.h"
#include "platform/paths/paths.h"
#include "tests/drawing/test_stamps.h"
#include "tests/editor/editor_fixture.h"

namespace quorlith::testing {

struct DrawingFixture : EditorFixture {
  DrawingFixture() {
    Paths::setResources(resources.path());
    (void)squareStamp().writeFile(resources.path() / "vectorDesign12.png", ImageFormat::Png);
    (void)solidStamp().writeFile(resources.path() / "vectorDesign40.png", ImageFormat::Png);
  }
  ~DrawingFixture() { Paths::setResources({}); }

  MVDrawingViewController& openDrawing(Size pixels = {1080, 1080}) {
    gallery.size = pixels;
    EditorServices services{queue, screen, defaults, presenters.presenters(), files, labels, textTools};
    services.drawingToolsFactory = &drawingToolsFactory();
    services.firstRunGuidesFactory = guides;
    editor = std::make_unique<MVDrawingViewController>(services, std::nullopt, gallery);
    editor->viewDidLoad();
    editor->viewWillAppear();
    router = std::make_unique<GestureRouter>(queue, editor->view());
    fingers = std::make_unique<TouchInjector>(*router);
    queue.advance(0.2);
    return *editor;
  }

  DrawingController& tools() { return *static_cast<DrawingController*>(editor->drawingTools()); }
  LayerStack& stack() { return editor->layerStack(); }

  // One finger through canvas points over `seconds`, then the next turn.
  void stroke(const std::vector<Point>& canvasPoints, double seconds) {
    const int finger = fingers->down(onScreen(canvasPoints.front()));
    const double step = canvasPoints.size() > 1 ? seconds / double(canvasPoints.size() - 1) : seconds;
    if (canvasPoints.size() == 1) fingers->wait(seconds);
    for (size_t i = 1; i < canvasPoints.size(); ++i) {
      fingers->wait(step);
      fingers->move(finger, onScreen(canvasPoints[i]));
    }
    fingers->up(finger);
    queue.advance(0);
  }

  TempDir resources;
  FirstRunGuidesFactory* guides = nullptr;  // none: the guide's trigger is only counted by the editor
};

}  // namespace quorlith::testing
