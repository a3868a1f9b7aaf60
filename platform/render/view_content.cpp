#include "platform/render/view_content.h"

#include <algorithm>

#include "platform/image/qt_bridge.h"
#include "platform/view/button.h"
#include "platform/view/image_view.h"
#include "platform/view/label.h"
#include "platform/view/slider.h"
#include "platform/view/text_view.h"

namespace quorlith {

namespace {

Path outline(const Rect& r, double radius) {
  Path path;
  if (radius > 0) {
    path.addRoundedRect(r, radius);
  } else {
    path.addRect(r);
  }
  return path;
}

// Where an image view's picture lands in the bounds shown now: the model's placement, carried
// along when an animation shows other bounds.
Rect placedIn(const ImageView& view, const Rect& shown) {
  Rect model = view.bounds(), placed = view.imageRect();
  if (model == shown) return placed;
  double sx = model.width() > 0 ? shown.width() / model.width() : 1;
  double sy = model.height() > 0 ? shown.height() / model.height() : 1;
  return Rect::make(shown.minX() + (placed.origin.x - model.minX()) * sx,
                    shown.minY() + (placed.origin.y - model.minY()) * sy, placed.size.width * sx,
                    placed.size.height * sy);
}

// A button shows its picture at its own size, centred, made smaller (keeping its shape) when it
// does not fit.
Rect buttonPictureRect(const Image& picture, const Rect& bounds) {
  Size size = picture.size();
  if (size.width <= 0 || size.height <= 0) return {};
  double fit = std::min({1.0, bounds.width() / size.width, bounds.height() / size.height});
  Size shown{size.width * fit, size.height * fit};
  return Rect::make(bounds.midX() - shown.width / 2, bounds.midY() - shown.height / 2, shown.width, shown.height);
}

void drawCachedPicture(const View& view, const Image& picture, const Rect& rect, std::optional<Color> tint,
                       BitmapContext& ctx, PictureCache& cache, PictureFit fit) {
  if (picture.isNull() || rect.isEmpty()) return;
  // A vector page takes the picture whole, with every pixel it has.
  if (ctx.drawsVectors() && !tint) return ctx.drawImage(picture, rect);
  if (fit == PictureFit::Stretched) {
    // Drawn as it is, however far its size is from the rect's: bilinear sampling costs only the
    // pixels covered, where a resample costs all of the picture's.
    const Rect s = rect.standardized();
    const Image drawn = cache.nearest(view, picture, ctx.pixelSizeOf(s), tint);
    const QImage& pixels = qimageOf(drawn);
    const QRectF target(s.origin.x, s.origin.y, s.size.width, s.size.height);
    return paintWithContextShadow(ctx, s, [&](QPainter& p) { p.drawImage(target, pixels, QRectF(pixels.rect())); });
  }
  ctx.drawImage(cache.prepare(view, picture, ctx.pixelSizeOf(rect), tint), rect);
}

// Track, filled part and thumb in the slider's tints; the thumb's thin rim keeps a white thumb
// visible on a white screen.
void drawSlider(const Slider& slider, const Rect& bounds, BitmapContext& ctx) {
  const SliderParts parts = slider.partsIn(bounds);
  if (parts.thumb.isEmpty()) return;
  const double round = Slider::kTrackHeight / 2;
  ctx.fillPath(outline(parts.track, round), slider.maximumTrackTintColor());
  if (parts.filled.width() > 0) ctx.fillPath(outline(parts.filled, round), slider.minimumTrackTintColor());
  Path thumb;
  thumb.addEllipse(parts.thumb);
  ctx.fillPath(thumb, slider.thumbTintColor());
  Path rim;
  rim.addEllipse(parts.thumb.insetBy(0.25, 0.25));
  ctx.strokePath(rim, Color::white(0.6), 0.5);
}

}  // namespace

void drawBackground(const View& view, const Rect& bounds, const std::optional<Color>& background,
                    BitmapContext& ctx) {
  if (background && background->alpha > 0) {
    if (view.cornerRadius() > 0) {
      ctx.fillPath(outline(bounds, view.cornerRadius()), *background);
    } else {
      ctx.fillRect(bounds, *background);
    }
  }
  const auto& pattern = view.backgroundPattern();
  if (pattern && !pattern->isNull()) {
    ctx.save();
    if (view.cornerRadius() > 0) ctx.clipToPath(outline(bounds, view.cornerRadius()));
    Rect r = bounds.standardized();
    ctx.concatenate(AffineTransform::translation(r.origin.x, r.origin.y));
    ctx.drawTiledImage(*pattern, Rect{{0, 0}, r.size});
    ctx.restore();
  }
}

void drawPicture(const View& view, const Rect& bounds, BitmapContext& ctx, PictureCache& cache, PictureFit fit) {
  if (auto* imageView = dynamic_cast<const ImageView*>(&view)) {
    if (imageView->hasImage()) {
      drawCachedPicture(view, imageView->image(), placedIn(*imageView, bounds), std::nullopt, ctx, cache, fit);
    }
  } else if (auto* button = dynamic_cast<const Button*>(&view)) {
    if (button->image() && !button->image()->isNull()) {
      drawCachedPicture(view, *button->image(), buttonPictureRect(*button->image(), bounds), button->tintColor(),
                        ctx, cache, fit);
    }
  } else if (auto* slider = dynamic_cast<const Slider*>(&view)) {
    drawSlider(*slider, bounds, ctx);
  }
}

void drawBorder(const View& view, const Rect& bounds, BitmapContext& ctx) {
  double width = view.borderWidth();
  if (!(width > 0) || view.borderColor().alpha <= 0) return;
  Rect inner = bounds.standardized().insetBy(width / 2, width / 2);
  if (inner.size.width < 0 || inner.size.height < 0) return;
  ctx.strokePath(outline(inner, std::max(0.0, view.cornerRadius() - width / 2)), view.borderColor(), width,
                 LineCap::Butt, LineJoin::Miter);
}

int contentParts(const View& view, const std::optional<Color>& background) {
  int parts = 0;
  if (background && background->alpha > 0) ++parts;
  if (view.backgroundPattern() && !view.backgroundPattern()->isNull()) ++parts;
  if (view.borderWidth() > 0 && view.borderColor().alpha > 0) ++parts;
  if (auto* imageView = dynamic_cast<const ImageView*>(&view)) {
    if (imageView->hasImage()) ++parts;
  } else if (auto* button = dynamic_cast<const Button*>(&view)) {
    if (button->image() && !button->image()->isNull()) ++parts;
    if (!button->title().empty()) ++parts;
  } else if (auto* label = dynamic_cast<const Label*>(&view)) {
    if (!label->text().empty()) ++parts;
  } else if (auto* textView = dynamic_cast<const TextView*>(&view)) {
    // Styled text overlaps itself (outline over fill, shadow under both, touching glyphs), so a
    // faded text view fades as one picture: counted as two parts it gets a layer of its own.
    if (!textView->text().empty()) parts += 2;
  } else if (dynamic_cast<const Slider*>(&view)) {
    parts += 2;  // the thumb lies over the track: a faded slider fades as one picture
  }
  return parts;
}

}  // namespace quorlith
