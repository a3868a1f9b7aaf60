/*
 * Owns the window's view tree and the screens in it: the gallery, one editor at a time, and layers
 * for hints, the camera picker, the heads-up display, alerts and a top layer, plus the
 * MVAppDelegate for which it serves as AppScreens. openNewProject() and openProject() either hand
 * the request to the gallery or present an editor directly; in the direct case the root answers
 * the editor's callbacks itself and records them in bareCalls_. Closing is a handshake:
 * dismissEditor() slides the editor's screen away while the editor tears itself down, and
 * release() runs on a later queue turn once both are done, reporting the outcome through
 * onEditorClosed.
 */
#include "app/app_root.h"

#include "app/covered_screen.h"
#include "app/editor_subsystems.h"
#include "core/project_files.h"
#include "core/project_folders.h"
#include "core/project_store.h"
#include "export/export_tools_factory.h"
#include "platform/log/log.h"

namespace quorlith {
namespace {

// A project whose flattened picture cannot be read opens at this size rather than at none.
constexpr Size kFallbackProjectSize{1080, 1080};

// Only the last recorded callback counts: a save followed by a cancel reads as Cancelled, and an
// empty list or any other last name also gives Cancelled.
EditorOutcome outcomeOf(const std::vector<std::string>& calls) {
  if (calls.empty()) return EditorOutcome::Cancelled;
  if (calls.back() == "viewControllerDidSaveDrawing") return EditorOutcome::Saved;
  if (calls.back() == "viewControllerDidDeleteDrawing") return EditorOutcome::Deleted;
  return EditorOutcome::Cancelled;
}

// A layer that is only where its subviews are: a touch beside them goes on to the screens below.
class TouchThroughLayer final : public View {
 public:
  using View::View;
  // View::hitTest returns the layer itself for a point on it that is on none of its subviews;
  // returning null then lets the touch reach the screens beneath.
  std::shared_ptr<View> hitTest(Point point) override {
    std::shared_ptr<View> hit = View::hitTest(point);
    return hit.get() == this ? nullptr : hit;
  }
};

}  // namespace

Result<void> InjectableFileSystem::writeFile(const std::filesystem::path& file, std::span<const uint8_t> bytes) {
  // While a failure is set nothing is written, and the error names only the file's last component,
  // for example "cannot write x.png: disk full".
  if (failure_) return Error{"cannot write " + file.filename().string() + ": " + *failure_};
  return ProjectFileSystem::writeFile(file, bytes);
}

AppRoot::AppRoot(AppRootServices services)
    : services_(std::move(services)),
      root_(std::make_shared<View>(services_.screen.boundsRect())),
      content_(std::make_shared<View>(services_.screen.boundsRect())),
      hints_(std::make_shared<TouchThroughLayer>(services_.screen.boundsRect())),
      topLayer_(std::make_shared<View>(services_.screen.boundsRect())),
      alerts_(services_.screen),
      hud_(services_.queue, services_.screen),
      others_(services_.queue) {
  // The subviews are added in a fixed order, content_ first and topLayer_ last, and the camera
  // layer is added only when a camera service is given.
  root_->setName("screen");
  root_->setBackgroundColor(Color::black());
  root_->setClipsToBounds(true);
  content_->setName("navigation");
  hints_->setName("hints");
  topLayer_->setName("windowTop");
  topLayer_->setUserInteractionEnabled(false);  // shows things, never takes a touch
  root_->addSubview(content_);
  root_->addSubview(hints_);
  if (services_.camera) {
    cameraPicker_ = std::make_unique<CameraImagePicker>(services_.picker, *services_.camera, alerts_,
                                                        services_.screen.boundsRect());
    root_->addSubview(cameraPicker_->layer());
  }
  root_->addSubview(hud_.layer());
  root_->addSubview(alerts_.layer());
  root_->addSubview(topLayer_);
  if (services_.desktopSinks) {
    desktopSheet_ = std::make_unique<DesktopActivitySheet>(alerts_, *services_.desktopSinks);
    desktopMenu_ = std::make_unique<DesktopDocumentMenu>(alerts_, *services_.desktopSinks);
  }
  // Built last because it keeps references to alerts_ and to this root as its AppScreens.
  appDelegate_ = std::make_unique<MVAppDelegate>(AppDelegateServices{
      services_.queue, services_.screen, services_.defaults, alerts_, services_.mail, *this, services_.configuration});
}

AppRoot::~AppRoot() {
  *alive_ = false;
  editor_.reset();
  gallery_.reset();
  appDelegate_.reset();
}

Presenters AppRoot::presenters() {
  // Each presenter falls back to others_ when the desktop or service version is absent, and the
  // picker falls back to services_.picker without a camera; the result holds references into this
  // root.
  ActivitySheetPresenter& sheet = desktopSheet_ ? static_cast<ActivitySheetPresenter&>(*desktopSheet_) : others_.activitySheet;
  DocumentMenuPresenter& menu = desktopMenu_ ? static_cast<DocumentMenuPresenter&>(*desktopMenu_) : others_.documentMenu;
  PrintPanelPresenter& printer = services_.printPanel ? *services_.printPanel : others_.printPanel;
  ImagePicker& picker = cameraPicker_ ? static_cast<ImagePicker&>(*cameraPicker_) : services_.picker;
  return Presenters{alerts_, hud_, sheet, printer, services_.mail, picker, menu, services_.urls, others_.album};
}

void AppRoot::launch() { appDelegate_->didFinishLaunchingWithOptions(); }

// --- AppScreens ---

GalleryScreen* AppRoot::visibleGallery() { return editor_ ? nullptr : gallery_.get(); }

// visibleGallery() is null whenever editor_ is set, including during the slide-out, until
// release() resets it.
MVDrawingViewController* AppRoot::visibleEditor() { return editorIsOpen() ? editor_.get() : nullptr; }

// Every layout variant opens on the same gallery, laid out for the screen it is given.
void AppRoot::showRootScreen(const std::string& layoutName) {
  // Any earlier gallery is taken out of the view tree and destroyed, so each call builds a new one
  // with fresh services.
  layoutName_ = layoutName;
  if (gallery_) {
    gallery_->view()->removeFromSuperview();
    gallery_.reset();
  }
  GalleryServices services{services_.queue, services_.screen, services_.defaults, presenters(), files_,
                           GyrandelLinks{services_.configuration.feedbackAddress, services_.configuration.storePage},
                           {}, services_.resources};
  gallery_ = std::make_unique<MVDrawingsViewController>(std::move(services), *this);
  gallery_->viewDidLoad();
  // Inserted at index 0 of content_, beneath any editor screen already there.
  content_->insertSubview(gallery_->view(), 0);
  gallery_->viewWillAppear();
}

void AppRoot::makeKeyAndVisible() { keyAndVisible_ = true; }

// --- Opening the editor ---

Result<void> AppRoot::openNewProject(Size pixels) {
  // The size is checked first, so an invalid request fails even when an editor is open.
  if (!isCreatableCanvasSize(pixels.width, pixels.height))
    return Error{"a project size must be between 1 and " + std::to_string(LayerPictureLimits::kMaxCanvasSide) +
                 " pixels on each side"};
  if (editorIsOpen()) return Error{"an editor is open already"};
  // Without a gallery the editor is presented directly. With one, the size goes into the gallery's
  // fields and the gallery performs its own segue, so success here only means the request was
  // handed on.
  if (!gallery_) return presentBare(std::nullopt, pixels);
  gallery_->projectWidthValue = static_cast<unsigned long>(pixels.width);
  gallery_->projectHeightValue = static_cast<unsigned long>(pixels.height);
  gallery_->performSegue(std::nullopt);
  return {};
}

Result<void> AppRoot::openProject(const std::string& drawingID) {
  // The same rule the gallery lists by, so a name opens here exactly when it has a tile.
  if (!isProjectFolderName(drawingID) || !isOpenableProjectFolder(photoDirectory(drawingID)))
    return Error{"there is no project \"" + drawingID + "\" in " + drawingsDirectory().string()};
  if (editorIsOpen()) return Error{"an editor is open already"};
  if (gallery_) {
    gallery_->populateDrawings();
    const auto& list = gallery_->drawings;
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (list[i].filename() == drawingID) {
        // The carousel's index is one past the list index, so the first listed project is item 1.
        gallery_->carouselDidSelectItemAtIndex(gallery_->carousel(), static_cast<int>(i) + 1);
        return {};
      }
    }
    return Error{"the gallery does not list the project \"" + drawingID + "\""};
  }
  Size size = projectPixelSize(photoDirectory(drawingID));
  // A zero or negative side means the flattened picture could not be read; the 1080 by 1080
  // fallback lets the project open anyway.
  if (size.width <= 0 || size.height <= 0) {
    diagnostic("the flattened picture of " + drawingID + " cannot be read; opening at 1080 x 1080");
    size = kFallbackProjectSize;
  }
  return presentBare(drawingID, size);
}

