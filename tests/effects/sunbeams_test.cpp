// The sunbeams draw only where their light shows; everywhere else they must come out exactly as
// the straightforward formula, pixel by pixel, over the whole picture, gives.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <string>

#include "effects/kernels/kernels.h"

namespace quorlith {
namespace {

constexpr double kPi = 3.141592653589793;

double spokes(double angle) {
  double t = (angle / (2 * kPi) + 0.5) * 48;
  auto spoke = [&](int i) {
    uint32_t h = static_cast<uint32_t>(((i % 48) + 48) % 48) * 2654435761u ^ static_cast<uint32_t>(977.0);
    h ^= h >> 15;
    h *= 2246822519u;
    h ^= h >> 13;
    return (h & 0xFFFF) / 65535.0;
  };
  int i = static_cast<int>(std::floor(t));
  double f = t - i, s = f * f * (3 - 2 * f);
  return spoke(i) + s * (spoke(i + 1) - spoke(i));
}

// The light every pixel gets, worked out in full.
double plainLight(double dx, double dy, double sun, double striation, double strength, double contrast, double time) {
  double reach = sun * (1 + striation), d = std::hypot(dx, dy);
  double core = sun > 0 ? std::clamp(1.5 - d / sun, 0.0, 1.0) : 0.0;
  double beams = 0;
  if (reach > 0 && d < reach)
    beams = strength * std::pow(spokes(std::atan2(dy, dx) + time * 2 * kPi / 48), 1 + contrast) *
            std::pow(1 - d / reach, 2);
  double spread = d / (sun * 2 + 1);
  return std::min(1.0, core + beams + 0.3 * std::exp(-spread * spread));
}

TEST(Sunbeams, MatchTheFullFormulaEverywhere) {
  struct Case {
    double cx, cy, sun, striation, strength, contrast, time;
  };
  // Defaults; a sun filling the picture; none; long strong beams off the picture's edge; flat
  // and harsh contrast with the pattern turned.
  const Case cases[] = {{100, 80, 40, 2.58, 0.5, 1.375, 0},   {100, 80, 800, 2.58, 0.5, 1.375, 0},
                        {100, 80, 0, 2.58, 0.5, 1.375, 0},    {190, -10, 12, 10, 3, 0, 0.3},
                        {60, 120, 6, 4, 2, 5, 0.9}};
  const int width = 200, height = 160;
  const Color tint = Color::rgba(1, 0.5, 0);
  for (const Case& c : cases) {
    std::map<std::string, InputValue, std::less<>> values{
        {"inputCenter", Point{c.cx, c.cy}},     {"inputSunRadius", c.sun},
        {"inputMaxStriationRadius", c.striation}, {"inputStriationStrength", c.strength},
        {"inputStriationContrast", c.contrast}, {"inputTime", c.time},
        {"inputColor", tint}};
    Sliders none;
    EffectInputs in(values, none, width, height, 1);
    auto out = kernels::sunbeamsGenerator(LinearPicture::uninitialised(width, height, 1), in);
    ASSERT_TRUE(out.has_value());
    double worst = 0;
    // The centre is given in points from the bottom-left corner; pixels count rows downwards.
    const double cx = c.cx - 0.5, cy = height - c.cy - 0.5;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        double v = plainLight(x - cx, y - cy, c.sun, c.striation, c.strength, c.contrast, c.time);
        // Red carries the tint in full: its light is the formula's value.
        worst = std::max(worst, std::abs(out->row(y)[x * 4] - v));
      }
    // A code near black is 3·10⁻⁴ of linear light; stay far inside it.
    EXPECT_LT(worst, 1e-5) << "sun " << c.sun << ", beams " << c.striation;
  }
}

}  // namespace
}  // namespace quorlith
