/*
 * Builds its gradient frame once at construction and hands it out through posted work.
 * startLiveView and stop bump a shared generation; deliver captures its value, so frames and
 * pictures queued for an earlier live view are dropped, as is all work once the camera is
 * destroyed.
 */
#include "platform/ui/fake_camera.h"

#include <vector>

namespace quorlith {

Image FakeCamera::madeUpFrame(int width, int height) {
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const bool mark = x < kMarkSize && y < kMarkSize;
      // Example at width 640: x 0 gives red 0 and x 639 gives 255; max(1, …) avoids dividing by
      // zero when the width is 1.
      const uint32_t red = mark ? 0x10 : static_cast<uint32_t>(255 * x / std::max(1, width - 1));
      const uint32_t blue = mark ? 0x10 : static_cast<uint32_t>(255 * y / std::max(1, height - 1));
      const uint32_t green = mark ? 0x10 : 0x80;
      // Row-major, alpha in the top byte, then red, green and blue.
      pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] =
          0xFF000000u | (red << 16) | (green << 8) | blue;
    }
  }
  return Image::fromPixels(width, height, std::move(pixels));
}

FakeCamera::FakeCamera(MainQueue& queue, int width, int height) : queue_(queue), frame_(madeUpFrame(width, height)) {}

FakeCamera::~FakeCamera() { stop(); }

void FakeCamera::deliver(std::function<void()> work) {
  // The weak pointer expires with the camera, and the value copied now differs once a start or
  // stop has bumped it.
  queue_.crossThreadPoster().post([generation = std::weak_ptr<int>(generation_), expected = *generation_,
                                   work = std::move(work)] {
    if (auto current = generation.lock(); current && *current == expected) work();
  });
}

Result<void> FakeCamera::startLiveView(LiveViewHandlers handlers) {
  if (!present_) return Error{"No camera is connected."};
  // A start delivers one frame, not a stream.
  ++*generation_;
  ++starts_;
  running_ = true;
  handlers_ = std::move(handlers);
  deliver([this] {
    if (handlers_.onFrame) handlers_.onFrame(frame_);
  });
  return Result<void>::success();
}

void FakeCamera::takePicture(std::function<void(Result<Image>)> done) {
  if (!running_) {
    // Not running: the error still arrives later, on the queue's next turn, never inside this
    // call.
    queue_.runNextTurn([done = std::move(done)] { done(Error{"the camera is not running"}); });
    return;
  }
  // The same stored frame, dropped if the live view stops first.
  deliver([this, done = std::move(done)] { done(frame_); });
}

void FakeCamera::stop() {
  ++*generation_;
  running_ = false;
  handlers_ = {};
}

void FakeCamera::fail(const std::string& reason) {
  if (!running_) return;
  // Copied before stop clears the handlers.
  auto onFailure = handlers_.onFailure;
  stop();
  if (onFailure) onFailure(reason);
}

}  // namespace quorlith
