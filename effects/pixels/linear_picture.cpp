/*
 * Converts between premultiplied 8-bit ARGB pictures and premultiplied linear-light float RGBA
 * pictures. Decoding is a lookup in one 256×256 table indexed by alpha and channel code. Encoding
 * divides out alpha, looks the value up in a finely sampled linear-to-sRGB table and premultiplies
 * again by the 8-bit alpha, and opaque pixels take a shortcut through ready-made codes.
 * LinearPicture storage comes from posix_memalign and is released with free. Both directions split
 * their rows across threads with parallelRows.
 */
#include "effects/pixels/linear_picture.h"

#include <opencv2/core.hpp>
#include <sys/mman.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

namespace quorlith {
namespace {

// Premultiplied 8-bit (alpha, channel) → premultiplied linear float, for every pair: 256 KB,
// built once, so decoding is one lookup per channel whatever the alpha.
const std::vector<float>& decodeTable() {
  // Built on first use; a function-local static is initialised once, even with several threads.
  // The alpha-0 row stays all zero. A channel code above its alpha is clamped to 1 before it is
  // converted. For example, a = 128 and c = 64 give straight 0.5, then linear about 0.214, times
  // 128/255, which stores about 0.107.
  static const std::vector<float> table = [] {
    std::vector<float> t(256 * 256, 0.0f);
    for (int a = 1; a < 256; ++a) {
      for (int c = 0; c < 256; ++c) {
        double straight = std::min(1.0, static_cast<double>(c) / a);
        t[a * 256 + c] = static_cast<float>(srgbToLinear(straight) * a / 255.0);
      }
    }
    return t;
  }();
  return table;
}

// Straight linear 0–1 → sRGB-encoded 0–1, finely enough sampled that every 8-bit code survives
// the round trip through linear light unchanged.
constexpr int kEncodeSteps = 16384;
const std::vector<float>& encodeTable() {
  static const std::vector<float> table = [] {
    std::vector<float> t(kEncodeSteps);
    // Dividing by steps − 1 makes the first entry exactly 0 and the last exactly 1.
    for (int i = 0; i < kEncodeSteps; ++i) t[i] = static_cast<float>(linearToSrgb(static_cast<double>(i) / (kEncodeSteps - 1)));
    return t;
  }();
  return table;
}

}  // namespace

// The piecewise sRGB curves: a straight segment near black and a 2.4 power curve above it.
double srgbToLinear(double v) {
  if (v <= 0.04045) return v / 12.92;
  return std::pow((v + 0.055) / 1.055, 2.4);
}

double linearToSrgb(double v) {
  if (v <= 0.0031308) return 12.92 * v;
  return 1.055 * std::pow(v, 1.0 / 2.4) - 0.055;
}

// Reads the alpha-255 row, so the result is the straight linear value of an opaque code. Codes
// outside 0–255 are clamped.
float linearOfCode(int code) { return decodeTable()[255 * 256 + std::clamp(code, 0, 255)]; }

// Only alpha is clamped; out-of-range colour channels pass through the curve as they are.
LinearColor toLinear(const Color& c) {
  return {static_cast<float>(srgbToLinear(c.red)), static_cast<float>(srgbToLinear(c.green)),
          static_cast<float>(srgbToLinear(c.blue)), static_cast<float>(std::clamp(c.alpha, 0.0, 1.0))};
}

void PixelRelease::operator()(float* pixels) const { std::free(pixels); }

void preferLargePages(void* data, size_t bytes) {
  // 2u << 20 is 2 MiB. Only buffers of at least 8 MiB get the advice, and only over the whole 2
  // MiB blocks that lie inside the buffer. The madvise result is ignored.
  constexpr uintptr_t kLargePage = 2u << 20;
  if (bytes < 4 * kLargePage || !data) return;
  uintptr_t begin = (reinterpret_cast<uintptr_t>(data) + kLargePage - 1) & ~(kLargePage - 1);
  uintptr_t end = (reinterpret_cast<uintptr_t>(data) + bytes) & ~(kLargePage - 1);
  if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

LinearPicture LinearPicture::uninitialised(int width, int height, double scale) {
  LinearPicture p;
  p.width = std::max(width, 0);
  p.height = std::max(height, 0);
  p.scale = scale;
  // The 64-byte floor gives an empty picture a real allocation too. Buffers of 2 MiB or more start
  // on a 2 MiB boundary, so the large-page advice can cover them from their first byte. A failed
  // allocation throws std::bad_alloc, and the contents are left unset.
  size_t bytes = std::max<size_t>(p.pixelCount() * 4 * sizeof(float), 64);
  constexpr size_t kAlignment = 2u << 20;
  void* memory = nullptr;
  if (posix_memalign(&memory, bytes >= kAlignment ? kAlignment : 64, bytes) != 0) throw std::bad_alloc();
  preferLargePages(memory, bytes);
  p.pixels.reset(static_cast<float*>(memory));
  return p;
}

LinearPicture LinearPicture::transparent(int width, int height, double scale) {
  LinearPicture p = uninitialised(width, height, scale);
  std::memset(p.pixels.get(), 0, p.pixelCount() * 4 * sizeof(float));
  return p;
}

LinearPicture LinearPicture::clone() const {
  LinearPicture p = uninitialised(width, height, scale);
  std::memcpy(p.pixels.get(), pixels.get(), pixelCount() * 4 * sizeof(float));
  return p;
}

void parallelRows(int rows, const std::function<void(int, int)>& body) {
  if (rows <= 0) return;
  // Fewer than 32 rows run inline. Otherwise the stripe count is min(rows / 8, 64): 100 rows make
  // 12 stripes and 1000 rows make 64.
  if (rows < 32) {
    body(0, rows);
    return;
  }
  cv::parallel_for_(cv::Range(0, rows), [&](const cv::Range& range) { body(range.start, range.end); },
                    std::min(rows / 8, 64));
}

const float* linearDecodeTable() { return decodeTable().data(); }

void decodePixel(uint32_t argb, float* rgba) {
  // The alpha byte picks the table row, and entries are already premultiplied, so no division is
  // needed.
  const float* t = decodeTable().data() + (argb >> 24) * 256;
  rgba[0] = t[(argb >> 16) & 0xFF];
  rgba[1] = t[(argb >> 8) & 0xFF];
  rgba[2] = t[argb & 0xFF];
  rgba[3] = static_cast<float>(argb >> 24) * (1.0f / 255.0f);
}

void decodeLinearRow(const uint32_t* argb, int count, float* rgba) {
  for (int x = 0; x < count; ++x, rgba += 4) decodePixel(argb[x], rgba);
}

void decodeLinearRowsInto(const Image& image, int firstRow, int endRow, LinearPicture& band) {
  int width = image.pixelWidth(), rows = endRow - firstRow;
  // An existing buffer is reused when it already holds enough pixels; width and height are then
  // reset to the requested size.
  if (!band.pixels || static_cast<size_t>(band.width) * band.height < static_cast<size_t>(width) * rows) {
    band = LinearPicture::uninitialised(width, rows, image.scale());
  }
  band.width = width;
  band.height = rows;
  band.scale = image.scale();
  const float* table = decodeTable().data();
  parallelRows(rows, [&](int y0, int y1) {
    for (int y = y0; y < y1; ++y) {
      const uint32_t* src = image.scanLine(firstRow + y);
      float* dst = band.row(y);
      for (int x = 0; x < width; ++x, dst += 4) {
        uint32_t argb = src[x];
        const float* t = table + (argb >> 24) * 256;
        dst[0] = t[(argb >> 16) & 0xFF];
        dst[1] = t[(argb >> 8) & 0xFF];
        dst[2] = t[argb & 0xFF];
        dst[3] = static_cast<float>(argb >> 24) * (1.0f / 255.0f);
      }
    }
  });
}

LinearPicture decodeLinearRows(const Image& image, int firstRow, int endRow) {
  // A null picture or an empty row range gives an empty LinearPicture.
  if (image.isNull() || endRow <= firstRow) return LinearPicture{};
  LinearPicture out;
  decodeLinearRowsInto(image, firstRow, endRow, out);
  return out;
}

LinearPicture decodeLinear(const Image& image) { return decodeLinearRows(image, 0, image.pixelHeight()); }

namespace {

// Opaque pixels need no division and come straight from 8-bit codes.
const std::vector<uint8_t>& opaqueCodes() {
  static const std::vector<uint8_t> codes = [] {
    std::vector<uint8_t> c(kEncodeSteps);
    // Rounds each sampled sRGB value to the nearest 8-bit code.
    for (int i = 0; i < kEncodeSteps; ++i) c[i] = static_cast<uint8_t>(encodeTable()[i] * 255.0f + 0.5f);
    return c;
  }();
  return codes;
}

inline uint32_t encode(const float* src, const float* table, const uint8_t* opaque) {
  float a = src[3];
  if (a >= 1) {
    auto code = [&](float v) -> uint32_t {
      float i = v * (kEncodeSteps - 1);
      // Rounds to the nearest table step. Negative and NaN values go to index 0, and values of 1
      // or more go to the last step.
      return opaque[i > 0 ? (i < kEncodeSteps - 1 ? static_cast<int>(i + 0.5f) : kEncodeSteps - 1) : 0];
    };
    return 0xFF000000u | (code(src[0]) << 16) | (code(src[1]) << 8) | code(src[2]);
  }
  // NaN fails every comparison and so ends up transparent here, never as garbage.
  if (!(a > 0.5f / 255.0f)) return 0;
  a = a > 1 ? 1 : a;
  uint32_t a8 = static_cast<uint32_t>(a * 255.0f + 0.5f);
  // One multiply both divides out alpha and scales the value to a table index. Because table
  // values are at most 1, each channel stays at or below a8. For example, a = 0.5 gives a8 = 128;
  // v = 0.107 gives index about 3506, which maps to sRGB about 0.5 and code 64.
  float inv = (kEncodeSteps - 1) / a;
  auto channel = [&](float v) -> uint32_t {
    float i = v * inv;
    int index = i > 0 ? (i < kEncodeSteps - 1 ? static_cast<int>(i + 0.5f) : kEncodeSteps - 1) : 0;
    return static_cast<uint32_t>(table[index] * a8 + 0.5f);
  };
  return (a8 << 24) | (channel(src[0]) << 16) | (channel(src[1]) << 8) | channel(src[2]);
}

}  // namespace

uint32_t encodePixel(const float* rgba) { return encode(rgba, encodeTable().data(), opaqueCodes().data()); }

void encodeLinearRow(const float* rgba, int count, uint32_t* argb) {
  const float* table = encodeTable().data();
  const uint8_t* opaque = opaqueCodes().data();
  for (int x = 0; x < count; ++x, rgba += 4) argb[x] = encode(rgba, table, opaque);
}

// pixels must hold width × height values; row y is written starting at y × width.
void encodeLinearInto(const LinearPicture& picture, uint32_t* pixels) {
  const float* table = encodeTable().data();
  const uint8_t* opaque = opaqueCodes().data();
  parallelRows(picture.height, [&](int y0, int y1) {
    for (int y = y0; y < y1; ++y) {
      const float* src = picture.row(y);
      uint32_t* dst = pixels + static_cast<size_t>(y) * picture.width;
      for (int x = 0; x < picture.width; ++x, src += 4) dst[x] = encode(src, table, opaque);
    }
  });
}

Image encodeLinear(const LinearPicture& picture) {
  // An empty picture gives a null Image.
  if (picture.empty()) return Image();
  std::vector<uint32_t> pixels = largeBuffer<uint32_t>(picture.pixelCount());
  encodeLinearInto(picture, pixels.data());
  return Image::fromPixels(picture.width, picture.height, std::move(pixels), picture.scale);
}

}  // namespace quorlith
