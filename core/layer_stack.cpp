/*
 * Keeps the project's layer list and mirrors its order in the container's subview order, back of
 * the list at the back of the canvas. A new layer goes in at index 0 with its picture view added
 * on top of the container. Reorders move a layer in the list and then shift its view by a computed
 * subview position, counting a text layer's label as one more view. Labels pair with picture views
 * by equal centre, and parked views, those centred on deletedUndoLayerCenterPoint, leave the
 * canvas and come back through returnToCanvas. Deferred steps go through runLater, whose timers
 * the stack holds.
 */
#include "core/layer_stack.h"

#include <algorithm>
#include <string>

#include "core/layer_state.h"
#include "core/project_files.h"
#include "core/trim_box.h"
#include "core/uuid.h"
#include "platform/log/log.h"

namespace quorlith {

// Any other tab, including "Vector", "Save", "" and "Text" when text is not allowed, yields the
// Extra kind. reuseOrAddLayer passes false, so an empty layer reused on the Text tab becomes
// Extra.
std::string layerKindForTab(std::string_view activeTabName, bool textAllowed) {
  if (activeTabName == LayerKind::kWallpaper) return std::string(LayerKind::kWallpaper);
  if (activeTabName == LayerKind::kBrand) return std::string(LayerKind::kBrand);
  if (textAllowed && activeTabName == LayerKind::kText) return std::string(LayerKind::kText);
  return std::string(LayerKind::kExtra);
}

// A scale that is zero, negative or NaN becomes 1, so addPicture's division of pixel sizes by the
// scale always gives a finite frame.
LayerStack::LayerStack(std::shared_ptr<View> main, std::shared_ptr<View> container, double screenScale,
                       MainQueue& queue, LayerStackHost& host)
    : layerContainerViewMain(std::move(main)),
      layerContainerView(std::move(container)),
      screenScale_(screenScale > 0 ? screenScale : 1),
      queue_(queue),
      host_(host) {}

LayerStack::~LayerStack() = default;  // the timers go with it

// Spent timers are pruned first, so repeated calls keep the list from growing without bound.
void LayerStack::runLater(double delay, std::function<void()> work) {
  std::erase_if(timers_, [](const Timer& timer) { return !timer.isValid(); });
  timers_.push_back(queue_.scheduleTimer(delay, Repeat::No, std::move(work)));
}

// Every indexed read goes through this check, so a stale index after removals yields null instead
// of reading past the list.
bool LayerStack::activeIndexValid() const {
  return activeLayerIndex >= 0 && activeLayerIndex < static_cast<long>(layers.size());
}

std::shared_ptr<MVDrawingLayer> LayerStack::activeLayer() const {
  return activeIndexValid() ? layers[static_cast<size_t>(activeLayerIndex)] : nullptr;
}

std::shared_ptr<ImageView> LayerStack::activeImageView() const {
  auto layer = activeLayer();
  return layer ? layer->imageView : nullptr;
}

// Layers are matched by address, not by identifier.
long LayerStack::indexOfLayer(const MVDrawingLayer& layer) const {
  for (size_t i = 0; i < layers.size(); ++i)
    if (layers[i].get() == &layer) return static_cast<long>(i);
  return -1;
}

std::vector<std::shared_ptr<StickerLabelBase>> LayerStack::labelsPairedWith(const View& pictureView) const {
  std::vector<std::shared_ptr<StickerLabelBase>> paired;
  for (const auto& label : labels)
    if (label && label->center() == pictureView.center()) paired.push_back(label);
  return paired;
}

// --- Building layers ---

void LayerStack::initializeLayers() {
  // Only the lists are emptied; picture views and labels stay in their canvas views. tearDown is
  // the one that takes them off.
  layers.clear();
  labels.clear();
}

void LayerStack::addNewLayer() {
  const bool wallpaper = activeTabName == LayerKind::kWallpaper;
  if (wallpaper) {
    // Ends on the frontmost wallpaper, the one the new wallpaper goes in front of.
    for (long i = static_cast<long>(layers.size()) - 1; i >= 0; --i) {
      if (layers[static_cast<size_t>(i)]->isWallpaper()) {
        insertionInteger = i;
        areThereAnyWallpapers = true;
      }
    }
  }
  auto layer = std::make_shared<MVDrawingLayer>();
  // Index 0 is the front of the list, and the new picture view was just added on top of the
  // container, so list and canvas agree.
  layers.insert(layers.begin(), layer);
  initializeNewLayer(*layer);
  activeLayerIndex = 0;
  // Once the new layer is in at index 0, the frontmost wallpaper found above has moved one index
  // back, so moving the new layer to that old index puts it just in front of the wallpaper. With
  // [A, W], the loop finds W at 1; the insert gives [N, A, W]; moving N to 1 gives [A, N, W]. With
  // no wallpaper it goes to the very back.
  if (wallpaper) {
    if (insertionInteger != 0 || areThereAnyWallpapers)
      sendLayerBackOnIndex(insertionInteger);
    else
      sendLayerBackOnIndex(static_cast<long>(layers.size()) - 1);
  }
  host_.setUpResizingStrokeBorder();
}

void LayerStack::addNewLayerVector() {
  auto layer = std::make_shared<MVDrawingLayer>();
  layers.insert(layers.begin(), layer);
  initializeNewLayer(*layer);
  activeLayerIndex = 0;
}

void LayerStack::initializeNewLayer(MVDrawingLayer& layer) {
  layer.layerName = layerKindForTab(activeTabName, true);
  layer.layerID = newUuidString();
  layer.visible = true;
  setupImageViewForLayer(layer);
}

// The view spans the container and follows its size. Its geometry comes from a stored record only
// when there is a folder and an identifier isPlainFileName accepts; a missing or unreadable record
// leaves it full-size.
void LayerStack::setupImageViewForLayer(MVDrawingLayer& layer, std::vector<std::string>* notes) {
  auto view = std::make_shared<ImageView>(layerContainerView->bounds());
  view->setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight);
  layerContainerView->addSubview(view);
  layer.imageView = view;
  if (projectFolder.empty() || !isPlainFileName(layer.layerID)) return;
  std::optional<LayerStateRecord> record = readLayerStateFile(projectFolder, layer.layerID, notes);
  if (!record) return;
  applyLayerState(*view, *record);
  // Only the first layer whose record loads sets the canvas background; the flag keeps later
  // records from changing it.
  if (!setUpBackgroundColor) {
    // The colour is stored without its opacity; no colour means a transparent canvas.
    layerContainerViewMain->setBackgroundColor(record->backgroundColor ? record->backgroundColor->withAlpha(1)
                                                                       : Color::clear());
    setUpBackgroundColor = true;
  }
}

