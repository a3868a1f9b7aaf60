// The automatic corrections decide for themselves: a flat picture is stretched, a good one is
// left nearly alone, mid-tones move towards mid-grey with their hues kept; red pupils in a face's
// eyes lose their red, and red dots anywhere else keep it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/log/log.h"
#include "tests/effects/effect_test_support.h"

namespace quorlith {
namespace {

using namespace testing;

// Hue in degrees of 8-bit codes.
double hueOf(Codes c) {
  double r = c.r, g = c.g, b = c.b;
  double mx = std::max({r, g, b}), mn = std::min({r, g, b});
  if (mx - mn < 1e-9) return 0;
  double h = mx == r ? std::fmod((g - b) / (mx - mn), 6.0) : mx == g ? (b - r) / (mx - mn) + 2 : (r - g) / (mx - mn) + 4;
  return std::fmod(h * 60 + 360, 360);
}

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

// Pictures that already span black to white but sit mostly in their highlights or their shadows:
// the median moves towards mid-grey, so the bright one gets darker and the dark one brighter.
TEST(AutoEnhance, BringsTheMedianTowardsMidGrey) {
  struct Case {
    double mostly;
    int direction;  // -1 darker, +1 brighter
  };
  for (Case c : {Case{0.85, -1}, Case{0.2, +1}}) {
    Image in = picture(64, 64, [&](int x, int y) {
      if (y == 0) return Color::black();
      if (y == 63) return Color::white(1);
      return Color::white(c.mostly + 0.04 * std::sin(x * 0.3));
    });
    Image out = apply(*effect("CIAutoEnhance"), in);
    int before = codesAt(in, 20, 30).g, after = codesAt(out, 20, 30).g;
    if (c.direction < 0) {
      EXPECT_LT(after, before - 4) << "mostly " << c.mostly;
    } else {
      EXPECT_GT(after, before + 4) << "mostly " << c.mostly;
    }
    EXPECT_LT(std::abs(after - 128), std::abs(before - 128)) << "mostly " << c.mostly;
  }
}

// A sky with a thin dark line across it: the sky may get lighter or darker, but it stays the
// same blue.
TEST(AutoEnhance, KeepsHues) {
  Image sky = picture(64, 64, [](int x, int y) {
    if (y == 40) return Color::rgba(0.05, 0.05, 0.05);
    return Color::rgba(0.45 + 0.1 * x / 63.0, 0.65, 0.92);
  });
  Image out = apply(*effect("CIAutoEnhance"), sky);
  for (auto [x, y] : {std::pair{5, 5}, {32, 20}, {60, 60}}) {
    Codes a = codesAt(sky, x, y), b = codesAt(out, x, y);
    EXPECT_NEAR(hueOf(b), hueOf(a), 3) << x << "," << y;
    EXPECT_GT(b.b, b.g) << "still blue at " << x << "," << y;
  }
}

// A real face (a public-domain portrait, tests/fixtures/faces) with red pupils painted into its
// eyes, and red dots on the background and the cheek.
Image faceWithRedEyes() {
  auto decoded = Image::decodeFile(std::filesystem::path(QUORLITH_TEST_FIXTURES_DIR) / "faces" / "astronaut-face.jpg");
  if (!decoded) throw std::runtime_error("no face fixture");
  Image face = *decoded;
  auto redDot = [](int x, int y, int cx, int cy, double r) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; };
  return picture(face.pixelWidth(), face.pixelHeight(), [&](int x, int y) {
    if (redDot(x, y, 107, 101, 3.2) || redDot(x, y, 150, 104, 3.2)) return Color::rgba(0.8, 0.08, 0.1);
    if (redDot(x, y, 30, 30, 3.2) || redDot(x, y, 88, 135, 3.2)) return Color::rgba(0.8, 0.08, 0.1);
    return face.colorAt(x, y);
  });
}

bool haveCascades() {
  return std::filesystem::exists("/usr/share/opencv4/haarcascades/haarcascade_frontalface_default.xml");
}

TEST(AutoRedEye, CorrectsRedPupilsInsideTheEyesOfAFace) {
  if (!haveCascades()) GTEST_SKIP() << "no face cascades installed";
  Image in = faceWithRedEyes();
  Image out = apply(*effect("CIAutoRedEye"), in);
  for (auto [x, y] : {std::pair{107, 101}, {150, 104}}) {
    Codes pupil = codesAt(out, x, y);
    EXPECT_LT(pupil.r, 80) << "pupil at " << x;
    EXPECT_LE(std::abs(pupil.r - pupil.g), 30) << "no longer red at " << x;
  }
  // Red dots outside the eyes, on the background and on the cheek, are left as they were.
  for (auto [x, y] : {std::pair{30, 30}, {88, 135}}) {
    EXPECT_EQ(out.pixel(x, y), in.pixel(x, y)) << x << "," << y;
  }
  int changed = 0;
  for (int y = 0; y < in.pixelHeight(); ++y)
    for (int x = 0; x < in.pixelWidth(); ++x) changed += out.pixel(x, y) != in.pixel(x, y);
  EXPECT_LT(changed, 400) << "only the pupils and their rims";
}

// Bullet points on a flyer are small, round and red, but there is no face: nothing changes.
TEST(AutoRedEye, LeavesAPictureWithoutFacesUntouched) {
  Image flyer = picture(200, 140, [](int x, int y) {
    for (int row = 0; row < 4; ++row) {
      int cx = 20, cy = 20 + 30 * row;
      if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= 12) return Color::rgba(0.85, 0.1, 0.1);
      if (y > cy - 4 && y < cy + 4 && x > 35 && x < 180 && x % 9 < 6) return Color::black();
    }
    return Color::rgba(0.97, 0.95, 0.9);
  });
  Image out = apply(*effect("CIAutoRedEye"), flyer);
  int changed = 0;
  for (int y = 0; y < flyer.pixelHeight(); ++y)
    for (int x = 0; x < flyer.pixelWidth(); ++x) changed += out.pixel(x, y) != flyer.pixel(x, y);
  EXPECT_EQ(changed, 0);
}

}  // namespace
}  // namespace quorlith
