// Colour adjustments. Each works on straight (un-premultiplied) colour in linear light and leaves
// alpha alone unless its formula includes alpha; the picture is premultiplied again afterwards.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "effects/kernels/kernels.h"
#include "effects/kernels/shared.h"

namespace quorlith::kernels {
namespace {

// The vector as given, padded with the identity's values (or cut) to `size` entries: a short
// vector from the command line cannot read past its end.
std::vector<double> padded(std::vector<double> v, std::vector<double> fallback) {
  // Appends the fallback's entries past the end of the given vector, so each missing trailing
  // value takes the identity value for its position; for example, {2} with fallback {0, 0, 0, 0}
  // becomes {2, 0, 0, 0}.
  for (size_t i = v.size(); i < fallback.size(); ++i) v.push_back(fallback[i]);
  // Drops any extra entries, so every caller can index up to the fallback's length.
  v.resize(fallback.size());
  // NaN or infinite entries become 0 instead of spreading through every pixel the kernel touches.
  for (double& x : v)
    if (!std::isfinite(x)) x = 0;
  return v;
}

// Mirrors the power about zero, so a negative out-of-gamut value keeps its sign instead of turning
// into NaN under a fractional exponent.
float safePow(float v, float p) { return v < 0 ? -std::pow(-v, p) : std::pow(v, p); }

const CurveTable& encodeCurve() { return srgbEncodeCurve(); }
const CurveTable& decodeCurve() { return srgbDecodeCurve(); }

// --- White balance ------------------------------------------------------------------------------

struct Xyz {
  double x, y, z;
};

// Chromaticity (x, y) of a colour temperature on the Planckian locus (Kim et al.'s cubic fit,
// 1667–25000 K), moved along the isotherm by the tint (positive is towards magenta).
Xyz whiteOf(double kelvin, double tint) {
  // Outside 1667–25000 K the cubic fit is not used; such values take the nearest end of the range.
  double t = std::clamp(kelvin, 1667.0, 25000.0);
  double x = t <= 4000 ? -0.2661239e9 / (t * t * t) - 0.2343589e6 / (t * t) + 0.8776956e3 / t + 0.179910
                       : -3.0258469e9 / (t * t * t) + 2.1070379e6 / (t * t) + 0.2226347e3 / t + 0.240390;
  // The y polynomial is chosen by the clamped temperature, with one fit per band: up to 2222 K, up
  // to 4000 K, and above.
  double y = t <= 2222   ? -1.1063814 * x * x * x - 1.34811020 * x * x + 2.18555832 * x - 0.20219683
             : t <= 4000 ? -0.9549476 * x * x * x - 1.37418593 * x * x + 2.09137015 * x - 0.16748867
                         : 3.0817580 * x * x * x - 5.87338670 * x * x + 3.75112997 * x - 0.37001483;
  // In the CIE 1960 uv plane the isotherms are perpendicular to the locus; tint units of 1/3000.
  double u = 4 * x / (-2 * x + 12 * y + 3), v = 6 * y / (-2 * x + 12 * y + 3);
  // A point 1% hotter on the locus gives the local direction of the curve; at 25000 K the clamp
  // makes t2 equal t, so len is 0 and the tint is skipped.
  double t2 = std::clamp(t * 1.01, 1667.0, 25000.0);
  double x2 = t2 <= 4000 ? -0.2661239e9 / (t2 * t2 * t2) - 0.2343589e6 / (t2 * t2) + 0.8776956e3 / t2 + 0.179910
                         : -3.0258469e9 / (t2 * t2 * t2) + 2.1070379e6 / (t2 * t2) + 0.2226347e3 / t2 + 0.240390;
  double y2 = t2 <= 2222   ? -1.1063814 * x2 * x2 * x2 - 1.34811020 * x2 * x2 + 2.18555832 * x2 - 0.20219683
              : t2 <= 4000 ? -0.9549476 * x2 * x2 * x2 - 1.37418593 * x2 * x2 + 2.09137015 * x2 - 0.16748867
                           : 3.0817580 * x2 * x2 * x2 - 5.87338670 * x2 * x2 + 3.75112997 * x2 - 0.37001483;
  double u2 = 4 * x2 / (-2 * x2 + 12 * y2 + 3), v2 = 6 * y2 / (-2 * x2 + 12 * y2 + 3);
  double du = u2 - u, dv = v2 - v, len = std::hypot(du, dv);
  if (len > 0) {
    // (-dv, du) is the locus direction turned a quarter turn, which is the isotherm direction; the
    // tint is clamped to ±1000, so the shift is at most 1/3 of a unit.
    u += -dv / len * std::clamp(tint, -1000.0, 1000.0) / 3000.0;
    v += du / len * std::clamp(tint, -1000.0, 1000.0) / 3000.0;
  }
  // Converts CIE 1960 (u, v) back to (x, y).
  x = 3 * u / (2 * u - 8 * v + 4);
  y = 2 * v / (2 * u - 8 * v + 4);
  // XYZ of the white scaled to luminance Y = 1, so the two whites compared later share a
  // brightness.
  return {x / y, 1.0, (1 - x - y) / y};
}

using Matrix3 = std::array<double, 9>;
// Row-major 3×3 product a·b; the zero-initialised m lets each entry build up its sum.
Matrix3 multiply(const Matrix3& a, const Matrix3& b) {
  Matrix3 m{};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c)
      for (int k = 0; k < 3; ++k) m[r * 3 + c] += a[r * 3 + k] * b[k * 3 + c];
  return m;
}

}  // namespace

