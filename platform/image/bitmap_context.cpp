/*
 * Implements a drawing context on QPainter, either onto an owned QImage surface sized from points
 * times scale, or onto an external paint device as a vector page. Impl holds the painter, the
 * surface and a stack of shadow settings kept in step with the painter's save and restore. Every
 * fill, stroke and image draw goes through paintWithContextShadow. That function first casts any
 * active shadow by painting the same shape into an offscreen layer, then blurring and tinting it
 * (memoised per thread by ShadowMemo), and finally paints the shape itself. makeImage copies the
 * surface; takeImage hands it over and leaves a 1×1 surface behind.
 */
#include "platform/image/bitmap_context.h"

#include <QBrush>
#include <QPainterPathStroker>
#include <algorithm>
#include <cmath>
#include <list>
#include <string>

#include "platform/image/box_blur.h"
#include "platform/image/qt_bridge.h"
#include "platform/log/log.h"

namespace quorlith {

namespace {

// The shadow settings of one save level; a colour with alpha 0 means no shadow.
struct ShadowState {
  Size offset;
  double blur = 0;
  Color color = Color::clear();
  bool active() const { return color.alpha > 0; }
};

// For example, 100 points at scale 2.5 give 250 pixels, and 100.3 points at scale 1 give 101. The
// epsilon keeps 250.0000001 from rounding up to 251. Anything below one pixel, negative or NaN
// becomes 1.
int pixelsFor(double points, double scale) {
  double pixels = points * scale;
  if (!(pixels >= 1)) return 1;  // also catches NaN
  return static_cast<int>(std::ceil(pixels - 1e-6));
}

QColor qcolorOf(Color c) {
  // Components outside 0…1 are clamped before reaching Qt.
  auto unit = [](double v) { return std::clamp(v, 0.0, 1.0); };
  return QColor::fromRgbF(float(unit(c.red)), float(unit(c.green)), float(unit(c.blue)), float(unit(c.alpha)));
}

// Maps each BlendMode to the Qt composition mode of the same name, except that Normal becomes
// SourceOver, Copy becomes Source and PlusLighter becomes Plus.
QPainter::CompositionMode compositionOf(BlendMode mode) {
  using M = QPainter::CompositionMode;
  switch (mode) {
    case BlendMode::Normal: return M::CompositionMode_SourceOver;
    case BlendMode::Multiply: return M::CompositionMode_Multiply;
    case BlendMode::Screen: return M::CompositionMode_Screen;
    case BlendMode::Overlay: return M::CompositionMode_Overlay;
    case BlendMode::Darken: return M::CompositionMode_Darken;
    case BlendMode::Lighten: return M::CompositionMode_Lighten;
    case BlendMode::ColorDodge: return M::CompositionMode_ColorDodge;
    case BlendMode::ColorBurn: return M::CompositionMode_ColorBurn;
    case BlendMode::SoftLight: return M::CompositionMode_SoftLight;
    case BlendMode::HardLight: return M::CompositionMode_HardLight;
    case BlendMode::Difference: return M::CompositionMode_Difference;
    case BlendMode::Exclusion: return M::CompositionMode_Exclusion;
    case BlendMode::Clear: return M::CompositionMode_Clear;
    case BlendMode::Copy: return M::CompositionMode_Source;
    case BlendMode::SourceIn: return M::CompositionMode_SourceIn;
    case BlendMode::SourceOut: return M::CompositionMode_SourceOut;
    case BlendMode::SourceAtop: return M::CompositionMode_SourceAtop;
    case BlendMode::DestinationOver: return M::CompositionMode_DestinationOver;
    case BlendMode::DestinationIn: return M::CompositionMode_DestinationIn;
    case BlendMode::DestinationOut: return M::CompositionMode_DestinationOut;
    case BlendMode::DestinationAtop: return M::CompositionMode_DestinationAtop;
    case BlendMode::Xor: return M::CompositionMode_Xor;
    case BlendMode::PlusLighter: return M::CompositionMode_Plus;
  }
  // This is reached only for a value outside the enum's listed cases.
  return M::CompositionMode_SourceOver;
}

QPen penFor(Color color, double lineWidth, LineCap cap, LineJoin join) {
  // Negative widths become 0, which Qt draws as a cosmetic one-pixel line.
  QPen pen(qcolorOf(color), std::max(0.0, lineWidth));
  pen.setCapStyle(cap == LineCap::Butt ? Qt::FlatCap : cap == LineCap::Round ? Qt::RoundCap : Qt::SquareCap);
  pen.setJoinStyle(join == LineJoin::Miter ? Qt::MiterJoin : join == LineJoin::Round ? Qt::RoundJoin : Qt::BevelJoin);
  pen.setMiterLimit(5);  // Qt counts half widths: the usual miter limit of 10 line widths
  return pen;
}

// The shadows made lately on this thread, by the coverage they were cast from: a carousel's tiles
// cast the same shadow again and again (every placeholder, every picture of the same shape, each
// tile as it comes back), so each shape is blurred once. Within a cap on count and bytes.
class ShadowMemo {
 public:
  // Linear search over at most kCount entries; thanks to short-circuiting, the coverage bytes are
  // compared only when the cheap fields already match.
  const QImage* find(const std::vector<uint8_t>& coverage, int width, double sigma, uint32_t shade) {
    for (auto made = recent_.begin(); made != recent_.end(); ++made) {
      if (made->width != width || made->sigma != sigma || made->shade != shade || made->coverage != coverage) continue;
      recent_.splice(recent_.begin(), recent_, made);  // most recently used first
      return &recent_.front().shadow;
    }
    return nullptr;
  }
  void keep(std::vector<uint8_t> coverage, int width, double sigma, uint32_t shade, const QImage& shadow) {
    // Each entry is charged five bytes per pixel: one byte of coverage plus four bytes of shadow
    // image.
    const size_t bytes = coverage.size() * 5;
    // With kBytes at 32 MiB, any shadow charged over 8 MiB is never kept.
    if (bytes > kBytes / 4) return;  // a large one is unlikely to come again soon
    recent_.push_front({std::move(coverage), width, sigma, shade, shadow});
    bytes_ += bytes;
    // Entries are evicted from the least recently used end until both the count cap and the byte
    // cap hold.
    while (recent_.size() > kCount || bytes_ > kBytes) {
      bytes_ -= recent_.back().coverage.size() * 5;
      recent_.pop_back();
    }
  }

