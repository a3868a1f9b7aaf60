// Blurs keep a uniform picture as it is and spread an impulse evenly.
#include <gtest/gtest.h>

#include "tests/effects/effect_test_support.h"

namespace quorlith {
namespace {

using namespace testing;

TEST(Blurs, KeepTheColourOfAUniformPicture) {
  Image flat = uniform(40, 30, Color::rgba(0.3, 0.55, 0.8, 0.75));
  for (const char* name : {"CIBoxBlur", "CIDiscBlur", "CIGaussianBlur", "CIMedianFilter", "CIMotionBlur",
                           "CINoiseReduction", "CIZoomBlur", "CIUnsharpMask", "CISharpenLuminance", "CIGloom"}) {
    Image out = apply(*effect(name, {}, flat.size()), flat);
    for (auto [x, y] : {std::pair{0, 0}, {39, 29}, {20, 15}, {5, 27}}) {
      Codes a = codesAt(flat, x, y), b = codesAt(out, x, y);
      EXPECT_NEAR(b.r, a.r, 1) << name;
      EXPECT_NEAR(b.g, a.g, 1) << name;
      EXPECT_NEAR(b.b, a.b, 1) << name;
      EXPECT_EQ(b.a, a.a) << name;
    }
  }
}

TEST(Blurs, SpreadAnImpulseSymmetrically) {
  Image dot = picture(41, 41, [](int x, int y) { return x == 20 && y == 20 ? Color::white(1) : Color::black(); });
  struct Case {
    const char* name;
    std::map<std::string, float> sliders;
    bool round;  // the same in every direction, not just mirrored
  };
  for (const Case& c : {Case{"CIBoxBlur", {{"inputRadius", 3}}, false}, Case{"CIGaussianBlur", {{"inputRadius", 2}}, true},
                        Case{"CIGaussianBlur", {{"inputRadius", 6}}, false}, Case{"CIDiscBlur", {{"inputRadius", 5}}, true},
                        Case{"CIMotionBlur", {{"inputRadius", 6}}, false}}) {
    Image out = apply(*effect(c.name, c.sliders), dot);
    int centre = codesAt(out, 20, 20).r;
    EXPECT_GT(centre, 0) << c.name;
    EXPECT_LT(centre, 255) << c.name << " spreads";
    for (int d = 1; d < 8; ++d) {
      int right = codesAt(out, 20 + d, 20).r, left = codesAt(out, 20 - d, 20).r;
      int down = codesAt(out, 20, 20 + d).r, up = codesAt(out, 20, 20 - d).r;
      EXPECT_EQ(right, left) << c.name << " at " << d;
      EXPECT_EQ(down, up) << c.name << " at " << d;
      if (c.round) {
        EXPECT_NEAR(right, down, 1) << c.name << " at " << d;
      }
      EXPECT_LE(right, centre) << c.name;
    }
  }
  // A horizontal motion blur smears along the row only.
  Image smear = apply(*effect("CIMotionBlur", {{"inputRadius", 6}}), dot);
  EXPECT_GT(codesAt(smear, 25, 20).r, 0);
  EXPECT_EQ(codesAt(smear, 20, 23).r, 0);
}

// A zoom smears each pixel along its ray from the centre by a length that grows with its
// distance: the middle stays sharp, the outskirts streak.
TEST(Blurs, ZoomBlurGrowsWithTheDistanceFromTheCentre) {
  Image checker = picture(101, 101, [](int x, int y) { return (x / 2 + y / 2) % 2 ? Color::white(1) : Color::black(); });
  Image out = apply(*effect("CIZoomBlur", {{"inputAmount", 40}}, checker.size()), checker);
  auto contrast = [&](int cx, int cy) {
    int lo = 255, hi = 0;
    for (int y = cy - 1; y <= cy + 1; ++y)
      for (int x = cx - 1; x <= cx + 1; ++x) lo = std::min(lo, codesAt(out, x, y).r), hi = std::max(hi, codesAt(out, x, y).r);
    return hi - lo;
  };
  EXPECT_GT(contrast(50, 50), 180) << "sharp at the centre";
  EXPECT_GT(contrast(53, 50), contrast(80, 50) + 40) << "blurrier further out";
  // Thirty pixels out, where the smear still stays inside the picture.
  for (auto [x, y] : {std::pair{80, 50}, {50, 20}, {71, 71}}) {
    EXPECT_LT(contrast(x, y), 60) << "smeared at " << x << "," << y;
  }
}

}  // namespace
}  // namespace quorlith
