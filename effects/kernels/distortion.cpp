// Distortions: each output pixel looks up where its colour comes from in the picture, and the
// picture is sampled there bilinearly. What falls outside the picture is transparent, as it is
// for the platform's filters (the picture has nothing there).
#include <algorithm>
#include <cmath>
#include <complex>
#include <cstring>
#include <vector>

#include <opencv2/imgproc.hpp>

#include "effects/kernels/kernels.h"
#include "effects/kernels/shared.h"
#include "effects/pixels/bands.h"
#include "effects/pixels/scratch_rows.h"

namespace quorlith::kernels {
namespace {

constexpr double kPi = 3.141592653589793;
using XY = std::pair<double, double>;

double nonNegative(double v, double limit = 1.0e6) { return std::isfinite(v) ? std::clamp(v, 0.0, limit) : 0.0; }

// Turns the offset from the centre by `angle` as the platform measures angles (counter-clockwise
// with y up), which is clockwise in our y-down pixel rows.
XY rotated(double dx, double dy, double angle) {
  double c = std::cos(angle), s = std::sin(angle);
  return {c * dx + s * dy, -s * dx + c * dy};
}

// A swirl whose rotation is `angle` at the centre and falls to none at `radius` along `falloff`.
// The rotation depends on the distance alone, so its cosine and sine come from a table over the
// radius rather than from trigonometry at every pixel. Only the disc moves, and every pixel in it
// comes from the disc: the rest of the picture is copied as it is, and only the disc's bounding
// box goes into linear light, band by band into the result.
template <typename Falloff>
std::optional<Image> swirl(const Image& picture, In in, Falloff falloff) {
  Point c = in.point("inputCenter");
  double radius = nonNegative(in.number("inputRadius"));
  double angle = in.number("inputAngle");
  if (!std::isfinite(angle)) angle = 0;
  if (radius <= 0 || angle == 0) return picture;
  int width = picture.pixelWidth(), height = picture.pixelHeight();
  // The disc's box with two pixels to spare for the sampler's reach, within the picture.
  auto within = [](double v, int limit) { return static_cast<int>(std::clamp(v, 0.0, static_cast<double>(limit))); };
  int x0 = within(std::floor(c.x - radius) - 2, width), x1 = within(std::ceil(c.x + radius) + 3, width);
  int y0 = within(std::floor(c.y - radius) - 2, height), y1 = within(std::ceil(c.y + radius) + 3, height);
  if (x0 >= x1 || y0 >= y1) return picture;
  constexpr int kSteps = 8192;
  std::vector<float> cosines(kSteps + 1), sines(kSteps + 1);
  for (int i = 0; i <= kSteps; ++i) {
    double turn = angle * falloff(static_cast<double>(i) / kSteps);
    cosines[i] = static_cast<float>(std::cos(turn));
    sines[i] = static_cast<float>(std::sin(turn));
  }
  double r2 = radius * radius;
  int boxWidth = x1 - x0, boxHeight = y1 - y0;
  LinearPicture box = LinearPicture::uninitialised(boxWidth, boxHeight, picture.scale());
  std::vector<uint32_t> pixels = largeBuffer<uint32_t>(static_cast<size_t>(width) * height);
  forEachBand(height, 64, [&](int first, int end) {
    for (int y = first; y < end; ++y) {
      std::memcpy(pixels.data() + static_cast<size_t>(y) * width, picture.scanLine(y), width * sizeof(uint32_t));
      if (y >= y0 && y < y1) decodeLinearRow(picture.scanLine(y) + x0, boxWidth, box.row(y - y0));
    }
  });
  cv::Mat source(boxHeight, boxWidth, CV_32FC4, box.pixels.get());
  forEachBand(boxHeight, 16, [&](int first, int end) {
    int rows = end - first;
    std::vector<float> xy(static_cast<size_t>(boxWidth) * 2 * rows);
    for (int r = 0; r < rows; ++r) {
      float* map = xy.data() + static_cast<size_t>(r) * boxWidth * 2;
      int y = y0 + first + r;
      for (int x = x0; x < x1; ++x, map += 2) {
        double dx = x - c.x, dy = y - c.y, d2 = dx * dx + dy * dy, sx = x, sy = y;
        if (d2 < r2) {
          double t = std::sqrt(d2) / radius * kSteps;
          int i = static_cast<int>(t);
          double f = t - i;
          double cs = cosines[i] + f * (cosines[i + 1] - cosines[i]), sn = sines[i] + f * (sines[i + 1] - sines[i]);
          // The same turn as rotated(dx, dy, -turn).
          sx = c.x + cs * dx - sn * dy, sy = c.y + sn * dx + cs * dy;
        }
        // Rounded to float first and then moved by the box's whole-pixel corner (exact), so the
        // sampler sees the same fractions it would over the whole picture.
        map[0] = static_cast<float>(sx) - static_cast<float>(x0);
        map[1] = static_cast<float>(sy) - static_cast<float>(y0);
      }
    }
    ScratchRows turned(boxWidth, rows);
    cv::Mat mapMat(rows, boxWidth, CV_32FC2, xy.data()), target(rows, boxWidth, CV_32FC4, turned->pixels.get());
    // Outside the box is outside the picture wherever a turned position can reach it: clear.
    cv::remap(source, target, mapMat, cv::noArray(), cv::INTER_LINEAR, cv::BORDER_CONSTANT, cv::Scalar::all(0));
    for (int r = 0; r < rows; ++r)
      encodeLinearRow(turned->row(r), boxWidth, pixels.data() + static_cast<size_t>(y0 + first + r) * width + x0);
  });
  return Image::fromPixels(width, height, std::move(pixels), picture.scale());
}

}  // namespace

std::optional<Image> twirlDistortion(const Image& picture, In in) {
  return swirl(picture, in, [](double t) { return (1 - t) * (1 - t); });
}

std::optional<Image> vortexDistortion(const Image& picture, In in) {
  return swirl(picture, in, [](double t) { return (1 - t) * (1 - t) * (1 - t); });
}

// Magnifies (positive scale) or shrinks (negative) inside the radius, unchanged at its rim.
Direct bumpDistortion(WarpSource p, In in) {
  Point c = in.point("inputCenter");
  double radius = nonNegative(in.number("inputRadius"));
  double scale = std::clamp(in.number("inputScale"), -10.0, 10.0);
  if (radius <= 0 || !(scale != 0)) return p;
  return warp(p, Outside::Transparent, [&](int x, int y) -> XY {
    double dx = x - c.x, dy = y - c.y, t = std::hypot(dx, dy) / radius;
    if (t >= 1) return {x, y};
    double f = 1 - scale * (1 - t * t);
    return {c.x + dx * f, c.y + dy * f};
  });
}

// Draws the picture in towards the centre: inside the radius each pixel samples further out.
Direct pinchDistortion(WarpSource p, In in) {
  Point c = in.point("inputCenter");
  double radius = nonNegative(in.number("inputRadius"));
  double scale = nonNegative(in.number("inputScale"), 100);
  if (radius <= 0 || scale == 0) return p;
  double power = 1 / (1 + scale);
  return warp(p, Outside::Transparent, [&](int x, int y) -> XY {
    double dx = x - c.x, dy = y - c.y, d = std::hypot(dx, dy), t = d / radius;
    if (t >= 1 || d == 0) return {x, y};
    double f = radius * std::pow(t, power) / d;
    return {c.x + dx * f, c.y + dy * f};
  });
}

// Everything outside the circle takes the colour of the rim where its ray from the centre
// crosses it: streaks radiating from the circle.
Direct circleSplashDistortion(WarpSource p, In in) {
  Point c = in.point("inputCenter");
  double radius = nonNegative(in.number("inputRadius"));
  return warp(p, Outside::Clamp, [&](int x, int y) -> XY {
    double dx = x - c.x, dy = y - c.y, d = std::hypot(dx, dy);
    if (d <= radius) return {x, y};
    return {c.x + dx * radius / d, c.y + dy * radius / d};
  });
}

// The picture bent around a clear circle: its width runs once around the circle, its height
// outward from the rim (the bottom edge on the rim).
Direct circularWrap(WarpSource p, In in) {
  Point c = in.point("inputCenter");
  double radius = nonNegative(in.number("inputRadius"));
  double angle = std::isfinite(in.number("inputAngle")) ? in.number("inputAngle") : 0;
  int w = p.width, h = p.height;
  return warp(p, Outside::Transparent, [&](int x, int y) -> XY {
    double dx = x - c.x, dy = y - c.y, d = std::hypot(dx, dy);
    if (d < radius) return {kOutside, kOutside};
    double turn = (std::atan2(-dy, dx) - angle) / (2 * kPi);
    turn -= std::floor(turn);
    return {turn * w - 0.5, h - (d - radius) - 0.5};
  });
}

// A clear hole: pixels at distance d from the centre come from √(d² − r²), so the picture is
// pushed outward, stretched most at the hole's edge.
Direct holeDistortion(WarpSource p, In in) {
  Point c = in.point("inputCenter");
  double radius = nonNegative(in.number("inputRadius"));
  return warp(p, Outside::Transparent, [&](int x, int y) -> XY {
    double dx = x - c.x, dy = y - c.y, d = std::hypot(dx, dy);
    if (d < radius) return {kOutside, kOutside};
    if (d == 0) return {x, y};
    double f = std::sqrt(d * d - radius * radius) / d;
    return {c.x + dx * f, c.y + dy * f};
  });
}

// Keeps the disc and draws the rest in towards its rim along a spiral that twists with the
// rotation.
Direct lightTunnel(WarpSource p, In in) {
  Point c = in.point("inputCenter");
  double radius = std::max(1.0, nonNegative(in.number("inputRadius")));
  double rotation = std::isfinite(in.number("inputRotation")) ? in.number("inputRotation") : 0;
  return warp(p, Outside::Clamp, [&](int x, int y) -> XY {
    double dx = x - c.x, dy = y - c.y, d = std::hypot(dx, dy);
    if (d <= radius) return {x, y};
    double depth = std::log(d / radius);
    auto [rx, ry] = rotated(dx / d, dy / d, rotation * depth * 4);
    double r = radius * (1 - 0.15 * (1 - std::exp(-depth)));
    return {c.x + rx * r, c.y + ry * r};
  });
}

// A capsule of glass between the two points: under it the picture is magnified by the refraction
// at the middle, blending to no change at the capsule's edge.
Direct glassLozenge(WarpSource p, In in) {
  Point a = in.point("inputPoint0"), b = in.point("inputPoint1");
  double radius = nonNegative(in.number("inputRadius"));
  double refraction = std::clamp(in.number("inputRefraction"), 0.05, 100.0);
  if (radius <= 0) return p;
  double vx = b.x - a.x, vy = b.y - a.y, len2 = vx * vx + vy * vy;
  return warp(p, Outside::Transparent, [&](int x, int y) -> XY {
    double t = len2 > 0 ? std::clamp(((x - a.x) * vx + (y - a.y) * vy) / len2, 0.0, 1.0) : 0;
    double qx = a.x + t * vx, qy = a.y + t * vy;
    double dx = x - qx, dy = y - qy, d = std::hypot(dx, dy);
    if (d >= radius) return {x, y};
    double height = std::sqrt(1 - (d / radius) * (d / radius));
    double f = 1 + (1 / refraction - 1) * height;
    return {qx + dx * f, qy + dy * f};
  });
}

// A ring of glass: across its width the picture is refracted about the ring's middle line.
Direct torusLensDistortion(WarpSource p, In in) {
  Point c = in.point("inputCenter");
  double radius = nonNegative(in.number("inputRadius"));
  double width = std::min(nonNegative(in.number("inputWidth")), radius * 2);
  double refraction = std::clamp(in.number("inputRefraction"), 0.05, 100.0);
  if (width <= 0) return p;
  double middle = radius - width / 2, half = width / 2;
  return warp(p, Outside::Transparent, [&](int x, int y) -> XY {
    double dx = x - c.x, dy = y - c.y, d = std::hypot(dx, dy);
    double t = (d - middle) / half;
    if (std::fabs(t) >= 1 || d == 0) return {x, y};
    double height = std::sqrt(1 - t * t);
    double source = middle + (d - middle) * (1 + (1 / refraction - 1) * height);
    return {c.x + dx * source / d, c.y + dy * source / d};
  });
}

// The picture repeated inside itself along a logarithmic spiral: the inset rectangle holds a
// smaller copy of the whole, which holds a smaller copy again, and so on.
Direct droste(WarpSource p, In in) {
  Rect inset = Rect::make(0, 0, 0, 0);
  Point a = in.point("inputInsetPoint0"), b = in.point("inputInsetPoint1");
  inset = Rect::make(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y));
  double periodicity = std::max(1.0, std::isfinite(in.number("inputPeriodicity")) ? in.number("inputPeriodicity") : 1);
  double strands = std::isfinite(in.number("inputStrands")) ? in.number("inputStrands") : 1;
  double rotation = std::isfinite(in.number("inputRotation")) ? in.number("inputRotation") : 0;
  double zoom = std::clamp(in.number("inputZoom"), 0.01, 100.0);
  double innerRadius = std::max(inset.width(), inset.height()) / 2;
  double outerRadius = std::max(p.width, p.height) / 2.0;
  if (innerRadius < 1 || outerRadius <= innerRadius * 1.01) return p;
  double ratio = std::log(outerRadius / innerRadius);
  std::complex<double> centre(inset.midX(), inset.midY());
  // The spiral: the log-polar plane sheared so that going once round climbs `strands` levels.
  std::complex<double> alpha(std::atan(strands * ratio / (2 * kPi * periodicity)), 0);
  std::complex<double> beta = std::exp(std::complex<double>(0, alpha.real())) * std::cos(alpha.real());
  return warp(p, Outside::Transparent, [&](int x, int y) -> XY {
    std::complex<double> z = (std::complex<double>(x, y) - centre) / innerRadius;
    if (std::abs(z) < 1e-9) return {centre.real(), centre.imag()};
    std::complex<double> w = std::log(z) - std::log(zoom) + std::complex<double>(0, rotation);
    w /= beta;
    double level = w.real() / ratio;
    w -= std::floor(level) * ratio;
    std::complex<double> source = std::exp(w) * innerRadius + centre;
    return {source.real(), source.imag()};
  });
}

