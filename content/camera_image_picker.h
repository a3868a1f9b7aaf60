#pragma once
// CameraImagePicker: the image picker with the device's camera as its camera source. Every other
// source is the picker it wraps (the desktop's file chooser, or a recording one). The camera
// source is there exactly when the Camera has a video input now; presenting it shows the capture
// screen in this picker's own full-screen layer, which the app keeps in front of its screens and
// behind its dialogs. The shutter's picture goes to the request's onPicked, exactly as a photo
// picked from the library does, so it is placed by the same rules; Cancel calls onCancel. A
// camera that cannot start, or stops working, shows "Camera not available" with the reason and
// cancels the request, leaving the project as it was.
//
//   CameraImagePicker picker(filePicker, camera, alerts, screen.boundsRect());
//   root->insertSubview(picker.layer(), 1);   picker.present({.source = PickerSource::Camera, …});

#include <memory>
#include <optional>

#include "content/camera_capture_screen.h"
#include "platform/ui/alert.h"
#include "platform/ui/camera.h"
#include "platform/ui/image_picker.h"

namespace quorlith {

class CameraImagePicker final : public ImagePicker {
 public:
  CameraImagePicker(ImagePicker& library, Camera& camera, AlertPresenter& alerts, const Rect& frame);
  ~CameraImagePicker() override;
  CameraImagePicker(const CameraImagePicker&) = delete;
  CameraImagePicker& operator=(const CameraImagePicker&) = delete;

  bool isSourceAvailable(PickerSource source) const override;
  void present(PickerRequest request) override;

  const std::shared_ptr<View>& layer() const { return layer_; }
  // The capture screen while it shows, else null.
  CameraCaptureScreen* captureScreen() const { return screen_.get(); }
  // Closes the capture screen as its Cancel does (the screen behind it is going away).
  void dismiss();
  // The window changed size.
  void setFrame(const Rect& frame);

 private:
  // Takes the capture screen away; it is released on the next present or with the picker, as
  // its own button may still be running.
  void close();

  ImagePicker& library_;
  Camera& camera_;
  AlertPresenter& alerts_;
  std::shared_ptr<View> layer_;
  std::unique_ptr<CameraCaptureScreen> screen_;
  std::unique_ptr<CameraCaptureScreen> closed_;
};

}  // namespace quorlith