 private:
  struct Made {
    std::vector<uint8_t> coverage;
    int width = 0;
    double sigma = 0;
    uint32_t shade = 0;
    QImage shadow;
  };
  static constexpr size_t kCount = 16;
  static constexpr size_t kBytes = size_t{32} << 20;
  std::list<Made> recent_;
  size_t bytes_ = 0;
};

// Turns the blurred coverage in the layer's alpha into the shadow colour, premultiplied.
void tint(QImage& layer, double sigma, Color color) {
  // Coverage is the top byte of each premultiplied pixel, one byte per pixel, and it also serves
  // as the memo key.
  const int w = layer.width(), h = layer.height();
  std::vector<uint8_t> alpha(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<const uint32_t*>(layer.constScanLine(y));
    for (int x = 0; x < w; ++x) alpha[static_cast<size_t>(y) * w + x] = row[x] >> 24;
  }
  const uint32_t shade = color.premultipliedArgb();
  // There is one memo per thread, so entries never pass between threads.
  thread_local ShadowMemo memo;
  if (const QImage* made = memo.find(alpha, w, sigma, shade)) {
    // On a hit, the whole layer is replaced by the remembered shadow and the blur is skipped.
    layer = *made;
    return;
  }
  // The unblurred coverage is kept as the key before alpha is blurred in place.
  std::vector<uint8_t> coverage = alpha;
  blurChannel(alpha, w, h, sigma);
  const uint32_t channels[4] = {shade >> 24, (shade >> 16) & 0xFF, (shade >> 8) & 0xFF, shade & 0xFF};
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(layer.scanLine(y));
    for (int x = 0; x < w; ++x) {
      uint32_t a = alpha[static_cast<size_t>(y) * w + x];
      // Each premultiplied channel of the shade is scaled by the blurred coverage, rounded to
      // nearest. For example, shade alpha 128 with coverage 255 gives 128, and with coverage 128
      // gives (128·128+127)/255 = 64.
      auto part = [a](uint32_t c) { return (c * a + 127) / 255; };
      row[x] = part(channels[0]) << 24 | part(channels[1]) << 16 | part(channels[2]) << 8 | part(channels[3]);
    }
  }
  memo.keep(std::move(coverage), w, sigma, shade, layer);
}

}  // namespace

// The state behind a context, reached by contextOnDevice and the shadow helpers through impl().
struct BitmapContext::Impl {
  Size size;
  double scale = 1;
  Opacity opacity = Opacity::Transparent;
  QImage surface;
  // A vector page: the painter draws on a device made elsewhere; `pageArea` is the page in pixels
  // at `scale`, for what must be made as pictures (shadows, layers). Empty for a pixel surface.
  QRect pageArea;
  QPainter painter;
  // The stack starts with one inactive level, and restore refuses to pop that last one.
  std::vector<ShadowState> shadows{ShadowState{}};  // one per save level; back() is current

