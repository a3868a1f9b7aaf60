#pragma once
// The demo scene: a small canvas with three pictures that follow the fingers (drag to move,
// pinch to scale, twist to turn) and a button that changes the canvas colour. It is the window's
// root until the gallery exists, and what `quorlith demo` renders.
//
//   DemoScene scene = makeDemoScene(Screen::desktopDefault());
//   router.setRoot(scene.root);

#include <memory>
#include <vector>

#include "platform/device/screen.h"
#include "platform/view/button.h"
#include "platform/view/image_view.h"
#include "platform/view/label.h"
#include "platform/view/view.h"

namespace quorlith::cli {

struct DemoScene {
  std::shared_ptr<View> root;
  std::shared_ptr<View> canvas;
  std::vector<std::shared_ptr<ImageView>> pictures;  // back to front
  std::shared_ptr<Button> colourButton;
  std::shared_ptr<Label> title;
  int colourPresses = 0;
};

std::shared_ptr<DemoScene> makeDemoScene(const Screen& screen);

}  // namespace quorlith::cli
