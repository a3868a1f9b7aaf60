// Colour effects: inversions, monochromes, posterising, the film looks and the vignettes.
#include <algorithm>
#include <cmath>

#include "effects/kernels/kernels.h"
#include "effects/kernels/shared.h"

namespace quorlith::kernels {
namespace {

float encode(float v) { return encodeSrgb(v); }
float decode(float v) { return decodeSrgb(v); }

// An S-shaped contrast curve about mid-grey; strength 0 leaves values alone.
float sCurve(float v, float strength) {
  float s = v * v * (3 - 2 * v);
  return v + strength * (s - v);
}

}  // namespace

Out colorInvert(LinearPicture p, In) {
  forEachStraightColour(p, [](float& r, float& g, float& b, float&) { r = 1 - r, g = 1 - g, b = 1 - b; });
  return p;
}

// The luminance times the tint colour, mixed with the original by the intensity.
Out colorMonochrome(LinearPicture p, In in) {
  LinearColor tint = toLinear(in.color("inputColor"));
  float k = static_cast<float>(in.number("inputIntensity"));
  forEachStraightColour(p, [&](float& r, float& g, float& b, float&) {
    float l = luminance(r, g, b);
    r += k * (l * tint.r - r), g += k * (l * tint.g - g), b += k * (l * tint.b - b);
  });
  return p;
}

// Each channel rounded to one of `levels` evenly spaced values from 0 to 1.
Out colorPosterize(LinearPicture p, In in) {
  float steps = static_cast<float>(std::clamp(std::round(in.number("inputLevels")), 2.0, 1.0e6)) - 1;
  forEachStraightColour(p, [&](float& r, float& g, float& b, float&) {
    r = std::round(clamp01(r) * steps) / steps;
    g = std::round(clamp01(g) * steps) / steps;
    b = std::round(clamp01(b) * steps) / steps;
  });
  return p;
}

// Luminance picks a colour on the ramp from colour 0 (black) to colour 1 (white).
Out falseColor(LinearPicture p, In in) {
  LinearColor c0 = toLinear(in.color("inputColor0")), c1 = toLinear(in.color("inputColor1"));
  forEachStraightColour(p, [&](float& r, float& g, float& b, float& a) {
    float l = clamp01(luminance(r, g, b));
    r = c0.r + l * (c1.r - c0.r), g = c0.g + l * (c1.g - c0.g), b = c0.b + l * (c1.b - c0.b);
    a *= c0.a + l * (c1.a - c0.a);
  });
  return p;
}

// White whose opacity is the picture's luminance: black becomes clear, white stays opaque.
Out maskToAlpha(LinearPicture p, In) {
  parallelRows(p.height, [&](int y0, int y1) {
    for (int y = y0; y < y1; ++y) {
      float* px = p.row(y);
      for (int x = 0; x < p.width; ++x, px += 4) {
        float l = clamp01(luminance(px[0], px[1], px[2]));
        px[0] = px[1] = px[2] = px[3] = l;
      }
    }
  });
  return p;
}

Out maximumComponent(LinearPicture p, In) {
  forEachStraightColour(p, [](float& r, float& g, float& b, float&) { r = g = b = std::max({r, g, b}); });
  return p;
}

Out minimumComponent(LinearPicture p, In) {
  forEachStraightColour(p, [](float& r, float& g, float& b, float&) { r = g = b = std::min({r, g, b}); });
  return p;
}

// The film looks are fixed recipes tuned by eye, applied to the encoded colour where the
// curves behave like film stock.
Out photoEffect(LinearPicture p, PhotoStyle style) {
  forEachStraightColour(p, [&](float& r, float& g, float& b, float&) {
    float e[3] = {encode(r), encode(g), encode(b)};
    float l = 0.299f * e[0] + 0.587f * e[1] + 0.114f * e[2];
    auto saturate = [&](float s) {
      for (float& v : e) v = l + s * (v - l);
    };
    auto grey = [&](float v) { e[0] = e[1] = e[2] = v; };
    switch (style) {
      case PhotoStyle::Chrome:  // punchy, saturated colour with deeper contrast
        saturate(1.3f);
        for (float& v : e) v = sCurve(clamp01(v), 0.35f);
        break;
      case PhotoStyle::Fade:  // washed out: weak colour, lifted blacks, dimmed whites
        saturate(0.65f);
        for (float& v : e) v = 0.12f + 0.8f * clamp01(v);
        break;
      case PhotoStyle::Instant:  // warm, slightly faded instant print
        saturate(0.85f);
        e[0] = e[0] * 1.05f + 0.03f, e[1] = e[1] * 1.0f + 0.02f, e[2] = e[2] * 0.88f + 0.04f;
        break;
      case PhotoStyle::Mono:  // soft black and white
        grey(0.1f + 0.82f * l);
        break;
      case PhotoStyle::Noir:  // hard black and white
        grey(sCurve(sCurve(clamp01(l), 1.0f), 0.6f));
        break;
      case PhotoStyle::Process:  // cool blue-green cast with a little more contrast
        saturate(1.1f);
        e[0] = e[0] * 0.9f, e[1] = e[1] * 1.02f + 0.02f, e[2] = e[2] * 1.08f + 0.04f;
        for (float& v : e) v = sCurve(clamp01(v), 0.2f);
        break;
      case PhotoStyle::Tonal:  // black and white, contrast as it was
        grey(l);
        break;
      case PhotoStyle::Transfer:  // warm and brighter
        e[0] = e[0] * 1.06f + 0.05f, e[1] = e[1] * 1.02f + 0.03f, e[2] = e[2] * 0.92f;
        break;
    }
    r = decode(e[0]), g = decode(e[1]), b = decode(e[2]);
  });
  return p;
}

// The classic sepia matrix, mixed with the original by the intensity.
Out sepiaTone(LinearPicture p, In in) {
  float k = static_cast<float>(in.number("inputIntensity"));
  forEachStraightColour(p, [&](float& r, float& g, float& b, float&) {
    float sr = 0.393f * r + 0.769f * g + 0.189f * b;
    float sg = 0.349f * r + 0.686f * g + 0.168f * b;
    float sb = 0.272f * r + 0.534f * g + 0.131f * b;
    r += k * (sr - r), g += k * (sg - g), b += k * (sb - b);
  });
  return p;
}

// Darkening towards the corners: none within half the radius (relative to the half-diagonal),
// full intensity at the radius; a negative intensity brightens instead.
Out vignette(LinearPicture p, In in) {
  float intensity = static_cast<float>(in.number("inputIntensity"));
  float radius = static_cast<float>(std::max(0.0, in.number("inputRadius")));
  float cx = (in.width() - 1) / 2.0f, cy = (in.height() - 1) / 2.0f;
  float halfDiagonal = std::max(0.5f, std::hypot(in.width() / 2.0f, in.height() / 2.0f));
  parallelRows(p.height, [&](int y0, int y1) {
    for (int y = y0; y < y1; ++y) {
      float* px = p.row(y);
      for (int x = 0; x < p.width; ++x, px += 4) {
        float d = std::hypot(x - cx, y + in.firstRow() - cy) / halfDiagonal;
        float f = std::max(0.0f, 1 - intensity * smoothstep(radius * 0.5f, radius, d));
        px[0] *= f, px[1] *= f, px[2] *= f;
      }
    }
  });
  clampPremultiplied(p);
  return p;
}

// Unchanged within the radius, darkened by the intensity beyond it, over a soft edge whose width
// grows with the falloff.
Out vignetteEffect(LinearPicture p, In in) {
  Point c = in.point("inputCenter");
  float radius = static_cast<float>(std::max(0.0, in.number("inputRadius")));
  float intensity = static_cast<float>(in.number("inputIntensity"));
  float falloff = static_cast<float>(std::clamp(in.number("inputFalloff"), 0.0, 1.0));
  float edge = radius * (1 + falloff) + 1;
  parallelRows(p.height, [&](int y0, int y1) {
    for (int y = y0; y < y1; ++y) {
      float* px = p.row(y);
      for (int x = 0; x < p.width; ++x, px += 4) {
        float d = static_cast<float>(std::hypot(x - c.x, y + in.firstRow() - c.y));
        float f = std::max(0.0f, 1 - intensity * smoothstep(radius, edge, d));
        px[0] *= f, px[1] *= f, px[2] *= f;
      }
    }
  });
  clampPremultiplied(p);
  return p;
}

}  // namespace quorlith::kernels
