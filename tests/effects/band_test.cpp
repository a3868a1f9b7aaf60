// Effects that work band by band: what they compute must not depend on where one band ends and the
// next begins, small cells must still cover every pixel, and a swirl leaves the picture outside
// its disc as it was.
#include <gtest/gtest.h>

#include "tests/effects/effect_test_support.h"

namespace quorlith {
namespace {

using namespace testing;

// A picture that repeats every `period` rows, with detail across each row.
Image rowsRepeating(int width, int height, int period) {
  return picture(width, height, [&](int x, int y) {
    int p = y % period;
    return Color::rgba(0.5 + 0.5 * std::sin(p * 0.9 + x * 0.3), p % 5 == 0 ? 1.0 : 0.2, (p * 7 % 11) / 11.0,
                       p % 13 == 0 ? 0.5 : 1.0);
  });
}

TEST(Bands, NeighbourhoodEffectsRepeatWhereTheirPictureRepeats) {
  // 44 rows: a multiple of the reduced blurs' factors, and no divisor of any band height.
  constexpr int kPeriod = 44, kWidth = 20, kHeight = 30 * kPeriod, kMargin = 3 * kPeriod;
  Image in = rowsRepeating(kWidth, kHeight, kPeriod);
  struct Case {
    const char* name;
    std::map<std::string, float> sliders;
  };
  auto vertical = effect("CIConvolution9Vertical", {}, in.size());
  ASSERT_TRUE(vertical->setInput("inputWeights", std::vector<double>{-0.1, 0, 0.1, 0.2, 0.6, 0.2, 0.1, 0, -0.1}));
  auto repeatsOff = [&](const Image& out) {
    int off = 0;
    for (int y = kMargin; y < kHeight - kMargin - kPeriod; ++y)
      for (int x = 0; x < kWidth; ++x) {
        Codes a = codesAt(out, x, y), b = codesAt(out, x, y + kPeriod);
        off += std::abs(a.r - b.r) > 1 || std::abs(a.g - b.g) > 1 || std::abs(a.b - b.b) > 1 || std::abs(a.a - b.a) > 1;
      }
    return off;
  };
  EXPECT_EQ(repeatsOff(apply(*vertical, in)), 0) << "CIConvolution9Vertical";
  for (const Case& c : {Case{"CIGaussianBlur", {{"inputRadius", 2}}}, Case{"CIGaussianBlur", {{"inputRadius", 5}}},
                        Case{"CIGaussianBlur", {{"inputRadius", 10}}}, Case{"CIGaussianBlur", {{"inputRadius", 30}}},
                        Case{"CIUnsharpMask", {{"inputRadius", 2.5f}, {"inputIntensity", 1}}},
                        Case{"CIUnsharpMask", {{"inputRadius", 20}, {"inputIntensity", 1}}}, Case{"CIMedianFilter", {}},
                        Case{"CIGloom", {{"inputRadius", 10}}}, Case{"CINoiseReduction", {{"inputNoiseLevel", 0.1f}}},
                        Case{"CIBoxBlur", {{"inputRadius", 3}}}, Case{"CIBoxBlur", {{"inputRadius", 40}}}}) {
    Image out = apply(*effect(c.name, c.sliders, in.size()), in);
    EXPECT_EQ(repeatsOff(out), 0) << c.name << " " << (c.sliders.empty() ? 0 : c.sliders.begin()->second);
  }
}

TEST(Bands, HexagonsCoverEveryPixelAtEveryScale) {
  Image in = picture(61, 150, [](int x, int y) { return Color::rgba((x % 9) / 9.0, (y % 7) / 7.0, 0.5, 1); });
  for (float scale : {1.0f, 1.3f, 4.0f, 8.0f, 30.0f, 100.0f}) {
    for (Point centre : {Point{30.5, 75}, Point{3, 140.25}, Point{-40, 500}}) {
      auto hexagons = effect("CIHexagonalPixellate", {{"inputScale", scale}}, in.size());
      ASSERT_TRUE(hexagons->setInput("inputCenter", centre));
      Image out = apply(*hexagons, in);
      int holes = 0;
      for (int y = 0; y < in.pixelHeight(); ++y)
        for (int x = 0; x < in.pixelWidth(); ++x) holes += codesAt(out, x, y).a != 255;
      EXPECT_EQ(holes, 0) << "scale " << scale << " centre " << centre.x << ", " << centre.y;
    }
  }
}

TEST(Bands, ASwirlMovesOnlyItsDiscAndClearsWhatItPullsInFromOutside) {
  Image in = picture(80, 60, [](int x, int y) { return Color::rgba((x % 11) / 11.0, (y % 5) / 5.0, 0.3, 1); });
  // The vortex turns little away from its centre: a larger angle brings it past the edges too.
  for (auto [name, angle] : {std::pair{"CITwirlDistortion", 2.0f}, {"CIVortexDistortion", 20.0f}}) {
    auto swirl = effect(name, {{"inputRadius", 25}, {"inputAngle", angle}}, in.size());
    ASSERT_TRUE(swirl->setInput("inputCenter", Point{20.5, 60 - 15.5}));  // pixel (20, 15), y up
    Image out = apply(*swirl, in);
    int movedOutside = 0, movedInside = 0, clear = 0;
    for (int y = 0; y < 60; ++y)
      for (int x = 0; x < 80; ++x) {
        double d = std::hypot(x - 20, y - 15);
        bool same = out.pixel(x, y) == in.pixel(x, y);
        if (d > 26) movedOutside += !same;
        if (d < 24) movedInside += !same;
        clear += codesAt(out, x, y).a == 0;
      }
    EXPECT_EQ(movedOutside, 0) << name;
    EXPECT_GT(movedInside, 100) << name;
    EXPECT_GT(clear, 0) << name << ": the disc reaches past the picture's top and left edges";
  }
}

}  // namespace
}  // namespace quorlith
