// Warps, crops, scaling, mosaics and tiles: known pixels land where they should, and tiles repeat
// with their period.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/effects/effect_test_support.h"

namespace quorlith {
namespace {

using namespace testing;

// Every pixel a different colour, so a moved pixel can be recognised.
Image coded(int w, int h) {
  return picture(w, h, [&](int x, int y) { return Color::rgba(x / double(w - 1), y / double(h - 1), 0.5); });
}

TEST(Geometry, AffineTransformMovesAKnownPixel) {
  Image in = coded(20, 16);
  auto e = effect("CIAffineTransform");
  // Right 3 and up 2, with y pointing up as the platform measures.
  e->setInput("inputTransform", AffineTransform::translation(3, 2));
  Image out = apply(*e, in);
  EXPECT_EQ(out.pixel(8, 5), in.pixel(5, 7));
  EXPECT_EQ(out.pixel(1, 1), 0u) << "uncovered at the left";
  // Scaling by 2 about the bottom-left corner: the bottom-left quarter fills the frame.
  Image quarters = picture(20, 16, [](int x, int y) { return x < 10 && y >= 8 ? Color::rgba(1, 0, 0) : Color::rgba(0, 0, 1); });
  e->setInput("inputTransform", AffineTransform::scale(2, 2));
  out = apply(*e, quarters);
  EXPECT_EQ(out.pixel(18, 1), quarters.pixel(0, 15));
  EXPECT_EQ(out.pixel(1, 14), quarters.pixel(0, 15));
}

TEST(Geometry, CropKeepsTheRectangleAndClearsTheRest) {
  Image in = uniform(10, 10, Color::rgba(0.2, 0.6, 0.4));
  auto e = effect("CICrop", {}, {10, 10});
  e->setInput("inputRectangle", Rect::make(2, 3, 4, 5));  // from the bottom-left corner
  Image out = apply(*e, in);
  EXPECT_EQ(out.pixel(2, 9 - 3), in.pixel(0, 0));
  EXPECT_EQ(out.pixel(5, 9 - 7), in.pixel(0, 0));
  EXPECT_EQ(out.pixel(1, 5), 0u);
  EXPECT_EQ(out.pixel(6, 5), 0u);
  EXPECT_EQ(out.pixel(3, 9 - 8), 0u);
}

TEST(Geometry, LanczosHalfScaleFillsTheBottomLeftQuarter) {
  Image in = picture(32, 32, [](int x, int) { return x < 16 ? Color::rgba(1, 0, 0) : Color::rgba(0, 0, 1); });
  Image out = apply(*effect("CILanczosScaleTransform", {{"inputScale", 0.5}}), in);
  EXPECT_GE(codesAt(out, 2, 28).r, 254);
  EXPECT_GE(codesAt(out, 13, 28).b, 254);
  EXPECT_EQ(out.pixel(20, 28), 0u);
  EXPECT_EQ(out.pixel(4, 10), 0u);
  // Twice as wide at the same height: the left half shows the red half of the picture, stretched.
  out = apply(*effect("CILanczosScaleTransform", {{"inputAspectRatio", 2}}), in);
  EXPECT_GE(codesAt(out, 20, 5).r, 254);
  EXPECT_EQ(codesAt(out, 20, 5).b, 0);
}

// The scale is made a band of rows at a time: a uniform picture taller than many bands comes out
// uniform inside the scaled area (away from the picture's own edges, where growing fades), so no
// band misses or misplaces a row, and clear outside it.
TEST(Geometry, LanczosScaleIsSeamlessAcrossItsBands) {
  constexpr int kWidth = 50, kHeight = 301;
  Image in = uniform(kWidth, kHeight, Color::rgba(0.2, 0.6, 0.9, 1));
  Codes colour = codesAt(in, 0, 0);
  for (auto [scale, aspect] : {std::pair{0.3f, 1.0f}, {0.05f, 2.0f}, {0.9f, 0.5f}, {0.7f, 1.3f}, {1.5f, 1.0f}, {1.2f, 2.0f}}) {
    Image out = apply(*effect("CILanczosScaleTransform", {{"inputScale", scale}, {"inputAspectRatio", aspect}}, in.size()), in);
    int tw = std::max(1, int(std::lround(kWidth * scale * aspect))), th = std::max(1, int(std::lround(kHeight * scale)));
    // Lanczos reaches four source pixels: that far from the picture's edges, scaled.
    int m = int(std::ceil(4 * std::max({1.0f, scale * aspect, scale}))) + 1;
    int off = 0, notClear = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        bool inside = x < tw && y >= kHeight - th;
        if (!inside) {
          notClear += out.pixel(x, y) != 0u;
        } else if (x >= m && x < tw - m && y >= kHeight - th + m && y < kHeight - m) {
          Codes c = codesAt(out, x, y);
          off += std::abs(c.r - colour.r) > 1 || std::abs(c.g - colour.g) > 1 || std::abs(c.b - colour.b) > 1 || c.a != 255;
        }
      }
    EXPECT_EQ(off, 0) << "scale " << scale << " aspect " << aspect;
    EXPECT_EQ(notClear, 0) << "scale " << scale << " aspect " << aspect;
  }
}

TEST(Geometry, IdentitySettingsChangeNothing) {
  Image in = coded(17, 13);
  struct Case {
    const char* name;
    std::map<std::string, float> sliders;
  };
  for (const Case& c : {Case{"CITwirlDistortion", {{"inputAngle", 0}}}, Case{"CIStraightenFilter", {}},
                        Case{"CIPerspectiveTransform", {}}, Case{"CIPerspectiveCorrection", {}},
                        Case{"CIPerspectiveTransformWithExtent", {}}, Case{"CIAffineClamp", {}},
                        Case{"CIAffineTile", {}}, Case{"CIPerspectiveTile", {}}, Case{"CICrop", {}}, Case{"CIStretchCrop", {}},
                        Case{"CIBumpDistortion", {{"inputScale", 0}}}, Case{"CIPinchDistortion", {{"inputScale", 0}}},
                        Case{"CIGlassLozenge", {{"inputRefraction", 1}}}, Case{"CIVignette", {}},
                        Case{"CIHighlightShadowAdjust", {}}, Case{"CIPixellate", {{"inputScale", 1}}}}) {
    auto e = effect(c.name, c.sliders, in.size());
    // The perspective entries and the crop come with a visible default; their picture's own
    // corners and rectangle are the identity.
    if (e->input("inputTopLeft")) {
      e->setInput("inputTopLeft", Point{0, 13});
      e->setInput("inputTopRight", Point{17, 13});
      e->setInput("inputBottomRight", Point{17, 0});
      e->setInput("inputBottomLeft", Point{0, 0});
    }
    if (e->input("inputRectangle")) e->setInput("inputRectangle", Rect::make(0, 0, 17, 13));
    Image out = apply(*e, in);
    int off = 0;
    for (int y = 0; y < 13; ++y)
      for (int x = 0; x < 17; ++x) {
        Codes a = codesAt(in, x, y), b = codesAt(out, x, y);
        off += std::abs(a.r - b.r) > 1 || std::abs(a.g - b.g) > 1 || std::abs(a.b - b.b) > 1 || a.a != b.a;
      }
    EXPECT_EQ(off, 0) << c.name;
  }
}

TEST(Geometry, PixellateMakesUniformBlocksOfTheScale) {
  Image in = coded(16, 16);
  Image out = apply(*effect("CIPixellate", {{"inputScale", 4}}, in.size()), in);
  for (int by = 0; by < 4; ++by)
    for (int bx = 0; bx < 4; ++bx) {
      uint32_t first = out.pixel(bx * 4, by * 4);
      for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(out.pixel(bx * 4 + x, by * 4 + y), first) << bx << "," << by;
    }
  EXPECT_NE(out.pixel(0, 0), out.pixel(4, 0));
}

// A tile pattern repeats: the picture shifted by the period looks the same (away from where the
// tile's own samples would run off the picture).
TEST(Geometry, TilesRepeatWithTheirPeriod) {
  Image in = picture(96, 96, [](int x, int y) {
    return Color::rgba(0.5 + 0.5 * std::sin(x * 0.37), 0.5 + 0.5 * std::cos(y * 0.23), (x * y % 7) / 7.0);
  });
  struct Case {
    const char* name;
    double dx, dy;
  };
  const double w = 10;
  for (const Case& c : {Case{"CIFourfoldTranslatedTile", w, 0}, Case{"CIFourfoldTranslatedTile", 0, w},
                        Case{"CIFourfoldReflectedTile", 2 * w, 0}, Case{"CIFourfoldRotatedTile", 2 * w, 2 * w},
                        Case{"CIEightfoldReflectedTile", w, w}, Case{"CIGlideReflectedTile", w, 2 * w},
                        Case{"CIParallelogramTile", 2 * w, w}, Case{"CITriangleTile", w, 0},
                        Case{"CISixfoldRotatedTile", w, 0}, Case{"CISixfoldReflectedTile", w, 0},
                        Case{"CITwelvefoldReflectedTile", w, 0}}) {
    auto e = effect(c.name, {{"inputWidth", static_cast<float>(w)}}, in.size());
    Image out = apply(*e, in);
    int off = 0, compared = 0;
    for (int y = 20; y < 60; ++y)
      for (int x = 20; x < 60; ++x) {
        // Periods that are not whole pixels are checked where they land on whole pixels.
        double sx = x + c.dx, sy = y - c.dy;
        if (std::fabs(sx - std::round(sx)) > 1e-9 || std::fabs(sy - std::round(sy)) > 1e-9) continue;
        Codes a = codesAt(out, x, y), b = codesAt(out, static_cast<int>(std::round(sx)), static_cast<int>(std::round(sy)));
        ++compared;
        off += std::abs(a.r - b.r) > 2 || std::abs(a.g - b.g) > 2 || std::abs(a.b - b.b) > 2;
      }
    EXPECT_GT(compared, 0) << c.name;
    EXPECT_LE(off, compared / 50) << c.name << " shifted by " << c.dx << ", " << c.dy;
  }
  // An affine tile of the half-size picture repeats every half picture.
  auto tile = effect("CIAffineTile");
  tile->setInput("inputTransform", AffineTransform::scale(0.5, 0.5));
  Image out = apply(*tile, in);
  EXPECT_EQ(codesAt(out, 10, 10).r, codesAt(out, 58, 10).r);
  EXPECT_EQ(codesAt(out, 10, 10).g, codesAt(out, 10, 58).g);
}

// A wedge of π/count mirrored round the centre: count-fold turns and mirror lines, and no seam
// where the last wedge meets the first, odd counts included.
TEST(Geometry, KaleidoscopeHasTheFullSymmetryOfItsCountWithoutASeam) {
  const int size = 121;
  const double c = (size - 1) / 2.0;
  Image in = picture(size, size, [&](int x, int y) {
    return Color::rgba(0.2 + 0.6 * x / (size - 1.0), 0.2 + 0.6 * y / (size - 1.0), 0.5 + 0.3 * std::sin(x * 0.05));
  });
  auto near = [&](const Image& out, double x, double y) { return codesAt(out, int(std::lround(x)), int(std::lround(y))); };
  for (int count : {1, 3, 5, 6}) {
    Image out = apply(*effect("CIKaleidoscope", {{"inputCount", float(count)}}, in.size()), in);
    int turned = 0, mirrored = 0, samples = 0;
    for (double r : {20.0, 35.0, 50.0})
      for (double a = 0.1; a < 2 * M_PI; a += 0.37) {
        ++samples;
        Codes here = near(out, c + r * std::cos(a), c - r * std::sin(a));
        double t = a + 2 * M_PI / count;
        Codes turn = near(out, c + r * std::cos(t), c - r * std::sin(t));
        turned += std::abs(here.r - turn.r) > 6 || std::abs(here.g - turn.g) > 6;
        // Mirrored about the first wedge's edge (the tile's zero angle).
        Codes mirror = near(out, c + r * std::cos(-a), c - r * std::sin(-a));
        mirrored += std::abs(here.r - mirror.r) > 6 || std::abs(here.g - mirror.g) > 6;
      }
    EXPECT_LE(turned, samples / 20) << count << " wedges turn into one another";
    EXPECT_LE(mirrored, samples / 20) << count << " wedges mirror one another";
    // Seamless: no step between neighbouring pixels larger than the picture's own gradient makes
    // over a few pixels.
    int worst = 0;
    for (int y = 10; y < size - 10; ++y)
      for (int x = 10; x < size - 11; ++x) {
        Codes a = codesAt(out, x, y), b = codesAt(out, x + 1, y), d = codesAt(out, x, y + 1);
        worst = std::max({worst, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.r - d.r), std::abs(a.g - d.g)});
      }
    EXPECT_LE(worst, 8) << count << " wedges";
  }
}

