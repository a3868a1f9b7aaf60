// Reading PNG files with libspng, from memory: the header is checked before the pixels are
// allocated, the rows are decoded straight into the picture's own buffer and premultiplied there.
// The plain kind most files are of takes a quicker way (png_rows.h).
#include <spng.h>

#include <QImage>
#include <QRgb>
#include <cstring>
#include <memory>
#include <string>

#include "platform/image/large_buffer.h"
#include "platform/image/png_codec.h"
#include "platform/image/png_rows.h"
#include "platform/image/qt_bridge.h"

namespace quorlith {

namespace {

// Ancillary chunks (text, colour profiles) are kept by the reader until the picture is decoded;
// these caps keep a hostile file from making it hold hundreds of megabytes of them.
constexpr size_t kChunkSizeLimit = size_t{64} << 20;
constexpr size_t kChunkCacheLimit = size_t{128} << 20;

struct ContextFree {
  void operator()(spng_ctx* ctx) const { spng_ctx_free(ctx); }
};
using Context = std::unique_ptr<spng_ctx, ContextFree>;

Error damaged(int code) { return Error{std::string("the picture data is damaged (") + spng_strerror(code) + ")"}; }

Result<Context> openPng(std::span<const uint8_t> bytes) {
  Context ctx(spng_ctx_new(0));
  if (!ctx) return Error{"not enough memory to read the picture"};
  spng_set_chunk_limits(ctx.get(), kChunkSizeLimit, kChunkCacheLimit);
  if (int code = spng_set_png_buffer(ctx.get(), bytes.data(), bytes.size())) return damaged(code);
  return ctx;
}

Result<spng_ihdr> headerOf(spng_ctx* ctx) {
  spng_ihdr ihdr{};
  if (int code = spng_get_ihdr(ctx, &ihdr)) return damaged(code);
  return ihdr;
}

// Grey or colour with an alpha channel, or any picture with a transparency chunk.
AlphaChannel alphaOf(spng_ctx* ctx, const spng_ihdr& ihdr) {
  if (ihdr.color_type == SPNG_COLOR_TYPE_GRAYSCALE_ALPHA || ihdr.color_type == SPNG_COLOR_TYPE_TRUECOLOR_ALPHA)
    return AlphaChannel::Present;
  spng_trns trns{};
  return spng_get_trns(ctx, &trns) == 0 ? AlphaChannel::Present : AlphaChannel::None;
}

// RGBA bytes to premultiplied 0xAARRGGBB in place, rounding as the rest of the drawing code does.
void premultiplyInPlace(QImage& image) {
  for (int y = 0; y < image.height(); ++y) {
    uchar* row = image.scanLine(y);
    for (int x = 0; x < image.width(); ++x) {
      uchar* p = row + 4 * x;
      QRgb argb = qPremultiply(qRgba(p[0], p[1], p[2], p[3]));
      std::memcpy(p, &argb, sizeof argb);
    }
  }
}

}  // namespace

Result<PixelRect> probePng(std::span<const uint8_t> bytes) {
  Result<Context> ctx = openPng(bytes);
  if (!ctx) return ctx.error();
  Result<spng_ihdr> ihdr = headerOf(ctx->get());
  if (!ihdr) return ihdr.error();
  return PixelRect{0, 0, static_cast<int>(ihdr->width), static_cast<int>(ihdr->height)};
}

Result<Image> decodePng(std::span<const uint8_t> bytes, double scale) {
  Result<Context> opened = openPng(bytes);
  if (!opened) return opened.error();
  spng_ctx* ctx = opened->get();
  Result<spng_ihdr> ihdr = headerOf(ctx);
  if (!ihdr) return ihdr.error();
  if (auto refusal = refuseOversizedPicture(static_cast<int64_t>(ihdr->width), static_cast<int64_t>(ihdr->height)))
    return *refusal;

  if (std::optional<Result<Image>> quick = decodePlainPng(bytes, scale)) return std::move(*quick);

  const int width = static_cast<int>(ihdr->width), height = static_cast<int>(ihdr->height);
  QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
  if (image.isNull()) return Error{"not enough memory for the picture"};
  adviseLargeBuffer(image.bits(), static_cast<size_t>(image.sizeInBytes()));
  size_t decodedSize = 0;
  if (int code = spng_decoded_image_size(ctx, SPNG_FMT_RGBA8, &decodedSize)) return damaged(code);
  if (decodedSize != static_cast<size_t>(image.sizeInBytes())) return Error{"the picture data is damaged"};
  // Gamma and colour profiles are left as the file has them, as every other reader here does.
  if (int code = spng_decode_image(ctx, image.bits(), decodedSize, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS))
    return damaged(code);
  premultiplyInPlace(image);
  auto impl = std::make_shared<Image::Impl>();
  impl->image = std::move(image);
  impl->scale = scale > 0 ? scale : 1;
  impl->alpha = alphaOf(ctx, *ihdr);
  return Image(std::move(impl));
}

}  // namespace quorlith
