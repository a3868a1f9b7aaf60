// Blurs and noise reduction. Every blur averages premultiplied linear light, so a transparent
// neighbour adds no dark fringe and bright detail keeps its energy; at the picture's borders the
// edge pixels are repeated outward instead of fading to transparent.
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

#include "effects/kernels/band_gaussian.h"
#include "effects/kernels/kernels.h"
#include "effects/kernels/shared.h"
#include "effects/pixels/bands.h"

namespace quorlith::kernels {
namespace {

cv::Mat matOf(LinearPicture& p) { return cv::Mat(p.height, p.width, CV_32FC4, p.pixels.get()); }

int roundedRadius(double radius, int maximum = 2000) {
  if (!(radius > 0)) return 0;
  return static_cast<int>(std::lround(std::min<double>(radius, maximum)));
}

// Averages 2^k copies of the picture spread evenly along a segment through each pixel: k passes,
// each averaging the previous result with itself moved by a doubling step. `offset(x, y, step)`
// gives the displacement of one step at a pixel. Constant cost per pass, whatever the length.
template <typename Offset>
LinearPicture averageAlong(LinearPicture picture, double length, bool symmetric, Offset offset) {
  if (!(std::fabs(length) >= 0.5)) return picture;
  int passes = static_cast<int>(std::ceil(std::log2(std::fabs(length) + 1)));
  double step = length / ((1 << passes) - 1);
  for (int pass = 0; pass < passes; ++pass) {
    double shift = step * (1 << pass);
    if (symmetric) shift /= 2;
    LinearPicture ahead = remap(picture, [&](int y, float* xy) {
      for (int x = 0; x < picture.width; ++x) {
        auto [dx, dy] = offset(x, y, shift);
        xy[2 * x] = static_cast<float>(x + dx);
        xy[2 * x + 1] = static_cast<float>(y + dy);
      }
    }, Outside::Clamp);
    if (symmetric) {
      picture = remap(picture, [&](int y, float* xy) {
        for (int x = 0; x < picture.width; ++x) {
          auto [dx, dy] = offset(x, y, shift);
          xy[2 * x] = static_cast<float>(x - dx);
          xy[2 * x + 1] = static_cast<float>(y - dy);
        }
      }, Outside::Clamp);
    }
    cv::Mat a = matOf(picture), b = matOf(ahead);
    cv::addWeighted(a, 0.5, b, 0.5, 0, a);
  }
  return picture;
}

}  // namespace

// A square box, band by band, with running sums: down the columns a sum of the box's rows moves
// one row at a time, and across each row of column sums a second one moves a pixel at a time, so
// only two rows of sums are held beside the band, whatever the radius. Each band's rows sit inside
// their context, so the box reads real rows across the band's edges and repeats only the
// picture's own edge rows (and edge columns). Sums are kept in double so a wide box stays exact.
namespace {

void boxRows(Band& band, int radius) {
  LinearPicture& context = band.context();
  LinearPicture& out = band.result();
  const int width = context.width, last = context.height - 1;
  const size_t n = static_cast<size_t>(width) * 4;
  std::vector<double> columns(n, 0.0), across(4);
  auto addRow = [&](int row, double sign) {
    const float* s = context.row(std::clamp(row, 0, last));
    for (size_t i = 0; i < n; ++i) columns[i] += sign * s[i];
  };
  for (int k = -radius; k <= radius; ++k) addRow(band.above() + k, 1);
  const double area = double(2 * radius + 1) * (2 * radius + 1);
  for (int r = 0; r < band.rows(); ++r) {
    if (r > 0) {
      addRow(band.above() + r + radius, 1);
      addRow(band.above() + r - radius - 1, -1);
    }
    std::fill(across.begin(), across.end(), 0.0);
    auto column = [&](int x) { return &columns[4 * static_cast<size_t>(std::clamp(x, 0, width - 1))]; };
    for (int k = -radius; k <= radius; ++k)
      for (int c = 0; c < 4; ++c) across[c] += column(k)[c];
    float* o = out.row(r);
    for (int x = 0; x < width; ++x, o += 4) {
      if (x > 0) {
        const double *in = column(x + radius), *gone = column(x - radius - 1);
        for (int c = 0; c < 4; ++c) across[c] += in[c] - gone[c];
      }
      for (int c = 0; c < 4; ++c) o[c] = static_cast<float>(across[c] / area);
    }
  }
}

}  // namespace

std::optional<Image> boxBlur(const Image& picture, In in) {
  const int radius = roundedRadius(in.number("inputRadius"));
  if (radius <= 0) return picture;
  return mapBands(picture, radius, [&](Band& band) { boxRows(band, radius); }, 32, BandDepth::Lean);
}

std::optional<Image> gaussianBlur(const Image& picture, In in) {
  BandGaussian blur(picture, std::min(in.number("inputRadius"), 2000.0));
  return mapBands(picture, blur.halo(), [&](Band& band) { blur.blur(band, band.result()); });
}

// A uniform disc. Up to a radius of 8 pixels the disc is convolved directly, band by band from
// the 8-bit picture, each band with the disc's reach of rows around it; wider discs run on a
// reduced copy (a wide disc blur keeps no detail a reduced copy cannot hold) and are scaled back.
namespace {

cv::Mat discKernel(double r) {
  int reach = static_cast<int>(std::ceil(r));
  cv::Mat disc(2 * reach + 1, 2 * reach + 1, CV_32F, cv::Scalar(0));
  for (int y = -reach; y <= reach; ++y)
    for (int x = -reach; x <= reach; ++x) {
      // Edge pixels count by how much of them the disc covers, for a round, unjagged disc.
      double d = std::sqrt(double(x * x + y * y));
      disc.at<float>(y + reach, x + reach) = static_cast<float>(std::clamp(r + 0.5 - d, 0.0, 1.0));
    }
  disc /= cv::sum(disc)[0];
  return disc;
}

constexpr double kDirectDisc = 8;

// The reduced copy is made band by band, blurred whole (it is small) and scaled back up a band
// at a time, so no picture-sized float buffer is held.
Image wideDiscBlur(const Image& picture, double radius) {
  double factor = radius / kDirectDisc;
  int width = picture.pixelWidth(), height = picture.pixelHeight();
  int columns = std::max(1, static_cast<int>(std::lround(width / factor)));
  int rows = std::max(1, static_cast<int>(std::lround(height / factor)));
  LinearPicture work = areaReducedCopy(picture, columns, rows);
  cv::Mat disc = discKernel(radius / factor);
  LinearPicture target = LinearPicture::uninitialised(work.width, work.height, work.scale);
  cv::Mat from = matOf(work), blurred = matOf(target);
  parallelRows(work.height, [&](int y0, int y1) {
    cv::Mat out = blurred.rowRange(y0, y1);
    cv::filter2D(from.rowRange(y0, y1), out, -1, disc, cv::Point(-1, -1), 0, cv::BORDER_REPLICATE);
  });
  return mapBands(picture, 0, [&](Band& band) {
    upscaleRowsInto(target, width, height, band.first(), band.end(), band.result());
  });
}

}  // namespace

std::optional<Image> discBlur(const Image& picture, In in) {
  double radius = std::min(in.number("inputRadius"), 2000.0);
  if (!(radius >= 0.5)) return picture;
  if (radius > kDirectDisc) return wideDiscBlur(picture, radius);
  cv::Mat disc = discKernel(radius);
  return mapBands(picture, disc.rows / 2, [&](Band& band) {
    // The band's rows sit inside its context, so the disc reads real neighbours across the band's
    // edges and repeats only the picture's own edge rows.
    cv::Mat inner = matOf(band.context()).rowRange(band.above(), band.above() + band.rows()), out = matOf(band.result());
    cv::filter2D(inner, out, -1, disc, cv::Point(-1, -1), 0, cv::BORDER_REPLICATE);
  });
}

// The median of the 3 × 3 neighbourhood. OpenCV's median repeats the edge rows of whatever rows it
// is given, so each band is filtered with a row of context on either side and only its own rows
// are kept: a band's first and last rows see their real neighbours.
std::optional<Image> medianFilter(const Image& picture, In) {
  return mapBands(picture, 1, [&](Band& band) {
    LinearPicture& context = band.context();
    ScratchRows filtered(context.width, context.height);
    cv::Mat all = matOf(*filtered);
    cv::medianBlur(matOf(context), all, 3);
    all.rowRange(band.above(), band.above() + band.rows()).copyTo(matOf(band.result()));
  });
}

namespace {

// to = the mean of `from` moved by (dx, dy) and by (−dx, −dy), sampled bilinearly, the edge pixels
// repeated outward.
void shiftedMean(const LinearPicture& from, LinearPicture& to, double dx, double dy) {
  const int w = from.width, h = from.height;
  const int ix = static_cast<int>(std::floor(dx)), iy = static_cast<int>(std::floor(dy));
  const float fx = static_cast<float>(dx - ix), fy = static_cast<float>(dy - iy);
  auto clampX = [&](int x) { return std::clamp(x, 0, w - 1); };
  auto clampY = [&](int y) { return std::clamp(y, 0, h - 1); };
  // Bilinear weights of the four pixels around a sample moved by (ix + fx, iy + fy); moved the
  // other way, the sample lies at (−ix − 1 + (1 − fx), …).
  const float wa[4] = {(1 - fx) * (1 - fy), fx * (1 - fy), (1 - fx) * fy, fx * fy};
  for (int y = 0; y < h; ++y) {
    const float* rowsA[2] = {from.row(clampY(y + iy)), from.row(clampY(y + iy + 1))};
    const float* rowsB[2] = {from.row(clampY(y - iy - 1)), from.row(clampY(y - iy))};
    float* out = to.row(y);
    for (int x = 0; x < w; ++x, out += 4) {
      int a0 = 4 * clampX(x + ix), a1 = 4 * clampX(x + ix + 1);
      int b0 = 4 * clampX(x - ix - 1), b1 = 4 * clampX(x - ix);
      for (int c = 0; c < 4; ++c) {
        float ahead = wa[0] * rowsA[0][a0 + c] + wa[1] * rowsA[0][a1 + c] + wa[2] * rowsA[1][a0 + c] + wa[3] * rowsA[1][a1 + c];
        // Moved by −(ix + fx): between −ix − 1 and −ix, weights mirrored.
        float behind = wa[3] * rowsB[0][b0 + c] + wa[2] * rowsB[0][b1 + c] + wa[1] * rowsB[1][b0 + c] + wa[0] * rowsB[1][b1 + c];
        out[c] = 0.5f * (ahead + behind);
      }
    }
  }
}

}  // namespace

// A straight smear: the mean along a line of length 2 × radius through each pixel, as 2^k copies
// averaged in k passes, each the mean of the previous result moved forward and back. Made band by
// band: the passes together reach radius × |sin angle| rows up and down, which each band takes
// as context, so only band-sized buffers are held.
std::optional<Image> motionBlur(const Image& picture, In in) {
  double radius = std::min(in.number("inputRadius"), 2000.0);
  double angle = in.number("inputAngle");
  if (!std::isfinite(angle)) angle = 0;
  double length = 2 * radius;
  if (!(length >= 0.5)) return picture;
  // The angle is measured with y up; our rows run downwards.
  double ux = std::cos(angle), uy = -std::sin(angle);
  int passes = static_cast<int>(std::ceil(std::log2(length + 1)));
  double step = length / ((1 << passes) - 1);
  int halo = static_cast<int>(std::ceil(radius * std::fabs(uy))) + 2;
  return mapBands(picture, halo, [&](Band& band) {
    LinearPicture& context = band.context();
    ScratchRows other(context.width, context.height, context.scale);
    LinearPicture *from = &context, *to = &*other;
    for (int pass = 0; pass < passes; ++pass) {
      double shift = step * (1 << pass) / 2;
      shiftedMean(*from, *to, ux * shift, uy * shift);
      std::swap(from, to);
    }
    LinearPicture& out = band.result();
    for (int r = 0; r < band.rows(); ++r)
      std::copy_n(from->row(band.above() + r), static_cast<size_t>(out.width) * 4, out.row(r));
  }, 32, BandDepth::Lean);
}

namespace {

// to = the mean of `from` and of `from` sampled at p + k (p − c) (bilinearly, the edge pixels
// repeated outward): one pass of the zoom. `top` is the picture row of the band's row 0.
void zoomedMean(const LinearPicture& from, LinearPicture& to, double k, double cx, double cy, int top) {
  const int w = from.width, h = from.height;
  for (int y = 0; y < h; ++y) {
    const float* here = from.row(y);
    float* out = to.row(y);
    double sy = y + k * (y + top - cy);
    int iy = static_cast<int>(std::floor(sy));
    float fy = static_cast<float>(sy - iy);
    const float* r0 = from.row(std::clamp(iy, 0, h - 1));
    const float* r1 = from.row(std::clamp(iy + 1, 0, h - 1));
    for (int x = 0; x < w; ++x, out += 4) {
      double sx = x + k * (x - cx);
      int ix = static_cast<int>(std::floor(sx));
      float fx = static_cast<float>(sx - ix);
      int a = 4 * std::clamp(ix, 0, w - 1), b = 4 * std::clamp(ix + 1, 0, w - 1);
      for (int c = 0; c < 4; ++c) {
        float moved = (1 - fy) * ((1 - fx) * r0[a + c] + fx * r0[b + c]) + fy * ((1 - fx) * r1[a + c] + fx * r1[b + c]);
        out[c] = 0.5f * (here[4 * x + c] + moved);
      }
    }
  }
}

}  // namespace

// A zoom during the exposure: each pixel averages the samples from itself outward (inward for a
// negative amount) along its ray from the centre, over a length that grows with its distance from
// the centre: nothing at the centre, `amount` points at the farthest corner. 2^k samples are
// averaged in k passes, each the mean of the previous result and of it moved outward by a
// doubling step. Made band by band: a band takes as context only the rows its own smear can
// reach, which grows with the band's distance from the centre, so bands near the centre carry
// little context and even a long zoom holds only short bands with their reach.
std::optional<Image> zoomBlur(const Image& picture, In in) {
  Point c = in.point("inputCenter");
  double amount = std::clamp(in.number("inputAmount"), -4000.0, 4000.0) * in.scale();
  int width = picture.pixelWidth(), height = picture.pixelHeight();
  double farthest = 0;
  for (double x : {-0.5, width - 0.5})
    for (double y : {-0.5, height - 0.5}) farthest = std::max(farthest, std::hypot(x - c.x, y - c.y));
  if (!(farthest > 0) || !(std::fabs(amount) >= 0.5)) return picture;
  int passes = static_cast<int>(std::ceil(std::log2(std::fabs(amount) + 1)));
  double step = amount / ((1 << passes) - 1);
  // Through the passes a row y reads rows up to |y − cy| × (Π (1 + |k|) − 1) away: the passes'
  // moves compound, a little more than their sum.
  double growth = 1;
  for (int pass = 0; pass < passes; ++pass) growth *= 1 + std::fabs(step * (1 << pass) / farthest);
  auto haloFor = [&](int first, int end) {
    double distance = std::max(std::fabs(first - c.y), std::fabs(end - 1 - c.y));
    double reach = std::min(distance * (growth - 1), double(height));
    return static_cast<int>(std::ceil(reach)) + 2;
  };
  int widest = haloFor(0, height);
  int bandRows = std::clamp(3 * widest, 32, 96);
  int deepest = std::min(height, bandRows + 2 * widest);
  std::vector<uint32_t> pixels = largeBuffer<uint32_t>(static_cast<size_t>(width) * height);
  forEachBand(height, bandRows, [&](int first, int end) {
    int halo = std::min(haloFor(first, end), height);
    int top = std::max(0, first - halo), bottom = std::min(height, end + halo);
    // Every band leases buffers for the deepest band, so the pool hands the same ones round
    // instead of keeping a smaller one idle for each depth.
    ScratchRows context(width, deepest, picture.scale()), other(width, deepest, picture.scale());
    context.reshape(width, bottom - top);
    other.reshape(width, bottom - top);
    decodeLinearRowsInto(picture, top, bottom, *context);
    LinearPicture *from = &*context, *to = &*other;
    for (int pass = 0; pass < passes; ++pass) {
      zoomedMean(*from, *to, step * (1 << pass) / farthest, c.x, c.y, top);
      std::swap(from, to);
    }
    for (int y = first; y < end; ++y)
      encodeLinearRow(from->row(y - top), width, pixels.data() + static_cast<size_t>(y) * width);
  });
  return Image::fromPixels(width, height, std::move(pixels), picture.scale());
}

// Luminance steps smaller than the noise level are smoothed away; what is left is sharpened by
// the sharpness, so edges come out crisper while flat areas lose their grain.
std::optional<Image> noiseReduction(const Image& picture, In in) {
  float level = static_cast<float>(std::max(0.0, in.number("inputNoiseLevel")));
  float sharpness = static_cast<float>(std::clamp(in.number("inputSharpness"), 0.0, 100.0));
  BandGaussian blur(picture, 1.5);
  return mapBands(picture, blur.halo(), [&](Band& band) {
    LinearPicture& out = band.result();
    blur.blur(band, out);
    for (int y = 0; y < band.rows(); ++y) {
      const float* o = band.context().row(band.above() + y);
      float* s = out.row(y);  // the smoothed pixel, then the result in its place
      for (int x = 0; x < out.width; ++x, o += 4, s += 4) {
        float step = std::fabs(luminance(o[0], o[1], o[2]) - luminance(s[0], s[1], s[2]));
        float noise = level > 0 ? 1 - smoothstep(level, 2 * level, step) : 0;
        for (int c = 0; c < 4; ++c) {
          float smoothed = o[c] + noise * (s[c] - o[c]);
          s[c] = smoothed + sharpness * (1 - noise) * (smoothed - s[c]);
        }
      }
    }
    clampPremultiplied(out);
  });
}

}  // namespace quorlith::kernels
