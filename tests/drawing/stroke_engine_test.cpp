// The stroke engine on its own: stamps drawn box by box give the pixels a whole-canvas redraw
// gives, the stamp is tinted by its alpha alone, the shapes' geometry, and the trim that places a
// stroke.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "drawing/drawing_tool.h"
#include "drawing/shape_geometry.h"
#include "drawing/stroke_picture.h"
#include "drawing/stroke_placement.h"
#include "platform/image/bitmap_context.h"
#include "tests/drawing/test_stamps.h"
#include "tests/support/temp_dir.h"

namespace quorlith {
namespace {

using testing::squareStamp;

// What the stroke picture is after every stamp when each stamp redraws the whole canvas: the
// picture so far, then the stamp over it.
Image redrawnWhole(const Image& before, const Image& stamp, const Rect& destination, int width, int height) {
  BitmapContext surface(Size{double(width), double(height)}, 1, Opacity::Transparent);
  if (!before.isNull()) surface.drawImage(before, Rect::make(0, 0, width, height));
  surface.drawImage(stamp, destination);
  return surface.takeImage();
}

int largestDifference(const Image& a, const Image& b) {
  int worst = 0;
  for (int y = 0; y < a.pixelHeight(); ++y)
    for (int x = 0; x < a.pixelWidth(); ++x) {
      const uint32_t p = a.pixel(x, y), q = b.pixel(x, y);
      for (int shift = 0; shift < 32; shift += 8)
        worst = std::max(worst, std::abs(int((p >> shift) & 0xFF) - int((q >> shift) & 0xFF)));
    }
  return worst;
}

TEST(StrokePicture, StampsDrawnBoxByBoxMatchAWholeCanvasRedraw) {
  const int width = 600, height = 420;  // tiles of 256: stamps cross tile edges
  const Image stamp = tintedStamp(squareStamp(), Color::rgba(0.9, 0.3, 0.1, 1), 80);
  const Rect destinations[] = {
      Rect::make(10.25, 12.5, 40, 40),    // fractional place
      Rect::make(30.75, 25.125, 40, 40),  // overlapping the first
      Rect::make(236.4, 230.6, 40, 40),   // across four tiles
      Rect::make(-15.5, 100.3, 40, 40),   // cut by the left edge
      Rect::make(580.2, 400.9, 40, 40),   // cut by the right and bottom edges
      Rect::make(700, 700, 40, 40),       // outside
      Rect::make(300.5, 50.5, 90, 25),    // stretched
  };
  StrokePicture fast(width, height);
  Image whole;
  for (const Rect& d : destinations) {
    fast.drawStamp(stamp, d);
    whole = redrawnWhole(whole, stamp, d, width, height);
  }
  EXPECT_EQ(largestDifference(fast.region(fast.bounds()), whole), 0);
  // The drawn box covers every changed pixel and nothing far outside.
  const PixelRect box = fast.drawnBox();
  EXPECT_EQ(box.x, 0);
  EXPECT_EQ(box.y, 11);
  EXPECT_EQ(box.x + box.width, width);
  EXPECT_EQ(box.y + box.height, height);
}

TEST(StrokePicture, TheMergeAtAnOpacityMatchesAWholeCanvasMerge) {
  const Image stamp = tintedStamp(squareStamp(), Color::black(), 60);
  StrokePicture fast(300, 300);
  fast.drawStamp(stamp, Rect::make(100.3, 90.7, 30, 30));
  fast.drawStamp(stamp, Rect::make(110.6, 95.2, 30, 30));
  const PixelRect box = fast.drawnBox();
  const Image part = fast.composite(box, 0.5);

  BitmapContext surface(Size{300, 300}, 1, Opacity::Transparent);
  surface.setAlpha(0.5);
  surface.drawImage(fast.region(fast.bounds()), Rect::make(0, 0, 300, 300));
  const Image merged = surface.takeImage().cropped(box);
  EXPECT_EQ(largestDifference(part, merged), 0);
}

TEST(StampTint, OnlyTheStampsAlphaMatters) {
  // A red stamp with half alpha on its right half, tinted green: green everywhere it shows.
  std::vector<uint32_t> pixels(4 * 2);
  for (int x = 0; x < 4; ++x)
    for (int y = 0; y < 2; ++y) pixels[y * 4 + x] = Color::rgba(1, 0, 0, x < 2 ? 1 : 0.5).premultipliedArgb();
  const Image tinted = tintedStamp(Image::fromPixels(4, 2, pixels), Color::rgba(0, 1, 0, 0.8), 4);
  ASSERT_EQ(tinted.pixelWidth(), 4);
  const Color solid = tinted.colorAt(0, 0), half = tinted.colorAt(3, 1);
  EXPECT_NEAR(solid.green, 1, 0.01);
  EXPECT_NEAR(solid.red, 0, 0.01);
  EXPECT_NEAR(solid.alpha, 0.8, 0.01);
  EXPECT_NEAR(half.alpha, 0.4, 0.01);
  EXPECT_TRUE(tintedStamp(Image(), Color::black(), 10).isNull());
  EXPECT_TRUE(tintedStamp(squareStamp(), Color::black(), 0).isNull());
}

TEST(StampNames, OnlyPlainNamesAreRead) {
  testing::TempDir dir;
  ASSERT_TRUE(squareStamp().writeFile(dir.path() / "vectorDesign7.png", ImageFormat::Png));
  EXPECT_TRUE(loadStampPicture(dir.path(), "vectorDesign7"));
  EXPECT_TRUE(loadStampPicture(dir.path(), "vectorDesign7.png"));
  for (const char* bad : {"", "..", "../vectorDesign7", "a/b", ".hidden"}) EXPECT_FALSE(loadStampPicture(dir.path(), bad)) << bad;
}

TEST(ShapeGeometry, TheArrowsBarbsForAKnownStroke) {
  const double w = 10;
  const double c = std::cos(7 * std::numbers::pi / 8), s = std::sin(7 * std::numbers::pi / 8);
  struct Case {
    Point start, end;
    Point tip, barb1, barb2;
  } cases[] = {
      // Along x: the tip one width past the end, the barbs four widths back at ±157.5°.
      {{0, 0}, {100, 0}, {110, 0}, {100 + 40 * c, 40 * s}, {100 + 40 * c, -40 * s}},
      // Straight down (y grows downwards): θ = π/2.
      {{50, 20}, {50, 80}, {50, 90}, {50 - 40 * s, 80 + 40 * c}, {50 + 40 * s, 80 + 40 * c}},
  };
  for (const auto& k : cases) {
    const ArrowHead head = arrowHead(k.start, k.end, w);
    EXPECT_NEAR(head.tip.x, k.tip.x, 1e-9);
    EXPECT_NEAR(head.tip.y, k.tip.y, 1e-9);
    EXPECT_NEAR(head.barb1.x, k.barb1.x, 1e-9);
    EXPECT_NEAR(head.barb1.y, k.barb1.y, 1e-9);
    EXPECT_NEAR(head.barb2.x, k.barb2.x, 1e-9);
    EXPECT_NEAR(head.barb2.y, k.barb2.y, 1e-9);
  }
  // The path: the shaft, then each barb to the tip, with square caps.
  const Shape arrow = shapeBetween(ShapeKind::Arrow, {0, 0}, {100, 0}, Color::black(), w);
  EXPECT_EQ(arrow.cap, LineCap::Square);
  ASSERT_EQ(arrow.path.elements().size(), 6u);
  EXPECT_EQ(arrow.path.elements()[3].points[0], Point(110, 0));
  EXPECT_EQ(arrow.path.elements()[5].points[0], Point(110, 0));
}

TEST(ShapeGeometry, ThePenCurvesRunThroughMidpoints) {
  PenTrace pen({0, 0});
  pen.moveTo({10, 0});   // from the touch-down point to (5, 0), controlled by the touch-down point
  pen.moveTo({10, 10});  // from (5, 0) to (10, 5), controlled by (10, 0)
  const auto& e = pen.path().elements();
  ASSERT_EQ(e.size(), 3u);
  EXPECT_EQ(e[0].kind, Path::Kind::Move);
  EXPECT_EQ(e[0].points[0], Point(0, 0));
  EXPECT_EQ(e[1].kind, Path::Kind::Quad);
  EXPECT_EQ(e[1].points[0], Point(0, 0));
  EXPECT_EQ(e[1].points[1], Point(5, 0));
  EXPECT_EQ(e[2].points[0], Point(10, 0));
  EXPECT_EQ(e[2].points[1], Point(10, 5));
}

TEST(ShapeGeometry, RectanglesAndEllipsesAreSpannedByTheTwoPoints) {
  for (ShapeKind kind : {ShapeKind::RectangleOutline, ShapeKind::FilledRectangle, ShapeKind::EllipseOutline,
                         ShapeKind::FilledEllipse}) {
    const Shape shape = shapeBetween(kind, {80, 60}, {20, 10}, Color::black(), 4);
    const Rect b = shape.path.bounds();
    EXPECT_NEAR(b.minX(), 20, 1e-6);
    EXPECT_NEAR(b.minY(), 10, 1e-6);
    EXPECT_NEAR(b.width(), 60, 1e-6);
    EXPECT_NEAR(b.height(), 50, 1e-6);
    EXPECT_EQ(shape.filled, kind == ShapeKind::FilledRectangle || kind == ShapeKind::FilledEllipse);
  }
}

TEST(StrokeTrim, TheMarginIsClippedByTheCanvasAndPaddedInsideIt) {
  // A 10 × 4 visible block at (0, 50) of a picture that starts at canvas pixel (0, 40).
  BitmapContext drawing(Size{40, 30}, 1, Opacity::Transparent);
  drawing.fillRect(Rect::make(0, 10, 10, 4), Color::black());
  const Image picture = drawing.takeImage();
  auto cut = trimStroke(picture, 0, 40, {0, 0, 200, 100});
  ASSERT_TRUE(cut);
  EXPECT_EQ(cut->box, (PixelRect{0, 47, 13, 10}));  // left margin cut by the canvas edge
  EXPECT_EQ(cut->picture.pixelWidth(), 13);
  EXPECT_EQ(cut->picture.pixel(0, 3) >> 24, 255u);
  EXPECT_EQ(cut->picture.pixel(12, 9), 0u);

  // Near the far corner the margin reaches past the picture: transparent padding.
  BitmapContext corner(Size{20, 20}, 1, Opacity::Transparent);
  corner.fillRect(Rect::make(18, 18, 2, 2), Color::black());
  cut = trimStroke(corner.takeImage(), 50, 50, {0, 0, 80, 80});
  ASSERT_TRUE(cut);
  EXPECT_EQ(cut->box, (PixelRect{65, 65, 8, 8}));

  BitmapContext empty(Size{20, 20}, 1, Opacity::Transparent);
  EXPECT_FALSE(trimStroke(empty.takeImage(), 0, 0, {0, 0, 20, 20}));
}

}  // namespace
}  // namespace quorlith