void LayerStack::setupLayerVisibility(MVDrawingLayer& layer) {
  if (!layer.imageView) return;
  layer.imageView->setHidden(!layer.visible);
  // Transparency is a percentage: 0 gives alpha 1, 25 gives 0.75, and 100 gives alpha 0.
  layer.imageView->setAlpha(1.0 - layer.transparency / 100.0);
}

void LayerStack::addTextLayer(std::shared_ptr<StickerLabelBase> label) {
  auto layer = std::make_shared<MVDrawingLayer>();
  layers.insert(layers.begin(), layer);
  initializeNewLayer(*layer);
  // The name is forced to Text whatever tab is open. The layer is added even when no label comes
  // with it.
  layer->layerName = std::string(LayerKind::kText);
  activeLayerIndex = 0;
  if (!label) return;
  // The centre of the container's bounds is also what the new picture view was framed on, so
  // labelsPairedWith links this label to its layer.
  label->setCenter(layerContainerView->bounds().center());
  labels.insert(labels.begin(), label);
  layerContainerView->addSubview(label);
  currentlyEditingLabel = std::move(label);
}

// --- Removing layers ---

void LayerStack::removeActiveLayer() {
  if (activeIndexValid()) {
    auto layer = layers[static_cast<size_t>(activeLayerIndex)];
    std::shared_ptr<ImageView> view = layer->imageView;
    if (view) view->removeFromSuperview();
    layers.erase(layers.begin() + activeLayerIndex);
    if (currentlyEditingLabel) {
      if (view)
        for (const auto& label : labelsPairedWith(*view)) label->removeFromSuperview();
      currentlyEditingLabel = nullptr;  // the label stays in `labels`
    }
  } else {
    diagnostic("removeActiveLayer: no active layer");
  }
  activeLayerIndex = 0;
  updateLayerTapGestures();
  // The check runs half a second later; if the list is empty by then, a fresh layer replaces it.
  runLater(0.5, [this] { checkIfAnyLayerPresent(); });
}

void LayerStack::checkIfAnyLayerPresent() {
  if (!layers.empty()) return;
  addNewLayer();
  host_.hideResizeBorder();
  // The change flag is cleared after the border goes, so the automatic empty layer does not count
  // as a user edit.
  didUserMakeChanges = false;
}