// Six mirrored wedges make each hexagon, and every hexagon edge is a mirror line too: the
// pattern matches itself across the edge between two neighbouring tiles and across the lines
// from the centre to the corners.
TEST(Geometry, SixfoldReflectedTileMirrorsAcrossEveryHexagonEdge) {
  Image in = picture(96, 96, [](int x, int y) {
    return Color::rgba(0.5 + 0.5 * std::sin(x * 0.37), 0.5 + 0.5 * std::cos(y * 0.23), (x * y % 7) / 7.0);
  });
  const double w = 40, cx = 47.5;  // the tile's centre is the picture's middle
  Image out = apply(*effect("CISixfoldReflectedTile", {{"inputWidth", float(w)}}, in.size()), in);
  int off = 0, compared = 0;
  for (int y = 44; y <= 51; ++y)
    for (int d = 0; d < 8; ++d) {
      // Across the edge shared with the right neighbour (x = cx + w / 2) ...
      int inside = int(cx + w / 2 - 0.5) - d, outside = int(cx + w / 2 + 0.5) + d;
      // ... and across the line from the centre straight up to a corner (x = cx).
      int left = int(cx - 0.5) - d, right = int(cx + 0.5) + d;
      for (auto [a, b] : {std::pair{inside, outside}, {left, right}}) {
        Codes s = codesAt(out, a, y), t = codesAt(out, b, y);
        ++compared;
        off += std::abs(s.r - t.r) > 2 || std::abs(s.g - t.g) > 2 || std::abs(s.b - t.b) > 2;
      }
    }
  EXPECT_EQ(off, 0) << "of " << compared;
}

