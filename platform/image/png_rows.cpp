// PNG rows unfiltered in place, a pixel at a time: each filter adds back the prediction from the
// left, upper and upper-left neighbours (the same bytes of the pixel before, in the row above).
// The prediction needs the row's own unfiltered bytes to its left, so only the channels of one
// pixel are worked on together (in 16-bit lanes where SSE2 is there).
#include "platform/image/png_rows.h"

#include <libdeflate.h>

#include <QImage>
#include <QRgb>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/image/large_buffer.h"
#include "platform/image/qt_bridge.h"

namespace quorlith {

namespace {

constexpr size_t kSignature = 8, kFrame = 12;  // a chunk's length, type and checksum around its data

uint32_t bigEndianAt(const uint8_t* p) {
  return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}

struct PlainPng {
  uint32_t width = 0, height = 0;
  int channels = 0;  // 3 or 4
  std::vector<std::span<const uint8_t>> data;  // the IDAT chunks' contents in order
};

// The header and the image data of a file of the plain kind with every chunk's checksum right,
// or nothing. Ancillary chunks (gamma, text, physical size) are passed over, as the general
// reader leaves them unused too.
std::optional<PlainPng> plainPngOf(std::span<const uint8_t> bytes) {
  if (bytes.size() < kSignature + kFrame + 13) return std::nullopt;
  PlainPng png;
  size_t at = kSignature;
  bool header = true, dataEnded = false;
  while (bytes.size() - at >= kFrame) {
    const uint32_t length = bigEndianAt(bytes.data() + at);
    if (length > bytes.size() - at - kFrame) return std::nullopt;
    const uint8_t* typeAndData = bytes.data() + at + 4;
    const std::string_view type(reinterpret_cast<const char*>(typeAndData), 4);
    if (libdeflate_crc32(0, typeAndData, length + 4) != bigEndianAt(typeAndData + 4 + length)) return std::nullopt;
    const uint8_t* body = typeAndData + 4;
    if (header) {
      // Width, height, depth 8, colour type 2 (RGB) or 6 (RGBA), compression, filter, interlace 0.
      if (type != "IHDR" || length != 13 || body[8] != 8 || (body[9] != 2 && body[9] != 6) || body[10] || body[11] ||
          body[12])
        return std::nullopt;
      png.width = bigEndianAt(body);
      png.height = bigEndianAt(body + 4);
      png.channels = body[9] == 6 ? 4 : 3;
      header = false;
    } else if (type == "IDAT") {
      if (dataEnded) return std::nullopt;  // image data must come in one run
      png.data.emplace_back(body, length);
    } else if (type == "IEND") {
      if (png.data.empty() || png.width == 0 || png.height == 0) return std::nullopt;
      return png;
    } else if (type == "tRNS" || (type[0] >= 'A' && type[0] <= 'Z' && type != "PLTE")) {
      return std::nullopt;  // a transparency key, or a chunk a reader must understand
    } else {
      dataEnded = !png.data.empty();
    }
    at += kFrame + length;
  }
  return std::nullopt;
}

#if defined(__SSE2__)
// One pixel's bytes in 16-bit lanes, and back.
template <int kBpp>
__m128i loadPixel(const uint8_t* p) {
  uint32_t v = 0;
  std::memcpy(&v, p, kBpp);
  return _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(v)), _mm_setzero_si128());
}
template <int kBpp>
void storePixel(__m128i pixel, uint8_t* p) {
  const uint32_t v = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(pixel, _mm_setzero_si128())));
  std::memcpy(p, &v, kBpp);
}
#endif

template <int kBpp>
void unfilterRow(uint8_t filter, uint8_t* cur, const uint8_t* up, size_t n) {
  switch (filter) {
    case 0:
      return;
    case 1: {
#if defined(__SSE2__)
      __m128i a = _mm_setzero_si128();
      for (size_t x = 0; x < n; x += kBpp) {
        a = _mm_and_si128(_mm_add_epi16(loadPixel<kBpp>(cur + x), a), _mm_set1_epi16(0xFF));
        storePixel<kBpp>(a, cur + x);
      }
#else
      for (size_t x = kBpp; x < n; ++x) cur[x] = static_cast<uint8_t>(cur[x] + cur[x - kBpp]);
#endif
      return;
    }
    case 2:
      for (size_t x = 0; x < n; ++x) cur[x] = static_cast<uint8_t>(cur[x] + up[x]);
      return;
    case 3: {
#if defined(__SSE2__)
      __m128i a = _mm_setzero_si128();
      for (size_t x = 0; x < n; x += kBpp) {
        const __m128i average = _mm_srli_epi16(_mm_add_epi16(a, loadPixel<kBpp>(up + x)), 1);
        a = _mm_and_si128(_mm_add_epi16(loadPixel<kBpp>(cur + x), average), _mm_set1_epi16(0xFF));
        storePixel<kBpp>(a, cur + x);
      }
#else
      for (size_t x = 0; x < kBpp; ++x) cur[x] = static_cast<uint8_t>(cur[x] + (up[x] >> 1));
      for (size_t x = kBpp; x < n; ++x) cur[x] = static_cast<uint8_t>(cur[x] + ((cur[x - kBpp] + up[x]) >> 1));
#endif
      return;
    }
    default: {
#if defined(__SSE2__)
      // The Paeth predictor over one pixel's channels at once: of a (left), b (up), c (up-left),
      // the one nearest to a + b − c, ties going to a, then b.
      const __m128i zero = _mm_setzero_si128();
      __m128i a = zero, c = zero;
      auto load = [](const uint8_t* p) { return loadPixel<kBpp>(p); };
      auto absolute = [](__m128i v) { return _mm_max_epi16(v, _mm_sub_epi16(_mm_setzero_si128(), v)); };
      for (size_t x = 0; x < n; x += kBpp) {
        const __m128i b = load(up + x), d = load(cur + x);
        const __m128i pa = absolute(_mm_sub_epi16(b, c)), pb = absolute(_mm_sub_epi16(a, c));
        const __m128i pc = absolute(_mm_sub_epi16(_mm_add_epi16(a, b), _mm_add_epi16(c, c)));
        const __m128i takeA = _mm_andnot_si128(_mm_or_si128(_mm_cmpgt_epi16(pa, pb), _mm_cmpgt_epi16(pa, pc)),
                                               _mm_cmpeq_epi16(zero, zero));
        const __m128i takeB = _mm_andnot_si128(_mm_cmpgt_epi16(pb, pc), _mm_cmpeq_epi16(zero, zero));
        const __m128i bOrC = _mm_or_si128(_mm_and_si128(takeB, b), _mm_andnot_si128(takeB, c));
        const __m128i predicted = _mm_or_si128(_mm_and_si128(takeA, a), _mm_andnot_si128(takeA, bOrC));
        a = _mm_and_si128(_mm_add_epi16(d, predicted), _mm_set1_epi16(0xFF));
        storePixel<kBpp>(a, cur + x);
        c = b;
      }
#else
      for (size_t x = 0; x < n; ++x) {
        const int a = x >= kBpp ? cur[x - kBpp] : 0, b = up[x], c = x >= kBpp ? up[x - kBpp] : 0;
        const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
        cur[x] = static_cast<uint8_t>(cur[x] + (pa <= pb && pa <= pc ? a : pb <= pc ? b : c));
      }
#endif
      return;
    }
  }
}

