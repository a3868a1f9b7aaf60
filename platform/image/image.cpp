/*
 * Wraps a QImage in a shared Impl together with its scale and an AlphaChannel flag. Every Image
 * made here goes through wrap, which drops Qt's own device pixel ratio. Callers convert to
 * Format_ARGB32_Premultiplied first wherever the format may differ, and scanLine and pixel rely on
 * that layout. Accessors on the null image give 0, nullptr or the scale 1.
 */
#include "platform/image/image.h"

#include <QImage>
#include <stdexcept>
#include <utility>

#include "platform/image/qt_bridge.h"

namespace quorlith {

namespace {

// Premultiplied pixels hold the colour already composited over black, so forcing alpha to 255
// is exactly "this picture over black": how an opaque surface keeps what was drawn on it.
void forceOpaque(QImage& image) {
  // Expects Format_ARGB32_Premultiplied; imageFromOpaqueSurface converts before calling.
  for (int y = 0; y < image.height(); ++y) {
    auto* row = reinterpret_cast<uint32_t*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) row[x] |= 0xFF000000u;
  }
}

Image wrap(QImage image, double scale, AlphaChannel alpha) {
  if (image.isNull()) return Image();
  image.setDevicePixelRatio(1);  // the scale lives in Impl, one source of truth
  auto impl = std::make_shared<Image::Impl>();
  impl->image = std::move(image);
  // A zero, negative or NaN scale becomes 1.
  impl->scale = scale > 0 ? scale : 1;
  impl->alpha = alpha;
  return Image(std::move(impl));
}

}  // namespace

Image::Image() = default;
Image::Image(std::shared_ptr<const Impl> impl) : impl_(std::move(impl)) {}

Image Image::filled(int width, int height, Color color, double scale) {
  if (width <= 0 || height <= 0) return Image();
  QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
  if (image.isNull()) return Image();
  uint32_t argb = color.premultipliedArgb();
  image.fill(argb);
  // The flag is None only when the premultiplied alpha byte is 255.
  return wrap(std::move(image), scale, (argb >> 24) == 0xFF ? AlphaChannel::None : AlphaChannel::Present);
}

Image Image::fromPixels(int width, int height, std::vector<uint32_t> pixels, double scale) {
  // Multiplying as size_t keeps large dimensions from overflowing int. Negative sizes and
  // mismatched counts throw.
  if (width < 0 || height < 0 || pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height)) {
    throw std::invalid_argument("Image::fromPixels: pixel count does not match width × height");
  }
  // Reached only after the count check, so 0 × N with an empty vector gives the null image instead
  // of throwing.
  if (width == 0 || height == 0) return Image();
  // The QImage borrows the vector's buffer and frees it when the last copy goes.
  auto* buffer = new std::vector<uint32_t>(std::move(pixels));
  QImage image(reinterpret_cast<const uchar*>(buffer->data()), width, height, width * 4,
               QImage::Format_ARGB32_Premultiplied,
               [](void* info) { delete static_cast<std::vector<uint32_t>*>(info); }, buffer);
  // Marked Present without scanning; isOpaque checks the pixels if asked.
  return wrap(std::move(image), scale, AlphaChannel::Present);
}

bool Image::isNull() const { return !impl_ || impl_->image.isNull(); }
int Image::pixelWidth() const { return isNull() ? 0 : impl_->image.width(); }
int Image::pixelHeight() const { return isNull() ? 0 : impl_->image.height(); }
double Image::scale() const { return impl_ ? impl_->scale : 1; }
// For example, 200 pixels at scale 2 are 100 points.
Size Image::size() const { return {pixelWidth() / scale(), pixelHeight() / scale()}; }

Image Image::withScale(double newScale) const {
  if (isNull()) return Image();
  auto impl = std::make_shared<Impl>(*impl_);  // QImage copies share their pixels and cache key
  impl->scale = newScale > 0 ? newScale : 1;
  return Image(std::move(impl));
}

