#pragma once
// QtCamera: the desktop's camera through Qt Multimedia. A video input is looked for each time
// the app asks (a camera plugged in later is offered), on the first video input the system
// names as its default. The live view's frames come from Qt's video sink, possibly on a
// thread of the media backend: each is converted there and handed to the main queue through
// its cross-thread poster, at most one waiting at a time (a slow main thread sees fewer frames,
// never a backlog). The picture the shutter takes is the frame on screen, at the size the camera
// streams it.
//
//   shell::QtCamera camera(queue);
//   AppRootServices services{…};  services.camera = &camera;

#include <QCamera>
#include <QMediaCaptureSession>
#include <QVideoSink>
#include <memory>

#include "platform/runloop/main_queue.h"
#include "platform/ui/camera.h"

namespace quorlith::shell {

class QtCamera final : public Camera {
 public:
  explicit QtCamera(MainQueue& queue);
  ~QtCamera() override;
  QtCamera(const QtCamera&) = delete;
  QtCamera& operator=(const QtCamera&) = delete;

  bool hasVideoInput() const override;
  Result<void> startLiveView(LiveViewHandlers handlers) override;
  void takePicture(std::function<void(Result<Image>)> done) override;
  void stop() override;

  // What the media backend's thread and the main thread share.
  struct FrameGate;

 private:
  void frameArrived(Image frame);
  void failed(const QString& reason);
  // Runs `work` on the main queue's next turn unless the live view has stopped by then.
  void later(std::function<void()> work);

  MainQueue& queue_;
  std::shared_ptr<FrameGate> gate_;
  std::unique_ptr<QVideoSink> sink_;
  std::unique_ptr<QCamera> camera_;
  std::unique_ptr<QMediaCaptureSession> session_;
  LiveViewHandlers handlers_;
  Image latest_;
};

}  // namespace quorlith::shell
