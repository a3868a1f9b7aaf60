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
int kernelSize(double sigma) { return 2 * static_cast<int>(std::ceil(3 * sigma)) + 1; }

// Odd box widths whose three passes add up to the variance σ² of the Gaussian: a repeated box is
// the classic constant-time stand-in for a wide Gaussian (within a few per cent of the bell, and
// as symmetric), where a direct kernel of ±3σ taps would cost a hundred taps per pixel.
std::vector<int> boxesForGaussian(double sigma, int passes = 3) {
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

void boxMat(cv::Mat& image, int width) {
  if (width <= 1) return;
  cv::Mat out(image.size(), image.type());
  inBands(image, out, [&](const cv::Mat& in, cv::Mat& o) {
    cv::blur(in, o, cv::Size(width, width), cv::Point(-1, -1), cv::BORDER_REPLICATE);
  });
  image = out;
}

void gaussianMat(cv::Mat& image, double sigma) {
  if (!(sigma > 0.05)) return;
  if (sigma <= 2.5) {
    cv::Mat out(image.size(), image.type());
    int size = kernelSize(sigma);
    inBands(image, out, [&](const cv::Mat& in, cv::Mat& o) {
      cv::GaussianBlur(in, o, cv::Size(size, size), sigma, sigma, cv::BORDER_REPLICATE);
    });
    image = out;
    return;
  }
  for (int width : boxesForGaussian(sigma)) boxMat(image, width);
}

}  // namespace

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
  cv::Mat m = matOf(picture);
  gaussianMat(m, sigma);
  if (m.data != reinterpret_cast<uchar*>(picture.pixels.get())) m.copyTo(matOf(picture));
}

void gaussianBlur(Plane& plane, double sigma) {
  if (plane.values.empty() || !(sigma > 0)) return;
  cv::Mat m = matOf(plane);
  gaussianMat(m, sigma);
  if (m.data != reinterpret_cast<uchar*>(plane.values.data())) m.copyTo(matOf(plane));
}

void boxBlur(LinearPicture& picture, int radius) {
  if (picture.empty() || radius <= 0) return;
  cv::Mat m = matOf(picture);
  boxMat(m, 2 * radius + 1);
  m.copyTo(matOf(picture));
}

LinearPicture remap(const LinearPicture& source, const RowMap& map, Outside outside) {
  LinearPicture out = source.sameSize();
  cv::Mat src = matOf(source);
  cv::Mat dst = matOf(out);
  int border = outside == Outside::Clamp ? cv::BORDER_REPLICATE : cv::BORDER_CONSTANT;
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