  bool vector() const { return !pageArea.isEmpty(); }
  QRect area() const { return vector() ? pageArea : surface.rect(); }
  // The world transform in points followed by the scale, which maps points to device pixels.
  QTransform deviceTransform() const {
    return painter.worldTransform() * QTransform::fromScale(scale, scale);
  }
  void resetPainter() {
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
  }
};

BitmapContext::BitmapContext(Size sizeInPoints, double scale, Opacity opacity) : impl_(std::make_unique<Impl>()) {
  Impl& d = *impl_;
  // A non-finite or non-positive scale falls back to 1.
  d.scale = std::isfinite(scale) && scale > 0 ? scale : 1;
  d.size = sizeInPoints;
  d.opacity = opacity;
  int w = pixelsFor(sizeInPoints.width, d.scale), h = pixelsFor(sizeInPoints.height, d.scale);
  // An opaque surface keeps no alpha, like the phone's; transparency drawn onto it shows black.
  QImage::Format format = opacity == Opacity::Opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied;
  d.surface = QImage(w, h, format);
  // If the surface cannot be allocated, a 1×1 one is used so drawing still has a target, and
  // pixelWidth then reports 1.
  if (d.surface.isNull()) {
    diagnostic("BitmapContext: no memory for " + std::to_string(w) + " × " + std::to_string(h) + " pixels");
    d.surface = QImage(1, 1, format);
  }
  // An opaque surface starts black with full alpha; a transparent one starts fully clear.
  d.surface.fill(opacity == Opacity::Opaque ? 0xFF000000u : 0u);
  // 72 dots per inch: a font of n points is n units tall, as on the phone.
  d.surface.setDotsPerMeterX(2835);
  d.surface.setDotsPerMeterY(2835);
  // The device pixel ratio lets the painter work in points while the surface holds pixels.
  d.surface.setDevicePixelRatio(d.scale);
  d.painter.begin(&d.surface);
  d.resetPainter();
}