Result<void> AppRoot::presentBare(std::optional<std::string> drawingID, Size pixels) {
  projectSize_ = pixels;
  Presenters shown = presenters();
  EditorServices services{services_.queue, services_.screen, services_.defaults, shown, files_};
  giveEditorTheSubsystems(services);
  services.exportToolsFactory = &exportToolsFactory();
  // This root is passed to the editor, and its calls back to the root land in the bare answers
  // below.
  presentEditor(std::make_shared<MVDrawingViewController>(services, std::move(drawingID), *this));
  return {};
}

void AppRoot::presentEditor(std::shared_ptr<MVDrawingViewController> editor) {
  if (editorIsOpen()) {
    diagnostic("an editor is open already; the new one is dropped");
    return;
  }
  // An older editor still held, for example one still sliding out, is released first and reports
  // its outcome, so only one editor is held at a time.
  if (editor_) release(editor_.get());
  editor_ = std::move(editor);
  // Both flags belong to the previous editor's dismissal, so they start clear for the new one.
  dismissing_ = slidOut_ = false;
  editor_->viewDidLoad();
  editor_->viewWillAppear();
  content_->addSubview(editor_->view());
  // The editor fills the screen: the gallery under it neither draws nor animates meanwhile.
  if (gallery_) coverScreen(*gallery_->view(), Coverage::Covered);
  editor_->viewDidAppear();
}

