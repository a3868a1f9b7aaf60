#include "effects/kernels/shared.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

namespace quorlith::kernels {
namespace {

cv::Mat matOf(LinearPicture& p) { return cv::Mat(p.height, p.width, CV_32FC4, p.pixels.get()); }
cv::Mat matOf(const LinearPicture& p) { return cv::Mat(p.height, p.width, CV_32FC4, const_cast<float*>(p.pixels.get())); }
cv::Mat matOf(Plane& p) { return cv::Mat(p.height, p.width, CV_32FC1, p.values.data()); }

// Runs a neighbourhood filter in horizontal bands on both cores. Each band reads the rows around
// it from the whole source (OpenCV looks past a sub-matrix into its parent), so the bands join
// seamlessly.
template <typename F>
void inBands(const cv::Mat& source, cv::Mat& target, F filter) {
  parallelRows(source.rows, [&](int y0, int y1) {
    cv::Mat out = target.rowRange(y0, y1);
    filter(source.rowRange(y0, y1), out);
  });
}

// A Gaussian's kernel size reaching ±3σ, odd.
int kernelSize(double sigma) { return 2 * gaussianReach(sigma) + 1; }

// Odd box widths whose three passes add up to the variance σ² of the Gaussian: a repeated box is
// the classic constant-time stand-in for a wide Gaussian (within a few per cent of the bell, and
// as symmetric), where a direct kernel of ±3σ taps would cost a hundred taps per pixel.
std::vector<int> boxesForGaussian(double sigma) {
  constexpr int passes = 3;
  double ideal = std::sqrt(12 * sigma * sigma / passes + 1);
  int lower = static_cast<int>(std::floor(ideal));
  if (lower % 2 == 0) --lower;
  int upper = lower + 2;
  double m = (12 * sigma * sigma - passes * lower * lower - 4.0 * passes * lower - 3.0 * passes) / (-4.0 * lower - 4);
  int smaller = static_cast<int>(std::lround(m));
  std::vector<int> widths;
  for (int i = 0; i < passes; ++i) widths.push_back(i < smaller ? lower : upper);
  return widths;
}

// Blurs `image` into `scratch` and swaps the two, so the result is in `image`'s matrix header
// (whose buffer may now be the scratch one: callers swap their buffers to match).
void boxMat(cv::Mat& image, int width, cv::Mat& scratch) {
  if (width <= 1) return;
  inBands(image, scratch, [&](const cv::Mat& in, cv::Mat& o) {
    cv::blur(in, o, cv::Size(width, width), cv::Point(-1, -1), cv::BORDER_REPLICATE);
  });
  std::swap(image, scratch);
}

void boxesMat(cv::Mat& image, double sigma, cv::Mat& scratch) {
  for (int width : boxesForGaussian(sigma)) boxMat(image, width, scratch);
}

// Past σ = 6 the blurred picture has no detail a half- or quarter-size copy cannot hold: the
// boxes run on the reduced copy (averaged down, which blurs a little itself) and the result is
// scaled back up smoothly into `image`'s own buffer.
void gaussianMat(cv::Mat& image, double sigma, cv::Mat& scratch) {
  if (!(sigma > 0.05)) return;
  if (sigma <= 2.5) {
    int size = kernelSize(sigma);
    inBands(image, scratch, [&](const cv::Mat& in, cv::Mat& o) {
      cv::GaussianBlur(in, o, cv::Size(size, size), sigma, sigma, cv::BORDER_REPLICATE);
    });
    std::swap(image, scratch);
    return;
  }
  int factor = sigma > 16 ? 4 : (sigma > 6 ? 2 : 1);
  if (factor == 1 || image.cols < 8 * factor || image.rows < 8 * factor) {
    boxesMat(image, sigma, scratch);
    return;
  }
  cv::Size reducedSize((image.cols + factor - 1) / factor, (image.rows + factor - 1) / factor);
  // The reduced copy and its scratch live in the front of the full-size scratch buffer.
  size_t reducedBytes = reducedSize.area() * image.elemSize();
  cv::Mat reduced(reducedSize, image.type(), scratch.data);
  cv::Mat reducedScratch(reducedSize, image.type(), scratch.data + reducedBytes);
  cv::resize(image, reduced, reducedSize, 0, 0, cv::INTER_AREA);
  double rest = std::sqrt(std::max(0.0, sigma * sigma - 0.5 * factor * factor)) / factor;
  boxesMat(reduced, rest, reducedScratch);
  cv::resize(reduced, image, image.size(), 0, 0, cv::INTER_LINEAR);
}

}  // namespace

int gaussianReach(double sigma) { return static_cast<int>(std::ceil(3 * sigma)); }
std::vector<int> boxWidthsForGaussian(double sigma) { return boxesForGaussian(sigma); }

void boxPassesForGaussian(LinearPicture& picture, double sigma) {
  if (picture.empty()) return;
  LinearPicture scratch = picture.sameSize();
  cv::Mat image = matOf(picture), other = matOf(scratch);
  boxesMat(image, sigma, other);
  if (image.data != reinterpret_cast<uchar*>(picture.pixels.get())) std::swap(picture.pixels, scratch.pixels);
}

Plane luminanceOf(const LinearPicture& picture) {
  Plane plane(picture.width, picture.height);
  parallelRows(picture.height, [&](int y0, int y1) {
    for (int y = y0; y < y1; ++y) {
      const float* p = picture.row(y);
      float* l = plane.row(y);
      for (int x = 0; x < picture.width; ++x, p += 4) l[x] = luminance(p[0], p[1], p[2]);
    }
  });
  return plane;
}

void gaussianBlur(LinearPicture& picture, double sigma) {
  if (picture.empty() || !(sigma > 0)) return;
  LinearPicture scratch = picture.sameSize();
  cv::Mat image = matOf(picture), other = matOf(scratch);
  gaussianMat(image, sigma, other);
  if (image.data != reinterpret_cast<uchar*>(picture.pixels.get())) std::swap(picture.pixels, scratch.pixels);
}

void gaussianBlur(Plane& plane, double sigma) {
  if (plane.values.empty() || !(sigma > 0)) return;
  std::vector<float> scratch = largeBuffer<float>(plane.values.size());
  cv::Mat image = matOf(plane), other(plane.height, plane.width, CV_32FC1, scratch.data());
  gaussianMat(image, sigma, other);
  if (image.data != reinterpret_cast<uchar*>(plane.values.data())) std::swap(plane.values, scratch);
}

void boxBlur(LinearPicture& picture, int radius) {
  if (picture.empty() || radius <= 0) return;
  LinearPicture scratch = picture.sameSize();
  cv::Mat image = matOf(picture), other = matOf(scratch);
  boxMat(image, 2 * radius + 1, other);
  if (image.data != reinterpret_cast<uchar*>(picture.pixels.get())) std::swap(picture.pixels, scratch.pixels);
}

LinearPicture remap(const LinearPicture& source, const RowMap& map, Outside outside) {
  LinearPicture out = source.sameSize();
  cv::Mat src = matOf(source);
  cv::Mat dst = matOf(out);
  int border = outside == Outside::Clamp    ? cv::BORDER_REPLICATE
               : outside == Outside::Repeat ? cv::BORDER_WRAP
                                            : cv::BORDER_CONSTANT;
  parallelRows(source.height, [&](int y0, int y1) {
    // Maps go row by row into a small buffer, so no picture-sized map is ever held.
    constexpr int kChunk = 16;
    std::vector<float> xy(static_cast<size_t>(source.width) * 2 * kChunk);
    for (int y = y0; y < y1; y += kChunk) {
      int rows = std::min(kChunk, y1 - y);
      for (int r = 0; r < rows; ++r) {
        float* row = xy.data() + static_cast<size_t>(r) * source.width * 2;
        map(y + r, row);
        // Far-off or undefined positions would overflow the sampler's fixed-point arithmetic.
        for (int i = 0; i < source.width * 2; ++i) {
          float v = row[i];
          row[i] = std::isfinite(v) ? std::clamp(v, -1.0e6f, 1.0e6f) : -1.0e6f;
        }
      }
      cv::Mat mapMat(rows, source.width, CV_32FC2, xy.data());
      cv::Mat target = dst.rowRange(y, y + rows);
      cv::remap(src, target, mapMat, cv::noArray(), cv::INTER_LINEAR, border, cv::Scalar::all(0));
    }
  });
  return out;
}

Image clearPicture(const WarpSource& source) {
  return Image::fromPixels(source.width, source.height, largeBuffer<uint32_t>(static_cast<size_t>(source.width) * source.height), source.scale);
}

namespace {

// The index of a sample row or column `i` of `size`, as the outside rule places it; -1 when it
// sees nothing.
inline int placed(int i, int size, Outside outside) {
  if (i >= 0 && i < size) return i;
  switch (outside) {
    case Outside::Transparent: return -1;
    case Outside::Clamp: return i < 0 ? 0 : size - 1;
    case Outside::Repeat: {
      int m = i % size;
      return m < 0 ? m + size : m;
    }
  }
  return -1;
}

}  // namespace

Image remapImage(const WarpSource& source, const RowMap& map, Outside outside) {
  return remapImage(source, ShadedRowMap([&](int y, float* xy, float* factor) {
    map(y, xy);
    std::fill_n(factor, source.width, 1.0f);
  }), outside);
}

Image remapImage(const WarpSource& source, const ShadedRowMap& map, Outside outside) {
  int width = source.width, height = source.height;
  std::vector<uint32_t> pixels = largeBuffer<uint32_t>(static_cast<size_t>(width) * height);
  std::vector<const uint32_t*> rows(height);
  for (int y = 0; y < height; ++y) rows[y] = source.image.scanLine(y);
  const float* table = linearDecodeTable();
  // Adds `weight` of the source pixel (x, y), in linear light, to `sum`.
  auto add = [&](uint32_t argb, float weight, float* sum) {
    const float* t = table + (argb >> 24) * 256;
    sum[0] += weight * t[(argb >> 16) & 0xFF];
    sum[1] += weight * t[(argb >> 8) & 0xFF];
    sum[2] += weight * t[argb & 0xFF];
    sum[3] += weight * static_cast<float>(argb >> 24) * (1.0f / 255.0f);
  };
  auto addPlaced = [&](int x, int y, float weight, float* sum) {
    x = placed(x, width, outside), y = placed(y, height, outside);
    if (x >= 0 && y >= 0 && weight != 0) add(rows[y][x], weight, sum);
  };
  parallelRows(height, [&](int y0, int y1) {
    std::vector<float> xy(static_cast<size_t>(width) * 2), rgba(static_cast<size_t>(width) * 4), factor(width);
    for (int y = y0; y < y1; ++y) {
      map(y, xy.data(), factor.data());
      for (int x = 0; x < width; ++x) {
        float sx = xy[2 * x], sy = xy[2 * x + 1];
        float* sum = rgba.data() + 4 * x;
        sum[0] = sum[1] = sum[2] = sum[3] = 0;
        // Undefined positions see nothing; far-off ones see what the outside rule gives there.
        if (!std::isfinite(sx) || !std::isfinite(sy)) continue;
        sx = std::clamp(sx, -1.0e6f, 1.0e6f), sy = std::clamp(sy, -1.0e6f, 1.0e6f);
        float fx = std::floor(sx), fy = std::floor(sy);
        int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
        float ax = sx - fx, ay = sy - fy;
        if (ix >= 0 && iy >= 0 && ix + 1 < width && iy + 1 < height) {
          const uint32_t *top = rows[iy] + ix, *bottom = rows[iy + 1] + ix;
          add(top[0], (1 - ax) * (1 - ay), sum);
          add(top[1], ax * (1 - ay), sum);
          add(bottom[0], (1 - ax) * ay, sum);
          add(bottom[1], ax * ay, sum);
          continue;
        }
        addPlaced(ix, iy, (1 - ax) * (1 - ay), sum);
        addPlaced(ix + 1, iy, ax * (1 - ay), sum);
        addPlaced(ix, iy + 1, (1 - ax) * ay, sum);
        addPlaced(ix + 1, iy + 1, ax * ay, sum);
      }
      for (int x = 0; x < width; ++x)
        if (factor[x] != 1)
          for (int c = 0; c < 3; ++c) rgba[4 * x + c] *= factor[x];
      encodeLinearRow(rgba.data(), width, pixels.data() + static_cast<size_t>(y) * width);
    }
  });
  return Image::fromPixels(width, height, std::move(pixels), source.scale);
}

const CurveTable& srgbEncodeCurve() {
  static const CurveTable table([](double v) { return linearToSrgb(v); });
  return table;
}

const CurveTable& srgbDecodeCurve() {
  static const CurveTable table([](double v) { return srgbToLinear(v); });
  return table;
}

float cosTurns(float turns) {
  static const CurveTable table([](double t) { return std::cos(2 * 3.141592653589793 * t); });
  float t = turns - std::floor(turns);
  return table(t);
}

void clampPremultiplied(LinearPicture& picture) {
  parallelRows(picture.height, [&](int y0, int y1) {
    for (int y = y0; y < y1; ++y) {
      float* p = picture.row(y);
      for (int x = 0; x < picture.width; ++x, p += 4) {
        float a = std::isfinite(p[3]) ? clamp01(p[3]) : 0.0f;
        for (int c = 0; c < 3; ++c) p[c] = std::isfinite(p[c]) ? std::clamp(p[c], 0.0f, a) : 0.0f;
        p[3] = a;
      }
    }
  });
}

}  // namespace quorlith::kernels
