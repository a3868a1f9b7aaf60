#pragma once
// VectorAnimationView: a picture view that plays a vector animation (a Lottie JSON file) frame by
// frame. Frames advance on main-queue timers, one frame at the animation's own frame rate divided
// by the speed, on whole multiples of that interval on the queue's clock (so that animations of
// related paces change together), and a test drives it on the virtual clock. Each
// new frame is drawn once, at the view's size in pixels (its bounds fitted to the animation's
// aspect ratio, or filled with it for ScaleAspectFill, times the content scale), so that it is
// shown without scaling; a view that crops (ScaleAspectFill with clipping) draws only the part
// its bounds show. Frames are never drawn finer than the display shows them (a phone profile
// shown at one window pixel per point draws its frames at 1, not at the phone's 2). Drawn frames
// are kept run-length coded within a budget (kept_frames.h), so a loop draws each frame only
// once. A file that is missing, unreadable or holds no frames gives an error with the reason,
// and the caller shows nothing.
//
// Frames that nobody can see are not made: while the view is paused (its owner's screen is
// covered), it runs no timer at all; while it is hidden, fully faded, inside a hidden or faded
// view, taken off its superview, or lying wholly outside the screen or its clipping ancestors
// (a carousel card scrolled away), it shows no new frame and only looks, twice a second, whether
// it is shown again, then plays on from where it stopped.
//
//   auto accent = VectorAnimationView::load(queue, "VuiAnimation", Rect::make(0, 0, 120, 120));
//   if (accent) { (*accent)->play(LoopMode::Loop); tile->addSubview(*accent); }

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/animation/kept_frames.h"
#include "platform/geometry/geometry.h"
#include "platform/image/image.h"
#include "platform/result/result.h"
#include "platform/runloop/main_queue.h"
#include "platform/view/image_view.h"

namespace quorlith {

enum class LoopMode { PlayOnce, Loop };

class VectorAnimationView : public ImageView {
  struct Passkey {};

 public:
  // Pixels per point of the drawn frames unless setContentScale says otherwise.
  static constexpr double kDefaultContentScale = 2;
  // Drawn frames are kept, coded, while they fit in this many bytes (each view its own).
  static constexpr std::size_t kFrameCacheBytes = 32u << 20;

  // The pixels per point of the display the views are shown on (a window's zoom times its
  // device pixel ratio), for every view: frames are drawn at no more than this, as a finer one
  // would only be shrunk again on every paint. 0, the default, leaves the content scale alone.
  static void setDisplayScale(double pixelsPerPoint);
  static double displayScale();

  // The animation `name` in the resources folder: "VuiAnimation" reads resources/"VuiAnimation.json"
  // (a name that already ends in ".json" is taken as it is). Shows the first frame, not playing.
  static Result<std::shared_ptr<VectorAnimationView>> load(MainQueue& queue, const std::string& name, Rect frame);
  // The same for any animation file.
  static Result<std::shared_ptr<VectorAnimationView>> loadFile(MainQueue& queue, const std::filesystem::path& file,
                                                               Rect frame);

  struct Animation;  // the decoded animation, kept private to the implementation
  VectorAnimationView(Passkey, MainQueue& queue, std::unique_ptr<Animation> animation, Rect frame);
  ~VectorAnimationView() override;

  // Starts (or restarts, keeping the current frame) the frame timer. PlayOnce stops on the last
  // frame; Loop goes back to the first frame after the last.
  void play(LoopMode mode = LoopMode::Loop);
  // Stops the timer; the current frame stays on screen.
  void stop();
  bool isAnimationPlaying() const;
  // Holds the frames where they are without stopping: a paused view still counts as playing and
  // goes on from the same frame on resume(). For an owner whose screen is covered; resume()
  // also wakes a view waiting to be shown, once its owner has shown it.
  void pause();
  void resume();
  bool isPaused() const { return paused_; }
  // Whether it is waiting, unseen, to be shown again.
  bool isWaitingToBeShown() const { return waiting_; }

  // 1 is the animation's own pace; 0.4 plays it at 40 %. Zero or less stops the frames advancing
  // (the view stays "playing" and resumes when the speed is raised again).
  void setAnimationSpeed(double speed);
  double animationSpeed() const { return speed_; }

  int currentFrame() const { return frame_; }
  // Shows frame `frame` (clamped to the animation's frames) without changing whether it plays.
  void setCurrentFrame(int frame);
  int totalFrames() const;
  double frameRate() const;     // frames per second at speed 1
  Size animationSize() const;   // the size the file was authored at

  void setContentScale(double scale);  // e.g. the screen's scale; values ≤ 0 are ignored
  double contentScale() const { return contentScale_; }
  // The scale frames are drawn at: the content scale, capped by the display's.
  double drawnScale() const;

  // How many frames have been drawn so far (kept frames shown again are not counted).
  int framesDrawn() const { return framesDrawn_; }
  // The bytes its kept frames take.
  std::size_t keptFrameBytes() const { return kept_.bytes(); }

 private:
  void restartTimer();
  void scheduleNextFrame();
  void tick();
  bool isShownOnScreen();
  void waitUntilShown();
  void showFrame();
  double fitScale() const;
  Size pixelSizeForBounds() const;
  Rect visiblePixels(Size fitted) const;
  Image drawFrame(Size fitted, const Rect& crop);

  MainQueue& queue_;
  std::unique_ptr<Animation> animation_;
  Timer timer_;
  LoopMode mode_ = LoopMode::Loop;
  bool playing_ = false;
  bool paused_ = false;
  bool waiting_ = false;
  bool placed_ = false;  // it has been seen on a superview
  double speed_ = 1;
  double contentScale_ = kDefaultContentScale;
  int frame_ = 0;
  int framesDrawn_ = 0;
  // Frames drawn at `cachedPixels_`, by frame number.
  KeptFrames kept_{kFrameCacheBytes};
  Size cachedPixels_;
  Rect cachedCrop_;
  // The whole fitted frame that rlottie draws into before the shown part is copied out, kept
  // between frames so a loop does not allocate and clear a large picture each time.
  std::vector<uint32_t> scratch_;
};

}  // namespace quorlith
