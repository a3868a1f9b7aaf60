/*
 * Blurs one 8-bit channel of width × height values in place. Sigmas up to kLargestExactSigma run a
 * separable Gaussian, rows into a scratch buffer and then columns back into `values`. Larger
 * sigmas run three box blurs, each as a row pass and then a column pass, with radii from
 * boxRadiiFor. Both paths treat values outside the picture as 0, so edges fade toward zero.
 */
#include "platform/image/box_blur.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace quorlith {

namespace {

// Half-widths of three successive boxes whose combined variance matches sigma².
std::array<int, 3> boxRadiiFor(double sigma) {
  constexpr int n = 3;
  // Worked example, sigma 4: ideal is √65 ≈ 8.06, so lower is 7 (8 is even) and upper is 9.
  // idealLowerCount is −48 / −32 = 1.5, which rounds to 2, giving radii {3, 3, 4}.
  double ideal = std::sqrt(12 * sigma * sigma / n + 1);
  int lower = static_cast<int>(std::floor(ideal));
  if (lower % 2 == 0) --lower;
  int upper = lower + 2;
  double idealLowerCount = (12 * sigma * sigma - n * lower * lower - 4 * n * lower - 3 * n) / (-4.0 * lower - 4);
  int lowerCount = static_cast<int>(std::lround(idealLowerCount));
  std::array<int, 3> radii{};
  for (int i = 0; i < n; ++i) radii[i] = ((i < lowerCount ? lower : upper) - 1) / 2;
  return radii;
}

// One box pass along a line of `count` values spaced `stride` apart, reading `in`, writing `out`.
void boxLine(const uint8_t* in, uint8_t* out, int count, int stride, int radius) {
  const int window = 2 * radius + 1;
  int sum = 0;
  // Primes the sum with the first `radius` values, so the first step's added value completes the
  // window around index 0.
  for (int i = 0; i < radius && i < count; ++i) sum += in[i * stride];
  for (int i = 0; i < count; ++i) {
    int entering = i + radius, leaving = i - radius - 1;
    if (entering < count) sum += in[entering * stride];
    if (leaving >= 0) sum -= in[leaving * stride];
    // Missing neighbours count as 0 and the sum is still divided by the full window, rounded to
    // nearest. With radius 1, index 0 is (in[0] + in[1] + 1) / 3.
    out[i * stride] = static_cast<uint8_t>((sum + window / 2) / window);
  }
}

// An exact Gaussian pass: small blurs are where three boxes are too coarse, and cheap to do right.
void gaussianLine(const uint8_t* in, uint8_t* out, int count, int stride, const std::vector<float>& kernel) {
  const int radius = static_cast<int>(kernel.size() / 2);
  for (int i = 0; i < count; ++i) {
    float sum = 0;
    // The kernel is cut at the edges and not renormalized, which matches the box path's zero
    // outside.
    int from = std::max(0, i - radius), to = std::min(count - 1, i + radius);
    for (int j = from; j <= to; ++j) sum += kernel[j - i + radius] * in[j * stride];
    out[i * stride] = static_cast<uint8_t>(std::min(255.0f, sum + 0.5f));
  }
}

std::vector<float> gaussianKernel(double sigma) {
  // Taps reach 3 sigma: sigma 1 gives radius 3 (7 taps), and sigma 3 gives 19 taps. They are
  // scaled to sum to 1.
  const int radius = static_cast<int>(std::ceil(3 * sigma));
  std::vector<float> kernel(2 * radius + 1);
  double total = 0;
  for (int i = -radius; i <= radius; ++i) total += kernel[i + radius] = float(std::exp(-i * i / (2 * sigma * sigma)));
  for (float& k : kernel) k = float(k / total);
  return kernel;
}

constexpr double kLargestExactSigma = 3;

}  // namespace

void blurChannel(std::span<uint8_t> values, int width, int height, double sigma) {
  // The negated comparison also returns early for a NaN sigma.
  if (width <= 0 || height <= 0 || !(sigma > 0.2)) return;  // below that the blur is invisible
  std::vector<uint8_t> scratch(values.size());
  if (sigma <= kLargestExactSigma) {
    std::vector<float> kernel = gaussianKernel(sigma);
    for (int y = 0; y < height; ++y) gaussianLine(values.data() + y * width, scratch.data() + y * width, width, 1, kernel);
    for (int x = 0; x < width; ++x) gaussianLine(scratch.data() + x, values.data() + x, height, width, kernel);
    return;
  }
  for (int radius : boxRadiiFor(sigma)) {
    if (radius <= 0) continue;
    for (int y = 0; y < height; ++y) {
      boxLine(values.data() + y * width, scratch.data() + y * width, width, 1, radius);
    }
    // Each pass leaves its result in `values`, so the next box reads the previous one's output.
    for (int x = 0; x < width; ++x) boxLine(scratch.data() + x, values.data() + x, height, width, radius);
  }
}

}  // namespace quorlith