// Straight RGB or RGBA bytes to premultiplied 0xAARRGGBB, rounding as the rest of the drawing code does.
void toPixels(const uint8_t* in, int width, int channels, uint32_t* out) {
  if (channels == 4) {
    for (int x = 0; x < width; ++x, in += 4) {
      const QRgb straight = qRgba(in[0], in[1], in[2], in[3]);
      out[x] = in[3] == 255 ? straight : qPremultiply(straight);
    }
  } else {
    for (int x = 0; x < width; ++x, in += 3) out[x] = qRgb(in[0], in[1], in[2]);
  }
}

}  // namespace

std::optional<Result<Image>> decodePlainPng(std::span<const uint8_t> bytes, double scale) {
  std::optional<PlainPng> png = plainPngOf(bytes);
  if (!png) return std::nullopt;
  // One buffer holds first the inflated rows, at its end, and then the picture, from its start:
  // row y of the picture ends before filtered row y + 1 begins (each filtered row is at most one
  // byte longer than a picture row, and starts at least that much further on), so the rows are
  // unfiltered and converted in order without a second picture-sized buffer.
  const size_t width = png->width, height = png->height;
  const size_t stride = width * png->channels, filtered = stride + 1, rawSize = filtered * height;
  const size_t pictureSize = width * 4 * height, size = std::max(rawSize, pictureSize), rawStart = size - rawSize;
  std::unique_ptr<uint8_t[]> buffer = allocateLargeBuffer(size);
  if (!buffer) return Result<Image>(Error{"not enough memory for the picture"});

  // The compressed data in one piece: as it is when it came in one chunk, else gathered.
  std::vector<uint8_t> gathered;
  std::span<const uint8_t> stream = png->data.front();
  if (png->data.size() > 1) {
    for (std::span<const uint8_t> part : png->data) gathered.insert(gathered.end(), part.begin(), part.end());
    stream = gathered;
  }
  struct DecompressorFree {
    void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
  };
  std::unique_ptr<libdeflate_decompressor, DecompressorFree> inflater(libdeflate_alloc_decompressor());
  if (!inflater) return Result<Image>(Error{"not enough memory to read the picture"});
  // Exactly the rows' bytes, and a checksum that holds: anything else goes to the general reader.
  if (libdeflate_zlib_decompress(inflater.get(), stream.data(), stream.size(), buffer.get() + rawStart, rawSize,
                                 nullptr) != LIBDEFLATE_SUCCESS)
    return std::nullopt;

  std::vector<uint8_t> up(stride, 0);  // the row above, unfiltered
  for (size_t y = 0; y < height; ++y) {
    uint8_t* row = buffer.get() + rawStart + y * filtered;
    if (row[0] > 4) return std::nullopt;
    if (png->channels == 4) {
      unfilterRow<4>(row[0], row + 1, up.data(), stride);
    } else {
      unfilterRow<3>(row[0], row + 1, up.data(), stride);
    }
    std::memcpy(up.data(), row + 1, stride);
    toPixels(up.data(), static_cast<int>(width), png->channels,
             reinterpret_cast<uint32_t*>(buffer.get() + y * width * 4));
  }
  uint8_t* pixels = buffer.release();
  QImage image(pixels, static_cast<int>(width), static_cast<int>(height), static_cast<qsizetype>(width * 4),
               QImage::Format_ARGB32_Premultiplied, [](void* p) { delete[] static_cast<uint8_t*>(p); }, pixels);
  if (image.isNull()) {
    delete[] pixels;
    return Result<Image>(Error{"not enough memory for the picture"});
  }
  auto impl = std::make_shared<Image::Impl>();
  impl->image = std::move(image);
  impl->scale = scale > 0 ? scale : 1;
  impl->alpha = png->channels == 4 ? AlphaChannel::Present : AlphaChannel::None;
  return Result<Image>(Image(std::move(impl)));
}

}  // namespace quorlith
