// The comic look: a colour halftone of the picture under black outlines, the colours keeping
// their hue.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tests/effects/effect_test_support.h"

namespace quorlith {
namespace {

using namespace testing;

// Hue in degrees of a straight linear colour.
double hueOf(double r, double g, double b) {
  double mx = std::max({r, g, b}), mn = std::min({r, g, b});
  if (mx - mn < 1e-9) return 0;
  double h = mx == r ? std::fmod((g - b) / (mx - mn), 6.0) : mx == g ? (b - r) / (mx - mn) + 2 : (r - g) / (mx - mn) + 4;
  return std::fmod(h * 60 + 360, 360);
}

TEST(Comic, PrintsEachColourAsAHalftoneOfItsOwnHueUnderBlackOutlines) {
  // Orange on the left, a sky blue on the right, meeting at a hard edge.
  Color orange = Color::rgba(0.95, 0.55, 0.15), sky = Color::rgba(0.35, 0.6, 0.9);
  Image in = picture(160, 120, [&](int x, int) { return x < 80 ? orange : sky; });
  Image out = apply(*effect("CIComicEffect", {}, in.size()), in);
  for (auto [colour, x0] : {std::pair{orange, 10}, {sky, 100}}) {
    // Averaged over several halftone cells (in linear light, as an eye far off sees it) the
    // colour keeps its hue ...
    double sum[3] = {0, 0, 0}, lo = 1, hi = 0;
    int n = 0;
    for (int y = 30; y < 90; ++y)
      for (int x = x0; x < x0 + 50; ++x, ++n) {
        Color c = out.colorAt(x, y);
        double lin[3] = {toLinearValue(c.red), toLinearValue(c.green), toLinearValue(c.blue)};
        for (int k = 0; k < 3; ++k) sum[k] += lin[k];
        double l = 0.2126 * lin[0] + 0.7152 * lin[1] + 0.0722 * lin[2];
        lo = std::min(lo, l), hi = std::max(hi, l);
      }
    double want = hueOf(toLinearValue(colour.red), toLinearValue(colour.green), toLinearValue(colour.blue));
    double got = hueOf(sum[0] / n, sum[1] / n, sum[2] / n);
    EXPECT_NEAR(got, want, 4) << "hue of the area at " << x0;
    // ... and it is printed as dots: paper and ink side by side, not one flat colour.
    EXPECT_GT(hi - lo, 0.3) << "halftone at " << x0;
  }
  // The edge between the two colours is outlined in black.
  int darkest = 255;
  for (int x = 76; x < 84; ++x) darkest = std::min(darkest, std::max({codesAt(out, x, 60).r, codesAt(out, x, 60).g, codesAt(out, x, 60).b}));
  EXPECT_LT(darkest, 40);
  // A see-through picture stays see-through.
  Image clear = uniform(40, 40, Color::clear());
  EXPECT_EQ(apply(*effect("CIComicEffect", {}, clear.size()), clear).pixel(20, 20), 0u);
}

}  // namespace
}  // namespace quorlith