// Entries whose inputs are all positions or rectangles show what they do from the start: the
// published corners and crop rectangle, scaled to the picture. Those whose published default is
// the identity (affine transforms, colour matrices) keep it.
TEST(Geometry, NonSliderEntriesStartFromTheirPublishedDefaultsScaledToThePicture) {
  Image in = coded(64, 48);
  for (const char* name : {"CIPerspectiveTransform", "CIPerspectiveCorrection", "CIPerspectiveTransformWithExtent",
                           "CIPerspectiveTile", "CICrop"}) {
    Image out = apply(*effect(name, {}, in.size()), in);
    int changed = 0;
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 64; ++x) changed += out.pixel(x, y) != in.pixel(x, y);
    EXPECT_GT(changed, 64 * 48 / 4) << name << " shows its effect";
  }
  // The corners keep their published places relative to the picture: the top-right one at
  // 646 / 764 of the width and 507 / 647 of the height.
  auto place = [](const char* name, const char* key, Size size) {
    return std::get<Point>(*effect(name, {}, size)->input(key));
  };
  Point topRight = place("CIPerspectiveTransform", "inputTopRight", {764, 647});
  EXPECT_NEAR(topRight.x, 646, 1e-9);
  EXPECT_NEAR(topRight.y, 507, 1e-9);
  Point bottomLeft = place("CIPerspectiveTile", "inputBottomLeft", {382, 647});
  EXPECT_NEAR(bottomLeft.x, 77.5, 1e-9);
  EXPECT_NEAR(bottomLeft.y, 153, 1e-9);
  Rect crop = std::get<Rect>(*effect("CICrop", {}, {764, 647})->input("inputRectangle"));
  EXPECT_NEAR(crop.size.width, 300, 1e-9);
  EXPECT_NEAR(crop.size.height, 300, 1e-9);
  EXPECT_EQ(crop.origin, (Point{0, 0}));
  // The crop keeps the bottom-left part of the picture and clears the rest.
  Image cropped = apply(*effect("CICrop", {}, in.size()), in);
  EXPECT_EQ(cropped.pixel(2, 45), in.pixel(2, 45));
  EXPECT_EQ(cropped.pixel(60, 2), 0u);
  for (const char* name : {"CIAffineTransform", "CIAffineClamp", "CIAffineTile", "CIColorMatrix", "CIColorPolynomial",
                           "CIColorCrossPolynomial", "CIColorClamp", "CIToneCurve", "CITemperatureAndTint"}) {
    Image out = apply(*effect(name, {}, in.size()), in);
    int changed = 0;
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 64; ++x) changed += out.pixel(x, y) != in.pixel(x, y);
    EXPECT_EQ(changed, 0) << name << " keeps its identity default";
  }
}

}  // namespace
}  // namespace quorlith
