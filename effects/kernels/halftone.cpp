// Halftone screens: the picture printed as black ink on white paper (or, for the CMYK screen, in
// four inks), the ink covering each cell in proportion to how dark the picture is there. Edges of
// the ink are soft by one pixel at full sharpness and blurrier as the sharpness drops; the
// picture's own transparency is kept.
#include <algorithm>
#include <cmath>

#include "effects/kernels/kernels.h"
#include "effects/kernels/shared.h"

namespace quorlith::kernels {
namespace {

constexpr float kTwoPi = 6.283185307f;

struct Screen {
  float cx, cy;   // anchor, pixels
  float cosA, sinA;
  float period;   // pixels
  float softness; // half-width of the ink edge, in screen-function units
};

Screen screenOf(In in, bool withAngle, const char* widthKey = "inputWidth") {
  Point c = in.point("inputCenter");
  double angle = withAngle ? in.number("inputAngle") : 0;
  if (!std::isfinite(angle)) angle = 0;
  float period = static_cast<float>(std::clamp(in.number(widthKey), 1.0, 1.0e5));
  float sharpness = static_cast<float>(std::clamp(in.number("inputSharpness"), 0.0, 1.0));
  float pixel = 1.6f / period;
  return {static_cast<float>(c.x), static_cast<float>(c.y), static_cast<float>(std::cos(angle)),
          static_cast<float>(std::sin(angle)), period, std::max(0.5f * (1 - sharpness), pixel)};
}

// Screen coordinates (in periods) of a pixel, turned by the screen's angle.
inline void toScreen(const Screen& s, float extra, int x, int y, float& u, float& v) {
  float dx = x - s.cx, dy = s.cy - y;  // y up, as the angle is measured
  float c = s.cosA, sn = s.sinA;
  if (extra != 0) {
    float ce = std::cos(extra), se = std::sin(extra);
    float c2 = c * ce - sn * se, s2 = sn * ce + c * se;
    c = c2, sn = s2;
  }
  u = (c * dx + sn * dy) / s.period;
  v = (-sn * dx + c * dy) / s.period;
}

// How much ink a point of screen value `spot` (0…1, 1 at the cell's heart) gets at darkness d.
inline float ink(float spot, float darkness, float softness) {
  if (darkness <= 0) return 0;
  if (darkness >= 1) return 1;
  return smoothstep(-softness, softness, spot - (1 - darkness));
}

inline float dotSpot(float u, float v) { return (cosTurns(u) + cosTurns(v)) * 0.25f + 0.5f; }
inline float lineSpot(float v) { return cosTurns(v) * 0.5f + 0.5f; }

// Black ink of coverage inkAt(x, y, luminance) on white paper; the picture's row y is the held
// pixels' row y − firstRow.
template <typename Coverage>
LinearPicture print(LinearPicture p, int firstRow, Coverage inkAt) {
  parallelRows(p.height, [&](int y0, int y1) {
    for (int y = y0; y < y1; ++y) {
      float* px = p.row(y);
      for (int x = 0; x < p.width; ++x, px += 4) {
        float a = px[3];
        if (a <= 0) continue;
        float l = clamp01(luminance(px[0], px[1], px[2]) / a);
        float paper = 1 - clamp01(inkAt(x, y + firstRow, 1 - l));
        px[0] = px[1] = px[2] = paper * a;
      }
    }
  });
  return p;
}

}  // namespace

Out dotScreen(LinearPicture p, In in) {
  Screen s = screenOf(in, true);
  return print(std::move(p), in.firstRow(), [&](int x, int y, float dark) {
    float u, v;
    toScreen(s, 0, x, y, u, v);
    return ink(dotSpot(u, v), dark, s.softness);
  });
}

Out lineScreen(LinearPicture p, In in) {
  Screen s = screenOf(in, true);
  return print(std::move(p), in.firstRow(), [&](int x, int y, float dark) {
    float u, v;
    toScreen(s, 0, x, y, u, v);
    return ink(lineSpot(v), dark, s.softness);
  });
}

// Two line screens at right angles; each carries enough ink that together they cover the darkness.
Out hatchedScreen(LinearPicture p, In in) {
  Screen s = screenOf(in, true);
  return print(std::move(p), in.firstRow(), [&](int x, int y, float dark) {
    float u, v;
    toScreen(s, 0, x, y, u, v);
    float each = 1 - std::sqrt(std::max(0.0f, 1 - dark));
    float a = ink(lineSpot(u), each, s.softness), b = ink(lineSpot(v), each, s.softness);
    return 1 - (1 - a) * (1 - b);
  });
}

// Rings about the centre.
Out circularScreen(LinearPicture p, In in) {
  Screen s = screenOf(in, false);
  return print(std::move(p), in.firstRow(), [&](int x, int y, float dark) {
    float d = std::hypot(x - s.cx, y - s.cy) / s.period;
    return ink(lineSpot(d), dark, s.softness);
  });
}

// Cyan, magenta, yellow and black dot screens at the printer's customary angles (15°, 75°, 0° and
// 45°, turned further by the angle). Grey component replacement moves the shared part of the
// three colours into black; under-colour removal takes it back out of the colours.
Out cmykHalftone(LinearPicture p, In in) {
  Screen s = screenOf(in, true);
  float gcr = static_cast<float>(std::clamp(in.number("inputGCR"), 0.0, 1.0));
  float ucr = static_cast<float>(std::clamp(in.number("inputUCR"), 0.0, 1.0));
  const float deg = 3.14159265f / 180;
  const float angles[4] = {15 * deg, 75 * deg, 0, 45 * deg};
  Screen inks[4] = {s, s, s, s};
  for (int c = 0; c < 4; ++c) {
    float ce = std::cos(angles[c]), se = std::sin(angles[c]);
    inks[c].cosA = s.cosA * ce - s.sinA * se;
    inks[c].sinA = s.sinA * ce + s.cosA * se;
  }
  parallelRows(p.height, [&](int y0, int y1) {
    for (int y = y0; y < y1; ++y) {
      float* px = p.row(y);
      for (int x = 0; x < p.width; ++x, px += 4) {
        float a = px[3];
        if (a <= 0) continue;
        float e[3];
        for (int c = 0; c < 3; ++c) e[c] = encodeSrgb(px[c] / a);
        float cmy[3] = {1 - e[0], 1 - e[1], 1 - e[2]};
        float k = gcr * std::min({cmy[0], cmy[1], cmy[2]});
        float coverage[4];
        for (int c = 0; c < 3; ++c) coverage[c] = clamp01(cmy[c] - ucr * k);
        coverage[3] = k;
        float inked[4];
        for (int c = 0; c < 4; ++c) {
          float u, v;
          toScreen(inks[c], 0, x, y + in.firstRow(), u, v);
          inked[c] = ink(dotSpot(u, v), coverage[c], s.softness);
        }
        for (int c = 0; c < 3; ++c) {
          float paper = (1 - inked[c]) * (1 - inked[3]);
          px[c] = decodeSrgb(paper) * a;
        }
      }
    }
  });
  return p;
}

}  // namespace quorlith::kernels