Out colorClamp(LinearPicture p, In in) {
  auto lo = padded(in.vector("inputMinComponents"), {0, 0, 0, 0});
  auto hi = padded(in.vector("inputMaxComponents"), {1, 1, 1, 1});
  float mn[4], mx[4];
  for (int i = 0; i < 4; ++i) {
    mn[i] = static_cast<float>(lo[i]);
    // The upper bound is raised to at least the lower one, because std::clamp needs lo ≤ hi; with
    // min 0.5 and max 0.2, the channel becomes 0.5 everywhere.
    mx[i] = static_cast<float>(std::max(lo[i], hi[i]));
  }
  forEachStraightColour(p, [&](float& r, float& g, float& b, float& a) {
    r = std::clamp(r, mn[0], mx[0]);
    g = std::clamp(g, mn[1], mx[1]);
    b = std::clamp(b, mn[2], mx[2]);
    // Alpha is clamped as well, with the fourth pair of bounds.
    a = std::clamp(a, mn[3], mx[3]);
  });
  return p;
}

// Saturation around the luminance grey, then brightness added, then contrast about mid-grey.
Out colorControls(LinearPicture p, In in) {
  float saturation = static_cast<float>(in.number("inputSaturation"));
  float brightness = static_cast<float>(in.number("inputBrightness"));
  float contrast = static_cast<float>(in.number("inputContrast"));
  forEachStraightColour(p, [&](float& r, float& g, float& b, float&) {
    float l = luminance(r, g, b);
    // With saturation 1, brightness 0 and contrast 1 this is the identity; with contrast 2, a
    // value of 0.75 becomes (0.75 − 0.5)·2 + 0.5 = 1.
    r = ((l + saturation * (r - l) + brightness) - 0.5f) * contrast + 0.5f;
    g = ((l + saturation * (g - l) + brightness) - 0.5f) * contrast + 0.5f;
    b = ((l + saturation * (b - l) + brightness) - 0.5f) * contrast + 0.5f;
  });
  return p;
}

Out colorMatrix(LinearPicture p, In in) {
  // Each of the four vectors is the row for one output channel (R, G, B, A), weighting the inputs
  // r, g, b, a; the fifth is an added offset per channel.
  std::array<std::vector<double>, 5> v = {
      padded(in.vector("inputRVector"), {1, 0, 0, 0}), padded(in.vector("inputGVector"), {0, 1, 0, 0}),
      padded(in.vector("inputBVector"), {0, 0, 1, 0}), padded(in.vector("inputAVector"), {0, 0, 0, 1}),
      padded(in.vector("inputBiasVector"), {0, 0, 0, 0})};
  float m[5][4];
  for (int i = 0; i < 5; ++i)
    for (int j = 0; j < 4; ++j) m[i][j] = static_cast<float>(v[i][j]);
  forEachStraightColour(p, [&](float& r, float& g, float& b, float& a) {
    float c[4] = {r, g, b, a};
    float o[4];
    // Output i is row i dotted with the input colour, plus bias entry i.
    for (int i = 0; i < 4; ++i) o[i] = m[i][0] * c[0] + m[i][1] * c[1] + m[i][2] * c[2] + m[i][3] * c[3] + m[4][i];
    r = o[0], g = o[1], b = o[2], a = o[3];
  });
  return p;
}

