/*
 * Checks that TextLayout draws into a BitmapContext at the size, colour and place its metrics
 * promise. The helpers build Helvetica strings, render them on a transparent canvas and measure
 * the result by finding pixels whose alpha is above half. Each test takes its expectations from
 * FontBook metrics or from the layout's own lines, then compares the ink with them within about a
 * pixel and a half. The tests cover point-size scaling, stroke modes, underline styles, alignment,
 * and shadows set on the text or on the context.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "platform/image/bitmap_context.h"
#include "platform/text/font_book.h"
#include "platform/text/text_layout.h"

namespace quorlith {
namespace {

const Color kRed = Color::fromRGB(0xFF0000);
const Color kBlue = Color::fromRGB(0x0000FF);

// Every string here uses Helvetica, so FontBook::metrics(Font{"Helvetica", size}) describes
// exactly the face that gets drawn.
AttributedString styled(std::string_view text, double size, Color fill = Color::black()) {
  TextAttributes a;
  a.font = Font{"Helvetica", size};
  a.foregroundColor = fill;
  return AttributedString(text, a);
}

// The canvas starts transparent, so untouched pixels keep alpha 0 and only the text counts as ink;
// scale turns each point of canvas and position into that many pixels.
Image drawn(const AttributedString& text, Size canvas, double scale = 1, Point at = {0, 0},
            double width = kUnboundedWidth) {
  BitmapContext context(canvas, scale, Opacity::Transparent);
  TextLayout(text, width).draw(context, at);
  return context.makeImage();
}

// The top byte of a pixel is its alpha (0 to 255), and above 127 means at least half opaque, so
// faint antialiased edges are ignored.
bool inked(const Image& image, int x, int y) { return (image.pixel(x, y) >> 24) > 127; }

// The pixel box of everything drawn at least half opaque.
PixelRect inkBounds(const Image& image) {
  // The bounds start inverted (left and top past the image, right and bottom at -1) so the first
  // inked pixel sets all four; if right is still -1, nothing was drawn.
  int left = image.pixelWidth(), top = image.pixelHeight(), right = -1, bottom = -1;
  for (int y = 0; y < image.pixelHeight(); ++y) {
    for (int x = 0; x < image.pixelWidth(); ++x) {
      if (!inked(image, x, y)) continue;
      left = std::min(left, x), right = std::max(right, x);
      top = std::min(top, y), bottom = std::max(bottom, y);
    }
  }
  if (right < 0) return {};
  // Bounds are inclusive, hence the +1: ink in columns 3 through 7 is 5 pixels wide.
  return {left, top, right - left + 1, bottom - top + 1};
}

// A tolerance of 0.1 per channel absorbs blending and rounding; alpha above 0.9 demands a nearly
// opaque pixel, so a half-covered edge does not pass.
bool near(Color c, Color expected) {
  return std::abs(c.red - expected.red) < 0.1 && std::abs(c.green - expected.green) < 0.1 &&
         std::abs(c.blue - expected.blue) < 0.1 && c.alpha > 0.9;
}

// One point is `scale` pixels: a 100-point "H" stands its cap height × scale pixels tall, on the
// baseline the layout reports.
TEST(TextDrawing, PointSizesAreExactAtEveryScale) {
  const AttributedString h = styled("H", 100);
  const double capHeight = FontBook::metrics(Font{"Helvetica", 100}).capHeight;
  // The baseline is in points from the layout's top. Drawn at {20, 20}, it sits at (20 + baseline)
  // × scale pixels; with a baseline of, say, 80 at scale 2, that is row 200.
  const double baseline = TextLayout(h).lines()[0].baseline;
  for (double scale : {1.0, 2.0, 3.0}) {
    const PixelRect ink = inkBounds(drawn(h, {160, 160}, scale, {20, 20}));
    // An "H" has flat tops and bottoms, so its ink spans the cap height; at scale 3 a 70-point cap
    // height must come out about 210 pixels tall.
    EXPECT_NEAR(ink.height, capHeight * scale, 1.5) << scale;
    EXPECT_NEAR(ink.y + ink.height, (20 + baseline) * scale, 1.5) << scale;
  }
}

TEST(TextDrawing, StrokeWidthChoosesFillOutlineOrBoth) {
  AttributedString stem = styled("I", 200, kRed);
  stem.setStrokeColor(kBlue);
  // The stem is first drawn with no stroke width set, to find where the fill alone lands; every
  // case then probes the bar's centre and a point 2 pixels left of its left edge.
  const PixelRect bar = inkBounds(drawn(stem, {200, 300}));
  ASSERT_GT(bar.width, 10);
  const int midY = bar.y + bar.height / 2, centreX = bar.x + bar.width / 2;
  // 4 percent of 200 points: an 8-point line centred on the outline.
  struct Case {
    double strokeWidth;
    std::optional<Color> centre, justOutside;
  };
  // Width 0 fills only, a positive width outlines only (the centre stays clear), and a negative
  // width does both. An 8-point line centred on the outline reaches 4 points outside it, so bar.x
  // - 2 falls inside the stroke.
  const Case cases[] = {
      {0, kRed, std::nullopt},
      {4, std::nullopt, kBlue},
      {-4, kRed, kBlue},
  };
  for (const Case& c : cases) {
    AttributedString text = stem;
    text.setStrokeWidth(c.strokeWidth);
    const Image image = drawn(text, {200, 300});
    // An empty expectation means the pixel must be nearly transparent there.
    for (auto [x, expected] : {std::pair{centreX, c.centre}, std::pair{bar.x - 2, c.justOutside}}) {
      const Color seen = image.colorAt(x, midY);
      if (expected) {
        EXPECT_TRUE(near(seen, *expected)) << "stroke " << c.strokeWidth << " at x " << x;
      } else {
        EXPECT_LT(seen.alpha, 0.1) << "stroke " << c.strokeWidth << " at x " << x;
      }
    }
  }
  // Without an outline colour the outline takes the fill colour.
  AttributedString plain = styled("I", 200, kRed);
  plain.setStrokeWidth(4);
  // The unstroked bar found above still gives the outline's position, because the glyph and size
  // are the same.
  EXPECT_TRUE(near(drawn(plain, {200, 300}).colorAt(bar.x - 2, midY), kRed));
}

// Painted stretches in the column at x from the baseline down: each is {top, height}.
std::vector<std::pair<int, int>> spansBelow(const Image& image, int x, int fromY) {
  // Rows that are inked and adjacent extend the last span: inked rows 50, 51, 52 and 56 give {50,
  // 3} and {56, 1}.
  std::vector<std::pair<int, int>> spans;
  for (int y = fromY; y < image.pixelHeight(); ++y) {
    if (!inked(image, x, y)) continue;
    if (!spans.empty() && spans.back().first + spans.back().second == y) {
      ++spans.back().second;
    } else {
      spans.push_back({y, 1});
    }
  }
  return spans;
}

TEST(TextDrawing, UnderlineCodesDrawTheirLines) {
  const AttributedString text = styled("xxxx", 60);
  const double baseline = TextLayout(text).lines()[0].baseline;
  const FontMetrics m = FontBook::metrics(Font{"Helvetica", 60});
  // x is the text's middle in points; the sample column is 2 × x because drawing is at scale 2.
  // Scanning starts one row below the baseline pixel, so the "x" glyphs, which sit on the
  // baseline, add nothing and only underlines are found.
  const int x = static_cast<int>(measureText(text).width / 2);
  auto spansFor = [&](UnderlineStyle style) {
    AttributedString underlined = text;
    underlined.setUnderline(style);
    return spansBelow(drawn(underlined, {200, 100}, 2), 2 * x, static_cast<int>(std::ceil(2 * baseline)) + 1);
  };
  EXPECT_TRUE(spansFor(UnderlineStyle::None).empty());
  // A value outside the named styles draws nothing, just like None.
  EXPECT_TRUE(spansFor(static_cast<UnderlineStyle>(5)).empty());

  const auto single = spansFor(UnderlineStyle::Single);
  ASSERT_EQ(single.size(), 1u);
  EXPECT_NEAR(single[0].second, 2 * m.underlineThickness, 1.5);
  // The span's centre (top plus half its height) must sit at baseline - underlinePosition, doubled
  // for scale 2.
  EXPECT_NEAR(single[0].first + single[0].second / 2.0, 2 * (baseline - m.underlinePosition), 1.5);

  const auto thick = spansFor(UnderlineStyle::Thick);
  ASSERT_EQ(thick.size(), 1u);
  // Thick is twice as thick as Single: 2 for the scale × 2 × underlineThickness.
  EXPECT_NEAR(thick[0].second, 4 * m.underlineThickness, 1.5);

  // Double draws two separate spans, with unpainted rows between them.
  EXPECT_EQ(spansFor(UnderlineStyle::Double).size(), 2u);
}

// The ink lands inside the line the layout placed, whatever the alignment ("H" has side bearings of
// a few points, so the ink starts and ends just inside the line's box).
TEST(TextDrawing, AlignmentPlacesTheInk) {
  for (TextAlignment alignment : {TextAlignment::Left, TextAlignment::Center, TextAlignment::Right}) {
    AttributedString text = styled("HH", 40);
    text.setParagraphStyle(ParagraphStyle{alignment});
    // The line rect moves with the alignment inside the 300-point width. The checks allow up to 8
    // points of side bearing inside each end of the line and 1 pixel of antialiasing outside it.
    const Rect line = TextLayout(text, 300).lines()[0].rect;
    const PixelRect ink = inkBounds(drawn(text, {300, 60}, 1, {0, 0}, 300));
    EXPECT_GE(ink.x, line.minX() - 1) << static_cast<int>(alignment);
    EXPECT_LT(ink.x, line.minX() + 8) << static_cast<int>(alignment);
    EXPECT_LE(ink.x + ink.width, line.maxX() + 1) << static_cast<int>(alignment);
    EXPECT_GT(ink.x + ink.width, line.maxX() - 8) << static_cast<int>(alignment);
  }
}

TEST(TextDrawing, ShadowsFallFromTheTextAttributeOrTheContext) {
  AttributedString text = styled("I", 100);
  // An unshadowed draw locates the bar; a shadow with a {40, 0} offset at scale 1 should land 40
  // pixels to its right.
  const PixelRect bar = inkBounds(drawn(text, {200, 150}));
  const int midY = bar.y + bar.height / 2, centreX = bar.x + bar.width / 2;

  text.setShadow(Shadow{{40, 0}, 0, kBlue});
  Image image = drawn(text, {200, 150});
  // The centre stays black because the text is painted over its own shadow.
  EXPECT_TRUE(near(image.colorAt(centreX, midY), Color::black()));
  EXPECT_TRUE(near(image.colorAt(centreX + 40, midY), kBlue));

  // A shadow set on the context falls from text without a shadow of its own.
  BitmapContext context({200, 150}, 1, Opacity::Transparent);
  context.setShadow({40, 0}, 0, kRed);
  // This text carries no shadow attribute, so the shadow set on the context applies instead.
  TextLayout(styled("I", 100)).draw(context, {0, 0});
  image = context.makeImage();
  EXPECT_TRUE(near(image.colorAt(centreX, midY), Color::black()));
  EXPECT_TRUE(near(image.colorAt(centreX + 40, midY), kRed));
}

}  // namespace
}  // namespace quorlith
