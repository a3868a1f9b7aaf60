#pragma once
// FakeCamera: a camera for tests and session scripts that shows one made-up frame, a gradient
// with a dark square in its top-left corner, so that a test can tell where the picture went and
// which way up it is. It hands its frames over through the queue's cross-thread poster, the way
// a real camera's threads do, so they arrive when the queue next runs. Without a video input
// (the default, as on most desktops) it offers nothing and cannot start.
//
//   FakeCamera camera(queue);   camera.setHasVideoInput(true);
//   (void)camera.startLiveView({.onFrame = show});   queue.advance(0);   // show(madeUpFrame(…))

#include <memory>
#include <string>

#include "platform/runloop/main_queue.h"
#include "platform/ui/camera.h"

namespace quorlith {

class FakeCamera final : public Camera {
 public:
  static constexpr int kMarkSize = 16;  // the dark square, in pixels from the top-left corner

  explicit FakeCamera(MainQueue& queue, int width = 640, int height = 480);
  ~FakeCamera() override;

  // The frame: red grows from left to right, blue from top to bottom, over an opaque grey-green;
  // a near-black square of kMarkSize pixels sits at the top left.
  static Image madeUpFrame(int width, int height);
  const Image& frame() const { return frame_; }

  void setHasVideoInput(bool present) { present_ = present; }
  bool hasVideoInput() const override { return present_; }
  Result<void> startLiveView(LiveViewHandlers handlers) override;
  void takePicture(std::function<void(Result<Image>)> done) override;
  void stop() override;

  bool isRunning() const { return running_; }
  int startCount() const { return starts_; }
  // The camera stops working in the middle of a live view.
  void fail(const std::string& reason);

 private:
  // Runs `work` when the queue next runs, unless the live view it belongs to has stopped.
  void deliver(std::function<void()> work);

  MainQueue& queue_;
  Image frame_;
  bool present_ = false;
  bool running_ = false;
  int starts_ = 0;
  LiveViewHandlers handlers_;
  // Bumped by every start and stop: work posted for an earlier live view is dropped.
  std::shared_ptr<int> generation_ = std::make_shared<int>(0);
};

}  // namespace quorlith
