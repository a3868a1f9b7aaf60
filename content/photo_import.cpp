/*
 * Turns a picked or dropped photo into a picture layer. It first fits the photo into a transparent
 * bitmap of the canvas's pixel size, then trims the empty bands, sizes the layer from the trimmed
 * shape and centres it. A later turn of the main queue then moves the layer through the undoable
 * translate, into the visible part when zoomed in, and turns gestures back on. Every deferred
 * closure holds only a weak reference to the alive_ flag. Once the import is destroyed, queued
 * work and picker callbacks do nothing.
 */
#include "content/photo_import.h"

#include <algorithm>

#include "core/trim_box.h"
#include "platform/image/bitmap_context.h"
#include "platform/log/log.h"

namespace quorlith {

std::optional<Image> imageByScalingProportionallyToSize(const Image& picture, Size target) {
  // The sizes are read before the null check; they are used only after it passes.
  const double w = picture.pixelWidth(), h = picture.pixelHeight();
  if (picture.isNull() || !(target.width >= 1) || !(target.height >= 1)) {
    diagnostic("could not scale image");
    return std::nullopt;
  }
  Rect drawn = Rect::make(0, 0, w, h);
  // A picture that already has the target size is drawn 1:1 at the origin. Otherwise the smaller
  // factor fits it, and the band it leaves is split evenly. For example, 1000×500 into 800×800
  // gives sx 0.8 and sy 1.6, so it is drawn 800×400 at y 200.
  if (w != target.width || h != target.height) {
    const double sx = target.width / w, sy = target.height / h;
    const double s = std::min(sx, sy);
    drawn.size = {w * s, h * s};
    if (sx < sy)
      drawn.origin = {0, (target.height - h * s) / 2};
    else if (sx > sy)
      drawn.origin = {(target.width - w * s) / 2, 0};
  }
  // The bitmap uses scale 1 because target is already in pixels.
  BitmapContext context(target, 1, Opacity::Transparent);
  context.drawImage(picture.withScale(1), drawn);
  return context.takeImage();
}

Size layerSizeForPicture(Size trimmed, Size canvas) {
  const double m = std::min(canvas.width, canvas.height);
  const double cw = trimmed.width, ch = trimmed.height;
  // Only the trimmed ratio cw/ch is used, so pixel and point units of trimmed do not matter. A
  // zero height gives an m × m square.
  Size layer{ch == 0 ? m : m * cw / ch, m};
  constexpr double kLongestRatio = 20, kCanvasLengths = 4;
  // A zero side never counts as extreme, so it is never shrunk.
  const bool extreme = cw > 0 && ch > 0 && std::max(cw / ch, ch / cw) > kLongestRatio;
  if (!extreme) return layer;
  // For example, a 400×600 canvas with a 3000×100 trim gives m 400 and a 12000×400 layer, a ratio
  // of 30. The shrink is min(1, 1600/12000, 2400/400) ≈ 0.133, giving about 1600×53.
  const double shrink = std::min({1.0, kCanvasLengths * canvas.width / layer.width,
                                  kCanvasLengths * canvas.height / layer.height});
  return {layer.width * shrink, layer.height * shrink};
}

Point centreInVisiblePart(Point centre, const Rect& visible) {
  const Point middle = visible.center();
  // For example, visible (0, 300, 400, 400) starts at x 0 but not y 0, so the result keeps
  // centre.x and takes y 500.
  const bool startsAtLeft = visible.minX() == 0, startsAtTop = visible.minY() == 0;
  if (startsAtLeft && !startsAtTop) return {centre.x, middle.y};
  if (startsAtTop) return {middle.x, centre.y};
  return middle;
}

PhotoImport::PhotoImport(PhotoImportHost& host) : host_(host) {}

// Clearing the flag makes any closure still queued or held by the picker skip its work.
PhotoImport::~PhotoImport() { *alive_ = false; }

// Runs on the next turn of the main queue, unless the import has gone away by then.
void PhotoImport::later(std::function<void()> work) {
  host_.mainQueue().runNextTurn([alive = std::weak_ptr<bool>(alive_), work = std::move(work)] {
    if (auto flag = alive.lock(); flag && *flag) work();
  });
}

void PhotoImport::importAction() {
  diagnostic("Ask for Import Photo");
  showImportPrompt();
}

void PhotoImport::showImportPrompt() {
  std::vector<AlertButton> buttons;
  // The Camera button is offered only where a camera source exists. Every button's action goes
  // through later, so it runs on a following turn and only while the import exists.
  if (host_.imagePicker().isSourceAvailable(PickerSource::Camera))
    buttons.emplace_back("Camera", [this] { later([this] { showCameraPrompt(); }); });
  buttons.emplace_back("Photo Library", [this] { later([this] { showPhotoPrompt(); }); });
  buttons.emplace_back("Location Map", [this] { later([this] { host_.showMapImport(); }); });
  buttons.emplace_back("Cancel", ButtonStyle::Cancel);
  StyledAppearance look;
  look.look = StyledLook::Custom;
  look.iconName = "importIcon.png";
  look.color = Color::fromRGB(0x444444);
  host_.alertPresenter().present(Alert::styled(look, "", "From where would you like to import?", std::move(buttons)));
}

PickerRequest PhotoImport::request(PickerSource source) {
  PickerRequest request;
  request.source = source;
  request.allowsEditing = false;
  request.onPicked = [this, alive = std::weak_ptr<bool>(alive_)](Image photo) {
    if (auto flag = alive.lock(); flag && *flag) imagePickerDidFinishPicking(photo);
  };
  request.onCancel = [this, alive = std::weak_ptr<bool>(alive_)] {
    if (auto flag = alive.lock(); flag && *flag) imagePickerDidCancel();
  };
  // The file hand-over is attached only if an import was set before this request is built. It is
  // checked again when the file arrives.
  if (pickedFileImport_) {
    request.onPickedFile = [this, alive = std::weak_ptr<bool>(alive_)](std::filesystem::path file) {
      if (auto flag = alive.lock(); flag && *flag && pickedFileImport_) pickedFileImport_(file);
    };
  }
  return request;
}

void PhotoImport::setPickedFileImport(std::function<void(const std::filesystem::path&)> import) {
  pickedFileImport_ = std::move(import);
}

void PhotoImport::showCameraPrompt() {
  PickerRequest camera = request(PickerSource::Camera);
  camera.presentation = host_.isTablet() ? PickerPresentation::FullScreen : PickerPresentation::OverCurrentContext;
  host_.imagePicker().present(std::move(camera));
}

void PhotoImport::showPhotoPrompt() {
  ImagePicker& picker = host_.imagePicker();
  // A tablet without a photo library offers nothing; a phone presents the picker regardless.
  if (host_.isTablet() && !picker.isSourceAvailable(PickerSource::PhotoLibrary)) return;
  picker.present(request(PickerSource::PhotoLibrary));
}

void PhotoImport::imagePickerDidCancel() { diagnostic("image picker cancelled"); }

void PhotoImport::imagePickerDidFinishPicking(const Image& photo) { placePicture(photo, std::nullopt); }

void PhotoImport::placePicture(const Image& photo, std::optional<Point> centre) {
  LayerStack& stack = host_.layerStack();
  // Either an empty layer is reused or a new one is added. That layer becomes the active image
  // view filled below.
  stack.reuseOrAddLayer();
  std::shared_ptr<ImageView> view = stack.activeImageView();
  if (!view) return;

  const Rect canvas = stack.layerContainerView->bounds();
  // The fit is done in pixels (points × screen scale), so the photo keeps full screen resolution.
  const double scale = stack.screenScale();
  std::optional<Image> fitted =
      imageByScalingProportionallyToSize(photo, {canvas.width() * scale, canvas.height() * scale});
  if (!fitted) return;  // the layer prepared for it stays empty

  // The fit leaves transparent bands on two sides; the trim takes them off again.
  const Rect crop = cropRectForImage(*fitted);
  const Size layer = layerSizeForPicture(crop.size, canvas.size);
  view->setImage(cropImage(*fitted, crop));
  view->setBounds(Rect::make(0, 0, layer.width, layer.height));
  // A dropped picture uses its drop point; any other uses the host's centre for new pictures.
  view->setCenter(centre.value_or(host_.centreForNewPictures()));
  stack.host().updateStrokeBorder();
  stack.didUserMakeChanges = true;

  std::weak_ptr<ImageView> placed = view;
  const bool placedWhereDropped = centre.has_value();
  // Runs after this turn's layout. The zoom state is read again then, and nothing happens if the
  // layer was removed meanwhile.
  later([this, placed, placedWhereDropped] {
    auto layerView = placed.lock();
    if (!layerView) return;
    LayerStack& layers = host_.layerStack();
    Point centre = layerView->center();
    // A dropped picture already lies where the user can see it.
    if (host_.isZoomedInBeyondOpening() && !placedWhereDropped)
      centre = centreInVisiblePart(centre, host_.visibleCanvasRect());
    // Undo parks the new layer.
    layers.host().setTranslate(centre, layerView, layers.deletedUndoLayerCenterPoint);
    // The resizing border is set up only when zoomed in beyond the opening zoom.
    if (host_.isZoomedInBeyondOpening()) {
      layers.host().setUpResizingStrokeBorder();
      layers.host().updateStrokeBorder();
    }
    // The first-run guide, when it starts now, takes the touches: no manipulation meanwhile.
    if (!host_.startFirstRunGuideAfterPhoto()) host_.setUpGestures();
    // Tap gestures are refreshed whether or not the guide started.
    layers.updateLayerTapGestures();
  });
}

}  // namespace quorlith
