// Generators draw over the picture's area without looking at it: gradients blend their two
// colours in premultiplied linear light; the halo and the sunbeams are light on a clear ground.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "effects/kernels/kernels.h"
#include "effects/kernels/shared.h"

namespace quorlith::kernels {
namespace {

constexpr double kPi = 3.141592653589793;

struct Premultiplied {
  float r, g, b, a;
};
Premultiplied premultiplied(const Color& c) {
  LinearColor l = toLinear(c);
  return {l.r * l.a, l.g * l.a, l.b * l.a, l.a};
}

// Fills every pixel with the blend of the two colours at weight t(x, y) (0 = first colour).
template <typename Weight>
LinearPicture blend(LinearPicture p, int firstRow, const Color& first, const Color& second, Weight weight) {
  Premultiplied a = premultiplied(first), b = premultiplied(second);
  parallelRows(p.height, [&](int y0, int y1) {
    for (int y = y0; y < y1; ++y) {
      float* px = p.row(y);
      for (int x = 0; x < p.width; ++x, px += 4) {
        float t = static_cast<float>(weight(x, y + firstRow));
        if (!std::isfinite(t)) t = 0;
        px[0] = a.r + t * (b.r - a.r);
        px[1] = a.g + t * (b.g - a.g);
        px[2] = a.b + t * (b.b - a.b);
        px[3] = a.a + t * (b.a - a.a);
      }
    }
  });
  return p;
}

// Position along the segment from p0 to p1, clamped to 0…1; a degenerate segment splits the
// plane at p0.
template <typename Shape>
LinearPicture along(LinearPicture p, In in, Shape shape) {
  Point a = in.point("inputPoint0"), b = in.point("inputPoint1");
  double vx = b.x - a.x, vy = b.y - a.y, len2 = vx * vx + vy * vy;
  return blend(std::move(p), in.firstRow(), in.color("inputColor0"), in.color("inputColor1"), [&](int x, int y) {
    double t = len2 > 0 ? ((x - a.x) * vx + (y - a.y) * vy) / len2 : ((x - a.x) * 1 >= 0 ? 1 : 0);
    return shape(std::clamp(t, 0.0, 1.0));
  });
}

// Smooth random values around the circle: `count` spokes whose strengths are interpolated.
double striation(double angle, int count, double seed) {
  double t = (angle / (2 * kPi) + 0.5) * count;
  auto spoke = [&](int i) {
    uint32_t h = static_cast<uint32_t>(((i % count) + count) % count) * 2654435761u ^ static_cast<uint32_t>(seed * 977.0);
    h ^= h >> 15;
    h *= 2246822519u;
    h ^= h >> 13;
    return (h & 0xFFFF) / 65535.0;
  };
  int i = static_cast<int>(std::floor(t));
  double f = t - i, s = f * f * (3 - 2 * f);
  return spoke(i) + s * (spoke(i + 1) - spoke(i));
}

// Writes light of colour `tint` × intensity(x, y) on a clear ground.
template <typename Light>
LinearPicture glow(LinearPicture p, int firstRow, const Color& tint, Light light) {
  LinearColor c = toLinear(tint);
  parallelRows(p.height, [&](int y0, int y1) {
    for (int y = y0; y < y1; ++y) {
      float* px = p.row(y);
      for (int x = 0; x < p.width; ++x, px += 4) {
        auto [r, g, b] = light(x, y + firstRow);
        px[0] = std::max(0.0f, static_cast<float>(r) * c.r);
        px[1] = std::max(0.0f, static_cast<float>(g) * c.g);
        px[2] = std::max(0.0f, static_cast<float>(b) * c.b);
        float a = std::min(1.0f, std::max({px[0], px[1], px[2]}));
        float scale = a > 0 ? std::min(1.0f, a / std::max({px[0], px[1], px[2]})) : 0.0f;
        px[0] *= scale, px[1] *= scale, px[2] *= scale;
        px[3] = a;
      }
    }
  });
  return p;
}

}  // namespace

Out linearGradient(LinearPicture p, In in) {
  return along(std::move(p), in, [](double t) { return t; });
}

Out smoothLinearGradient(LinearPicture p, In in) {
  return along(std::move(p), in, [](double t) { return t * t * (3 - 2 * t); });
}

Out radialGradient(LinearPicture p, In in) {
  Point c = in.point("inputCenter");
  double r0 = std::max(0.0, in.number("inputRadius0")), r1 = std::max(0.0, in.number("inputRadius1"));
  return blend(std::move(p), in.firstRow(), in.color("inputColor0"), in.color("inputColor1"), [&](int x, int y) {
    double d = std::hypot(x - c.x, y - c.y);
    if (r1 == r0) return d >= r0 ? 1.0 : 0.0;
    return std::clamp((d - r0) / (r1 - r0), 0.0, 1.0);
  });
}

// The first colour at the centre fading to the second along a bell that is all but complete at
// the radius (σ = radius / 3).
Out gaussianGradient(LinearPicture p, In in) {
  Point c = in.point("inputCenter");
  double sigma = std::max(0.0, in.number("inputRadius")) / 3;
  return blend(std::move(p), in.firstRow(), in.color("inputColor0"), in.color("inputColor1"), [&](int x, int y) {
    double d2 = (x - c.x) * (x - c.x) + (y - c.y) * (y - c.y);
    if (sigma <= 0) return d2 > 0.25 ? 1.0 : 0.0;
    return 1 - std::exp(-d2 / (2 * sigma * sigma));
  });
}

// A sun disc with beams: full colour inside the sun, beams of random strength reaching out to
// the striation radius (in sun radii); the time turns the pattern. The light is worked out only
// where it can show: the sun's middle is full colour whatever the beams add, and past the beams
// the halo is far below the darkest code, so the rest of the picture stays clear without the
// angle, powers and exponential each pixel would otherwise cost.
Out sunbeamsGenerator(LinearPicture p, In in) {
  Point c = in.point("inputCenter");
  double sun = std::clamp(in.number("inputSunRadius"), 0.0, 1.0e5);
  double reach = sun * (1 + std::clamp(in.number("inputMaxStriationRadius"), 0.0, 100.0));
  double strength = std::clamp(in.number("inputStriationStrength"), 0.0, 100.0);
  double contrast = std::clamp(in.number("inputStriationContrast"), 0.0, 100.0);
  double time = std::isfinite(in.number("inputTime")) ? in.number("inputTime") : 0;
  // 0.3·e^(−25) is about 4·10⁻¹²: nothing on any code.
  const double haloWidth = sun * 2 + 1, haloEnd = 5 * haloWidth;
  const double lit = std::max(reach, haloEnd), lit2 = lit * lit;
  const double full2 = sun > 0 ? (sun / 2) * (sun / 2) : -1;  // the core alone reaches 1 inside
  const bool beamsShow = reach > 0 && strength > 0;
  return glow(std::move(p), in.firstRow(), in.color("inputColor"), [&](int x, int y) {
    double dx = x - c.x, dy = y - c.y, d2 = dx * dx + dy * dy;
    if (d2 >= lit2) return std::tuple{0.0, 0.0, 0.0};
    if (d2 <= full2) return std::tuple{1.0, 1.0, 1.0};
    double d = std::sqrt(d2);
    double core = sun > 0 ? std::clamp(1.5 - d / sun, 0.0, 1.0) : 0.0;
    double spread = d / haloWidth;
    double halo = 0.3 * std::exp(-spread * spread);
    double beams = 0;
    if (beamsShow && d < reach && core + halo < 1) {
      double s = std::pow(striation(std::atan2(dy, dx) + time * 2 * kPi / 48, 48, 1), 1 + contrast);
      double fade = 1 - d / reach;
      beams = strength * s * fade * fade;
    }
    double v = std::min(1.0, core + beams + halo);
    return std::tuple{v, v, v};
  });
}

// A lens-flare ring: red, green and blue rings that coincide (white) at full overlap and drift
// apart as it shrinks, streaked by striations around the ring.
Out lenticularHaloGenerator(LinearPicture p, In in) {
  Point c = in.point("inputCenter");
  double radius = std::clamp(in.number("inputHaloRadius"), 0.0, 1.0e5);
  double width = std::clamp(in.number("inputHaloWidth"), 0.0, 1.0e5);
  double overlap = std::clamp(in.number("inputHaloOverlap"), 0.0, 1.0);
  double strength = std::clamp(in.number("inputStriationStrength"), 0.0, 100.0);
  double contrast = std::clamp(in.number("inputStriationContrast"), 0.0, 100.0);
  double time = std::isfinite(in.number("inputTime")) ? in.number("inputTime") : 0;
  double spread = (1 - overlap) * width * 0.5;
  double half = std::max(width / 2, 0.5);
  return glow(std::move(p), in.firstRow(), in.color("inputColor"), [&](int x, int y) {
    double dx = x - c.x, dy = y - c.y, d = std::hypot(dx, dy);
    double s = striation(std::atan2(dy, dx), 96, 7 + std::floor(time * 16));
    double streak = 1 + strength * (std::pow(s, 1 + contrast) - 0.3);
    auto ring = [&](double offset) {
      double t = (d - (radius + offset)) / half;
      return std::max(0.0, 1 - t * t) * 0.8 * std::max(0.0, streak);
    };
    return std::tuple{ring(spread), ring(0), ring(-spread)};
  });
}

}  // namespace quorlith::kernels
