// The editor's side of the effects screen: the effects button (showEfxMenu:), which checks that
// there is a picture to filter, hands the screen the flattened project, the active layer and the
// canvas size, and shows it over the editor; and the screen's two results, a new front layer for
// the whole project or a new picture for the active layer.
#include <cmath>

#include "core/project_store.h"
#include "core/trim_box.h"
#include "editor/drawing_view_controller.h"
#include "platform/image/bitmap_context.h"
#include "platform/log/log.h"
#include "platform/paths/paths.h"

namespace quorlith {
namespace {

std::filesystem::path handOverFile(std::string_view name) { return Paths::documents() / std::string(name); }

void warn(AlertPresenter& alerts, const std::string& title, const std::string& text) {
  alerts.present(Alert::warning(title, text, {{"Ok", ButtonStyle::Cancel}}));
}

// A result cut to its visible pixels and 10 more on every side, kept inside the picture so that the
// frame matches the pixels cut. `clipped` tells whether the margin reached past the picture.
Rect resultBox(const Image& picture, bool& clipped) {
  const Rect whole = Rect::make(0, 0, picture.pixelWidth(), picture.pixelHeight());
  Rect box = cropRectForImage(picture);
  clipped = false;
  if (box.size.width <= 0 || box.size.height <= 0) return whole;  // nothing visible: placed uncut
  const Rect widened = box.insetBy(-10, -10);
  box = widened.intersection(whole);
  clipped = box != widened;
  return box;
}

}  // namespace

void MVDrawingViewController::buildEffectsScreen() {
  effectsButton->setAction("showEfxMenu:", [this] { showEfxMenu(); });
  actions_.add("showEfxMenu:", [this] { showEfxMenu(); });
}

void MVDrawingViewController::showEfxMenu() {
  if (vcor_) return;  // the screen is up already
  AlertPresenter& alerts = services_.presenters.alerts;
  auto active = stack_->activeImageView();
  if (!active || !active->hasImage()) {
    const auto layer = stack_->activeLayer();
    if (stack_->didUserMakeChanges) {
      if (layer && layer->isText())
        warn(alerts, "Text Layer", "You can't add effects to text layer. Select diffrent layer and try again");
      else
        warn(alerts, "Empty Layer", "You can't apply effects to current layer. Select diffrent layer and try again");
    } else if (isNewDrawing) {
      warn(alerts, "Empty Project", "You can't apply effects to empty project. Add some design to apply effects");
    } else {
      warn(alerts, "Empty Layer", "You can't apply effects to empty layer.");
    }
    return;
  }
  if (active->center() == LayerStack::kParkingPoint) {
    bool anyOnCanvas = false;
    for (const auto& layer : stack_->layers)
      if (layer->imageView && layer->imageView->center() != LayerStack::kParkingPoint) anyOnCanvas = true;
    if (anyOnCanvas)
      warn(alerts, "Empty Layer", "You can't apply effects to deleted layer, select diffrent layer and try again");
    else
      warn(alerts, "Empty Project", "You can't apply effects to empty project. Add some design to apply effects");
    return;
  }
  if (!services_.effectsScreenFactory) {
    diagnostic("effects: no effects screen was given to the editor");
    return;
  }
  services_.presenters.hud.show(HudMessage::busy());
  if (Result<void> written = writeEffectsHandOver(); !written) {
    // Never a screen over the pictures of an earlier opening.
    services_.presenters.hud.dismiss();
    diagnostic("effects: " + written.error().message);
    warn(alerts, "Effects not opened", written.error().message);
    return;
  }
  projectScrollView->setZoomLimits(0, 0);
  projectScrollView->setScrollEnabled(false);
  vcor_ = services_.effectsScreenFactory->makeEffectsScreen(*this);
  const std::shared_ptr<View>& screen = vcor_->view();
  view_->addSubview(screen);
  vcor_->viewDidLoad();
  // Presented full screen from below; the indicator goes once it is in place.
  const Point home = screen->center();
  screen->setCenter({home.x, home.y + view_->bounds().height()});
  view_->animate(services_.queue, AnimationTiming{0.3, 0}, [&] { screen->setCenter(home); },
                 whileOpen([this](Finished) { services_.presenters.hud.dismiss(); }));
  closeAllViews();
}

// The canvas size in points, the flattened project and the active layer drawn into the rectangle
// its picture view occupies (its frame: stretched there, not turned), both at the screen scale.
Result<void> MVDrawingViewController::writeEffectsHandOver() {
  const Size canvas = layerContainerView->bounds().size;
  services_.defaults.setInteger(EffectsHandOver::kProjectSizeWidth, static_cast<std::int64_t>(canvas.width));
  services_.defaults.setInteger(EffectsHandOver::kProjectSizeHeight, static_cast<std::int64_t>(canvas.height));
  if (auto stored = services_.defaults.synchronize(); !stored) diagnostic(stored.error().message);

  if (Result<void> made = services_.files.createDirectories(Paths::documents()); !made) return made;
  if (Result<void> flat = saveFlatDrawing(*stack_, handOverFile(EffectsHandOver::kProjectPreview), services_.files);
      !flat)
    return Error{"the project's picture cannot be written: " + flat.error().message};

  auto active = stack_->activeImageView();
  BitmapContext context(canvas, services_.screen.scale, Opacity::Transparent);
  context.drawImage(active->image(), active->frame());
  Result<std::vector<uint8_t>> png = context.takeImage().encode(ImageFormat::Png);
  if (!png) return Error{"the layer's picture cannot be encoded: " + png.error().message};
  if (Result<void> layer = services_.files.writeFile(handOverFile(EffectsHandOver::kLayerPreview), *png); !layer)
    return Error{"the layer's picture cannot be written: " + layer.error().message};
  return {};
}

void MVDrawingViewController::deleteEffectsHandOver() {
  for (auto name : {EffectsHandOver::kProjectPreview, EffectsHandOver::kLayerPreview})
    if (Result<void> removed = services_.files.removeTree(handOverFile(name)); !removed)
      diagnostic("effects: " + removed.error().message);
}

// A new layer in front of all others, cut to the result's visible pixels and 10 around them, where
// the pixels were; undo takes it away.
void MVDrawingViewController::viewControllerWithProjectImageDismissed(const Image& picture) {
  services_.presenters.hud.dismiss();
  stack_->addNewLayer();
  if (!picture.isNull()) stack_->addPicture(picture, PictureSource::EffectResult);
  deleteEffectsHandOver();
  setUpGestures();
  updateStrokeBorder();
}

// The active layer's picture replaced: the result cut to its visible pixels and 10 around them,
// centred where the layer was. The new picture keeps the layer's place in the stack, its kind and
// its transparency. No undo step.
void MVDrawingViewController::viewControllerWithActiveImageDismissed(const Image& picture) {
  services_.presenters.hud.dismiss();
  auto old = stack_->activeLayer();
  auto oldView = stack_->activeImageView();
  const Point centre = oldView ? oldView->center() : viewCenterPoint;
  const long place = stack_->activeLayerIndex;
  if (oldView) oldView->removeFromSuperview();
  stack_->removeActiveLayer();
  stack_->addNewLayer();
  if (old) {
    auto layer = stack_->activeLayer();
    layer->layerName = old->layerName;
    layer->visible = old->visible;
    layer->transparency = old->transparency;
    stack_->setupLayerVisibility(*layer);
  }
  stack_->sendLayerBackOnIndex(place);
  auto view = stack_->activeImageView();
  if (view && !picture.isNull()) {
    bool clipped = false;
    const Rect box = resultBox(picture, clipped);
    const double s = services_.screen.scale;
    view->setImage(cropImage(picture, box));
    view->setTransform(AffineTransform::identity());
    view->setFrame(Rect::make(box.origin.x / s, box.origin.y / s, box.size.width / s, box.size.height / s));
    // A layer reaching past the canvas keeps its pixels where they were: only the part on the
    // canvas came back, and centring that part would move it.
    if (!clipped) view->setCenter(centre);
    stack_->didUserMakeChanges = true;
  }
  stack_->updateLayerTapGestures();
  deleteEffectsHandOver();
  setUpGestures();
  updateStrokeBorder();
}

void MVDrawingViewController::effectsScreenDidClose() {
  if (!vcor_) return;
  std::shared_ptr<View> screen = vcor_->view();
  // Its last call is on its way out: let go of it once that has returned.
  nextTurn([this, screen] {
    if (screen) screen->removeFromSuperview();
    vcor_.reset();
  });
}

}  // namespace quorlith