// Parked views only leave the canvas; their layers stay in the list, so returnToCanvas can put
// them back.
void LayerStack::deleteLayersOnDeleteLocation() {
  for (long i = static_cast<long>(layers.size()) - 1; i >= 0; --i) {
    const auto& view = layers[static_cast<size_t>(i)]->imageView;
    if (view && view->center() == deletedUndoLayerCenterPoint && view->superview()) {
      diagnostic("Find And Delete Old Layers " + std::to_string(i));
      view->removeFromSuperview();
    }
  }
  isUserTriggeringUndo = false;
}

void LayerStack::returnToCanvas(const std::shared_ptr<View>& view) {
  if (!view || view->superview()) return;
  long index = -1;
  for (size_t i = 0; i < layers.size(); ++i)
    if (layers[i]->imageView == view) index = static_cast<long>(i);
  if (index < 0) return;  // not a layer's picture view: never taken off
  // The search runs from the nearest layer in front outward. With [A, B, C], B off the canvas and
  // A on it, B goes directly below A; if no layer in front is on the canvas, B goes on top.
  for (long i = index - 1; i >= 0; --i) {
    const auto& inFront = layers[static_cast<size_t>(i)]->imageView;
    if (inFront && inFront->superview() == layerContainerView) {
      layerContainerView->insertSubviewBelow(view, *inFront);
      return;
    }
  }
  layerContainerView->addSubview(view);
}

void LayerStack::tearDown() {
  for (const auto& layer : layers) {
    if (!layer->imageView) continue;
    layer->imageView->removeFromSuperview();
    layer->imageView = nullptr;
  }
  for (const auto& label : labels)
    if (label) label->removeFromSuperview();
  layers.clear();
  labels.clear();
  currentlyEditingLabel = nullptr;
  // The timer list is emptied with the lists, so pending deferred steps go with their timers, as
  // on destruction.
  timers_.clear();
}

// --- Reordering ---

long LayerStack::positionInCanvas(const View& view) const {
  // The position among the container's subviews, where 0 is the back, or -1 when the view is not a
  // subview.
  auto index = layerContainerView->indexOfSubview(view);
  return index ? static_cast<long>(*index) : -1;
}

void LayerStack::moveInCanvas(const View& view, long position) {
  // A negative position clamps to 0, the back of the container.
  layerContainerView->moveSubview(view, static_cast<size_t>(std::max(0L, position)));
}

void LayerStack::moveEditedLabelsTo(const View& pictureView, long offset) {
  for (const auto& label : labelsPairedWith(pictureView)) {
    // The picture's position is read again for each label, because each move can shift it.
    long position = positionInCanvas(pictureView);
    if (position < 0 || positionInCanvas(*label) < 0) continue;  // not on the canvas
    moveInCanvas(*label, position + offset);
  }
}

void LayerStack::sendLayerFront() {
  if (activeLayerIndex == 0 || !activeIndexValid()) return;
  const size_t i = static_cast<size_t>(activeLayerIndex);
  auto active = layers[i];
  layers.erase(layers.begin() + static_cast<long>(i));
  layers.insert(layers.begin() + static_cast<long>(i) - 1, active);
  // After the swap, `layers[i]` is the layer just passed.
  const MVDrawingLayer& passed = *layers[i];
  const View* view = active->imageView.get();
  if (view) {
    long p = positionInCanvas(*view);
    long k = passed.isText() ? 1 : 0;  // jump over the passed text layer's label too
    // The view rises one place, one more over a passed text layer's label, and one more while a
    // label is being edited. At canvas position 3, passing a plain layer with no label in edit, it
    // moves to 4.
    if (p >= 0) moveInCanvas(*view, currentlyEditingLabel ? p + k + 2 : p + k + 1);
  }
  activeLayerIndex = static_cast<long>(i) - 1;
  if (currentlyEditingLabel && view) moveEditedLabelsTo(*view, 0);
}

void LayerStack::sendLayerBack() {
  if (!activeIndexValid()) return;
  const size_t i = static_cast<size_t>(activeLayerIndex);
  auto active = layers[i];
  const View* view = active->imageView.get();
  // The backmost layer stays where it is, but labels in edit are still realigned below.
  if (i + 1 < layers.size()) {
    const bool passedText = layers[i + 1]->isText();
    layers.erase(layers.begin() + static_cast<long>(i));
    layers.insert(layers.begin() + static_cast<long>(i) + 1, active);
    if (view) {
      long p = positionInCanvas(*view);
      // The view drops one place, or two when passing a text layer and its label: from 5 past a
      // text layer it moves to 3.
      if (p >= 0) moveInCanvas(*view, passedText ? p - 2 : p - 1);
    }
    activeLayerIndex = static_cast<long>(i) + 1;
  }
  if (currentlyEditingLabel && view) moveEditedLabelsTo(*view, 1);
}