Out colorPolynomial(LinearPicture p, In in) {
  // Coefficients run from the constant term up; the default {0, 1, 0, 0} maps each channel to
  // itself.
  std::array<std::vector<double>, 4> k = {
      padded(in.vector("inputRedCoefficients"), {0, 1, 0, 0}), padded(in.vector("inputGreenCoefficients"), {0, 1, 0, 0}),
      padded(in.vector("inputBlueCoefficients"), {0, 1, 0, 0}), padded(in.vector("inputAlphaCoefficients"), {0, 1, 0, 0})};
  auto poly = [&](int i, float c) {
    // Horner form of k0 + k1·c + k2·c² + k3·c³, worked in double and cast back to float.
    return static_cast<float>(k[i][0] + c * (k[i][1] + c * (k[i][2] + c * k[i][3])));
  };
  forEachStraightColour(p, [&](float& r, float& g, float& b, float& a) {
    r = poly(0, r), g = poly(1, g), b = poly(2, b), a = poly(3, a);
  });
  return p;
}

Out exposureAdjust(LinearPicture p, In in) {
  // The gain is 2^EV, so +1 EV doubles the colour; the ±64 clamp keeps the gain within float
  // range.
  float gain = static_cast<float>(std::exp2(std::clamp(in.number("inputEV"), -64.0, 64.0)));
  forEachStraightColour(p, [&](float& r, float& g, float& b, float&) { r *= gain, g *= gain, b *= gain; });
  return p;
}

Out gammaAdjust(LinearPicture p, In in) {
  float power = static_cast<float>(in.number("inputPower"));
  forEachStraightColour(p, [&](float& r, float& g, float& b, float&) {
    r = safePow(r, power), g = safePow(g, power), b = safePow(b, power);
  });
  return p;
}

// Rotation of the colour about the grey axis (1, 1, 1)/√3 (Rodrigues' formula).
Out hueAdjust(LinearPicture p, In in) {
  // The angle is in radians, since std::cos and std::sin take radians.
  double angle = in.number("inputAngle");
  double c = std::cos(angle), s = std::sin(angle), k = 1 / std::sqrt(3.0);
  // Every row of the matrix sums to c + 3t = 1, so a grey (v, v, v) maps to itself; angle 0 gives
  // c = 1, t = 0, s = 0, which is the identity.
  double t = (1 - c) / 3;
  float m[9] = {float(c + t), float(t - s * k), float(t + s * k),  //
                float(t + s * k), float(c + t), float(t - s * k),  //
                float(t - s * k), float(t + s * k), float(c + t)};
  forEachStraightColour(p, [&](float& r, float& g, float& b, float&) {
    float nr = m[0] * r + m[1] * g + m[2] * b;
    float ng = m[3] * r + m[4] * g + m[5] * b;
    float nb = m[6] * r + m[7] * g + m[8] * b;
    r = nr, g = ng, b = nb;
  });
  return p;
}

Out linearToSrgbToneCurve(LinearPicture p, In) {
  // The tables are shared and referenced, not rebuilt for each call.
  const CurveTable& curve = encodeCurve();
  forEachStraightColour(p, [&](float& r, float& g, float& b, float&) { r = curve(r), g = curve(g), b = curve(b); });
  return p;
}

Out srgbToneCurveToLinear(LinearPicture p, In) {
  const CurveTable& curve = decodeCurve();
  forEachStraightColour(p, [&](float& r, float& g, float& b, float&) { r = curve(r), g = curve(g), b = curve(b); });
  return p;
}

