#include "platform/animation/vector_animation_view.h"

#include <rlottie.h>

#include <algorithm>
#include <cmath>
#include <system_error>

#include "platform/log/log.h"
#include "platform/paths/paths.h"

namespace quorlith {

// The decoded animation and the figures read from it once.
struct VectorAnimationView::Animation {
  std::unique_ptr<rlottie::Animation> player;
  int frames = 0;
  double rate = 0;
  Size size;
};

namespace {

// Frames wider or taller than this are drawn smaller and scaled up: a guard against a huge view.
constexpr double kMaxPixelSide = 4096;
// How often an unseen animation looks whether it is shown again.
constexpr double kShownCheckSeconds = 0.5;

double gDisplayScale = 0;  // set by the window, read on the main thread only

Result<std::unique_ptr<VectorAnimationView::Animation>> decode(const std::filesystem::path& file) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) {
    return Error{"no animation file at " + file.string()};
  }
  // No model cache: each view owns its animation, and a changed file is read afresh.
  auto player = rlottie::Animation::loadFromFile(file.string(), false);
  if (!player) return Error{"not a readable vector animation: " + file.string()};
  auto animation = std::make_unique<VectorAnimationView::Animation>();
  animation->frames = static_cast<int>(std::min<std::size_t>(player->totalFrame(), 1'000'000));
  animation->rate = player->frameRate();
  std::size_t width = 0, height = 0;
  player->size(width, height);
  animation->size = {static_cast<double>(width), static_cast<double>(height)};
  if (animation->frames <= 0 || !(animation->rate > 0) || width == 0 || height == 0) {
    return Error{"vector animation has no frames to show: " + file.string()};
  }
  animation->player = std::move(player);
  return animation;
}

}  // namespace

Result<std::shared_ptr<VectorAnimationView>> VectorAnimationView::load(MainQueue& queue, const std::string& name,
                                                                        Rect frame) {
  std::filesystem::path file = Paths::resources() / name;
  if (file.extension() != ".json") file += ".json";
  return loadFile(queue, file, frame);
}

Result<std::shared_ptr<VectorAnimationView>> VectorAnimationView::loadFile(MainQueue& queue,
                                                                            const std::filesystem::path& file,
                                                                            Rect frame) {
  auto animation = decode(file);
  if (!animation) {
    diagnostic("animation: " + animation.error().message);
    return animation.error();
  }
  return std::make_shared<VectorAnimationView>(Passkey{}, queue, std::move(animation.value()), frame);
}

VectorAnimationView::VectorAnimationView(Passkey, MainQueue& queue, std::unique_ptr<Animation> animation, Rect frame)
    : ImageView(frame), queue_(queue), animation_(std::move(animation)) {
  setContentMode(ContentMode::ScaleAspectFit);
  showFrame();
}

VectorAnimationView::~VectorAnimationView() = default;

void VectorAnimationView::play(LoopMode mode) {
  mode_ = mode;
  playing_ = true;
  // Playing once from the last frame starts over, as a replay button would.
  if (mode == LoopMode::PlayOnce && frame_ == totalFrames() - 1) setCurrentFrame(0);
  restartTimer();
}

void VectorAnimationView::stop() {
  playing_ = false;
  timer_.invalidate();
}

bool VectorAnimationView::isAnimationPlaying() const { return playing_; }

void VectorAnimationView::pause() {
  if (paused_) return;
  paused_ = true;
  restartTimer();
}

void VectorAnimationView::resume() {
  if (!paused_ && !waiting_) return;
  paused_ = false;
  restartTimer();
}

void VectorAnimationView::setAnimationSpeed(double speed) {
  if (!std::isfinite(speed)) return;
  speed_ = speed;
  if (playing_) restartTimer();
}

void VectorAnimationView::setCurrentFrame(int frame) {
  int clamped = std::clamp(frame, 0, totalFrames() - 1);
  if (clamped == frame_) return;
  frame_ = clamped;
  showFrame();
}