uint32_t Image::pixel(int x, int y) const {
  // Outside the picture this gives 0, transparent black.
  if (isNull() || x < 0 || y < 0 || x >= pixelWidth() || y >= pixelHeight()) return 0;
  return reinterpret_cast<const uint32_t*>(impl_->image.constScanLine(y))[x];
}

Color Image::colorAt(int x, int y) const { return Color::fromPremultipliedArgb(pixel(x, y)); }

const uint32_t* Image::scanLine(int y) const {
  if (isNull() || y < 0 || y >= pixelHeight()) return nullptr;
  return reinterpret_cast<const uint32_t*>(impl_->image.constScanLine(y));
}

bool Image::hasAlphaChannel() const { return !isNull() && impl_->alpha == AlphaChannel::Present; }

// With alpha Present, every pixel is scanned until the first alpha below 255.
bool Image::isOpaque() const {
  if (isNull()) return false;
  if (impl_->alpha == AlphaChannel::None) return true;
  for (int y = 0; y < pixelHeight(); ++y) {
    const uint32_t* row = scanLine(y);
    for (int x = 0; x < pixelWidth(); ++x) {
      if ((row[x] >> 24) != 0xFF) return false;
    }
  }
  return true;
}

Image Image::cropped(PixelRect rect) const {
  if (isNull()) return Image();
  // Clipping to the picture means a rect lying wholly outside, or one of zero or negative size,
  // gives the null image.
  QRect wanted = QRect(rect.x, rect.y, rect.width, rect.height).intersected(impl_->image.rect());
  if (wanted.isEmpty()) return Image();
  return wrap(impl_->image.copy(wanted), impl_->scale, impl_->alpha);
}

Image Image::scaledTo(int width, int height) const {
  if (isNull() || width <= 0 || height <= 0) return Image();
  // Same size returns this image itself, keeping its cache key.
  if (width == pixelWidth() && height == pixelHeight()) return *this;
  QImage scaled = impl_->image.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  // The smooth scaling result is converted back when its format differs, keeping the premultiplied
  // layout the accessors read.
  if (scaled.format() != QImage::Format_ARGB32_Premultiplied) {
    scaled = std::move(scaled).convertToFormat(QImage::Format_ARGB32_Premultiplied);
  }
  return wrap(std::move(scaled), impl_->scale, impl_->alpha);
}

int64_t Image::cacheKey() const { return isNull() ? 0 : impl_->image.cacheKey(); }

const QImage& qimageOf(const Image& image) {
  // A function-local static, so the returned reference stays valid for images without an Impl.
  static const QImage null;
  return image.impl() ? image.impl()->image : null;
}

Image imageFromQImage(QImage image, double scale) {
  if (image.isNull()) return Image();
  // Read before conversion: once in Format_ARGB32_Premultiplied every picture reports an alpha
  // channel.
  AlphaChannel alpha = image.hasAlphaChannel() ? AlphaChannel::Present : AlphaChannel::None;
  // A picture still being painted would change under its Image: take the pixels as they are now.
  if (image.paintingActive()) image = image.copy();
  if (image.format() != QImage::Format_ARGB32_Premultiplied) {
    image = std::move(image).convertToFormat(QImage::Format_ARGB32_Premultiplied);
  }
  return wrap(std::move(image), scale, alpha);
}

Image imageFromOpaqueSurface(QImage image, double scale) {
  if (image.isNull()) return Image();
  if (image.format() != QImage::Format_ARGB32_Premultiplied) {
    image = std::move(image).convertToFormat(QImage::Format_ARGB32_Premultiplied);
  }
  // Alpha is forced only after conversion, since forceOpaque assumes 32-bit premultiplied pixels.
  forceOpaque(image);
  return wrap(std::move(image), scale, AlphaChannel::None);
}

}  // namespace quorlith