void LayerStack::sendLayerBackOnIndex(long target) {
  const long count = static_cast<long>(layers.size());
  if (target >= 0 && target < count && activeIndexValid()) {
    auto active = layers[static_cast<size_t>(activeLayerIndex)];
    layers.erase(layers.begin() + activeLayerIndex);
    layers.insert(layers.begin() + target, active);
    if (active->imageView && positionInCanvas(*active->imageView) >= 0)
      moveInCanvas(*active->imageView, count - 1 - target);
    activeLayerIndex = target;
  }
  // The wallpaper insertion index is reset even when the target is out of range.
  insertionInteger = 0;
}

void LayerStack::updateLayerTapGestures() {
  for (long i = static_cast<long>(layers.size()) - 1; i >= 0; --i) {
    const auto& view = layers[static_cast<size_t>(i)]->imageView;
    if (!view) continue;
    // Each tag is the layer's list index, so a tap on a picture view identifies its layer.
    view->setTag(static_cast<int>(i));
    host_.attachLayerTapRecognizer(*view);
    view->setUserInteractionEnabled(true);
  }
  // Labels get their recognisers a second later, through runLater.
  runLater(1.0, [this] {
    for (const auto& label : labels)
      if (label) host_.attachLayerTapRecognizer(*label);
  });
}

// --- Placing pictures ---

void LayerStack::reuseOrAddLayer(NewLayerKind kind) {
  auto add = [&] { kind == NewLayerKind::Standard ? addNewLayer() : addNewLayerVector(); };
  // On an empty stack the one layer added here is empty and not text, so the check below reuses
  // it: it is renamed, and for Standard the border is shown again, but no second layer is added.
  if (layers.empty()) add();
  auto active = activeLayer();
  if (!active || active->hasPicture() || active->isText()) {
    add();
    return;
  }
  active->layerName = layerKindForTab(activeTabName, false);
  if (kind == NewLayerKind::Standard) host_.setUpResizingStrokeBorder();
}

void LayerStack::addPicture(const Image& picture, PictureSource source) {
  auto view = activeImageView();
  if (!view || picture.isNull()) return;
  // Effect results and freehand drawings keep where they were drawn, with margins of 10 and 3
  // pixels. Other pictures get no margin and are fitted to the canvas.
  const bool keepPlace = source == PictureSource::EffectResult || source == PictureSource::FreehandDrawing;
  const double margin = source == PictureSource::EffectResult ? 10 : source == PictureSource::FreehandDrawing ? 3 : 0;

  const Rect whole = Rect::make(0, 0, picture.pixelWidth(), picture.pixelHeight());
  Rect box = cropRectForImage(picture);
  // A picture without visible pixels is placed uncut. A widened box is kept inside the picture,
  // so that the frame matches the pixels cut and nothing is stretched.
  if (box.size.width <= 0 || box.size.height <= 0)
    box = whole;
  else
    box = box.insetBy(-margin, -margin).intersection(whole);
  Image cut = cropImage(picture, box);
  view->setImage(cut);
  // The transform is reset before the frame is set, so the new frame is not combined with the
  // previous picture's rotation or scale.
  view->setTransform(AffineTransform::identity());
  if (keepPlace) {
    const double s = screenScale_;
    // The pixel box becomes points: at scale 2, (30,30,40,40) becomes (15,15,20,20).
    view->setFrame(Rect::make(box.origin.x / s, box.origin.y / s, box.size.width / s, box.size.height / s));
  } else {
    const Rect canvas = layerContainerView->bounds();
    // An aspect fit, centred. On a 300×600 canvas a 40×20 cut gets a fit of min(7.5, 30) = 7.5, so
    // it is 300×150, centred.
    const double fit = std::min(canvas.width() / cut.pixelWidth(), canvas.height() / cut.pixelHeight());
    const Size size{cut.pixelWidth() * fit, cut.pixelHeight() * fit};
    view->setFrame(Rect{{canvas.midX() - size.width / 2, canvas.midY() - size.height / 2}, size});
  }
  registerPlacementForUndo();
  didUserMakeChanges = true;
  host_.updateStrokeBorder();
  updateLayerTapGestures();
}

void LayerStack::registerPlacementForUndo() {
  auto view = activeImageView();
  // The view is moved to its own centre, so nothing moves now. The way back recorded is
  // deletedUndoLayerCenterPoint, which is the parking point unless changed, so undoing the
  // placement parks the picture.
  if (view) host_.setTranslate(view->center(), view, deletedUndoLayerCenterPoint);
}

}  // namespace quorlith
