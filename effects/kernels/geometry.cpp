// Geometry: affine and perspective warps, crop, rescaling and straightening. The result always
// has the picture's own pixel size: a warped picture is seen through the original frame (what
// moves out of it is cut off, what is uncovered is clear), and a smaller result sits at the
// frame's bottom-left corner, where the platform's filters put the origin.
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "effects/kernels/band_gaussian.h"
#include "effects/kernels/kernels.h"
#include "effects/kernels/shared.h"
#include "effects/pixels/bands.h"

namespace quorlith::kernels {
namespace {

cv::Mat matOf(LinearPicture& p) { return cv::Mat(p.height, p.width, CV_32FC4, p.pixels.get()); }

bool finite(const AffineTransform& t) {
  return std::isfinite(t.a) && std::isfinite(t.b) && std::isfinite(t.c) && std::isfinite(t.d) && std::isfinite(t.tx) &&
         std::isfinite(t.ty);
}

Outside outsideOf(int border) {
  return border == cv::BORDER_REPLICATE ? Outside::Clamp : border == cv::BORDER_WRAP ? Outside::Repeat : Outside::Transparent;
}

// Warps with `forward` (source pixel → output pixel). A transform that flattens the picture to a
// line or a point leaves nothing to see: the result is clear.
Direct affineWarp(const WarpSource& p, const AffineTransform& forward, int border) {
  double det = forward.a * forward.d - forward.b * forward.c;
  if (!finite(forward) || std::fabs(det) < 1e-12) return clearPicture(p);
  // Each output pixel looks back through the inverse.
  double ia = forward.d / det, ib = -forward.b / det, ic = -forward.c / det, id = forward.a / det;
  double tx = forward.tx, ty = forward.ty;
  return warp(p, outsideOf(border), [&](int x, int y) -> std::pair<double, double> {
    double dx = x - tx, dy = y - ty;
    return {ia * dx + ic * dy, ib * dx + id * dy};
  });
}

std::vector<cv::Point2f> quad(In in, const char* tl, const char* tr, const char* br, const char* bl) {
  auto pt = [&](const char* key) {
    Point q = in.point(key);
    return cv::Point2f(static_cast<float>(q.x), static_cast<float>(q.y));
  };
  return {pt(tl), pt(tr), pt(br), pt(bl)};
}

std::vector<cv::Point2f> cornersOf(double x, double y, double w, double h) {
  // Pixel centres sit at whole numbers, so the picture's outer corners are at −0.5 and size − 0.5.
  float x0 = static_cast<float>(x - 0.5), y0 = static_cast<float>(y - 0.5);
  float x1 = static_cast<float>(x + w - 0.5), y1 = static_cast<float>(y + h - 0.5);
  return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

bool finite(const std::vector<cv::Point2f>& points) {
  for (const auto& q : points)
    if (!std::isfinite(q.x) || !std::isfinite(q.y)) return false;
  return true;
}

// Maps the quadrilateral `from` onto `to` over the whole picture; `shown(x, y)` may hide output
// pixels. Degenerate quadrilaterals (three corners on a line) give no picture.
template <typename Shown>
Direct perspectiveWarp(const WarpSource& p, const std::vector<cv::Point2f>& from, const std::vector<cv::Point2f>& to,
                       int border, Shown shown) {
  if (!finite(from) || !finite(to)) return std::nullopt;
  cv::Mat h = cv::getPerspectiveTransform(from, to);
  if (h.empty() || !cv::checkRange(h) || std::fabs(cv::determinant(h)) < 1e-12) return std::nullopt;
  cv::Matx33d back(cv::Mat(h.inv()));
  return warp(p, outsideOf(border), [&](int x, int y) -> std::pair<double, double> {
    if (!shown(x, y)) return {kOutside, kOutside};
    double w = back(2, 0) * x + back(2, 1) * y + back(2, 2);
    if (!(std::fabs(w) > 1e-12)) return {kOutside, kOutside};
    return {(back(0, 0) * x + back(0, 1) * y + back(0, 2)) / w, (back(1, 0) * x + back(1, 1) * y + back(1, 2)) / w};
  });
}
Direct perspectiveWarp(const WarpSource& p, const std::vector<cv::Point2f>& from, const std::vector<cv::Point2f>& to,
                       int border) {
  return perspectiveWarp(p, from, to, border, [](int, int) { return true; });
}

}  // namespace

Direct affineTransform(WarpSource p, In in) {
  return affineWarp(p, in.transform("inputTransform"), cv::BORDER_CONSTANT);
}

// The warped picture with its outermost pixels carried on outward.
Direct affineClamp(WarpSource p, In in) {
  return affineWarp(p, in.transform("inputTransform"), cv::BORDER_REPLICATE);
}

// The warped picture repeated: the plane is tiled with copies along the warped picture's sides.
Direct affineTile(WarpSource p, In in) {
  return affineWarp(p, in.transform("inputTransform"), cv::BORDER_WRAP);
}

// Keeps what lies inside the rectangle; the rest is clear. Pixels the rectangle's edge crosses
// keep the part of them it covers.
Out crop(LinearPicture p, In in) {
  Rect r = in.rect("inputRectangle");
  double x0 = r.minX(), x1 = r.maxX(), y0 = r.minY(), y1 = r.maxY();
  if (!std::isfinite(x0) || !std::isfinite(x1)) x0 = -1e18, x1 = 1e18;
  if (!std::isfinite(y0) || !std::isfinite(y1)) y0 = -1e18, y1 = 1e18;
  auto cover = [](double a0, double a1, int i) {
    return static_cast<float>(std::clamp(std::min(a1, i + 1.0) - std::max(a0, static_cast<double>(i)), 0.0, 1.0));
  };
  std::vector<float> columns(p.width);
  for (int x = 0; x < p.width; ++x) columns[x] = cover(x0, x1, x);
  parallelRows(p.height, [&](int ya, int yb) {
    for (int y = ya; y < yb; ++y) {
      float fy = cover(y0, y1, y + in.firstRow());
      float* px = p.row(y);
      for (int x = 0; x < p.width; ++x, px += 4) {
        float f = fy * columns[x];
        if (f < 1)
          for (int c = 0; c < 4; ++c) px[c] *= f;
      }
    }
  });
  return p;
}

namespace {

// Growing: only the part the frame shows is computed, sampling the picture where each shown
// pixel's centre falls (the platform's origin is the bottom-left corner). Made band by band: each
// band of the result decodes just the picture rows its samples and their Lanczos reach cover.
Image lanczosGrow(const Image& picture, double sx, double sy) {
  const int width = picture.pixelWidth(), height = picture.pixelHeight();
  std::vector<uint32_t> pixels = largeBuffer<uint32_t>(static_cast<size_t>(width) * height);
  forEachBand(height, 32, [&](int first, int end) {
    const int rows = end - first;
    cv::Mat map(rows, width, CV_32FC2);
    float lowest = std::numeric_limits<float>::max(), highest = std::numeric_limits<float>::lowest();
    for (int y = first; y < end; ++y) {
      double fromBottom = height - y - 0.5;
      auto* row = map.ptr<cv::Vec2f>(y - first);
      for (int x = 0; x < width; ++x) {
        double sx0 = (x + 0.5) / sx, sy0 = fromBottom / sy;
        bool shown = sx0 <= width && sy0 <= height;
        row[x] = shown ? cv::Vec2f(static_cast<float>(sx0 - 0.5), static_cast<float>(height - sy0 - 0.5))
                       : cv::Vec2f(kOutside, kOutside);
        if (shown) {
          lowest = std::min(lowest, row[x][1]);
          highest = std::max(highest, row[x][1]);
        }
      }
    }
    ScratchRows out(width, rows, picture.scale());
    cv::Mat target = matOf(*out);
    if (lowest > highest) {
      target.setTo(cv::Scalar::all(0));
    } else {
      // Lanczos reads three rows above a sample's row and four below (five once its position is
      // rounded to the sampler's grid); rows past these are outside the picture too, and clear.
      int top = std::max(0, static_cast<int>(std::floor(lowest)) - 4);
      int bottom = std::min(height, static_cast<int>(std::floor(highest)) + 6);
      ScratchRows source(width, std::max(1, bottom - top), picture.scale());
      if (bottom > top) {
        decodeLinearRowsInto(picture, top, bottom, *source);
      } else {
        matOf(*source).setTo(cv::Scalar::all(0));
      }
      // Moving a shown sample's row by a whole number of rows is exact in float.
      for (int r = 0; r < rows; ++r) {
        auto* row = map.ptr<cv::Vec2f>(r);
        for (int x = 0; x < width; ++x)
          if (row[x][1] != kOutside) row[x][1] -= static_cast<float>(top);
      }
      cv::remap(matOf(*source), target, map, cv::noArray(), cv::INTER_LANCZOS4, cv::BORDER_CONSTANT, cv::Scalar::all(0));
    }
    clampPremultiplied(*out);
    encodeLinearInto(*out, pixels.data() + static_cast<size_t>(first) * width);
  });
  return Image::fromPixels(width, height, std::move(pixels), picture.scale());
}

// The eight Lanczos-4 weights for a sample `x` past a source pixel (x in [0, 1)), for the pixels
// from three before it to four after, normalised to sum to one, as OpenCV's resize weighs them.
void lanczos4Weights(float x, float* weights) {
  constexpr double s45 = 0.70710678118654752440084436210485;
  constexpr double cs[8][2] = {{1, 0}, {-s45, -s45}, {0, 1}, {s45, -s45}, {-1, 0}, {s45, s45}, {0, -1}, {-s45, s45}};
  if (x < FLT_EPSILON) {
    for (int i = 0; i < 8; ++i) weights[i] = 0;
    weights[3] = 1;
    return;
  }
  float sum = 0;
  double y0 = -(x + 3) * CV_PI * 0.25, s0 = std::sin(y0), c0 = std::cos(y0);
  for (int i = 0; i < 8; ++i) {
    double y = -(x + 3 - i) * CV_PI * 0.25;
    weights[i] = static_cast<float>((cs[i][0] * s0 + cs[i][1] * c0) / (y * y));
    sum += weights[i];
  }
  sum = 1.f / sum;
  for (int i = 0; i < 8; ++i) weights[i] *= sum;
}

// Shrinking: Lanczos cannot filter more than about half away without aliasing, so larger
// reductions are first averaged down to twice the target. The result is made a band of its rows
// at a time: the source rows the band's Lanczos reach covers (decoded, or averaged down for just
// this band) are resampled across by OpenCV, then mixed down here with the weights OpenCV's
// resize gives them, so no picture-sized float buffer is held.
Image lanczosShrink(const Image& picture, int tw, int th) {
  const int width = picture.pixelWidth(), height = picture.pixelHeight();
  const bool reducing = tw * 2 < width || th * 2 < height;
  const int sw = reducing ? std::min(width, tw * 2) : width, sh = reducing ? std::min(height, th * 2) : height;
  std::optional<AreaReduction> reduction;
  if (reducing) reduction.emplace(picture, sw, sh);
  const double scaleY = 1. / (static_cast<double>(th) / sh);
  auto sourceRow = [&](int dy, float& fraction) {
    float fy = static_cast<float>((dy + 0.5) * scaleY - 0.5);
    int sy = static_cast<int>(std::floor(fy));
    fraction = fy - sy;
    return sy;
  };
  std::vector<uint32_t> pixels = largeBuffer<uint32_t>(static_cast<size_t>(width) * height);
  forEachBand(th, 32, [&](int first, int end) {
    float unused;
    int top = std::clamp(sourceRow(first, unused) - 3, 0, sh - 1);
    int bottom = std::clamp(sourceRow(end - 1, unused) + 4, 0, sh - 1) + 1;
    ScratchRows decoded(sw, bottom - top, picture.scale());
    if (reduction) {
      reduction->rows(top, bottom, decoded->pixels.get());
    } else {
      decodeLinearRowsInto(picture, top, bottom, *decoded);
    }
    cv::Mat source = matOf(*decoded);
    ScratchRows across(tw, bottom - top, picture.scale());
    cv::Mat wide = matOf(*across);
    if (sw == tw) {
      source.copyTo(wide);
    } else {
      cv::resize(source, wide, wide.size(), 0, 0, cv::INTER_LANCZOS4);
    }
    ScratchRows out(tw, end - first, picture.scale());
    for (int dy = first; dy < end; ++dy) {
      float fraction, weights[8];
      int sy = sourceRow(dy, fraction);
      lanczos4Weights(fraction, weights);
      const float* rows[8];
      for (int k = 0; k < 8; ++k) rows[k] = across->row(std::clamp(sy - 3 + k, 0, sh - 1) - top);
      float* o = out->row(dy - first);
      for (int i = 0; i < tw * 4; ++i) {
        o[i] = weights[0] * rows[0][i] + weights[1] * rows[1][i] + weights[2] * rows[2][i] + weights[3] * rows[3][i] +
               weights[4] * rows[4][i] + weights[5] * rows[5][i] + weights[6] * rows[6][i] + weights[7] * rows[7][i];
      }
    }
    clampPremultiplied(*out);
    for (int dy = first; dy < end; ++dy)
      encodeLinearRow(out->row(dy - first), tw, pixels.data() + static_cast<size_t>(height - th + dy) * width);
  });
  return Image::fromPixels(width, height, std::move(pixels), picture.scale());
}

}  // namespace

// Lanczos resampling to width × scale × aspect ratio and height × scale, placed at the bottom-left
// corner of the frame (a smaller picture leaves the rest clear; a larger one shows its
// bottom-left part). The picture at its own size is returned as it is.
Direct lanczosScaleTransform(const Image& picture, In in) {
  const int width = picture.pixelWidth(), height = picture.pixelHeight();
  if (picture.isNull() || width <= 0 || height <= 0) return picture;
  double scale = in.number("inputScale"), aspect = in.number("inputAspectRatio");
  if (!(scale > 0) || !(aspect > 0) || !std::isfinite(scale * aspect))
    return Image::fromPixels(width, height, largeBuffer<uint32_t>(static_cast<size_t>(width) * height), picture.scale());
  double sx = std::min(scale * aspect, 1.0e4), sy = std::min(scale, 1.0e4);
  int tw = std::max(1, static_cast<int>(std::lround(width * sx)));
  int th = std::max(1, static_cast<int>(std::lround(height * sy)));
  if (tw == width && th == height) return picture;
  if (tw <= width && th <= height) return lanczosShrink(picture, tw, th);
  return lanczosGrow(picture, sx, sy);
}

// The picture's corners go to the four points.
Direct perspectiveTransform(WarpSource p, In in) {
  return perspectiveWarp(p, cornersOf(0, 0, p.width, p.height),
                         quad(in, "inputTopLeft", "inputTopRight", "inputBottomRight", "inputBottomLeft"),
                         cv::BORDER_CONSTANT);
}

// The extent's corners go to the four points; the rest of the picture follows the same warp.
Direct perspectiveTransformWithExtent(WarpSource p, In in) {
  Rect e = in.rect("inputExtent");
  return perspectiveWarp(p, cornersOf(e.minX(), e.minY(), e.width(), e.height()),
                         quad(in, "inputTopLeft", "inputTopRight", "inputBottomRight", "inputBottomLeft"),
                         cv::BORDER_CONSTANT);
}

// The tilted quadrilateral made upright: a rectangle as wide and high as the quadrilateral's
// opposite sides on average. Cropped, only that rectangle shows, at the frame's bottom-left;
// uncropped, the whole picture follows the same warp.
Direct perspectiveCorrection(WarpSource p, In in) {
  auto q = quad(in, "inputTopLeft", "inputTopRight", "inputBottomRight", "inputBottomLeft");
  if (!finite(q)) return std::nullopt;
  auto length = [](cv::Point2f a, cv::Point2f b) { return std::hypot(a.x - b.x, a.y - b.y); };
  double w = (length(q[0], q[1]) + length(q[3], q[2])) / 2;
  double h = (length(q[0], q[3]) + length(q[1], q[2])) / 2;
  if (!(w >= 0.5 && h >= 0.5)) return std::nullopt;
  bool cropped = in.flag("inputCrop");
  double left = 0, bottom = p.height;
  if (!cropped) {
    left = std::min({q[0].x, q[1].x, q[2].x, q[3].x}) + 0.5;
    bottom = std::max({q[0].y, q[1].y, q[2].y, q[3].y}) + 0.5;
  }
  auto target = cornersOf(left, bottom - h, w, h);
  // Cropped, only the rectangle itself shows.
  return perspectiveWarp(p, q, target, cv::BORDER_CONSTANT,
                         [&](int x, int y) { return !cropped || !(x + 0.5 > w || y + 0.5 < bottom - h); });
}

// Rotated about the centre and enlarged just enough that no corner of the frame is left empty.
Direct straightenFilter(WarpSource p, In in) {
  double angle = in.number("inputAngle");
  if (!std::isfinite(angle) || angle == 0) return p;
  double c = std::fabs(std::cos(angle)), s = std::fabs(std::sin(angle));
  double w = p.width, h = p.height;
  double zoom = std::max((w * c + h * s) / w, (w * s + h * c) / h);
  cv::Point2d centre((w - 1) / 2, (h - 1) / 2);
  // Counter-clockwise with y up is OpenCV's positive angle in y-down rows.
  cv::Matx23d m(cv::getRotationMatrix2D(centre, angle * 180 / 3.141592653589793, zoom));
  AffineTransform forward;
  forward.a = m(0, 0), forward.c = m(0, 1), forward.tx = m(0, 2);
  forward.b = m(1, 0), forward.d = m(1, 1), forward.ty = m(1, 2);
  return affineWarp(p, forward, cv::BORDER_REPLICATE);
}

// The perspective warp of the picture repeated over the plane: tiles repeat where the warped
// picture's own repeats would land.
Direct perspectiveTile(WarpSource p, In in) {
  return perspectiveWarp(p, cornersOf(0, 0, p.width, p.height),
                         quad(in, "inputTopLeft", "inputTopRight", "inputBottomRight", "inputBottomLeft"),
                         cv::BORDER_WRAP);
}

}  // namespace quorlith::kernels