// Bradford chromatic adaptation from the white of the neutral (temperature, tint) to that of the
// target: a picture taken under warm light and told so comes out neutral.
Out temperatureAndTint(LinearPicture p, In in) {
  // Each vector is (kelvin, tint); a missing tint is 0, and a missing temperature is 6500 K.
  auto from = padded(in.vector("inputNeutral"), {6500, 0});
  auto to = padded(in.vector("inputTargetNeutral"), {6500, 0});
  // Equal neutral and target give an identity adaptation, so the picture is returned without the
  // per-pixel pass.
  if (from == to) return p;
  Xyz ws = whiteOf(from[0], from[1]), wd = whiteOf(to[0], to[1]);
  const Matrix3 bradford = {0.8951, 0.2664, -0.1614, -0.7502, 1.7135, 0.0367, 0.0389, -0.0685, 1.0296};
  const Matrix3 bradfordInv = {0.9869929, -0.1470543, 0.1599627, 0.4323053, 0.5183603, 0.0492912,
                               -0.0085287, 0.0400428, 0.9684867};
  // Linear sRGB (D65) to XYZ, and fromXyz below as its inverse.
  const Matrix3 toXyz = {0.4124, 0.3576, 0.1805, 0.2126, 0.7152, 0.0722, 0.0193, 0.1192, 0.9505};
  const Matrix3 fromXyz = {3.2406, -1.5372, -0.4986, -0.9689, 1.8758, 0.0415, 0.0557, -0.2040, 1.0570};
  auto cone = [&](const Xyz& w) {
    return std::array<double, 3>{bradford[0] * w.x + bradford[1] * w.y + bradford[2] * w.z,
                                 bradford[3] * w.x + bradford[4] * w.y + bradford[5] * w.z,
                                 bradford[6] * w.x + bradford[7] * w.y + bradford[8] * w.z};
  };
  auto cs = cone(ws), cd = cone(wd);
  // Moving the stated neutral to the target white: scale the cone responses by target / source.
  Matrix3 scale = {cd[0] / cs[0], 0, 0, 0, cd[1] / cs[1], 0, 0, 0, cd[2] / cs[2]};
  // Applied right to left: RGB → XYZ → cone space → scaled cones → XYZ → RGB.
  Matrix3 m = multiply(fromXyz, multiply(bradfordInv, multiply(scale, multiply(bradford, toXyz))));
  float f[9];
  // Non-finite entries fall back to the identity matrix's entry: indices 0, 4 and 8, where i % 4
  // == 0, are the diagonal.
  for (int i = 0; i < 9; ++i) f[i] = std::isfinite(m[i]) ? static_cast<float>(m[i]) : (i % 4 == 0 ? 1.0f : 0.0f);
  forEachStraightColour(p, [&](float& r, float& g, float& b, float&) {
    float nr = f[0] * r + f[1] * g + f[2] * b, ng = f[3] * r + f[4] * g + f[5] * b, nb = f[6] * r + f[7] * g + f[8] * b;
    r = nr, g = ng, b = nb;
  });
  return p;
}

// A monotone cubic (Fritsch–Carlson) through the five points, applied in a square-root encoding
// of linear light, where tone curves behave perceptually.
Out toneCurve(LinearPicture p, In in) {
  std::vector<std::pair<double, double>> pts;
  const char* keys[] = {"inputPoint0", "inputPoint1", "inputPoint2", "inputPoint3", "inputPoint4"};
  double defaults[] = {0, 0.25, 0.5, 0.75, 1};
  for (int i = 0; i < 5; ++i) {
    // A missing point defaults to a spot on the diagonal (d, d), so the default five points give
    // an identity curve.
    auto v = padded(in.vector(keys[i]), {defaults[i], defaults[i]});
    pts.emplace_back(v[0], v[1]);
  }
  // Points are sorted by x, then y.
  std::sort(pts.begin(), pts.end());
  // Points whose x differs by under 1e-9 collapse to the first one, the one with the lower y after
  // sorting; at least one point always remains.
  pts.erase(std::unique(pts.begin(), pts.end(), [](auto& a, auto& b) { return std::fabs(a.first - b.first) < 1e-9; }),
            pts.end());
  int n = static_cast<int>(pts.size());
  std::vector<double> slope(n, 0.0), delta(std::max(n - 1, 0));
  // delta[i] is the secant slope of segment i.
  for (int i = 0; i + 1 < n; ++i) delta[i] = (pts[i + 1].second - pts[i].second) / (pts[i + 1].first - pts[i].first);
  for (int i = 0; i < n; ++i) {
    // End points take their neighbouring secant; an interior point takes the mean of its two
    // secants, or 0 where they differ in sign or one is flat, so local extremes stay flat.
    if (i == 0) slope[i] = n > 1 ? delta[0] : 0;
    else if (i == n - 1) slope[i] = delta[n - 2];
    else slope[i] = delta[i - 1] * delta[i] <= 0 ? 0 : (delta[i - 1] + delta[i]) / 2;
  }
  for (int i = 0; i + 1 < n; ++i) {
    // A flat segment forces both end tangents to 0, or the cubic would bulge beyond the flat
    // value.
    if (delta[i] == 0) {
      slope[i] = slope[i + 1] = 0;
      continue;
    }
    double a = slope[i] / delta[i], b = slope[i + 1] / delta[i], h = a * a + b * b;
    // If (a, b) lies outside the circle of radius 3, both tangents are scaled back onto it, which
    // keeps the cubic monotone on the segment.
    if (h > 9) {
      double t = 3 / std::sqrt(h);
      slope[i] = t * a * delta[i];
      slope[i + 1] = t * b * delta[i];
    }
  }
  auto curve = [&](double x) {
    // A single remaining point gives a constant curve.
    if (n == 1) return pts[0].second;
    // Outside the points the curve goes on as a straight line with the end tangent, not held flat.
    if (x <= pts[0].first) return pts[0].second + slope[0] * (x - pts[0].first);
    if (x >= pts[n - 1].first) return pts[n - 1].second + slope[n - 1] * (x - pts[n - 1].first);
    int i = 0;
    while (x > pts[i + 1].first) ++i;
    double h = pts[i + 1].first - pts[i].first, t = (x - pts[i].first) / h;
    // Cubic Hermite basis on t in [0, 1]; the tangent terms are scaled by the segment width h.
    double h00 = (1 + 2 * t) * (1 - t) * (1 - t), h10 = t * (1 - t) * (1 - t), h01 = t * t * (3 - 2 * t), h11 = t * t * (t - 1);
    return h00 * pts[i].second + h10 * h * slope[i] + h01 * pts[i + 1].second + h11 * h * slope[i + 1];
  };
  CurveTable table([&](double c) {
    // Linear c is square-rooted into the curve's encoding and the result squared back; with the
    // identity curve, table(c) = (√c)² = c.
    double v = curve(std::sqrt(c));
    // A curve that dips below 0 yields black rather than the square of a negative.
    return v < 0 ? 0.0 : v * v;
  });
  forEachStraightColour(p, [&](float& r, float& g, float& b, float&) {
    // Negative channels are taken as 0 before the lookup, as the square root needs c ≥ 0.
    r = table(std::max(r, 0.0f)), g = table(std::max(g, 0.0f)), b = table(std::max(b, 0.0f));
  });
  return p;
}

