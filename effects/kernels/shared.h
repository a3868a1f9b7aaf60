#pragma once
// Building blocks several kernels share: one-channel planes, blurs that clamp at the picture's
// edges (so borders do not fade to transparent), and resampling through a coordinate map.

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "effects/kernels/warp_source.h"
#include "effects/pixels/linear_picture.h"

namespace quorlith::kernels {

struct Plane {
  int width = 0;
  int height = 0;
  std::vector<float> values;

  Plane() = default;
  Plane(int w, int h) : width(w), height(h), values(largeBuffer<float>(static_cast<size_t>(w) * h)) {}
  float* row(int y) { return values.data() + static_cast<size_t>(y) * width; }
  const float* row(int y) const { return values.data() + static_cast<size_t>(y) * width; }
};

// Luminance of the premultiplied colour: straight luminance × alpha.
Plane luminanceOf(const LinearPicture& picture);

// Gaussian of standard deviation `sigma` pixels; nothing happens for sigma ≤ 0.
void gaussianBlur(LinearPicture& picture, double sigma);
void gaussianBlur(Plane& plane, double sigma);
// Mean over the (2r + 1)² square around each pixel.
void boxBlur(LinearPicture& picture, int radius);

// How the Gaussians above are made, for kernels that blur band by band (BandGaussian): the taps a
// direct kernel reaches on either side (σ up to 2.5), the widths of the three box passes that
// stand in for a wider one, and those passes run over a whole picture.
int gaussianReach(double sigma);
std::vector<int> boxWidthsForGaussian(double sigma);
void boxPassesForGaussian(LinearPicture& picture, double sigma);

// For output row y, writes the source position (x, y) of each of its pixels: 2 × width floats.
using RowMap = std::function<void(int y, float* sourceXY)>;
// What a sample beyond the picture's edge sees: nothing, the nearest edge pixel, or the picture
// repeated.
enum class Outside { Transparent, Clamp, Repeat };
// Samples `source` bilinearly at the mapped positions; what lies outside the source is
// transparent or the nearest edge pixel.
LinearPicture remap(const LinearPicture& source, const RowMap& map, Outside outside);

// remap() with the source position given per pixel: `source(x, y)` returns {sx, sy}; a
// position of far outside (kOutside) leaves the pixel transparent.
inline constexpr float kOutside = -1.0e6f;
template <typename F>
LinearPicture warp(const LinearPicture& source, Outside outside, F sourceOf) {
  return remap(source, [&](int y, float* xy) {
    for (int x = 0; x < source.width; ++x) {
      auto [sx, sy] = sourceOf(x, y);
      xy[2 * x] = static_cast<float>(sx);
      xy[2 * x + 1] = static_cast<float>(sy);
    }
  }, outside);
}

// A clear picture of the source's size, for a warp that leaves nothing to see.
Image clearPicture(const WarpSource& source);
// remap() and warp() from the 8-bit picture.
Image remapImage(const WarpSource& source, const RowMap& map, Outside outside);
// The same with the colour of each sample multiplied by a factor: for output row y, writes the
// source positions (2 × width floats) and the factors (width floats).
using ShadedRowMap = std::function<void(int y, float* sourceXY, float* factor)>;
Image remapImage(const WarpSource& source, const ShadedRowMap& map, Outside outside);
template <typename F>
Image warp(const WarpSource& source, Outside outside, F sourceOf) {
  return remapImage(source, [&](int y, float* xy) {
    for (int x = 0; x < source.width; ++x) {
      auto [sx, sy] = sourceOf(x, y);
      xy[2 * x] = static_cast<float>(sx);
      xy[2 * x + 1] = static_cast<float>(sy);
    }
  }, outside);
}

inline float clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
inline float smoothstep(float e0, float e1, float x) {
  if (e1 == e0) return x < e0 ? 0.0f : 1.0f;
  float t = clamp01((x - e0) / (e1 - e0));
  return t * t * (3 - 2 * t);
}
// A curve sampled over 0…1, read back with linear interpolation; values outside 0…1 extend the
// end segments' slope.
class CurveTable {
 public:
  template <typename F>
  explicit CurveTable(F f) {
    for (int i = 0; i < kSteps; ++i) values_[i] = static_cast<float>(f(static_cast<double>(i) / (kSteps - 1)));
  }
  float operator()(float v) const {
    float t = v * (kSteps - 1);
    if (!(t > 0)) return values_[0] + t * (values_[1] - values_[0]);
    if (t >= kSteps - 1) return values_[kSteps - 1] + (t - (kSteps - 1)) * (values_[kSteps - 1] - values_[kSteps - 2]);
    int i = static_cast<int>(t);
    float f = t - i;
    return values_[i] + f * (values_[i + 1] - values_[i]);
  }

 private:
  static constexpr int kSteps = 4096;
  std::array<float, kSteps> values_;
};

// The sRGB curves as tables, for kernels that convert every pixel: linear → encoded and back,
// inputs clamped to 0…1. Within a hundredth of an 8-bit step of the exact curves.
const CurveTable& srgbEncodeCurve();
const CurveTable& srgbDecodeCurve();
inline float encodeSrgb(float linear) { return srgbEncodeCurve()(clamp01(linear)); }
inline float decodeSrgb(float encoded) { return srgbDecodeCurve()(clamp01(encoded)); }
// cos(2π · turns), from a table.
float cosTurns(float turns);

// Keeps premultiplied colour valid: channels within 0…alpha, alpha within 0…1.
void clampPremultiplied(LinearPicture& picture);

// A picture of the source's size whose every pixel is colourAt(x, y), premultiplied 8-bit, painted
// on every core with no float copy.
template <typename ColourAt>
Image paintPixels(const WarpSource& p, ColourAt colourAt) {
  std::vector<uint32_t> pixels = largeBuffer<uint32_t>(static_cast<size_t>(p.width) * p.height);
  parallelRows(p.height, [&](int y0, int y1) {
    for (int y = y0; y < y1; ++y) {
      uint32_t* row = pixels.data() + static_cast<size_t>(y) * p.width;
      for (int x = 0; x < p.width; ++x) row[x] = colourAt(x, y);
    }
  });
  return Image::fromPixels(p.width, p.height, std::move(pixels), p.scale);
}

}  // namespace quorlith::kernels
