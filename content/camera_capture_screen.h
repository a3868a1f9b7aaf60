#pragma once
// CameraCaptureScreen: taking a photo with the device's camera. The camera's live view fills the
// screen above a dark bar, fitted whole on black; the bar holds a round shutter button and
// "Cancel". The shutter takes the picture the camera shows and hands it over; Cancel hands
// nothing. The shutter stays disabled until the first frame has arrived, so a picture is never
// asked of a camera that has shown none. Whatever ends the screen (a picture, Cancel, the camera
// failing, the screen going away) stops the camera, and after that nothing more is reported.
//
//   CameraCaptureScreen screen(camera, screenRect, {.onPicture = place, .onCancel = close});
//   layer->addSubview(screen.view());   if (!screen.start()) …;   // the camera could not open

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/camera.h"
#include "platform/view/button.h"
#include "platform/view/image_view.h"
#include "platform/view/label.h"
#include "platform/view/view.h"

namespace quorlith {

struct CameraCaptureHandlers {
  std::function<void(Image)> onPicture{};
  std::function<void()> onCancel{};
  std::function<void(std::string reason)> onFailure{};
};

class CameraCaptureScreen {
 public:
  static constexpr double kBarHeight = 96;
  static constexpr double kShutterDiameter = 64;

  CameraCaptureScreen(Camera& camera, const Rect& frame, CameraCaptureHandlers handlers);
  ~CameraCaptureScreen();
  CameraCaptureScreen(const CameraCaptureScreen&) = delete;
  CameraCaptureScreen& operator=(const CameraCaptureScreen&) = delete;

  const std::shared_ptr<View>& view() const { return view_; }
  const std::shared_ptr<ImageView>& liveView() const { return live_; }
  const std::shared_ptr<Button>& shutterButton() const { return shutter_; }
  const std::shared_ptr<Button>& cancelButton() const { return cancel_; }
  bool isFinished() const { return finished_; }

  Result<void> start();
  // The shutter: asks the camera for its picture, which is handed over when it arrives.
  void takePicture();
  void cancel();
  // The window changed size.
  void setFrame(const Rect& frame);

 private:
  void layOut();
  void showFrame(Image frame);
  // Stops the camera and ends the screen: nothing is reported after this.
  void finish();

  Camera& camera_;
  CameraCaptureHandlers handlers_;
  std::shared_ptr<View> view_;
  std::shared_ptr<ImageView> live_;
  std::shared_ptr<Label> waiting_;
  std::shared_ptr<View> bar_;
  std::shared_ptr<Button> shutter_;
  std::shared_ptr<Button> cancel_;
  bool finished_ = false;
  bool pictureAsked_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace quorlith
