/*
 * Runs the default camera for live view on Qt Multimedia and delivers its frames on the main
 * queue. Frames arrive on the backend's thread, are converted there, and are posted through a
 * FrameGate reached by weak pointer. The gate's generation counter lets every posted or deferred
 * piece of work check whether its session has since been stopped. At most one converted frame
 * waits for the main thread at a time, and stop tears the capture objects down and bumps the
 * generation.
 */
#include "shell/qt_camera.h"

#include <QImage>
#include <QCameraDevice>
#include <QMediaDevices>
#include <QVideoFrame>
#include <atomic>
#include <cstring>
#include <vector>

#include "platform/log/log.h"

namespace quorlith::shell {

// Shared with the frame callbacks and queued work, so it can outlive the camera; owner is their
// only link back to it.
struct QtCamera::FrameGate {
  CrossThreadPoster poster;
  std::atomic<bool> framePending{false};
  std::atomic<std::uint64_t> generation{0};
  QtCamera* owner = nullptr;  // read and cleared on the main thread only
};

namespace {

// The frame's pixels as an Image (a copy: the frame's buffer belongs to the backend).
Image imageOf(const QVideoFrame& frame) {
  // Converting to premultiplied ARGB32 gives four bytes per pixel, so each scan line is copied as
  // width uint32 values.
  const QImage image = frame.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
  if (image.isNull()) return Image();
  const int width = image.width(), height = image.height();
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
  for (int y = 0; y < height; ++y)
    std::memcpy(&pixels[static_cast<size_t>(y) * static_cast<size_t>(width)], image.constScanLine(y),
                static_cast<size_t>(width) * sizeof(uint32_t));
  return Image::fromPixels(width, height, std::move(pixels));
}

}  // namespace

QtCamera::QtCamera(MainQueue& queue) : queue_(queue), gate_(std::make_shared<FrameGate>()) {
  gate_->poster = queue_.crossThreadPoster();
  gate_->owner = this;
}

QtCamera::~QtCamera() {
  stop();
  // Work still queued on the gate then finds no camera to call.
  gate_->owner = nullptr;
}

bool QtCamera::hasVideoInput() const { return !QMediaDevices::videoInputs().isEmpty(); }

Result<void> QtCamera::startLiveView(LiveViewHandlers handlers) {
  stop();
  const QCameraDevice device = QMediaDevices::defaultVideoInput();
  if (device.isNull()) return Error{"No camera is connected."};
  handlers_ = std::move(handlers);
  // Cleared so that a flag left over from an earlier session cannot hold back this session's first
  // frame.
  gate_->framePending = false;
  sink_ = std::make_unique<QVideoSink>();
  camera_ = std::make_unique<QCamera>(device);
  session_ = std::make_unique<QMediaCaptureSession>();
  session_->setCamera(camera_.get());
  session_->setVideoSink(sink_.get());

  // Directly on whichever thread the backend delivers on: the conversion happens there too.
  const std::uint64_t generation = gate_->generation;
  QObject::connect(sink_.get(), &QVideoSink::videoFrameChanged, sink_.get(),
                   [gate = std::weak_ptr<FrameGate>(gate_), generation](const QVideoFrame& frame) {
                     auto shared = gate.lock();
                     // exchange(true) claims the single pending slot; while a frame is still
                     // waiting, a new one is dropped before it is converted.
                     if (!shared || shared->generation != generation || shared->framePending.exchange(true)) return;
                     Image image = imageOf(frame);
                     shared->poster.post([gate, generation, image = std::move(image)] {
                       auto onMain = gate.lock();
                       if (!onMain || onMain->generation != generation) return;
                       // Cleared before delivery, so the next frame can be converted while this
                       // one is handled.
                       onMain->framePending = false;
                       if (onMain->owner) onMain->owner->frameArrived(image);
                     });
                   },
                   Qt::DirectConnection);
  QObject::connect(camera_.get(), &QCamera::errorOccurred, camera_.get(),
                   [this](QCamera::Error, const QString& reason) { failed(reason); });
  camera_->start();
  // A failure reported right after start() tears the half-built session down and returns Qt's
  // text, or a fallback when that is empty.
  if (camera_->error() != QCamera::NoError) {
    const std::string reason = camera_->errorString().toStdString();
    stop();
    return Error{reason.empty() ? "The camera cannot be opened." : reason};
  }
  diagnostic("camera started: " + device.description().toStdString());
  return Result<void>::success();
}

void QtCamera::frameArrived(Image frame) {
  // A null image from a failed conversion is dropped; latest_ keeps the last good frame for
  // takePicture.
  if (frame.isNull() || !camera_) return;
  latest_ = frame;
  if (handlers_.onFrame) handlers_.onFrame(std::move(frame));
}

void QtCamera::failed(const QString& reason) {
  diagnostic("the camera failed: " + reason.toStdString());
  // Copied now because stop(), run inside the deferred work, clears handlers_.
  auto onFailure = handlers_.onFailure;
  const std::string text = reason.isEmpty() ? "The camera stopped working." : reason.toStdString();
  // Not inside Qt's own signal: the camera's objects go away with stop().
  later([this, onFailure, text] {
    stop();
    if (onFailure) onFailure(text);
  });
}

void QtCamera::later(std::function<void()> work) {
  // The work runs only while the camera exists and no stop() has come in between: a picture
  // requested and then stopped before the next turn never calls done.
  queue_.runNextTurn([gate = std::weak_ptr<FrameGate>(gate_), generation = gate_->generation.load(),
                      work = std::move(work)] {
    auto shared = gate.lock();
    if (shared && shared->owner && shared->generation == generation) work();
  });
}

void QtCamera::takePicture(std::function<void(Result<Image>)> done) {
  if (!camera_ || latest_.isNull()) {
    const char* reason = camera_ ? "the camera has not shown a picture yet" : "the camera is not running";
    // Errors are also reported on a later turn, so done never runs inside takePicture itself.
    queue_.runNextTurn([done = std::move(done), reason] { done(Error{reason}); });
    return;
  }
  // latest_ is copied at the time of the request, so later frames do not change the picture handed
  // to done.
  later([done = std::move(done), picture = latest_] { done(picture); });
}

void QtCamera::stop() {
  // Bumped first, so frames and deferred work already in flight are ignored from here on.
  ++gate_->generation;
  handlers_ = {};
  latest_ = Image();
  if (camera_) camera_->stop();
  // The session goes first, then the camera and the sink it was given.
  session_.reset();
  camera_.reset();
  sink_.reset();
}

}  // namespace quorlith::shell