int VectorAnimationView::totalFrames() const { return animation_->frames; }
double VectorAnimationView::frameRate() const { return animation_->rate; }
Size VectorAnimationView::animationSize() const { return animation_->size; }

void VectorAnimationView::setContentScale(double scale) {
  if (!(scale > 0) || scale == contentScale_) return;
  contentScale_ = scale;
  showFrame();
}

void VectorAnimationView::setDisplayScale(double pixelsPerPoint) {
  gDisplayScale = pixelsPerPoint > 0 && std::isfinite(pixelsPerPoint) ? pixelsPerPoint : 0;
}

double VectorAnimationView::displayScale() { return gDisplayScale; }

double VectorAnimationView::drawnScale() const {
  return gDisplayScale > 0 ? std::min(contentScale_, gDisplayScale) : contentScale_;
}

void VectorAnimationView::restartTimer() {
  timer_.invalidate();
  waiting_ = false;
  if (!playing_ || paused_ || !(speed_ > 0)) return;
  scheduleNextFrame();
}

// Frames fall on whole multiples of the frame interval on the queue's clock, so that animations
// of related paces (the gallery's waves at 12 frames a second, its accent at 30) change in the
// same turn and share one paint instead of each asking for its own.
void VectorAnimationView::scheduleNextFrame() {
  const double interval = 1.0 / (animation_->rate * speed_);
  const double now = queue_.now();
  const double next = (std::floor(now / interval + 1e-6) + 1) * interval;
  timer_ = queue_.scheduleTimer(next - now, Repeat::No, [this] {
    scheduleNextFrame();  // first: a tick that stops or waits replaces it
    tick();
  });
}

// Neither it nor any view above it hidden or faded out, not taken off its superview, and some of
// it inside the screen and inside every ancestor that clips. A view that has never been on one
// plays on its own (tools and tests draw such views directly).
bool VectorAnimationView::isShownOnScreen() {
  if (superview()) {
    placed_ = true;
  } else if (placed_) {
    return false;
  }
  for (std::shared_ptr<const View> view = shared_from_this(); view; view = view->superview()) {
    if (view->isHidden() || view->alpha() < 0.01) return false;
  }
  const Rect own = bounds();
  for (std::shared_ptr<const View> view = superview(); view; view = view->superview()) {
    if (!view->clipsToBounds() && view->superview()) continue;
    // A view turned away (no box on screen) gives NaN and counts as unseen.
    if (!convertRectTo(own, view.get()).intersects(view->bounds())) return false;
  }
  return true;
}

void VectorAnimationView::waitUntilShown() {
  waiting_ = true;
  timer_ = queue_.scheduleTimer(kShownCheckSeconds, Repeat::Yes, [this] {
    if (isShownOnScreen()) restartTimer();
  });
}

void VectorAnimationView::tick() {
  if (!isShownOnScreen()) return waitUntilShown();
  int last = totalFrames() - 1;
  if (frame_ < last) {
    ++frame_;
  } else if (mode_ == LoopMode::Loop) {
    frame_ = 0;
  } else {
    stop();
    return;
  }
  showFrame();
  if (mode_ == LoopMode::PlayOnce && frame_ == last) stop();
}

// How much the animation is scaled to be shown in the bounds: fitted inside them, or filling
// them when the view crops (a frame drawn at the size it is shown needs no scaling on screen).
double VectorAnimationView::fitScale() const {
  Size box = bounds().size;
  Size art = animation_->size;
  double across = box.width / art.width, down = box.height / art.height;
  return contentMode() == ContentMode::ScaleAspectFill ? std::max(across, down) : std::min(across, down);
}

// The bounds fitted to the animation's aspect ratio, in whole pixels.
Size VectorAnimationView::pixelSizeForBounds() const {
  Size art = animation_->size;
  double fit = fitScale();
  if (!(fit > 0) || !std::isfinite(fit)) return {0, 0};
  const double scale = drawnScale();
  double width = art.width * fit * scale;
  double height = art.height * fit * scale;
  double shrink = std::min(1.0, kMaxPixelSide / std::max(width, height));
  return {std::max(1.0, std::round(width * shrink)), std::max(1.0, std::round(height * shrink))};
}

