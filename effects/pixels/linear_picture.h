#pragma once
// LinearPicture: the working form of a picture while an effect runs — premultiplied red, green,
// blue and alpha floats in linear light, row by row, four floats per pixel. Effects do their
// colour math here, the way the platform's filters do (linear sRGB, premultiplied), and the result
// goes back to an 8-bit Image only once at the end, so chained steps lose no precision.
//
//   LinearPicture work = decodeLinear(image);
//   Image result = encodeLinear(work);

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "platform/image/image.h"

namespace quorlith {

struct PixelRelease {
  void operator()(float* pixels) const;
};

struct LinearPicture {
  int width = 0;
  int height = 0;
  double scale = 1;
  std::unique_ptr<float[], PixelRelease> pixels;

  // Contents undefined: for kernels that write every pixel.
  static LinearPicture uninitialised(int width, int height, double scale);
  static LinearPicture transparent(int width, int height, double scale);
  LinearPicture clone() const;
  LinearPicture sameSize() const { return uninitialised(width, height, scale); }

  bool empty() const { return width <= 0 || height <= 0; }
  size_t pixelCount() const { return static_cast<size_t>(width) * static_cast<size_t>(height); }
  float* row(int y) { return pixels.get() + static_cast<size_t>(y) * width * 4; }
  const float* row(int y) const { return pixels.get() + static_cast<size_t>(y) * width * 4; }
  float* at(int x, int y) { return row(y) + 4 * x; }
  const float* at(int x, int y) const { return row(y) + 4 * x; }
};

LinearPicture decodeLinear(const Image& image);
Image encodeLinear(const LinearPicture& picture);
// The same for a band of rows [firstRow, endRow), and encoding into a caller's pixels (the
// picture's rows one after another, `picture.width` pixels each).
LinearPicture decodeLinearRows(const Image& image, int firstRow, int endRow);
// Decodes the rows into `band`, reusing its buffer when it is large enough.
void decodeLinearRowsInto(const Image& image, int firstRow, int endRow, LinearPicture& band);
// Premultiplied 8-bit (alpha, channel) → premultiplied linear: 256 rows of 256, row = alpha.
const float* linearDecodeTable();
// One premultiplied 8-bit pixel to linear light (r, g, b, a), and one back.
void decodePixel(uint32_t argb, float* rgba);
uint32_t encodePixel(const float* rgba);
void encodeLinearInto(const LinearPicture& picture, uint32_t* pixels);
// One run of `count` pixels each way, on the calling thread: for kernels that work on part of a row.
void decodeLinearRow(const uint32_t* argb, int count, float* rgba);
void encodeLinearRow(const float* rgba, int count, uint32_t* argb);

// Asks the system to back a large buffer with large memory pages. A fresh picture-sized buffer
// otherwise costs tens of thousands of page faults, more than most effects' arithmetic.
void preferLargePages(void* data, size_t bytes);
// A zero-filled vector backed by large pages where the system offers them.
template <typename T>
std::vector<T> largeBuffer(size_t count) {
  std::vector<T> v;
  v.reserve(count);
  preferLargePages(v.data(), count * sizeof(T));
  v.resize(count);
  return v;
}

// Runs `body(firstRow, endRow)` over [0, rows) split across the cores.
void parallelRows(int rows, const std::function<void(int, int)>& body);

// The sRGB transfer curves, and what linear values come from an 8-bit code.
double srgbToLinear(double encoded);
double linearToSrgb(double linear);
float linearOfCode(int code);

// Straight (not premultiplied) colour in linear light.
struct LinearColor {
  float r = 0, g = 0, b = 0, a = 0;
};
LinearColor toLinear(const Color& color);

constexpr float kLumaR = 0.2126f, kLumaG = 0.7152f, kLumaB = 0.0722f;
inline float luminance(float r, float g, float b) { return kLumaR * r + kLumaG * g + kLumaB * b; }

// Calls `f(r, g, b, a)` with straight linear colour for every pixel that is not fully
// transparent and premultiplies what it leaves in r, g, b (and a) again. Colour-only effects are
// written this way so that transparent edges keep their colour instead of turning dark.
template <typename F>
void forEachStraightColour(LinearPicture& picture, F f) {
  parallelRows(picture.height, [&](int y0, int y1) {
    for (int y = y0; y < y1; ++y) {
      float* p = picture.row(y);
      for (int x = 0; x < picture.width; ++x, p += 4) {
        float a = p[3];
        if (a <= 0) {
          p[0] = p[1] = p[2] = p[3] = 0;
          continue;
        }
        if (a >= 1) {  // opaque: straight and premultiplied are the same
          float r = p[0], g = p[1], b = p[2], alpha = 1;
          f(r, g, b, alpha);
          alpha = alpha < 0 ? 0 : (alpha > 1 ? 1 : alpha);
          p[0] = r * alpha, p[1] = g * alpha, p[2] = b * alpha, p[3] = alpha;
          continue;
        }
        float inv = 1.0f / a;
        float r = p[0] * inv, g = p[1] * inv, b = p[2] * inv;
        f(r, g, b, a);
        a = a < 0 ? 0 : (a > 1 ? 1 : a);
        p[0] = r * a;
        p[1] = g * a;
        p[2] = b * a;
        p[3] = a;
      }
    }
  });
}

}  // namespace quorlith