// Saturation scaled by 1 + amount × (1 − saturation): dull colours move most, vivid ones little,
// and skin hues (reds to oranges) only half as much.
Out vibrance(LinearPicture p, In in) {
  float amount = static_cast<float>(std::clamp(in.number("inputAmount"), -1.0, 1.0));
  // Zero amount changes nothing, so the pass is skipped.
  if (amount == 0) return p;
  forEachStraightColour(p, [&](float& r, float& g, float& b, float&) {
    float mx = std::max({r, g, b}), mn = std::min({r, g, b});
    // Saturation is (max − min) / max: 0 for grey, 1 when one channel is 0; black counts as 0.
    float saturation = mx > 0 ? (mx - mn) / mx : 0;
    // For (0.8, 0.5, 0.4), g − b = 0.1 exceeds 0.2·0.4 = 0.08, so the colour counts as skin; with
    // saturation 0.5 and amount 1, the factor is 1 + 0.5·0.5 = 1.25.
    bool skin = r >= g && g >= b && mx > 0 && (g - b) > 0.2f * (r - b);
    float factor = 1 + amount * (1 - saturation) * (skin ? 0.5f : 1.0f);
    float l = luminance(r, g, b);
    // Channels are pushed from or pulled to the luminance grey by the factor, so luminance stays
    // the same.
    r = l + (r - l) * factor, g = l + (g - l) * factor, b = l + (b - l) * factor;
  });
  return p;
}

Out whitePointAdjust(LinearPicture p, In in) {
  // The colour is made linear first, so white (1, 1, 1) leaves the picture as it is.
  LinearColor white = toLinear(in.color("inputColor"));
  forEachStraightColour(p, [&](float& r, float& g, float& b, float&) { r *= white.r, g *= white.g, b *= white.b; });
  return p;
}

