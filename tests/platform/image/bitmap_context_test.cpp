/*
 * Checks BitmapContext drawing by rendering small surfaces and reading pixels back from
 * makeImage(). The tests cover how a surface's pixel size follows its point size and scale, the
 * starting contents of opaque and transparent surfaces, transforms, clipping, alpha and shadow
 * state undone by restore(), blend modes, line caps, drawing and tiling pictures, averaging when
 * shrinking, and text drawn through the Qt painter returned by painterOf(). Two helpers make pixel
 * checks read in points and compare colours with a tolerance. A last test checks how Path computes
 * its bounds.
 */
#include "platform/image/bitmap_context.h"

#include <gtest/gtest.h>

#include <QFont>
#include <numbers>
#include <vector>

#include "platform/image/qt_bridge.h"

namespace quorlith {
namespace {

const Color kRed = Color::rgba(1, 0, 0);
const Color kBlue = Color::rgba(0, 0, 1);

// The colour of the pixel under a point, for tests written in points.
Color at(const Image& image, double x, double y) {
  // Truncates rather than rounds: at scale 2 the point (0.2, 5.2) reads pixel (0, 10).
  return image.colorAt(static_cast<int>(x * image.scale()), static_cast<int>(y * image.scale()));
}

// Colour channels are compared only when the wanted colour has some alpha, so a fully transparent
// pixel of any colour passes as clear.
void expectColor(Color got, Color want, double tolerance = 0.02) {
  EXPECT_NEAR(got.alpha, want.alpha, tolerance);
  if (want.alpha > 0) {
    EXPECT_NEAR(got.red, want.red, tolerance);
    EXPECT_NEAR(got.green, want.green, tolerance);
    EXPECT_NEAR(got.blue, want.blue, tolerance);
  }
}

TEST(BitmapContext, SurfacesStartAsThePhoneMakesThem) {
  BitmapContext opaque({10.2, 0}, 2, Opacity::Opaque);
  // 10.2 points at scale 2 is 20.4 pixels, rounded up to 21.
  EXPECT_EQ(opaque.pixelWidth(), 21);
  // A zero height still gets one row of pixels.
  EXPECT_EQ(opaque.pixelHeight(), 1);
  Image black = opaque.makeImage();
  // An opaque surface starts black; pixel 20 is its last column.
  EXPECT_EQ(black.pixel(20, 0), 0xFF000000u);
  EXPECT_FALSE(black.hasAlphaChannel());

  // Nothing drawn on an opaque surface can make it see-through.
  opaque.setBlendMode(BlendMode::Copy);
  opaque.fillRect(Rect::make(0, 0, 5, 1), Color::rgba(1, 1, 1, 0.5));
  Image after = opaque.makeImage();
  EXPECT_TRUE(after.isOpaque());
  // Half-transparent white copied onto the opaque surface comes out as half grey, as if laid over
  // black.
  EXPECT_NEAR(after.colorAt(0, 0).red, 0.5, 0.01);

  BitmapContext clear({3, 3}, 1, Opacity::Transparent);
  Image empty = clear.makeImage();
  // A transparent surface starts as all-zero pixels.
  EXPECT_EQ(empty.pixel(1, 1), 0u);
  EXPECT_TRUE(empty.hasAlphaChannel());
  EXPECT_EQ(empty.scale(), 1);

  // clear() reaches every pixel whatever the clip, blend mode and alpha.
  clear.clipToRect(Rect::make(0, 0, 1, 1));
  clear.setBlendMode(BlendMode::Multiply);
  clear.setAlpha(0.2);
  clear.clear(kRed);
  // Pixel (2, 2) lies outside the 1 by 1 clip, and it still gets full red despite Multiply and
  // alpha 0.2.
  EXPECT_EQ(clear.makeImage().pixel(2, 2), 0xFFFF0000u);
}

TEST(BitmapContext, DrawsInPointsAtTheContextScale) {
  BitmapContext ctx({10, 10}, 2, Opacity::Transparent);
  // At scale 2 the points 2 to 5 cover pixels 4 to 9.
  ctx.fillRect(Rect::make(2, 2, 3, 3), kRed);
  ctx.concatenate(AffineTransform::translation(5, 0));
  ctx.concatenate(AffineTransform::scale(2, 1));  // applies first: (x, y) -> (2x + 5, y)
  // The fields run a, b, c, d, tx, ty, so the translation of 5 sits in tx.
  EXPECT_EQ(ctx.currentTransform(), (AffineTransform{2, 0, 0, 1, 5, 0}));
  // Mapped through (2x + 5, y), this covers points x 5 to 7 and y 8 to 9, which are pixels x 10 to
  // 13 and y 16 to 17.
  ctx.fillRect(Rect::make(0, 8, 1, 1), kBlue);
  Image image = ctx.makeImage();
  ASSERT_EQ(image.pixelWidth(), 20);
  EXPECT_EQ(image.scale(), 2);
  EXPECT_EQ(image.pixel(4, 4), 0xFFFF0000u);
  EXPECT_EQ(image.pixel(9, 9), 0xFFFF0000u);
  EXPECT_EQ(image.pixel(3, 4), 0u);
  EXPECT_EQ(image.pixel(10, 10), 0u);
  EXPECT_EQ(image.pixel(10, 16), 0xFF0000FFu);
  EXPECT_EQ(image.pixel(13, 17), 0xFF0000FFu);
  // Pixel 14 is just past the stretched rectangle's right edge at point 7.
  EXPECT_EQ(image.pixel(14, 16), 0u);
}

TEST(BitmapContext, ClipAndAlphaLastUntilRestore) {
  BitmapContext ctx({20, 20}, 1, Opacity::Transparent);
  ctx.save();
  // Clips to the left half (x below 10); together with alpha 0.5 this shapes the black band.
  ctx.clipToRect(Rect::make(0, 0, 10, 20));
  ctx.setAlpha(0.5);
  ctx.fillRect(Rect::make(0, 0, 20, 5), Color::black());
  Path circle;
  circle.addEllipse(Rect::make(0, 5, 20, 10));
  // The ellipse clip intersects the rectangle clip rather than replacing it.
  ctx.clipToPath(circle);
  // Alpha goes back to 1 but the clips stay, so red appears only where both overlap.
  ctx.setAlpha(1);
  ctx.fillRect(Rect::make(0, 5, 20, 10), kRed);
  ctx.restore();
  ctx.fillRect(Rect::make(0, 15, 20, 5), kBlue);

  Image image = ctx.makeImage();
  expectColor(at(image, 5, 2), Color::black().withAlpha(0.5));
  expectColor(at(image, 15, 2), Color::clear());
  expectColor(at(image, 9, 10), kRed);       // inside both clips
  // Near the corner of the ellipse's box, so inside the rectangle clip but outside the ellipse.
  expectColor(at(image, 0.2, 5.2), Color::clear());  // outside the ellipse
  expectColor(at(image, 12, 10), Color::clear());    // outside the rectangle
  expectColor(at(image, 15, 17), kBlue);     // clip and alpha are gone after restore
}

// Every case paints the top colour over opaque dark red (0.5, 0, 0), so each expected value
// follows from that base.
TEST(BitmapContext, BlendModesCombineWithWhatIsThere) {
  const Color darkRed = Color::rgba(0.5, 0, 0);
  const Color grey = Color::white(0.5);
  struct Case {
    BlendMode mode;
    Color top;
    Color expected;
  } cases[] = {
      {BlendMode::Normal, grey.withAlpha(0.5), Color::rgba(0.5, 0.25, 0.25)},
      {BlendMode::Multiply, grey, Color::rgba(0.25, 0, 0)},
      {BlendMode::Screen, grey, Color::rgba(0.75, 0.5, 0.5)},
      {BlendMode::PlusLighter, Color::rgba(0.25, 0.25, 0), Color::rgba(0.75, 0.25, 0)},
      {BlendMode::Copy, kBlue.withAlpha(0.5), kBlue.withAlpha(0.5)},
      {BlendMode::Clear, kBlue, Color::clear()},
      {BlendMode::DestinationIn, grey.withAlpha(0.5), darkRed.withAlpha(0.5)},
      {BlendMode::DestinationOver, kBlue, darkRed},
  };
  for (const Case& c : cases) {
    // Labels failures with the mode's number, since Case has no name.
    SCOPED_TRACE(static_cast<int>(c.mode));
    BitmapContext ctx({4, 4}, 1, Opacity::Transparent);
    ctx.fillRect(Rect::make(0, 0, 4, 4), darkRed);
    ctx.setBlendMode(c.mode);
    ctx.fillRect(Rect::make(0, 0, 4, 4), c.top);
    expectColor(ctx.makeImage().colorAt(2, 2), c.expected);
  }
}

// The square spans points 10 to 20 around the centre (15, 15), and its shadow, offset by (4, 4),
// spans 14 to 24. The shadow's offset is not rotated with the transform.
TEST(BitmapContext, ShadowFallsDownRightAtAnyTransformAndScale) {
  struct Case {
    double turn;
    Point shaded, unshaded;
  } cases[] = {
      {0, {22, 22}, {8, 8}},
      // A diamond: its sides are 5 from the centre along the diagonal, the shadow's 5.66 further.
      {std::numbers::pi / 4, {20.3, 20.3}, {9.7, 9.7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.turn);
    BitmapContext ctx({40, 40}, 2, Opacity::Transparent);
    ctx.save();
    ctx.setShadow({4, 4}, 2, Color::black());
    ctx.concatenate(AffineTransform::translation(15, 15));
    ctx.concatenate(AffineTransform::rotation(c.turn));
    ctx.fillRect(Rect::make(-5, -5, 10, 10), kRed);
    ctx.restore();
    // Had the shadow survived restore, its copy of this square would cover (36, 36), which the
    // last check requires to stay clear.
    ctx.fillRect(Rect::make(30, 30, 5, 5), kBlue);  // no shadow after restore

    Image image = ctx.makeImage();
    expectColor(at(image, 15, 15), kRed);
    EXPECT_GT(at(image, c.shaded.x, c.shaded.y).alpha, 0.8);
    EXPECT_LT(at(image, c.shaded.x, c.shaded.y).red, 0.05);
    EXPECT_LT(at(image, c.unshaded.x, c.unshaded.y).alpha, 0.02);
    EXPECT_LT(at(image, 36, 36).alpha, 0.02);
  }
  // Blur 2 is a Gaussian of one point: 1.25 to 1.5 points beyond the shadow's edge 7 to 11% of
  // it remains, at scale 2 just as at scale 1 (a blur measured in pixels would leave under 1%).
  for (double scale : {1.0, 2.0}) {
    BitmapContext ctx({40, 40}, scale, Opacity::Transparent);
    ctx.setShadow({4, 4}, 2, Color::black());
    ctx.fillRect(Rect::make(10, 10, 10, 10), kRed);
    // at() truncates (25, 18) to a pixel whose centre is 25.5 points at scale 1 and 25.25 at scale
    // 2, which is 1.5 and 1.25 points past the shadow's edge at 24.
    double outside = at(ctx.makeImage(), 25, 18).alpha;
    EXPECT_GT(outside, 0.04) << scale;
    EXPECT_LT(outside, 0.2) << scale;
  }
}

// The 4-wide stroke along y = 10 covers rows 8 to 12 from x 5 to 15, and caps add 2 points beyond
// each end.
TEST(BitmapContext, StrokeCapsReachAsFarAsTheirShape) {
  struct Case {
    LineCap cap;
    bool pastEnd, pastCorner;
  } cases[] = {{LineCap::Butt, false, false}, {LineCap::Round, true, false}, {LineCap::Square, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.cap));
    BitmapContext ctx({20, 20}, 1, Opacity::Transparent);
    Path line;
    line.moveTo({5, 10});
    line.lineTo({15, 10});
    ctx.strokePath(line, Color::black(), 4, c.cap, LineJoin::Miter);
    Image image = ctx.makeImage();
    // Row 8 lies inside the stroke's body for every cap.
    EXPECT_GT(image.colorAt(10, 8).alpha, 0.99);
    // Pixel 16 is one point past the end: round and square caps reach it, butt does not.
    EXPECT_EQ(image.colorAt(16, 10).alpha > 0.9, c.pastEnd);
    // The centre of pixel (16, 8) is about 2.12 from the end point (15, 10), beyond a round cap's
    // radius of 2 but inside a square cap.
    EXPECT_EQ(image.colorAt(16, 8).alpha > 0.9, c.pastCorner);
  }
}

TEST(BitmapContext, DrawsPicturesStretchedAndTiled) {
  Image quarters = Image::fromPixels(2, 2, {kRed.premultipliedArgb(), kBlue.premultipliedArgb(),
                                            Color::black().premultipliedArgb(), Color::white(1).premultipliedArgb()});
  BitmapContext ctx({20, 20}, 2, Opacity::Transparent);
  // Each source pixel stretches over a 5 by 5 point quarter; the checks sample well inside each
  // quarter, away from the blended seams.
  ctx.drawImage(quarters, Rect::make(10, 10, 10, 10));
  Image image = ctx.makeImage();
  expectColor(at(image, 11, 11), kRed);
  expectColor(at(image, 18.5, 11), kBlue);
  expectColor(at(image, 11, 18.5), Color::black());
  expectColor(at(image, 18.5, 18.5), Color::white(1));
  expectColor(at(image, 9, 9), Color::clear());

  // Tiles are laid from the context's origin, each at the picture's own size in points.
  Image stripes = Image::fromPixels(4, 1, {kRed.premultipliedArgb(), kRed.premultipliedArgb(),
                                           kBlue.premultipliedArgb(), kBlue.premultipliedArgb()}, 2);
  BitmapContext tiled({10, 2}, 2, Opacity::Transparent);
  // The stripes are 4 by 1 pixels at scale 2, so one tile is 2 by 0.5 points: red over points 0 to
  // 1 and blue over 1 to 2. The fill starts at point 1, so points 0 to 1 (pixels 0 and 1) stay
  // empty, blue covers pixels 2 and 3, red pixels 4 and 5, and the next tile's blue pixel 6.
  tiled.drawTiledImage(stripes, Rect::make(1, 0, 9, 2));
  Image tiles = tiled.makeImage();
  const uint32_t expected[] = {0, 0, 0xFF0000FFu, 0xFF0000FFu, 0xFFFF0000u, 0xFFFF0000u, 0xFF0000FFu};
  for (int x = 0; x < 7; ++x) EXPECT_EQ(tiles.pixel(x, 3), expected[x]) << x;
}

TEST(BitmapContext, ShrinksBigPicturesByAveraging) {
  // 25 source pixels per surface pixel: sampling would catch single checker squares and show
  // black and white; averaging shows grey.
  std::vector<uint32_t> pixels;
  for (int y = 0; y < 400; ++y) {
    // Neighbouring pixels alternate between white and black, giving a one-pixel checkerboard.
    for (int x = 0; x < 400; ++x) pixels.push_back((x + y) % 2 ? 0xFFFFFFFFu : 0xFF000000u);
  }
  BitmapContext ctx({16, 16}, 1, Opacity::Transparent);
  ctx.drawImage(Image::fromPixels(400, 400, std::move(pixels)), Rect::make(0, 0, 16, 16));
  Image image = ctx.makeImage();
  // Only the inner diagonal is checked, which keeps the surface's edge pixels out of it.
  for (int i = 1; i < 15; ++i) EXPECT_NEAR(image.colorAt(i, i).red, 0.5, 0.1) << i;
}

TEST(BitmapContext, TextThroughThePainterIsSizedInPoints) {
  // A capital H of 50 points in DejaVu Sans is about 36.5 points tall: 73 pixels at scale 2.
  for (bool byPixels : {false, true}) {
    SCOPED_TRACE(byPixels);
    BitmapContext ctx({100, 100}, 2, Opacity::Transparent);
    QFont font("DejaVu Sans");
    // Checks that a pixel-sized font and a point-sized font both come out in points; at scale 2
    // either one must be drawn twice as tall in pixels.
    if (byPixels) {
      font.setPixelSize(50);
    } else {
      font.setPointSizeF(50);
    }
    QPainter& painter = painterOf(ctx);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QPointF(10, 80), "H");
    Image image = ctx.makeImage();
    // Starts with top past the last row and bottom above the first, so the first inked pixel sets
    // both.
    int top = image.pixelHeight(), bottom = -1;
    for (int y = 0; y < image.pixelHeight(); ++y) {
      for (int x = 0; x < image.pixelWidth(); ++x) {
        if (image.colorAt(x, y).alpha > 0.5) {
          top = std::min(top, y);
          bottom = std::max(bottom, y);
        }
      }
    }
    EXPECT_NEAR(bottom - top + 1, 73, 5);
    // The baseline at 80 points is pixel row 160 at scale 2.
    EXPECT_NEAR(bottom, 160, 2);  // the baseline sits where it was asked, in points
  }
}

TEST(BitmapContext, SnapshotsDoNotChangeWhenDrawingGoesOn) {
  BitmapContext ctx({4, 4}, 1, Opacity::Transparent);
  ctx.fillRect(Rect::make(0, 0, 4, 4), kRed);
  Image first = ctx.makeImage();
  ctx.fillRect(Rect::make(0, 0, 4, 4), kBlue);
  Image second = ctx.makeImage();
  EXPECT_EQ(first.pixel(1, 1), 0xFFFF0000u);
  EXPECT_EQ(second.pixel(1, 1), 0xFF0000FFu);
  // Each snapshot gets its own cache key, because the drawing between them changed the pixels.
  EXPECT_NE(first.cacheKey(), second.cacheKey());
}

TEST(Path, BoundsFollowTheOutline) {
  Path rounded;
  // A radius of 100 is far larger than the 6 by 4 box, yet the bounds are still the box itself.
  rounded.addRoundedRect(Rect::make(10, 20, -6, 4), 100);  // negative width: the box extends left
  EXPECT_EQ(rounded.bounds(), Rect::make(4, 20, 6, 4));
  EXPECT_EQ(rounded.elements().back().kind, Path::Kind::Close);
  Path curve;
  curve.moveTo({0, 0});
  curve.quadTo({5, 10}, {10, 0});  // the curve peaks halfway to its control point
  // At t = 0.5 the quadratic's y is 2 × 0.5 × 0.5 × 10 = 5.
  EXPECT_NEAR(curve.bounds().height(), 5, 1e-9);
  // An empty path has the default, empty rectangle as its bounds.
  EXPECT_EQ(Path().bounds(), Rect{});
}

}  // namespace
}  // namespace quorlith
