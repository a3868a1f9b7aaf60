/*
 * Drives the drawing panel's tools on the canvas in two modes. Shape tools draw on a
 * DrawingOverlayView over the canvas, whose finished stroke is trimmed, backed up to disk and
 * placed into a layer. The stamp brush draws straight into a layer's image view through a
 * DragGestureRecognizer on the layer container. chooseTool and enterDrawingMode switch between
 * them by showing the overlay or attaching the recogniser, closing one before opening the other.
 * Panel values pass through toolSettings_ to the brush and to user defaults, and startUp makes the
 * overlay and tools the later calls use.
 */
#include "drawing/drawing_controller.h"

#include <algorithm>
#include <cmath>

#include "core/project_files.h"
#include "core/project_store.h"
#include "drawing/stroke_placement.h"
#include "platform/log/log.h"

namespace quorlith {
namespace {

// trunc(100 − 100v) in single precision, never below 0.
unsigned transparencyForOpacity(float value) {
  // Opacity 0.75 gives 100 − 75 = 25; an opacity above 1 makes t negative and gives 0.
  const float t = 100.0f - 100.0f * value;
  return t > 0 ? static_cast<unsigned>(std::trunc(t)) : 0u;
}

// trunc(2v) in single precision, never below 0.
unsigned lineWidthForSize(float value) {
  const float w = 2.0f * value;
  return w > 0 ? static_cast<unsigned>(std::trunc(w)) : 0u;
}

}  // namespace

DrawingController::DrawingController(DrawingToolsHost& host, std::filesystem::path resources)
    : host_(host), resources_(std::move(resources)) {
  // Made once here, so attaching and detaching only move the same recogniser between views.
  dragGestureR_ = std::make_shared<DragGestureRecognizer>();
  dragGestureR_->setDelegate(this);
}

DrawingController::~DrawingController() { tearDown(); }

void DrawingController::initializeTools() {
  drawingTools_.clear();
  // The brush is the only tool made; its last argument is a callback that does nothing.
  drawingTools_.push_back(std::make_unique<MVBrushTool>(std::string(MVToolSettings::kBrush), host_.screen().scale,
                                                        BrushServices{host_.userDefaults(), resources_}, [] {}));
}

MVDrawingTool* DrawingController::activeTool() const {
  // Matched by name against toolSettings_.drawingTool; null when no tool carries that name.
  for (const auto& tool : drawingTools_)
    if (tool->toolName() == toolSettings_.drawingTool) return tool.get();
  return nullptr;
}

void DrawingController::updateDrawingToolTitle() {
  drawingToolTitle_ = toolSettings_.drawingTool;
  diagnostic("drawing tool: " + drawingToolTitle_);
}

// The editor's start: the tools, the stored settings, the brush as the tool (always tinting its
// stamps), the size slider's start, the pen, and the overlay ready on the canvas.
void DrawingController::startUp() {
  initializeTools();
  toolSettings_.loadFromUserDefaults(host_.userDefaults());
  // Whatever tool was stored, the brush is set as the tool at every start.
  toolSettings_.drawingTool = std::string(MVToolSettings::kBrush);
  host_.userDefaults().setBool(ToolSettingsKeys::kColorBrushBool, true);
  // A failure to store the defaults is only logged; startUp carries on.
  if (auto stored = host_.userDefaults().synchronize(); !stored) diagnostic(stored.error().message);
  updateDrawingToolTitle();

  auto canvas = host_.canvasSurface();
  auto container = host_.layerContainer();
  // Sized to the layer container, or to an empty frame when there is none.
  drawingView_ = std::make_shared<DrawingOverlayView>(container ? container->frame() : Rect{}, host_.screen().scale,
                                                      host_.mainQueue());
  drawingView_->setDelegate(this);
  drawingView_->setHidden(true);
  drawingView_->setTouchEnabled(false);
  if (canvas) canvas->addSubview(drawingView_);

  // The slider and colour reach the overlay just made. chooseTool then picks item 0 at the
  // starting opacity, and enterDrawingMode applies the mode that choice left.
  sizeSliderChanged(DrawingSliders::kSizeStart);
  setBrushColor(kStartColor);
  chooseTool(0, DrawingSliders::kOpacityStart);
  enterDrawingMode();
}

void DrawingController::saveSettings() { toolSettings_.saveToUserDefaults(host_.userDefaults()); }

// --- Modes ---

void DrawingController::enterDrawingMode() {
  onCanvas_ = true;
  // setCustomToolActive picks the mode: the brush draws through the recogniser on the layer
  // container, a shape through the overlay, and one is shut before the other opens.
  if (setCustomToolActive) {
    hideOverlay();
    attachBrushRecognizer();
  } else {
    detachBrushRecognizer();
    showOverlayOnCanvas();
  }
}

void DrawingController::leaveDrawingMode() {
  onCanvas_ = false;
  detachBrushRecognizer();
  hideOverlay();
}

void DrawingController::showOverlayOnCanvas() {
  if (!drawingView_) return;
  auto canvas = host_.canvasSurface();
  auto container = host_.layerContainer();
  // The overlay follows the container's current frame each time it is shown.
  if (container) drawingView_->setFrame(container->frame());
  drawingView_->clear();
  if (canvas) {
    // Added only when it is not already there, then raised above the canvas's other subviews.
    if (drawingView_->superview() != canvas) canvas->addSubview(drawingView_);
    canvas->bringSubviewToFront(*drawingView_);
    // The overlay's touch recogniser sits on the canvas, not on the overlay, and is added only
    // when it is not there yet.
    if (drawingView_->touchRecognizer()->view() != canvas) canvas->addGestureRecognizer(drawingView_->touchRecognizer());
  }
  drawingView_->setHidden(false);
  drawingView_->setDelegate(this);
  drawingView_->setTouchEnabled(true);
}

void DrawingController::hideOverlay() {
  if (!drawingView_) return;
  drawingView_->setTouchEnabled(false);  // a stroke under way ends as a lift
  drawingView_->setHidden(true);
  // Removed from whichever view holds it, if any.
  if (auto canvas = drawingView_->touchRecognizer()->view())
    canvas->removeGestureRecognizer(*drawingView_->touchRecognizer());
}

void DrawingController::attachBrushRecognizer() {
  auto container = host_.layerContainer();
  // Guarded so a second attach does not add the same recogniser again.
  if (container && dragGestureR_->view() != container) container->addGestureRecognizer(dragGestureR_);
}

void DrawingController::detachBrushRecognizer() {
  if (brushFinger_) brushStrokeEnded(lastBrushTouch_);  // the stroke under way ends as a lift
  if (auto attached = dragGestureR_->view()) attached->removeGestureRecognizer(*dragGestureR_);
}

// --- The panel's choices ---

void DrawingController::chooseTool(long item, float opacitySliderValue) {
  // An item out of range is logged and ignored, leaving mode and tool as they were.
  if (item < 0 || item >= DrawingToolItems::kCount) {
    diagnostic("no drawing tool " + std::to_string(item));
    return;
  }
  onCanvas_ = true;
  // Every valid choice starts from shape mode with the overlay shown; items past kLastShape then
  // switch to the brush.
  setCustomToolActive = false;
  detachBrushRecognizer();
  showOverlayOnCanvas();
  if (item <= DrawingToolItems::kLastShape) {
    // Items up to kLastShape map onto ShapeKind values by number.
    drawingView_->setToolKind(static_cast<ShapeKind>(item));
    return;
  }
  setCustomToolActive = true;
  // The pattern is named after the item: item 12 stores "vectorDesign12".
  host_.userDefaults().setString(ToolSettingsKeys::kBrushPatternImageName, "vectorDesign" + std::to_string(item));
  hideOverlay();
  attachBrushRecognizer();
  // Only a brush choice takes its transparency from the opacity passed in.
  toolSettings_.transparency = transparencyForOpacity(opacitySliderValue);
}

void DrawingController::sizeSliderChanged(float value) {
  // The overlay takes the raw slider value as its width; the brush gets lineWidthForSize, so 3.7
  // gives trunc(7.4) = 7.
  if (drawingView_) drawingView_->setLineWidth(static_cast<double>(value));
  toolSettings_.lineWidth = lineWidthForSize(value);
}

void DrawingController::opacitySliderChanged(float value) {
  if (drawingView_) drawingView_->setAlpha(static_cast<double>(value));
  toolSettings_.transparency = transparencyForOpacity(value);
}

void DrawingController::setBrushColor(const Color& color) {
  if (drawingView_) drawingView_->setLineColor(color);
  toolSettings_.primaryColor = color;
}

DrawingToolsState DrawingController::state() const {
  DrawingToolsState s;
  s.mode = mode();
  s.drawingTool = toolSettings_.drawingTool;
  s.lineWidth = toolSettings_.lineWidth;
  s.transparency = toolSettings_.transparency;
  s.primaryColor = toolSettings_.primaryColor;
  if (drawingView_) {
    s.shapeKind = static_cast<int>(drawingView_->toolKind());
    s.overlayLineWidth = drawingView_->lineWidth();
    s.overlayOpacity = drawingView_->alpha();
    // Counted as shown only when it is visible, touchable and its recogniser is on a view.
    s.overlayShown = !drawingView_->isHidden() && drawingView_->isTouchEnabled() && drawingView_->touchRecognizer()->view();
    s.stroking = drawingView_->isStroking();
  }
  for (const auto& tool : drawingTools_)
    if (auto* brush = dynamic_cast<MVBrushTool*>(tool.get())) s.stampName = brush->stampName();
  s.brushAttached = dragGestureR_->view() != nullptr;
  // A shape stroke on the overlay or a held brush finger both count as stroking.
  s.stroking = s.stroking || brushFinger_.has_value();
  return s;
}

std::vector<DrawingToolAction> DrawingController::actions() { return {}; }

void DrawingController::tearDown() {
  // The finger is forgotten without ending its stroke, so tearing down places nothing.
  brushFinger_.reset();
  for (const auto& tool : drawingTools_)
    if (auto stroke = tool->drawingImageView()) stroke->removeFromSuperview();
  drawingTools_.clear();
  if (auto attached = dragGestureR_->view()) attached->removeGestureRecognizer(*dragGestureR_);
  // Both delegates are cleared so no callback reaches this controller after teardown.
  dragGestureR_->setDelegate(nullptr);
  if (drawingView_) {
    drawingView_->setDelegate(nullptr);
    if (auto canvas = drawingView_->touchRecognizer()->view())
      canvas->removeGestureRecognizer(*drawingView_->touchRecognizer());
    drawingView_->removeFromSuperview();
  }
}

// --- Where a stroke goes ---

void DrawingController::chooseStrokeLayer() { host_.layerStack().reuseOrAddLayer(NewLayerKind::Vector); }

// The container's bounds in device pixels: 375 by 667 points at scale 3 give 1125 by 2001.
PixelRect DrawingController::canvasPixels() const {
  auto container = host_.layerContainer();
  const double s = host_.screen().scale;
  if (!container) return {};
  const Size size = container->bounds().size;
  return {0, 0, static_cast<int>(std::lround(size.width * s)), static_cast<int>(std::lround(size.height * s))};
}

// --- Shape strokes ---

void DrawingController::drawingOverlayDidEndStroke(DrawingOverlayView& overlay) {
  LayerStack& stack = host_.layerStack();
  // Set before any early return, so even a layer tap or an empty stroke marks the stack changed.
  stack.didUserMakeChanges = true;
  // This check comes first, so a layer tap never places a stroke.
  if (host_.touchWasLayerTap()) {
    // The touch was a tap that selects a layer: manipulation mode instead, nothing placed.
    host_.forgetLayerTap();
    host_.setUpGestures();
    stack.updateLayerTapGestures();
    overlay.clear();
    return;
  }
  // A stroke that left nothing visible (a quick touch) places nothing and takes no layer, so no
  // empty layer is left in front of the others.
  PixelRect area;
  const Image drawn = overlay.drawnPicture(area);
  // The overlay fills `area` with where the drawn picture sits; trimStroke takes that origin and
  // the canvas in pixels.
  auto cut = drawn.isNull() ? std::nullopt : trimStroke(drawn, area.x, area.y, canvasPixels());
  // Cleared whether or not anything is placed.
  overlay.clear();
  if (!cut) {
    stack.updateLayerTapGestures();
    return;
  }
  // A layer is chosen only once the cut is known to hold something.
  chooseStrokeLayer();
  std::shared_ptr<MVDrawingLayer> layer = stack.activeLayer();
  std::shared_ptr<ImageView> view = stack.activeImageView();
  // With no active layer or view after the choice, the stroke is dropped.
  if (!layer || !view) return;
  // The layer receives the copy read back from disk, or the cut itself when that fails.
  cut->picture = keepBackupCopy(cut->picture, layer->layerID);
  placeTrimmedStroke(*view, *cut, host_.screen().scale);
  stack.updateLayerTapGestures();
  host_.registerStrokeForUndoNextTurn(view);
  host_.strokePlacedForFirstRunGuide();
}

// The stroke is written to the scratch folder and the layer shows the copy read back. The copy is
// a convenience: when it cannot be written or read, the layer shows the stroke as drawn.
Image DrawingController::keepBackupCopy(const Image& cut, const std::string& layerID) {
  // The layer ID becomes a file name, so an ID that is not a plain name is never written.
  if (!isPlainFileName(layerID)) {
    diagnostic("stroke copy not kept: \"" + layerID + "\" is not a file name");
    return cut;
  }
  const std::filesystem::path file = vectorBackupDirectory() / (layerID + ".png");
  if (Result<void> written = cut.writeFile(file, ImageFormat::Png); !written) {
    diagnostic("stroke copy not written: " + written.error().message);
    return cut;
  }
  Result<Image> read = Image::decodeFile(file);
  // A failed read and a copy of another pixel size both fall back to the stroke as drawn.
  if (!read || read->pixelWidth() != cut.pixelWidth() || read->pixelHeight() != cut.pixelHeight()) {
    diagnostic("stroke copy not read back: " + (read ? std::string("its size changed") : read.error().message));
    return cut;
  }
  return *read;
}

// --- Stamp-brush strokes ---

void DrawingController::gestureRecognizerBeganWithTouches(DragGestureRecognizer&, const std::vector<Touch>& touches) {
  // Only a touch arriving while no finger is held starts a stroke; other fingers are ignored.
  if (!brushFinger_ && !touches.empty()) brushStrokeBegan(touches.front());
}

void DrawingController::gestureRecognizerMovedWithTouches(DragGestureRecognizer&, const std::vector<Touch>& touches) {
  for (const Touch& t : touches)
    if (brushFinger_ && t.id == *brushFinger_) brushStrokeMoved(t);
}

void DrawingController::gestureRecognizerEndedWithTouches(DragGestureRecognizer&, const std::vector<Touch>& touches) {
  for (const Touch& t : touches)
    if (brushFinger_ && t.id == *brushFinger_) brushStrokeEnded(t);
}

void DrawingController::brushStrokeBegan(const Touch& touch) {
  if (brushFinger_) return;
  LayerStack& stack = host_.layerStack();
  // A layer is taken for every brush touch before its length is known; a quick tap gives it back
  // through removeStrokeLayer.
  chooseStrokeLayer();
  std::shared_ptr<ImageView> view = stack.activeImageView();
  auto container = host_.layerContainer();
  // Without a view or container the finger is not claimed, so its later moves and ends are
  // ignored.
  if (!view || !container) return;
  brushFinger_ = touch.id;
  lastBrushTouch_ = touch;
  // Both are held weakly and locked later, so a layer removed meanwhile is not kept alive.
  strokeLayer_ = stack.activeLayer();
  strokeView_ = view;
  // The stroke can cover the whole canvas.
  view->setTransform(AffineTransform::identity());
  view->setFrame(container->bounds());
  if (MVDrawingTool* tool = activeTool()) tool->touchBegan(touch, view, toolSettings_);
  // The press time starts after the tool's touchBegan; brushStrokeEnded measures the hold from it.
  pressStartTime = host_.mainQueue().now();
}

void DrawingController::brushStrokeMoved(const Touch& touch) {
  if (!brushFinger_ || touch.id != *brushFinger_) return;
  lastBrushTouch_ = touch;
  if (MVDrawingTool* tool = activeTool()) tool->touchMoved(touch);
}

void DrawingController::brushStrokeEnded(const Touch& touch) {
  if (!brushFinger_ || touch.id != *brushFinger_) return;
  // Cleared first, so a second end for the same finger does nothing.
  brushFinger_.reset();
  const double held = host_.mainQueue().now() - pressStartTime;
  if (MVDrawingTool* tool = activeTool()) tool->touchEnded(touch);
  std::shared_ptr<ImageView> view = strokeView_.lock();
  // A hold shorter than kQuickStamp counts as a tap and places nothing.
  if (held < kQuickStamp) {
    // A quick tap leaves no layer behind, unless it drew into the only one.
    if (host_.layerStack().layers.size() != 1) removeStrokeLayer();
    return;
  }
  // The view may be gone by now; then nothing is placed.
  if (view) placeBrushStroke(view);
}

void DrawingController::placeBrushStroke(const std::shared_ptr<ImageView>& view) {
  // A view with no image places nothing and registers no undo.
  if (!view->hasImage()) return;
  const double s = host_.screen().scale;
  const Rect frame = view->frame();
  // The frame's origin in points becomes the stroke's pixel offset: (10.2, 4) at scale 3 gives
  // (31, 12).
  auto cut = trimStroke(view->image(), static_cast<int>(std::lround(frame.minX() * s)),
                        static_cast<int>(std::lround(frame.minY() * s)), canvasPixels());
  if (!cut) return;
  placeTrimmedStroke(*view, *cut, s);
  host_.layerStack().updateLayerTapGestures();
  host_.registerStrokeForUndoNextTurn(view);
}

// Removes the layer the stroke drew into, whichever layer is active by now.
void DrawingController::removeStrokeLayer() {
  LayerStack& stack = host_.layerStack();
  auto layer = strokeLayer_.lock();
  if (!layer) return;
  // Looked up in the current stack; a negative index means the stack no longer holds the layer.
  const long index = stack.indexOfLayer(*layer);
  if (index < 0) return;
  // Made active first, since removeActiveLayer removes only the active layer.
  stack.activeLayerIndex = index;
  stack.removeActiveLayer();
}

}  // namespace quorlith