Out colorCrossPolynomial(LinearPicture p, In in) {
  // Ten weights per output channel, one for each term in t below; the defaults pass red, green and
  // blue straight through.
  std::array<std::vector<double>, 3> k = {padded(in.vector("inputRedCoefficients"), {1, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
                                          padded(in.vector("inputGreenCoefficients"), {0, 1, 0, 0, 0, 0, 0, 0, 0, 0}),
                                          padded(in.vector("inputBlueCoefficients"), {0, 0, 1, 0, 0, 0, 0, 0, 0, 0})};
  float w[3][10];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 10; ++j) w[i][j] = static_cast<float>(k[i][j]);
  forEachStraightColour(p, [&](float& r, float& g, float& b, float&) {
    // Terms in order: r, g, b, r², g², b², rg, gb, br and the constant 1.
    float t[10] = {r, g, b, r * r, g * g, b * b, r * g, g * b, b * r, 1};
    float o[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 10; ++j) o[i] += w[i][j] * t[j];
    r = o[0], g = o[1], b = o[2];
  });
  return p;
}

namespace {

// Trilinear lookup in a cube of premultiplied RGBA floats, red varying fastest. With
// `encoded` the lookup runs on sRGB-encoded colour (the device RGB space) instead of linear.
Out cubeLookup(LinearPicture p, In in, bool encoded) {
  double dimension = in.number("inputCubeDimension");
  const std::vector<uint8_t>& data = in.data("inputCubeData");
  // The dimension must be a whole number from 2 to 128, and NaN fails the first test; otherwise
  // there is no output.
  if (!(dimension >= 2 && dimension <= 128) || dimension != std::floor(dimension)) return std::nullopt;
  size_t n = static_cast<size_t>(dimension);
  // Each entry is four 4-byte floats, so the data must be exactly n³·16 bytes; for n = 2, that is
  // 128.
  if (data.size() != n * n * n * 16) return std::nullopt;
  std::vector<float> cube(n * n * n * 4);
  // The bytes are copied into float storage rather than read in place.
  std::memcpy(cube.data(), data.data(), data.size());
  for (float& v : cube)
    if (!std::isfinite(v)) v = 0;
  const CurveTable& encode = encodeCurve();
  const CurveTable& decode = decodeCurve();
  float last = static_cast<float>(n - 1);
  forEachStraightColour(p, [&](float& r, float& g, float& b, float& a) {
    float c[3] = {r, g, b};
    if (encoded)
      for (float& v : c) v = encode(v);
    int i0[3], i1[3];
    float f[3];
    for (int k = 0; k < 3; ++k) {
      // Input is clamped to [0, 1] and scaled to grid units, where 1 lands on index n − 1.
      float t = clamp01(c[k]) * last;
      // The min guards against c = 1, where t equals last: then i0 = i1 = n − 1 and f = 0, so no
      // read falls past the grid.
      i0[k] = std::min(static_cast<int>(t), static_cast<int>(n - 1));
      i1[k] = std::min(i0[k] + 1, static_cast<int>(n - 1));
      f[k] = t - i0[k];
    }
    float out[4] = {0, 0, 0, 0};
    for (int corner = 0; corner < 8; ++corner) {
      // Bits 0, 1 and 2 of corner pick the upper or lower index for red, green and blue, and so
      // name the eight corners of the cell.
      int ri = corner & 1 ? i1[0] : i0[0], gi = corner & 2 ? i1[1] : i0[1], bi = corner & 4 ? i1[2] : i0[2];
      float w = (corner & 1 ? f[0] : 1 - f[0]) * (corner & 2 ? f[1] : 1 - f[1]) * (corner & 4 ? f[2] : 1 - f[2]);
      // Index ((b·n + g)·n + r)·4 has red varying fastest, then green, then blue.
      const float* e = cube.data() + ((bi * n + gi) * n + ri) * 4;
      for (int k = 0; k < 4; ++k) out[k] += w * e[k];
    }
    float ea = out[3];
    // Entries are premultiplied, so dividing by the interpolated alpha gives straight colour; a
    // zero alpha gives black.
    float inv = ea > 0 ? 1 / ea : 0;
    r = out[0] * inv, g = out[1] * inv, b = out[2] * inv;
    if (encoded) r = decode(r), g = decode(g), b = decode(b);
    // The cube's alpha multiplies the pixel's own alpha instead of replacing it.
    a *= ea;
  });
  return p;
}

}  // namespace

Out colorCube(LinearPicture p, In in) { return cubeLookup(std::move(p), in, false); }

Out colorCubeWithColorSpace(LinearPicture p, In in) {
  // Any non-empty colour space name selects the sRGB-encoded lookup; an empty name gives the
  // linear one, as in colorCube.
  return cubeLookup(std::move(p), in, !in.name("inputColorSpace").empty());
}

}  // namespace quorlith::kernels
