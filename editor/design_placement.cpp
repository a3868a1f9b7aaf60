// The design catalogues' side of the editor: placing a picked wallpaper or brand design as a
// picture layer, and the first-run guide's trigger that every placement shares.
#include "content/design_catalogue.h"
#include "content/photo_import.h"
#include "core/trim_box.h"
#include "editor/drawing_view_controller.h"
#include "platform/log/log.h"
#include "platform/paths/paths.h"

namespace quorlith {
namespace {

// The guide panel slides in over this time; the editor takes touches again once it is in place.
constexpr double kGuideSlideIn = 1.2;
constexpr double kGestureRefreshDelay = 0.5;
constexpr double kPhotoGuideDelay = 0.5;

}  // namespace

void MVDrawingViewController::downloadCovers() {
  if (services_.defaults.boolForKey(EditorDefaults::kShowAnimatedInfoOnce)) return;
  showFirstTimeInfo = true;
  if (guides_) guides_->showHint();
}

void MVDrawingViewController::showAnimatedInfoGuide() {
  ++firstRunGuideShows_;
  diagnostic("first-run guide shown");
  disableGestures = true;
  if (guides_) {
    guides_->startGuide();  // it gives the touches back as its panel lands and as it goes
    return;
  }
  later(kGuideSlideIn, [this] {
    view_->setUserInteractionEnabled(true);
    disableGestures = false;
  });
}

void MVDrawingViewController::guidePanelInPlace() { view_->setUserInteractionEnabled(true); }

void MVDrawingViewController::guideDidEnd() { disableGestures = false; }

Rect MVDrawingViewController::bottomToolbarFrame() const { return bottomToolbar->frame(); }

// The first placement after installation shows the guide once; the flag and the preference keep
// it from showing again.
void MVDrawingViewController::startFirstRunGuideIfPending() {
  if (!showFirstTimeInfo) return;
  showAnimatedInfoGuide();
  showFirstTimeInfo = false;
  view_->setUserInteractionEnabled(false);
  services_.defaults.setBool(EditorDefaults::kShowAnimatedInfoOnce, true);
  if (auto stored = services_.defaults.synchronize(); !stored) diagnostic(stored.error().message);
}

// A placed photo, dropped picture or finished stroke: while the hint is on screen the guide waits
// for the next placement; otherwise the panels close and the guide comes half a second later.
// Without guides to show, the placement ends as any other.
bool MVDrawingViewController::startFirstRunGuideAfterPhoto() {
  if (!guides_ || !showFirstTimeInfo || view_->viewWithTag(FirstRunGuides::kHintTag)) return false;
  closeAllViews();
  view_->setUserInteractionEnabled(false);
  showFirstTimeInfo = false;
  services_.defaults.setBool(EditorDefaults::kShowAnimatedInfoOnce, true);
  if (auto stored = services_.defaults.synchronize(); !stored) diagnostic(stored.error().message);
  disableGestures = true;  // the layers keep still until the guide has come and gone
  later(kPhotoGuideDelay, [this] { showAnimatedInfoGuide(); });
  return true;
}

void MVDrawingViewController::viewControllerWasDismissed1(bool picked) {
  if (!picked) return;
  stack_->reuseOrAddLayer();
  std::shared_ptr<ImageView> view = stack_->activeImageView();
  if (!view) return;

  // A missing picture places nothing and says nothing; the prepared layer stays empty.
  const std::string name = services_.defaults.findString(kDesignPatternImageName).value_or("");
  Result<Image> picture = loadDesignPicture(Paths::resources(), name, designPictureType(stack_->activeTabName));
  if (!picture) {
    diagnostic("design picture not placed: " + picture.error().message);
    return;
  }

  const Size canvas = layerContainerView->bounds().size;
  const double m = std::min(canvas.width, canvas.height);
  view->setFrame(Rect::make(0, 0, m, m));
  const Rect crop = cropRectForImage(*picture);
  const Size size = designLayerSize(designFitForTab(stack_->activeTabName), crop.width() / crop.height(), canvas);
  view->setImage(cropImage(*picture, crop));
  view->setBounds(Rect{{0, 0}, size});
  view->setCenter(viewCenterPoint);
  updateStrokeBorder();

  startFirstRunGuideIfPending();
  stack_->didUserMakeChanges = true;
  registerPlacementNextTurn(view);

  endTextEditing();
  closeAllViews();
  later(kGestureRefreshDelay, [this] {
    stack_->updateLayerTapGestures();
    if (resizeDeleteButton->isHidden()) {
      hideResizeBorder();
      setUpResizingStrokeBorder();
    }
    setUpGestures();
  });
}

// Undo parks the placed layer. A canvas zoomed in beyond its opening zoom gets the layer in the
// part the user sees, with its border shown.
void MVDrawingViewController::registerPlacementNextTurn(const std::shared_ptr<ImageView>& view) {
  nextTurn([this, placed = std::weak_ptr<ImageView>(view)] {
    auto layerView = placed.lock();
    if (!layerView) return;
    originalImageViewCenter = layerView->center();
    Point centre = layerView->center();
    const bool zoomedIn = isZoomedInBeyondOpening();
    if (zoomedIn) centre = centreInVisiblePart(centre, visibleCanvasRect());
    setTranslate(centre, layerView, stack_->deletedUndoLayerCenterPoint);
    if (zoomedIn) {
      setUpResizingStrokeBorder();
      updateStrokeBorder();
    }
  });
}

}  // namespace quorlith