void AppRoot::askBeforeClosingWindow(std::function<void()> closeWindow) {
  MVDrawingViewController* editor = visibleEditor();
  if (!editor) {
    closeWindow();
    return;
  }
  editor->askAboutUnsavedWork([closeWindow = std::move(closeWindow)](UnsavedWorkAnswer answer) {
    // Both Saved and Discard close the window; only Stay keeps it open.
    if (answer != UnsavedWorkAnswer::Stay) closeWindow();
  });
}

const std::vector<std::string>& AppRoot::galleryCalls() const {
  // With a gallery its record decides the outcome; otherwise the calls made to this root decide
  // it.
  return gallery_ ? gallery_->editorResults() : bareCalls_;
}

// --- The bare root's answers ---

void AppRoot::viewControllerDidSaveDrawing(MVDrawingViewController&) {
  // outcomeOf() compares against the names pushed here, so the strings in both places must match.
  bareCalls_.push_back("viewControllerDidSaveDrawing");
  hud_.show(HudMessage::success("Project saved"));
}

void AppRoot::viewControllerDidCancelDrawing(MVDrawingViewController&) {
  bareCalls_.push_back("viewControllerDidCancelDrawing");
  hud_.dismiss();
}

void AppRoot::viewControllerDidDeleteDrawing(MVDrawingViewController&) {
  bareCalls_.push_back("viewControllerDidDeleteDrawing");
  hud_.dismiss();
}

void AppRoot::dismissDrawingViewController(MVDrawingViewController& editor, Animated animated) {
  dismissEditor(editor, animated);
}

// --- Taking the editor away ---

// The screen slides down and goes; the editor itself goes once it has also torn itself down,
// which it may do while its screen is still sliding.
void AppRoot::dismissEditor(MVDrawingViewController& editor, Animated animated) {
  // A call for any editor other than the current one is ignored.
  if (editor_.get() != &editor) return;
  // A capture screen over a closing editor would leave the camera on over the gallery.
  if (cameraPicker_) cameraPicker_->dismiss();
  // release() is deferred to the next queue turn rather than run inside the teardown or the
  // animation's completion, and it is skipped if the root has gone.
  auto releaseSoon = [this, which = &editor, alive = std::weak_ptr<bool>(alive_)] {
    services_.queue.runNextTurn([this, which, alive] {
      if (alive.lock()) release(which);
    });
  };
  // A repeated call during the slide releases only once the slide is over and the editor is torn
  // down; whichever of the two finishes last triggers the release.
  if (dismissing_) {
    if (slidOut_ && editor.isTornDown()) releaseSoon();
    return;
  }
  dismissing_ = true;
  if (gallery_) coverScreen(*gallery_->view(), Coverage::Uncovered);  // seen as the editor slides away
  std::shared_ptr<View> screen = editor.view();
  auto gone = [this, screen, releaseSoon, alive = std::weak_ptr<bool>(alive_)](Finished) {
    if (!alive.lock()) return;
    screen->removeFromSuperview();
    slidOut_ = true;
    // Releases only if the editor in place is still the one that slid away and has already torn
    // down; otherwise a later dismissEditor() call does it.
    if (editor_ && editor_->view() == screen && editor_->isTornDown()) releaseSoon();
  };
  if (animated == Animated::No) {
    gone(Finished::Yes);
    return;
  }
  // The screen moves down by the screen's height over kDismissDuration: a centre at y 400 on an
  // 800-point screen ends at y 1200, out of view.
  screen->animate(services_.queue, AnimationTiming{kDismissDuration},
                  [&] { screen->setCenter(screen->center() + Point{0, services_.screen.bounds.height}); }, gone);
}

void AppRoot::release(const MVDrawingViewController* which) {
  if (!editor_ || editor_.get() != which) return;
  const EditorOutcome outcome = outcomeOf(galleryCalls());
  // The project's ID is passed on when it was saved, or when an existing project was cancelled; a
  // delete or a cancelled new project gives an empty ID.
  const std::string drawingID =
      outcome == EditorOutcome::Saved || (outcome == EditorOutcome::Cancelled && !editor_->isNewDrawing)
          ? editor_->drawingID
          : std::string();
  editor_->view()->removeFromSuperview();
  editor_.reset();
  dismissing_ = slidOut_ = false;
  // The gallery's appear hook runs before onEditorClosed is called.
  if (gallery_) gallery_->viewWillAppear();  // the gallery is in view again
  if (onEditorClosed) onEditorClosed(outcome, drawingID);
}

}  // namespace quorlith