BitmapContext::BitmapContext(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

std::unique_ptr<BitmapContext> contextOnDevice(QPaintDevice& device, Size sizeInPoints, double rasterScale) {
  auto d = std::make_unique<BitmapContext::Impl>();
  d->scale = std::isfinite(rasterScale) && rasterScale > 0 ? rasterScale : 1;
  d->size = sizeInPoints;
  d->opacity = Opacity::Transparent;
  // The page area is the pixel size the device would have at rasterScale. The 1×1 surface is only
  // a placeholder, and makeImage and takeImage return an empty Image for such a context.
  d->pageArea = QRect(0, 0, pixelsFor(sizeInPoints.width, d->scale), pixelsFor(sizeInPoints.height, d->scale));
  d->surface = QImage(1, 1, QImage::Format_ARGB32_Premultiplied);
  // Returns null when the painter cannot begin on the device.
  if (!d->painter.begin(&device)) return nullptr;
  d->resetPainter();
  return std::make_unique<BitmapContext>(std::move(d));
}

BitmapContext::~BitmapContext() {
  if (impl_->painter.isActive()) impl_->painter.end();
}

Size BitmapContext::size() const { return impl_->size; }
double BitmapContext::scale() const { return impl_->scale; }
int BitmapContext::pixelWidth() const { return impl_->area().width(); }
int BitmapContext::pixelHeight() const { return impl_->area().height(); }
bool BitmapContext::drawsVectors() const { return impl_->vector(); }

void BitmapContext::save() {
  impl_->painter.save();
  // Each save copies the current shadow, so a restore brings back the previous one.
  impl_->shadows.push_back(impl_->shadows.back());
}

void BitmapContext::restore() {
  // An unmatched restore is logged and ignored, which keeps the shadow stack and the painter's
  // stack balanced.
  if (impl_->shadows.size() <= 1) {
    diagnostic("BitmapContext: restore() without a matching save()");
    return;
  }
  impl_->painter.restore();
  impl_->shadows.pop_back();
}

void BitmapContext::concatenate(const AffineTransform& t) {
  // Passing true combines t with the existing world transform, so t is applied to points before
  // the transform already set.
  impl_->painter.setWorldTransform(QTransform(t.a, t.b, t.c, t.d, t.tx, t.ty), true);
}

AffineTransform BitmapContext::currentTransform() const {
  QTransform m = impl_->painter.worldTransform();
  return {m.m11(), m.m12(), m.m21(), m.m22(), m.dx(), m.dy()};
}

void BitmapContext::clipToRect(const Rect& r) {
  // The rect is standardized so that negative widths or heights clip the same region.
  Rect s = r.standardized();
  impl_->painter.setClipRect(QRectF(s.origin.x, s.origin.y, s.size.width, s.size.height), Qt::IntersectClip);
}

void BitmapContext::clipToPath(const Path& p) { impl_->painter.setClipPath(qpathOf(p), Qt::IntersectClip); }

void BitmapContext::setAlpha(double alpha) {
  // NaN or infinity means fully opaque; other values are clamped to 0…1.
  impl_->painter.setOpacity(std::isfinite(alpha) ? std::clamp(alpha, 0.0, 1.0) : 1.0);
}

void BitmapContext::setBlendMode(BlendMode mode) { impl_->painter.setCompositionMode(compositionOf(mode)); }

void BitmapContext::setShadow(Size offset, double blur, Color color) {
  // Only the current level's shadow is replaced; a non-finite or negative blur becomes 0.
  impl_->shadows.back() = {offset, std::isfinite(blur) ? std::max(0.0, blur) : 0.0, color};
}

void BitmapContext::clearShadow() { impl_->shadows.back() = ShadowState{}; }

void BitmapContext::clear(Color color) {
  QPainter& p = impl_->painter;
  p.save();
  // The whole surface is covered regardless of clip, transform, alpha and blend mode. The extra
  // point absorbs rounding when the pixel size is divided by scale.
  p.setClipping(false);
  p.resetTransform();
  p.setOpacity(1);
  p.setCompositionMode(QPainter::CompositionMode_Source);
  p.fillRect(QRectF(0, 0, pixelWidth() / scale() + 1, pixelHeight() / scale() + 1), qcolorOf(color));
  p.restore();
}

void BitmapContext::fillRect(const Rect& r, Color color) {
  Rect s = r.standardized();
  QRectF box(s.origin.x, s.origin.y, s.size.width, s.size.height);
  paintWithContextShadow(*this, s, [&](QPainter& p) { p.fillRect(box, qcolorOf(color)); });
}

void BitmapContext::fillPath(const Path& path, Color color) {
  // An empty path draws nothing and casts no shadow.
  if (path.isEmpty()) return;
  QPainterPath q = qpathOf(path);
  paintWithContextShadow(*this, path.bounds(), [&](QPainter& p) { p.fillPath(q, qcolorOf(color)); });
}

void BitmapContext::strokePath(const Path& path, Color color, double lineWidth, LineCap cap, LineJoin join) {
  if (path.isEmpty()) return;
  QPainterPath q = qpathOf(path);
  QPen pen = penFor(color, lineWidth, cap, join);
  QPainterPathStroker stroker(pen);
  // The shadow's reach is the stroked outline's bounds, so wide lines, caps and joins are not cut
  // from the shadow.
  QRectF reach = stroker.createStroke(q).boundingRect();
  paintWithContextShadow(*this, Rect::make(reach.x(), reach.y(), reach.width(), reach.height()),
                         [&](QPainter& p) { p.strokePath(q, pen); });
}

Size BitmapContext::pixelSizeOf(const Rect& r) const {
  QTransform m = impl_->painter.worldTransform();
  // This is the size after the transform's scale along each axis, ignoring translation. For
  // example, a 10×10 rect under a 2× world transform at scale 3 comes to 60×60 pixels.
  return {r.width() * std::hypot(m.m11(), m.m12()) * impl_->scale,
          r.height() * std::hypot(m.m21(), m.m22()) * impl_->scale};
}

Image BitmapContext::shrunkForDrawing(const Image& image, Size pixels) {
  int w = static_cast<int>(std::ceil(pixels.width)), h = static_cast<int>(std::ceil(pixels.height));
  if (image.isNull() || w <= 0 || h <= 0) return image;
  // Images no more than twice the target in each direction are drawn as they are. Larger ones are
  // scaled down, never past their own size. For example, a 1000-pixel image drawn into 300 pixels
  // is scaled to 300, but into 600 it is kept.
  if (image.pixelWidth() <= 2 * w && image.pixelHeight() <= 2 * h) return image;
  return image.scaledTo(std::min(w, image.pixelWidth()), std::min(h, image.pixelHeight()));
}

void BitmapContext::drawImage(const Image& image, const Rect& destination) {
  if (image.isNull() || destination.isEmpty()) return;
  Rect s = destination.standardized();
  // A vector page keeps every pixel: the reader resamples at whatever size it prints.
  Image drawn = impl_->vector() ? image : shrunkForDrawing(image, pixelSizeOf(s));
  const QImage& pixels = qimageOf(drawn);
  QRectF target(s.origin.x, s.origin.y, s.size.width, s.size.height);
  paintWithContextShadow(*this, s, [&](QPainter& p) { p.drawImage(target, pixels, QRectF(pixels.rect())); });
}

void BitmapContext::drawTiledImage(const Image& image, const Rect& area) {
  if (image.isNull() || area.isEmpty()) return;
  Rect s = area.standardized();
  QBrush tiles(qimageOf(image));
  // The brush transform makes one image pixel cover 1/scale points, so each tile appears at the
  // image's size in points.
  tiles.setTransform(QTransform::fromScale(1 / image.scale(), 1 / image.scale()));
  QRectF box(s.origin.x, s.origin.y, s.size.width, s.size.height);
  paintWithContextShadow(*this, s, [&](QPainter& p) { p.fillRect(box, tiles); });
}

Image BitmapContext::makeImage() const {
  // A vector page has no pixels to return.
  if (impl_->vector()) return Image();
  // A deep copy: the painter keeps writing into the surface after this.
  QImage snapshot = impl_->surface.copy();
  if (impl_->opacity == Opacity::Opaque) return imageFromOpaqueSurface(std::move(snapshot), impl_->scale);
  return imageFromQImage(std::move(snapshot), impl_->scale);
}

Image BitmapContext::takeImage() {
  Impl& d = *impl_;
  if (d.vector()) return Image();
  d.painter.end();
  // The pixels are moved out without copying. The painter then restarts on a fresh 1×1 surface and
  // the shadow stack drops to one clear level, so the context can still be drawn into.
  QImage pixels = std::move(d.surface);
  d.surface = QImage(1, 1, pixels.format());
  d.surface.fill(0u);
  d.painter.begin(&d.surface);
  d.shadows.assign(1, ShadowState{});
  if (d.opacity == Opacity::Opaque) return imageFromOpaqueSurface(std::move(pixels), d.scale);
  return imageFromQImage(std::move(pixels), d.scale);
}

QPainter& painterOf(BitmapContext& context) { return context.impl()->painter; }

void paintWithContextShadow(BitmapContext& context, const Rect& reach, const std::function<void(QPainter&)>& paint) {
  castContextShadow(context, reach, paint);
  // The shadow is painted first so the shape lies on top of it.
  paint(painterOf(context));
}

void castContextShadow(BitmapContext& context, const Rect& reach, const std::function<void(QPainter&)>& paint) {
  BitmapContext::Impl& d = *context.impl();
  const ShadowState& shadow = d.shadows.back();
  if (shadow.active()) {
    // The shape is drawn unclipped into a layer around its device bounds, blurred and tinted, then
    // laid under it at the offset. The offset and blur are in points of the page, whatever the
    // transform, so a rotated layer still casts its shadow down and to the right.
    const double sigma = shadow.blur / 2 * d.scale;
    const QPointF offset(shadow.offset.width * d.scale, shadow.offset.height * d.scale);
    const double margin = std::ceil(3 * sigma) + 2;
    QTransform device = d.deviceTransform();
    QRectF bounds = device.mapRect(QRectF(reach.origin.x, reach.origin.y, reach.size.width, reach.size.height));
    // This is the page's pixel area shifted back by the offset, since only shadow that will land
    // on the page needs drawing.
    QRectF visible = QRectF(d.area()).translated(-offset);
    QRect area = bounds.adjusted(-margin, -margin, margin, margin)
                     .intersected(visible.adjusted(-margin, -margin, margin, margin))
                     .toAlignedRect();
    // Nothing is drawn when the shadow falls wholly off the page.
    if (!area.isEmpty()) {
      QImage layer(area.size(), QImage::Format_ARGB32_Premultiplied);
      layer.fill(0u);
      QPainter lp(&layer);
      lp.setRenderHints(d.painter.renderHints());
      lp.setFont(d.painter.font());
      // The layer uses the device transform moved so that the area's corner becomes the layer's
      // origin.
      lp.setTransform(device * QTransform::fromTranslate(-area.x(), -area.y()));
      paint(lp);
      lp.end();
      tint(layer, sigma, shadow.color);
      d.painter.save();
      // The layer is drawn in raw device pixels, undoing only the scale, at the area's corner plus
      // the offset.
      d.painter.setWorldTransform(QTransform::fromScale(1 / d.scale, 1 / d.scale));
      d.painter.drawImage(QPointF(area.x() + offset.x(), area.y() + offset.y()), layer);
      d.painter.restore();
    }
  }
}

}  // namespace quorlith
