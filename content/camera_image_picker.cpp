/*
 * Routes picker requests: every source but the camera goes straight to the wrapped picker, while a
 * camera request builds a capture screen in this picker's layer whose handlers close it and then
 * call the request's onPicked or onCancel. A closed screen is parked in closed_ instead of being
 * destroyed, and is freed on the next camera present or with the picker.
 */
#include "content/camera_image_picker.h"

#include "platform/log/log.h"

namespace quorlith {

CameraImagePicker::CameraImagePicker(ImagePicker& library, Camera& camera, AlertPresenter& alerts, const Rect& frame)
    : library_(library), camera_(camera), alerts_(alerts), layer_(std::make_shared<View>(frame)) {
  layer_->setName("camera");
  layer_->setHidden(true);  // lets every touch through while the camera is not showing
}

CameraImagePicker::~CameraImagePicker() {
  // A screen still showing stops its camera in its own destructor; a parked one has already
  // stopped.
  screen_.reset();
  closed_.reset();
}

bool CameraImagePicker::isSourceAvailable(PickerSource source) const {
  if (source == PickerSource::Camera) return camera_.hasVideoInput();
  return library_.isSourceAvailable(source);
}

void CameraImagePicker::present(PickerRequest request) {
  if (request.source != PickerSource::Camera) {
    library_.present(std::move(request));
    return;
  }
  // The previously closed screen is freed only now, when its own callback is no longer running.
  closed_.reset();
  if (screen_) {
    diagnostic("the camera is showing already; the second request is dropped");
    return;
  }
  diagnostic("image picker shown on the camera");
  // Shared because the request is moved once but all three handlers and the failure path need its
  // callbacks.
  auto shared = std::make_shared<PickerRequest>(std::move(request));
  auto failed = [this, shared](const std::string& reason) {
    alerts_.present(Alert::plain("Camera not available", reason, {{"OK", ButtonStyle::Cancel}}));
    if (shared->onCancel) shared->onCancel();
  };
  CameraCaptureHandlers handlers;
  handlers.onPicture = [this, shared](Image picture) {
    close();
    if (shared->onPicked) shared->onPicked(std::move(picture));
  };
  handlers.onCancel = [this, shared] {
    close();
    if (shared->onCancel) shared->onCancel();
  };
  handlers.onFailure = [this, failed](std::string reason) {
    close();
    failed(reason);
  };
  screen_ = std::make_unique<CameraCaptureScreen>(camera_, layer_->bounds(), std::move(handlers));
  layer_->addSubview(screen_->view());
  layer_->setHidden(false);
  // A camera that cannot start closes the screen at once and takes the same alert-and-cancel path
  // as a later failure.
  if (Result<void> started = screen_->start(); !started) {
    close();
    failed(started.error().message);
  }
}

void CameraImagePicker::close() {
  if (!screen_) return;
  screen_->view()->removeFromSuperview();
  layer_->setHidden(true);
  closed_ = std::move(screen_);
}

void CameraImagePicker::dismiss() {
  if (screen_) screen_->cancel();
}

void CameraImagePicker::setFrame(const Rect& frame) {
  layer_->setFrame(frame);
  if (screen_) screen_->setFrame(layer_->bounds());
}

}  // namespace quorlith
