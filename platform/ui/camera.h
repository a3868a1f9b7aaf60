#pragma once
// Camera: the device's video input, for taking a photo inside the app. A screen first asks
// whether there is one at all; it then starts a live view, whose frames arrive on the main queue
// (the camera's own threads hand them over through the queue's cross-thread poster), takes a
// picture and stops. After stop() no frame, picture or failure is delivered any more, not even
// one already on its way. The window gives the app the desktop's camera (shell/qt_camera.h);
// tests and session scripts a FakeCamera, or none.
//
//   if (camera.hasVideoInput()) (void)camera.startLiveView({.onFrame = show, .onFailure = report});
//   camera.takePicture([&](Result<Image> photo) { if (photo) place(*photo); });  camera.stop();

#include <functional>
#include <string>

#include "platform/image/image.h"
#include "platform/result/result.h"

namespace quorlith {

struct LiveViewHandlers {
  std::function<void(Image)> onFrame{};
  // The camera stopped working (unplugged, taken by another program); no frame follows.
  std::function<void(std::string reason)> onFailure{};
};

class Camera {
 public:
  virtual ~Camera() = default;
  // Whether a video input is there now; asked each time a screen offers the camera.
  virtual bool hasVideoInput() const = 0;
  // Starts the live view; an error when the camera cannot be opened. Starting again restarts it.
  virtual Result<void> startLiveView(LiveViewHandlers handlers) = 0;
  // The picture the camera shows now, delivered on the main queue; an error before the first
  // frame or when the live view is not running.
  virtual void takePicture(std::function<void(Result<Image>)> done) = 0;
  virtual void stop() = 0;
};

}  // namespace quorlith
