// Generators draw over the picture's area and reach their end colours; reductions fill the
// picture with what they measured.
#include <gtest/gtest.h>

#include "tests/effects/effect_test_support.h"

namespace quorlith {
namespace {

using namespace testing;

TEST(Generators, GradientsReachTheirEndColours) {
  Image any = uniform(64, 48, Color::rgba(0.1, 0.7, 0.2));
  // Linear gradients run from white at the bottom-left corner to black at the top-right one.
  for (const char* name : {"CILinearGradient", "CISmoothLinearGradient"}) {
    Image out = apply(*effect(name, {}, any.size()), any);
    EXPECT_GE(codesAt(out, 0, 47).r, 250) << name;
    EXPECT_LE(codesAt(out, 63, 0).r, 30) << name;  // 1 % of white in linear light
    EXPECT_EQ(codesAt(out, 63, 0).a, 255) << name;
  }
  Image radial = apply(*effect("CIRadialGradient", {{"inputRadius0", 4}, {"inputRadius1", 20}}, any.size()), any);
  EXPECT_EQ(radial.pixel(32, 24), 0xFFFFFFFFu);
  EXPECT_EQ(radial.pixel(2, 2), 0xFF000000u);
  // The Gaussian gradient fades from opaque white to clear.
  Image gaussian = apply(*effect("CIGaussianGradient", {{"inputRadius", 20}}, any.size()), any);
  EXPECT_GE(codesAt(gaussian, 32, 24).a, 250);
  EXPECT_EQ(gaussian.pixel(0, 0), 0u);
  // The smooth gradient stays nearer its ends than the straight one.
  Image straight = apply(*effect("CILinearGradient", {}, any.size()), any);
  Image smooth = apply(*effect("CISmoothLinearGradient", {}, any.size()), any);
  EXPECT_GT(codesAt(smooth, 10, 40).r, codesAt(straight, 10, 40).r);
}

TEST(Generators, SunAndHaloAreLightOnAClearGround) {
  Image any = uniform(400, 400, Color::rgba(0.1, 0.7, 0.2));
  Image sun = apply(*effect("CISunbeamsGenerator", {}, any.size()), any);
  Codes core = codesAt(sun, 200, 200);
  EXPECT_EQ(core.a, 255);
  EXPECT_EQ((std::array{core.r, core.g, core.b}), (std::array{255, 128, 0})) << "the sun's colour";
  EXPECT_EQ(sun.pixel(0, 0), 0u);
  Image halo = apply(*effect("CILenticularHaloGenerator", {{"inputHaloOverlap", 1}}, any.size()), any);
  EXPECT_EQ(halo.pixel(200, 200), 0u) << "the ring leaves its middle clear";
  EXPECT_GT(codesAt(halo, 270, 200).a, 0) << "on the ring (radius 70)";
}

TEST(Reductions, FillThePictureWithWhatTheyMeasured) {
  Image in = picture(4, 2, [](int x, int y) { return Color::white(y == 0 ? 1.0 : 0.0, x == 3 ? 0.5 : 1.0); });
  Image average = apply(*effect("CIAreaAverage", {}, in.size()), in);
  EXPECT_EQ(average.pixel(0, 0), average.pixel(3, 1));
  EXPECT_NEAR(codesAt(average, 0, 0).a, std::lround(0.875 * 255), 1);
  Image rows = apply(*effect("CIRowAverage", {}, in.size()), in);
  EXPECT_EQ(codesAt(rows, 0, 0).r, 255);
  EXPECT_EQ(codesAt(rows, 2, 1).r, 0);
  Image columns = apply(*effect("CIColumnAverage", {}, in.size()), in);
  EXPECT_EQ(columns.pixel(1, 0), columns.pixel(1, 1));
  EXPECT_NE(columns.pixel(3, 0), columns.pixel(0, 0));
  Image maximum = apply(*effect("CIAreaMaximum", {}, in.size()), in);
  EXPECT_EQ(maximum.pixel(2, 1), 0xFFFFFFFFu);
  // The least opaque pixel, the lowest (bottom) row first on a tie.
  Image leastOpaque = apply(*effect("CIAreaMinimumAlpha", {}, in.size()), in);
  EXPECT_EQ(leastOpaque.pixel(0, 0), in.pixel(3, 1));
}

}  // namespace
}  // namespace quorlith
