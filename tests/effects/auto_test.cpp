// The automatic corrections decide for themselves: a flat picture is stretched, a good one is
// left nearly alone; small red pupils lose their red, a large red area keeps it.
#include <gtest/gtest.h>

#include "tests/effects/effect_test_support.h"

namespace quorlith {
namespace {

using namespace testing;

TEST(AutoEnhance, StretchesAFlatPictureAndSparesAWellSpreadOne) {
  Image flat = picture(64, 64, [](int x, int) { return Color::white(0.35 + 0.3 * x / 63.0); });
  Image out = apply(*effect("CIAutoEnhance"), flat);
  EXPECT_LT(codesAt(out, 0, 10).g, codesAt(flat, 0, 10).g - 40);
  EXPECT_GT(codesAt(out, 63, 10).g, codesAt(flat, 63, 10).g + 40);

  Image spread = picture(64, 64, [](int x, int y) { return Color::rgba(x / 63.0, y / 63.0, 0.5 + 0.4 * ((x + y) % 2)); });
  Image same = apply(*effect("CIAutoEnhance"), spread);
  for (auto [x, y] : {std::pair{5, 5}, {32, 40}, {60, 20}}) {
    Codes a = codesAt(spread, x, y), b = codesAt(same, x, y);
    EXPECT_NEAR(a.r, b.r, 20);
    EXPECT_NEAR(a.g, b.g, 20);
  }
}

TEST(AutoRedEye, TakesTheRedOutOfSmallRoundPatchesOnly) {
  // Two pupils on a skin-coloured face, and a red shirt across the bottom.
  auto scene = [](int x, int y) {
    auto inPupil = [&](int cx, int cy) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= 9; };
    if (inPupil(40, 30) || inPupil(80, 30)) return Color::rgba(0.85, 0.1, 0.1);
    if (y >= 90) return Color::rgba(0.85, 0.1, 0.1);
    return Color::rgba(0.9, 0.75, 0.65);
  };
  Image face = picture(120, 120, scene);
  Image out = apply(*effect("CIAutoRedEye"), face);
  for (auto [x, y] : {std::pair{40, 30}, {80, 30}}) {
    Codes pupil = codesAt(out, x, y);
    EXPECT_LT(pupil.r, 60) << "pupil at " << x;
    EXPECT_LE(std::abs(pupil.r - pupil.g), 30) << "no longer red";
  }
  EXPECT_EQ(out.pixel(60, 100), face.pixel(60, 100)) << "the shirt keeps its red";
  EXPECT_EQ(out.pixel(60, 60), face.pixel(60, 60)) << "the skin is untouched";
}

}  // namespace
}  // namespace quorlith
