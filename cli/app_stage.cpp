/*
 * Stands in for the gallery around one drawing editor at a time. It builds a screen-sized root
 * view with the editor's content view under the HUD and alert layers. present() wires the editor
 * to those presenters and the injectable file system, then runs its appearance calls in order. The
 * delegate callbacks record how the editor ended. Dismissal slides the editor's screen away, and
 * release() drops the editor only once it has both slid out and torn itself down, whichever comes
 * last. Only then is onEditorClosed called.
 */
#include "cli/app_stage.h"

#include "core/project_files.h"
#include "core/project_store.h"
#include "platform/log/log.h"

namespace quorlith::cli {
namespace {

// Length of the slide-down animation that takes a closing editor's screen away.
constexpr double kDismissDuration = 0.3;
// A project whose flattened picture cannot be read opens at this size rather than at none.
constexpr Size kFallbackProjectSize{1080, 1080};

}  // namespace

Result<void> InjectableFileSystem::writeFile(const std::filesystem::path& file, std::span<const uint8_t> bytes) {
  // While a failure is set, nothing reaches the real file system. The message carries only the
  // file's name and the injected reason.
  if (failure_) return Error{"cannot write " + file.filename().string() + ": " + *failure_};
  return ProjectFileSystem::writeFile(file, bytes);
}

std::optional<Size> storedProjectSize(const std::string& drawingID) {
  Result<PixelRect> flat = Image::probeFile(photoDirectory(drawingID) / ProjectFile::kFlat);
  // A zero or negative side counts as unreadable too, so the caller falls back to its default size
  // rather than opening an empty canvas.
  if (!flat || flat->width <= 0 || flat->height <= 0) return std::nullopt;
  return Size{static_cast<double>(flat->width), static_cast<double>(flat->height)};
}

AppStage::AppStage(MainQueue& queue, const Screen& screen, ImagePicker& picker, UserDefaults& defaults)
    : queue_(queue),
      screen_(screen),
      defaults_(defaults),
      root_(std::make_shared<View>(screen.boundsRect())),
      content_(std::make_shared<View>(screen.boundsRect())),
      alerts_(screen),
      hud_(queue, screen),
      others_(queue),
      picker_(picker) {
  root_->setName("screen");
  root_->setBackgroundColor(Color::black());
  root_->setClipsToBounds(true);
  root_->addSubview(content_);
  root_->addSubview(hud_.layer());
  root_->addSubview(alerts_.layer());
}

AppStage::~AppStage() {
  *alive_ = false;
  editor_.reset();
}

Result<void> AppStage::openNewProject(Size pixels) {
  // Written as a negation so that NaN sides, which fail every comparison, are rejected as well.
  // For example, 0 x 500 and 30000 x 10 are both refused.
  if (!(pixels.width >= 1 && pixels.height >= 1 && pixels.width <= 20000 && pixels.height <= 20000))
    return Error{"a project size must be between 1 and 20000 pixels on each side"};
  return present(std::nullopt, pixels);
}

Result<void> AppStage::openProject(const std::string& drawingID) {
  // The ID is checked before it is used in a path. A folder without a layers file is not treated
  // as a project.
  if (!isUsableLayerID(drawingID) || !entryExists(photoDirectory(drawingID) / ProjectFile::kLayers))
    return Error{"there is no project \"" + drawingID + "\" in " + drawingsDirectory().string()};
  std::optional<Size> size = storedProjectSize(drawingID);
  if (!size) diagnostic("the flattened picture of " + drawingID + " cannot be read; opening at 1080 x 1080");
  return present(drawingID, size.value_or(kFallbackProjectSize));
}

Result<void> AppStage::present(std::optional<std::string> drawingID, Size pixels) {
  // A torn-down editor whose screen is still sliding away is dropped at once, so a new one can
  // open without waiting for the animation.
  if (editor_ && !editor_->isTornDown()) return Error{"an editor is open already"};
  if (editor_) release(editor_.get());
  projectSize_ = pixels;
  dismissing_ = slidOut_ = false;
  Presenters presenters{alerts_, hud_, others_.activitySheet, others_.printPanel,
                        others_.mail, picker_, others_.documentMenu, others_.urls};
  EditorServices services{queue_, screen_, defaults_, presenters, files_, nullptr};
  editor_ = std::make_shared<MVDrawingViewController>(services, std::move(drawingID), *this);
  editor_->viewDidLoad();
  editor_->viewWillAppear();
  content_->addSubview(editor_->view());
  editor_->viewDidAppear();
  return {};
}

void AppStage::viewControllerDidSaveDrawing(MVDrawingViewController& editor) {
  galleryCalls_.push_back("viewControllerDidSaveDrawing");
  outcome_ = EditorOutcome::Saved;
  closingID_ = editor.drawingID;
  hud_.show(HudMessage::success("Project saved"));
}

void AppStage::viewControllerDidCancelDrawing(MVDrawingViewController& editor) {
  galleryCalls_.push_back("viewControllerDidCancelDrawing");
  outcome_ = EditorOutcome::Cancelled;
  // A cancelled project that was never stored reports no ID to onEditorClosed.
  closingID_ = editor.isNewDrawing ? "" : editor.drawingID;
  hud_.dismiss();
}

void AppStage::viewControllerDidDeleteDrawing(MVDrawingViewController&) {
  galleryCalls_.push_back("viewControllerDidDeleteDrawing");
  outcome_ = EditorOutcome::Deleted;
  closingID_.clear();
  hud_.dismiss();
}

// The screen slides down and goes; the editor itself goes once it has also torn itself down,
// which it may do while its screen is still sliding.
void AppStage::dismissDrawingViewController(MVDrawingViewController& editor, Animated animated) {
  if (editor_.get() != &editor) return;
  // Release waits a queue turn so the editor is not destroyed inside its own call. The weak
  // pointer stops the callback once the stage is gone, and the editor pointer is only compared,
  // never used.
  auto releaseSoon = [this, which = &editor, alive = std::weak_ptr<bool>(alive_)] {
    queue_.runNextTurn([this, which, alive] {
      if (alive.lock()) release(which);
    });
  };
  // A second call comes when the editor tears down after the slide began. If the screen has
  // already gone, release now; otherwise gone() will.
  if (dismissing_) {
    if (slidOut_ && editor.isTornDown()) releaseSoon();
    return;
  }
  dismissing_ = true;
  std::shared_ptr<View> screen = editor.view();
  auto gone = [this, screen, releaseSoon, alive = std::weak_ptr<bool>(alive_)](Finished) {
    if (!alive.lock()) return;
    screen->removeFromSuperview();
    slidOut_ = true;
    // Release only if this editor is still current and has finished tearing down; if not, its
    // later dismiss call does it.
    if (editor_ && editor_->view() == screen && editor_->isTornDown()) releaseSoon();
  };
  if (animated == Animated::No) {
    gone(Finished::Yes);
    return;
  }
  // Moves the centre down by one screen height, so the screen ends just below the bottom edge.
  // With an 800-point screen, a centre at y 400 goes to 1200.
  screen->animate(queue_, AnimationTiming{kDismissDuration}, [&] { screen->setCenter(screen->center() + Point{0, screen_.bounds.height}); },
                  gone);
}

void AppStage::release(const MVDrawingViewController* which) {
  // Stale calls for an editor that has been replaced or already dropped do nothing.
  if (!editor_ || editor_.get() != which) return;
  editor_->view()->removeFromSuperview();
  editor_.reset();
  dismissing_ = slidOut_ = false;
  // The outcome and ID are those the last delegate callback set. With no callback, the outcome is
  // Cancelled with an empty ID.
  if (onEditorClosed) onEditorClosed(outcome_, closingID_);
}

}  // namespace quorlith::cli
