// Geometry: affine and perspective warps, crop, rescaling and straightening. The result always
// has the picture's own pixel size: a warped picture is seen through the original frame (what
// moves out of it is cut off, what is uncovered is clear), and a smaller result sits at the
// frame's bottom-left corner, where the platform's filters put the origin.
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

#include "effects/kernels/kernels.h"
#include "effects/kernels/shared.h"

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

// Lanczos resampling to width × scale × aspect ratio and height × scale, placed at the bottom-left
// corner of the frame (a smaller picture leaves the rest clear; a larger one shows its
// bottom-left part).
Out lanczosScaleTransform(LinearPicture p, In in) {
  double scale = in.number("inputScale"), aspect = in.number("inputAspectRatio");
  if (!(scale > 0) || !(aspect > 0) || !std::isfinite(scale * aspect))
    return LinearPicture::transparent(p.width, p.height, p.scale);
  double sx = std::min(scale * aspect, 1.0e4), sy = std::min(scale, 1.0e4);
  int tw = std::max(1, static_cast<int>(std::lround(p.width * sx)));
  int th = std::max(1, static_cast<int>(std::lround(p.height * sy)));
  if (tw == p.width && th == p.height) return p;
  LinearPicture out = LinearPicture::transparent(p.width, p.height, p.scale);
  cv::Mat src = matOf(p), dst = matOf(out);
  if (tw <= p.width && th <= p.height) {
    // Shrinking: Lanczos cannot filter more than about half away without aliasing, so larger
    // reductions are first averaged down to twice the target.
    cv::Mat work = src;
    if (tw * 2 < p.width || th * 2 < p.height) {
      cv::resize(src, work, cv::Size(std::min(p.width, tw * 2), std::min(p.height, th * 2)), 0, 0, cv::INTER_AREA);
    }
    cv::Mat target = dst(cv::Rect(0, p.height - th, tw, th));
    cv::resize(work, target, target.size(), 0, 0, cv::INTER_LANCZOS4);
  } else {
    // Growing: only the part the frame shows is computed, sampling the picture where each shown
    // pixel's centre falls (the platform's origin is the bottom-left corner).
    cv::Mat map(p.height, p.width, CV_32FC2);
    for (int y = 0; y < p.height; ++y) {
      double fromBottom = p.height - y - 0.5;
      auto* row = map.ptr<cv::Vec2f>(y);
      for (int x = 0; x < p.width; ++x) {
        double sx0 = (x + 0.5) / sx, sy0 = fromBottom / sy;
        bool shown = sx0 <= p.width && sy0 <= p.height;
        row[x] = shown ? cv::Vec2f(static_cast<float>(sx0 - 0.5), static_cast<float>(p.height - sy0 - 0.5))
                       : cv::Vec2f(kOutside, kOutside);
      }
    }
    cv::remap(src, dst, map, cv::noArray(), cv::INTER_LANCZOS4, cv::BORDER_CONSTANT, cv::Scalar::all(0));
  }
  clampPremultiplied(out);
  return out;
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