// The part of a fitted frame, in its pixels, that the bounds show: all of it, unless the view
// crops a frame that fills it; then the centred box of the bounds' size.
Rect VectorAnimationView::visiblePixels(Size fitted) const {
  const Rect whole = Rect::make(0, 0, fitted.width, fitted.height);
  if (contentMode() != ContentMode::ScaleAspectFill || !clipsToBounds()) return whole;
  const double perPoint = fitted.width / (animation_->size.width * fitScale());
  const double width = std::clamp(std::round(bounds().size.width * perPoint), 1.0, fitted.width);
  const double height = std::clamp(std::round(bounds().size.height * perPoint), 1.0, fitted.height);
  return Rect::make(std::floor((fitted.width - width) / 2), std::floor((fitted.height - height) / 2), width, height);
}

// Draws the current frame at the fitted size and gives the cropped part of it.
Image VectorAnimationView::drawFrame(Size fitted, const Rect& crop) {
  const auto width = static_cast<std::size_t>(fitted.width);
  const auto height = static_cast<std::size_t>(fitted.height);
  const auto left = static_cast<std::size_t>(crop.origin.x);
  const auto top = static_cast<std::size_t>(crop.origin.y);
  const auto cropWidth = static_cast<std::size_t>(crop.size.width);
  const auto cropHeight = static_cast<std::size_t>(crop.size.height);
  const double perPoint = fitted.width / (animation_->size.width * fitScale());
  ++framesDrawn_;
  if (cropWidth == width && cropHeight == height) {
    std::vector<uint32_t> buffer(width * height, 0);
    rlottie::Surface surface(buffer.data(), width, height, width * 4);
    animation_->player->renderSync(static_cast<std::size_t>(frame_), surface);
    return Image::fromPixels(static_cast<int>(width), static_cast<int>(height), std::move(buffer), perPoint);
  }
  // rlottie's draw region places the whole animation inside the region rather than cropping it,
  // so the frame is drawn whole into a surface kept for the next one (no fresh pages to fault in
  // each frame) and only the part shown is kept.
  scratch_.assign(width * height, 0);
  rlottie::Surface surface(scratch_.data(), width, height, width * 4);
  animation_->player->renderSync(static_cast<std::size_t>(frame_), surface);
  std::vector<uint32_t> visible(cropWidth * cropHeight);
  for (std::size_t row = 0; row < cropHeight; ++row) {
    std::copy_n(scratch_.begin() + static_cast<std::ptrdiff_t>((top + row) * width + left), cropWidth,
                visible.begin() + static_cast<std::ptrdiff_t>(row * cropWidth));
  }
  // The part shown spans the bounds' width exactly, so it is laid down without stretching where
  // the bounds' width is whole pixels.
  const double shownPerPoint = bounds().size.width > 0 ? static_cast<double>(cropWidth) / bounds().size.width : perPoint;
  return Image::fromPixels(static_cast<int>(cropWidth), static_cast<int>(cropHeight), std::move(visible),
                           shownPerPoint);
}

void VectorAnimationView::showFrame() {
  Size pixels = pixelSizeForBounds();
  if (pixels.width <= 0) {
    setImage(Image());
    return;
  }
  const Rect crop = visiblePixels(pixels);
  if (pixels != cachedPixels_ || crop != cachedCrop_) {
    cachedPixels_ = pixels;
    cachedCrop_ = crop;
    std::vector<uint32_t>().swap(scratch_);
    kept_.reset(static_cast<std::size_t>(totalFrames()));
  }
  if (Image shown = kept_.picture(frame_); !shown.isNull()) {
    setImage(std::move(shown));
    return;
  }
  Image picture = drawFrame(pixels, crop);
  kept_.keep(frame_, picture);
  setImage(std::move(picture));
}

}  // namespace quorlith
