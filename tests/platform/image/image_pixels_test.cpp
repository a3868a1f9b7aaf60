/*
 * Checks how Image stores and reads pixels. Pixels are premultiplied ARGB words, and colorAt()
 * turns them back into straight colour. The tests cover reads outside the picture, construction
 * errors, what counts as opaque, cropping clipped to the picture, averaging when shrinking, and
 * which pictures share a cache key.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "platform/image/image.h"

namespace quorlith {
namespace {

TEST(ImagePixels, StoresPremultipliedAndReadsBackStraight) {
  struct Case {
    Color color;
    uint32_t pixel;
  } cases[] = {
      {Color::rgba(1, 0.5, 0, 0.5), 0x80804000u},
      {Color::rgba(0.2, 0.4, 0.6, 1), 0xFF336699u},
      {Color::rgba(1, 1, 1, 0), 0x00000000u},
  };
  for (const Case& c : cases) {
    Image image = Image::filled(3, 2, c.color);
    EXPECT_EQ(image.pixel(2, 1), c.pixel);
    Color back = image.colorAt(0, 0);
    EXPECT_NEAR(back.alpha, c.color.alpha, 0.5 / 255);
    if (c.color.alpha > 0) {
      // Straight channels are recovered by dividing by alpha, so at alpha 0.5 each step of the
      // stored byte is worth about 2/255.
      EXPECT_NEAR(back.red, c.color.red, 1.0 / 128);
      EXPECT_NEAR(back.green, c.color.green, 1.0 / 128);
      EXPECT_NEAR(back.blue, c.color.blue, 1.0 / 128);
    }
  }
  Image image = Image::filled(3, 2, Color::black());
  // Reads outside the 3 by 2 picture give 0 rather than failing, and there is no scan line for row
  // 2.
  EXPECT_EQ(image.pixel(3, 0), 0u);
  EXPECT_EQ(image.pixel(-1, 0), 0u);
  EXPECT_EQ(image.scanLine(2), nullptr);
  // Three pixels cannot fill a 2 by 2 picture.
  EXPECT_THROW(Image::fromPixels(2, 2, std::vector<uint32_t>(3)), std::invalid_argument);
  EXPECT_TRUE(Image::filled(0, 5, Color::black()).isNull());
}

TEST(ImagePixels, OpacityIsAboutEveryPixel) {
  EXPECT_TRUE(Image::filled(4, 4, Color::black()).isOpaque());
  EXPECT_FALSE(Image::filled(4, 4, Color::black()).hasAlphaChannel());
  std::vector<uint32_t> pixels(16, 0xFF000000u);
  // One pixel with alpha 0xFE is enough to make the whole picture not opaque.
  pixels[15] = 0xFE000000u;
  EXPECT_FALSE(Image::fromPixels(4, 4, pixels).isOpaque());
  EXPECT_FALSE(Image().isOpaque());
}

TEST(ImagePixels, CropIsClippedToThePicture) {
  std::vector<uint32_t> pixels;
  // Each value is its index, so pixel (x, y) holds 5y + x and any mix-up of positions shows.
  for (uint32_t i = 0; i < 20; ++i) pixels.push_back(0xFF000000u | i);  // 5 × 4, value = index
  Image image = Image::fromPixels(5, 4, pixels, 2);
  struct Case {
    PixelRect rect;
    PixelRect expected;  // in the source picture
  } cases[] = {
      {{1, 1, 2, 2}, {1, 1, 2, 2}},
      {{-2, -1, 4, 3}, {0, 0, 2, 2}},
      {{3, 2, 10, 10}, {3, 2, 2, 2}},
  };
  for (const Case& c : cases) {
    Image part = image.cropped(c.rect);
    ASSERT_EQ(part.pixelWidth(), c.expected.width);
    ASSERT_EQ(part.pixelHeight(), c.expected.height);
    EXPECT_EQ(part.scale(), 2);
    EXPECT_EQ(part.pixel(0, 0), image.pixel(c.expected.x, c.expected.y));
    EXPECT_EQ(part.pixel(c.expected.width - 1, c.expected.height - 1),
              image.pixel(c.expected.x + c.expected.width - 1, c.expected.y + c.expected.height - 1));
  }
  // A crop starting at x 5 lies wholly outside the 5-wide picture, and one with zero width is
  // empty; both give a null picture.
  EXPECT_TRUE(image.cropped({5, 0, 3, 3}).isNull());
  EXPECT_TRUE(image.cropped({1, 1, 0, 2}).isNull());
}

TEST(ImagePixels, ScalingAveragesWhenShrinking) {
  // A one-pixel checkerboard shrunk 8 times must come out an even grey, not black or white.
  std::vector<uint32_t> pixels;
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) pixels.push_back((x + y) % 2 ? 0xFFFFFFFFu : 0xFF000000u);
  }
  // Each output pixel covers an 8 by 8 block, half white and half black; the scale of 3 carries
  // over.
  Image small = Image::fromPixels(64, 64, pixels, 3).scaledTo(8, 8);
  ASSERT_EQ(small.pixelWidth(), 8);
  EXPECT_EQ(small.scale(), 3);
  // Samples the anti-diagonal, so positions on both axes are covered.
  for (int i = 0; i < 8; ++i) EXPECT_NEAR(small.colorAt(i, 7 - i).red, 0.5, 0.06) << i;

  Image halfBlue = Image::filled(2, 2, Color::rgba(0, 0, 1, 0.5));
  // Enlarging a single colour keeps that colour, alpha included, right up to the far corner.
  Image big = halfBlue.scaledTo(7, 3);
  EXPECT_EQ(big.pixelWidth(), 7);
  EXPECT_EQ(big.pixel(6, 2), halfBlue.pixel(0, 0));
  EXPECT_TRUE(big.hasAlphaChannel());
}

TEST(ImagePixels, CacheKeyFollowsThePixelsNotTheObject) {
  Image a = Image::filled(4, 4, Color::black());
  Image sameContent = Image::filled(4, 4, Color::black());
  Image copy = a;
  Image retina = a.withScale(2);
  EXPECT_EQ(copy.cacheKey(), a.cacheKey());
  EXPECT_EQ(retina.cacheKey(), a.cacheKey());
  // 4 pixels at scale 2 is 2 points; a.scale() below shows withScale left the original alone.
  EXPECT_EQ(retina.size(), (Size{2, 2}));
  EXPECT_EQ(a.scale(), 1);
  // Pixels made separately never share a key, even when equal, and derived pictures get new ones.
  EXPECT_NE(sameContent.cacheKey(), a.cacheKey());
  EXPECT_NE(a.cropped({0, 0, 2, 2}).cacheKey(), a.cacheKey());
  EXPECT_NE(a.scaledTo(2, 2).cacheKey(), a.cacheKey());
  EXPECT_EQ(Image().cacheKey(), 0);
}

}  // namespace
}  // namespace quorlith
