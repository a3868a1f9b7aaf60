/*
 * Paints strokes into a layer's picture view through a temporary stroke view. touchBegan lays a
 * StrokeView over the target; the brush stamps its tinted template into it on each move and on the
 * lift; touchEnded merges the stroke into the target and then runs the completion. The tool holds
 * the target weakly and the settings by pointer, both only for the stroke under way. A stroke view
 * still on screen when a new stroke begins or the tool is destroyed is taken off. Stamp pictures
 * are read from the resources folder by plain file name.
 */
#include "drawing/drawing_tool.h"

#include <algorithm>
#include <cmath>

#include "platform/image/bitmap_context.h"
#include "platform/log/log.h"

namespace quorlith {
namespace {

// Accepts a single file name only: empty names, names starting with a dot (which covers "." and
// ".."), and names holding a slash, backslash or NUL are rejected. The explicit length 3 keeps the
// NUL in the searched set, which a plain literal would cut off.
bool isPlainName(const std::string& name) {
  if (name.empty() || name == "." || name == ".." || name.front() == '.') return false;
  return name.find_first_of(std::string_view("/\\\0", 3)) == std::string::npos;
}

}  // namespace

// --- MVDrawingTool ---

MVDrawingTool::MVDrawingTool(std::string toolName, double screenScale, std::function<void()> completion)
    : screenScale_(screenScale > 0 ? screenScale : 1), toolName_(std::move(toolName)), completion_(std::move(completion)) {}

// Takes an unfinished stroke's view off the target, so it does not outlive the tool on screen.
MVDrawingTool::~MVDrawingTool() {
  if (drawingImageView_) drawingImageView_->removeFromSuperview();
}

// Window point to stroke-view point; outside a stroke it falls back to the target's coordinates,
// and with no target to the location as given.
Point MVDrawingTool::locationInStrokeView(const Touch& touch) const {
  if (drawingImageView_) return drawingImageView_->convertPointFrom(touch.location, nullptr);
  auto target = targetImageView();
  return target ? target->convertPointFrom(touch.location, nullptr) : touch.location;
}

void MVDrawingTool::touchBegan(const Touch& touch, const std::shared_ptr<ImageView>& target, MVToolSettings& settings) {
  if (drawingImageView_) drawingImageView_->removeFromSuperview();  // a stroke that never ended
  drawingImageView_ = nullptr;
  targetImageView_ = target;
  settings_ = &settings;
  // Without a target no stroke view is made, so isStroking() stays false and the brush ignores the
  // moves and the end.
  if (!target) return;
  firstPoint_ = target->convertPointFrom(touch.location, nullptr);
  drawingImageView_ = std::make_shared<StrokeView>(target->bounds(), screenScale_);
  // Stamps go into the stroke opaque; this alpha only shows the unfinished stroke at the stroke
  // opacity, and the merge applies the same opacity again when drawing into the target.
  drawingImageView_->setAlpha(settings.strokeOpacity());
  target->addSubview(drawingImageView_);
}

void MVDrawingTool::touchMoved(const Touch&) {}

void MVDrawingTool::touchEnded(const Touch&) { finishStroke(); }

StrokeView* MVDrawingTool::setupImageContextForDrawing() { return drawingImageView_.get(); }

Image MVDrawingTool::drawingSnapshot() const {
  return drawingImageView_ ? drawingImageView_->wholePicture() : Image();
}

// The merge comes first, so the completion already sees the stroke in the target.
void MVDrawingTool::finishStroke() {
  compositeDrawingImageView();
  if (completion_) completion_();
}

void MVDrawingTool::compositeDrawingImageView() {
  // Moving the stroke view out ends the stroke (isStroking() turns false) on every path below,
  // early returns included.
  std::shared_ptr<StrokeView> stroke = std::move(drawingImageView_);
  drawingImageView_ = nullptr;
  auto target = targetImageView();
  if (!stroke) return;
  stroke->removeFromSuperview();
  if (!target || !settings_) return;
  const StrokePicture& picture = stroke->picture();
  if (picture.isEmpty()) return;  // nothing was drawn: the target keeps what it had
  const double scale = stroke->scale();
  const double opacity = settings_->strokeOpacity();

  // Example: frame 200×100 over bounds 100×50 (ratio 2), scale 2, drawn box x 20, y 10, 40×30
  // pixels: the new frame is x 20, y 10, 40×30, since 20 px / 2 = 10 bound points × 2 = 20 frame
  // points.
  if (!target->hasImage()) {
    // Only the drawn box is merged; the target's picture and frame shrink to it.
    const PixelRect box = picture.drawnBox();
    const Rect bounds = target->bounds();
    const Rect frame = target->frame();
    // The picture gets the stroke's scale, so its point size is the box's pixel size divided by
    // that scale.
    target->setImage(picture.composite(box, opacity).withScale(scale));
    target->setFrame(Rect::make(frame.minX() + box.x / scale * (frame.width() / bounds.width()),
                                frame.minY() + box.y / scale * (frame.height() / bounds.height()),
                                box.width / scale * (frame.width() / bounds.width()),
                                box.height / scale * (frame.height() / bounds.height())));
    return;
  }
  // A target with a picture: the stroke is drawn over the whole of it.
  const Rect bounds = target->bounds();
  // The surface is the target's bounds at the stroke's pixel scale; the old picture goes down at
  // full alpha, then the whole stroke at the stroke opacity.
  BitmapContext surface(bounds.size, scale, Opacity::Transparent);
  surface.drawImage(target->image(), Rect{{0, 0}, bounds.size});
  surface.setAlpha(opacity);
  surface.drawImage(stroke->wholePicture(), Rect{{0, 0}, bounds.size});
  target->setImage(surface.takeImage());
}

// --- MVBrushTool ---

MVBrushTool::MVBrushTool(std::string toolName, double screenScale, BrushServices services,
                         std::function<void()> completion)
    : MVDrawingTool(std::move(toolName), screenScale, std::move(completion)), services_(std::move(services)) {}

// A missing or empty preference falls back to kDefaultStamp.
std::string MVBrushTool::stampName() const {
  std::string name = services_.defaults.findString(ToolSettingsKeys::kBrushPatternImageName).value_or("");
  return name.empty() ? std::string(kDefaultStamp) : name;
}

void MVBrushTool::touchBegan(const Touch& touch, const std::shared_ptr<ImageView>& target, MVToolSettings& settings) {
  MVDrawingTool::touchBegan(touch, target, settings);
  // The template is prepared once per stroke, so a colour, size or stamp change made during a
  // stroke takes effect with the next one.
  prepareTemplate(settings, screenScale());
}

void MVBrushTool::touchMoved(const Touch& touch) {
  if (!isStroking()) return;
  drawTemplateAtPoint(locationInStrokeView(touch));
}

void MVBrushTool::touchEnded(const Touch& touch) {
  if (!isStroking()) return;
  drawTemplateAtPoint(locationInStrokeView(touch));
  MVDrawingTool::touchEnded(touch);
}

// Example: lineWidth 10 at point (50, 50) fills the 10×10 points from (45, 45); at scale 2 that is
// 20×20 pixels, so a 40-pixel template is drawn at half its size.
void MVBrushTool::drawTemplateAtPoint(Point point) {
  StrokeView* stroke = setupImageContextForDrawing();
  if (!stroke || !settings()) return;
  const double w = settings()->lineWidth;
  stroke->drawStamp(template_, Rect::make(point.x - w / 2, point.y - w / 2, w, w));
}

void MVBrushTool::prepareTemplate(const MVToolSettings& settings, double scale) {
  // Cleared first, so a failed load leaves a null template, which the stroke picture's drawStamp
  // skips.
  template_ = Image();
  const std::string name = stampName();
  Result<Image> stamp = loadStampPicture(services_.resources, name);
  if (!stamp) {
    diagnostic("brush stamp \"" + name + "\" not found: " + stamp.error().message);
    return;
  }
  // The prepared stamp never grows past what a picture may hold, whatever size is stored.
  constexpr double kLargestTemplate = 8192;
  // Example: lineWidth 10, scale 2 gives a 40-pixel side; a lineWidth of 0 gives side 0, for which
  // tintedStamp returns a null picture.
  const int side = static_cast<int>(std::lround(std::min(kLargestTemplate, 2.0 * settings.lineWidth * scale)));
  template_ = tintedStamp(*stamp, settings.primaryColor, side);
}

// The colour fills a canvas of the stamp's pixel size; DestinationIn then keeps that colour only
// where the stamp has alpha, scaled by it. withScale(1) makes the stamp land pixel for pixel
// before the result is stretched to side × side.
Image tintedStamp(const Image& stamp, const Color& color, int side) {
  if (stamp.isNull() || side <= 0) return {};
  const Rect whole = Rect::make(0, 0, stamp.pixelWidth(), stamp.pixelHeight());
  BitmapContext tint(whole.size, 1, Opacity::Transparent);
  tint.fillRect(whole, color);
  tint.setBlendMode(BlendMode::DestinationIn);
  tint.drawImage(stamp.withScale(1), whole);
  const Image tinted = tint.takeImage();
  BitmapContext scaled(Size{double(side), double(side)}, 1, Opacity::Transparent);
  scaled.drawImage(tinted, Rect::make(0, 0, side, side));
  return scaled.takeImage();
}

// Example: "brush" reads "brush.png" and "brush.jpg" is kept as given; a name failing isPlainName
// returns an error before any file is touched.
Result<Image> loadStampPicture(const std::filesystem::path& folder, const std::string& name) {
  if (!isPlainName(name)) return Error{"not a stamp name: \"" + name + "\""};
  const std::filesystem::path file = folder / (std::filesystem::path(name).has_extension() ? name : name + ".png");
  return Image::decodeFile(file);
}

}  // namespace quorlith
