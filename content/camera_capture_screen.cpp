/*
 * Runs one camera capture: the constructor builds and lays out the views, start opens the live
 * view whose first real frame enables the shutter, and a picture, Cancel or a camera failure each
 * end the screen through finish. Every callback holds a weak copy of the alive_ flag, which the
 * destructor clears, and checks finished_, so nothing is reported after the screen ends; each
 * handler is moved out of handlers_ before finish so it runs at most once.
 */
#include "content/camera_capture_screen.h"

#include "platform/log/log.h"

namespace quorlith {
namespace {

constexpr double kMargin = 16;
constexpr double kCancelWidth = 88;

}  // namespace

CameraCaptureScreen::CameraCaptureScreen(Camera& camera, const Rect& frame, CameraCaptureHandlers handlers)
    : camera_(camera),
      handlers_(std::move(handlers)),
      view_(std::make_shared<View>(frame)),
      live_(std::make_shared<ImageView>()),
      waiting_(std::make_shared<Label>(Rect{}, "Starting the camera…")),
      bar_(std::make_shared<View>()),
      shutter_(std::make_shared<Button>()),
      cancel_(std::make_shared<Button>()) {
  view_->setName("cameraCapture");
  view_->setBackgroundColor(Color::black());
  live_->setName("cameraLiveView");
  live_->setContentMode(ContentMode::ScaleAspectFit);
  live_->setClipsToBounds(true);
  waiting_->setTextColor(Color::fromRGB(0xBBBBBB));
  waiting_->setAlignment(LabelAlignment::Center);
  bar_->setBackgroundColor(Color::fromRGB(0x1C1C1C));

  // A white disc in a grey ring, the camera's familiar shutter.
  shutter_->setName("cameraShutter");
  shutter_->setBackgroundColor(Color::white(1));
  shutter_->setCornerRadius(kShutterDiameter / 2);
  shutter_->setBorderWidth(4);
  shutter_->setBorderColor(Color::fromRGB(0x8E8E93));
  shutter_->setEnabled(false);
  shutter_->setAlpha(0.4);
  // The flag reads false or has expired once the screen is destroyed, so a tap arriving late does
  // nothing instead of reaching a dead object.
  std::weak_ptr<bool> alive = alive_;
  shutter_->setAction("takePicture", [this, alive] {
    if (auto flag = alive.lock(); flag && *flag) takePicture();
  });
  cancel_->setTitle("Cancel");
  cancel_->setTitleColor(Color::white(1));
  cancel_->setTitleFont(Font{"Helvetica", 17});
  cancel_->setAction("cancelCamera", [this, alive] {
    if (auto flag = alive.lock(); flag && *flag) cancel();
  });

  view_->addSubview(live_);
  view_->addSubview(waiting_);
  view_->addSubview(bar_);
  bar_->addSubview(shutter_);
  bar_->addSubview(cancel_);
  layOut();
}

CameraCaptureScreen::~CameraCaptureScreen() {
  *alive_ = false;
  // finish has already stopped the camera on every other ending, so it is stopped here only when
  // the screen is destroyed while still running.
  if (!finished_) camera_.stop();
}

void CameraCaptureScreen::setFrame(const Rect& frame) {
  view_->setFrame(frame);
  layOut();
}

void CameraCaptureScreen::layOut() {
  const Rect all = view_->bounds();
  // The bar keeps its full height unless the view is shorter, when it takes the whole height and
  // the picture area becomes zero; an 800-point view gives a picture of 704 and a bar at y 704.
  const double barHeight = std::min(kBarHeight, all.height());
  const Rect picture = Rect::make(0, 0, all.width(), all.height() - barHeight);
  live_->setFrame(picture);
  waiting_->setFrame(picture);
  bar_->setFrame(Rect::make(0, picture.maxY(), all.width(), barHeight));
  shutter_->setFrame(Rect::make(0, 0, kShutterDiameter, kShutterDiameter));
  shutter_->setCenter({all.width() / 2, barHeight / 2});
  // A 44-point-high button centred vertically in the bar: with the 96-point bar its top sits at
  // 26.
  cancel_->setFrame(Rect::make(kMargin, (barHeight - 44) / 2, kCancelWidth, 44));
}

Result<void> CameraCaptureScreen::start() {
  std::weak_ptr<bool> alive = alive_;
  LiveViewHandlers live;
  live.onFrame = [this, alive](Image frame) {
    if (auto flag = alive.lock(); flag && *flag && !finished_) showFrame(std::move(frame));
  };
  live.onFailure = [this, alive](std::string reason) {
    auto flag = alive.lock();
    if (!flag || !*flag || finished_) return;
    // Taken before finish so the failure is reported once, after the camera has already been
    // stopped.
    auto failed = std::move(handlers_.onFailure);
    finish();
    if (failed) failed(reason);
  };
  Result<void> started = camera_.startLiveView(std::move(live));
  // A camera that never started counts as finished, so the destructor does not stop it and no
  // callback reports anything.
  if (!started) finished_ = true;
  return started;
}

void CameraCaptureScreen::showFrame(Image frame) {
  // Null frames are ignored, so the waiting label stays up and the shutter stays disabled until a
  // real image arrives.
  if (frame.isNull()) return;
  live_->setImage(std::move(frame));
  waiting_->setHidden(true);
  // While a picture is on its way, new frames keep the shutter disabled.
  if (!pictureAsked_) {
    shutter_->setEnabled(true);
    shutter_->setAlpha(1);
  }
}

void CameraCaptureScreen::takePicture() {
  if (finished_ || pictureAsked_ || !live_->hasImage()) return;
  // One picture per screen: a second press while the first is on its way does nothing.
  pictureAsked_ = true;
  shutter_->setEnabled(false);
  std::weak_ptr<bool> alive = alive_;
  camera_.takePicture([this, alive](Result<Image> picture) {
    auto flag = alive.lock();
    if (!flag || !*flag || finished_) return;
    if (!picture || picture->isNull()) {
      // The live view goes on; the user may try again.
      diagnostic("the camera gave no picture: " + (picture ? std::string("an empty one") : picture.error().message));
      pictureAsked_ = false;
      shutter_->setEnabled(true);
      return;
    }
    // Moved out before finish, so the picture is handed over at most once and after the camera has
    // stopped.
    auto done = std::move(handlers_.onPicture);
    finish();
    if (done) done(std::move(picture).value());
  });
}

void CameraCaptureScreen::cancel() {
  if (finished_) return;
  auto done = std::move(handlers_.onCancel);
  finish();
  if (done) done();
}

void CameraCaptureScreen::finish() {
  // Marked finished before stopping, so frames or failures the camera reports while stopping are
  // dropped.
  finished_ = true;
  camera_.stop();
}

}  // namespace quorlith