// Fits the picture to the requested size partly by cropping (the crop amount of the aspect
// difference) and partly by stretching, spread evenly or pushed to the sides (the centre keeps
// its proportions as the centre stretch amount goes to 0). The result has the requested size and
// sits at the picture's bottom-left corner, clipped to the picture; at the picture's own size
// there is nothing to do.
Direct stretchCrop(WarpSource p, In in) {
  auto size = in.vector("inputSize");
  double tw = size.size() > 0 && std::isfinite(size[0]) ? std::min(size[0] * in.scale(), 1.0e7) : p.width;
  double th = size.size() > 1 && std::isfinite(size[1]) ? std::min(size[1] * in.scale(), 1.0e7) : p.height;
  if (!(tw >= 1 && th >= 1)) return clearPicture(p);
  if (std::lround(tw) == p.width && std::lround(th) == p.height) return p;
  double crop = std::clamp(in.number("inputCropAmount"), 0.0, 1.0);
  double centre = std::clamp(in.number("inputCenterStretchAmount"), 0.0, 1.0);
  double mismatch = (tw / th) / (static_cast<double>(p.width) / p.height);
  // Crop the dimension that is too long for the target's shape.
  double cw = p.width, ch = p.height;
  if (mismatch > 1) ch = p.height / std::pow(mismatch, crop);
  else cw = p.width * std::pow(mismatch, crop);
  double x0 = (p.width - cw) / 2, y0 = (p.height - ch) / 2;
  int h = p.height;
  return warp(p, Outside::Transparent, [&](int x, int y) -> XY {
    double fromBottom = h - 0.5 - y;
    if (x + 0.5 > tw || fromBottom > th) return {kOutside, kOutside};
    double u = (x + 0.5) / tw * 2 - 1, v = 1 - fromBottom / th;
    // Side-weighted stretch: u' = u·|u| keeps the middle narrow and draws out the edges.
    double horizontal = mismatch > 1 ? centre * u + (1 - centre) * u * std::fabs(u) : u;
    double vertical = mismatch < 1 ? centre * (v * 2 - 1) + (1 - centre) * (v * 2 - 1) * std::fabs(v * 2 - 1) : v * 2 - 1;
    return {x0 + (horizontal + 1) / 2 * cw - 0.5, y0 + (vertical + 1) / 2 * ch - 0.5};
  });
}

}  // namespace quorlith::kernels
