/*
 * Checks the trim box of a picture. cropRectForImage bounds every pixel whose alpha is not zero.
 * cropImage cuts a picture to such a box and returns it at scale 1. newARGBBitmapContextFromImage
 * copies a picture into a drawable context.
 */
#include "core/trim_box.h"

#include <gtest/gtest.h>

#include <vector>

namespace quorlith {
namespace {

// A 20 × 10 picture, transparent except for the given pixels (premultiplied ARGB).
Image pictureWith(std::initializer_list<std::pair<PixelRect, uint32_t>> areas, double scale = 2) {
  // Pixels are stored row by row, 20 to a row, so pixel (x, y) sits at y * 20 + x; every pixel not
  // named stays 0, fully transparent.
  std::vector<uint32_t> pixels(20 * 10, 0);
  for (const auto& [r, argb] : areas)
    for (int y = r.y; y < r.y + r.height; ++y)
      for (int x = r.x; x < r.x + r.width; ++x) pixels[y * 20 + x] = argb;
  return Image::fromPixels(20, 10, std::move(pixels), scale);
}

// An alpha of 1 already counts as visible, so the corners (2, 1) and (17, 8) give a box 17 − 2 + 1
// = 16 wide and 8 − 1 + 1 = 8 high. With nothing visible the box is inverted and starts at the far
// corner.
TEST(TrimBox, BoundsEveryVisiblePixel) {
  struct Case {
    const char* name;
    Image image;
    Rect expected;
  } cases[] = {
      {"opaque everywhere", Image::filled(20, 10, Color::black()), Rect::make(0, 0, 20, 10)},
      {"one pixel", pictureWith({{{5, 7, 1, 1}, 0xFF000000}}), Rect::make(5, 7, 1, 1)},
      {"barely visible corners", pictureWith({{{2, 1, 1, 1}, 0x01010101}, {{17, 8, 1, 1}, 0x01000000}}),
       Rect::make(2, 1, 16, 8)},
      {"half transparent block", pictureWith({{{3, 2, 4, 5}, 0x80400000}}), Rect::make(3, 2, 4, 5)},
      {"nothing visible", pictureWith({}), Rect::make(20, 10, -20, -10)},
      {"null picture", Image(), Rect{}},
  };
  for (const auto& c : cases) EXPECT_EQ(cropRectForImage(c.image), c.expected) << c.name;
}

TEST(TrimBox, CropKeepsTheBoxAtScaleOne) {
  Image picture = pictureWith({{{3, 2, 4, 5}, 0xFFFF0000}});
  Image cut = cropImage(picture, cropRectForImage(picture));
  EXPECT_EQ(cut.pixelWidth(), 4);
  EXPECT_EQ(cut.pixelHeight(), 5);
  // The source is at scale 2, yet the cut comes back at scale 1 and exactly 4 × 5 pixels.
  EXPECT_EQ(cut.scale(), 1);
  EXPECT_EQ(cut.pixel(0, 0), 0xFFFF0000u);
  EXPECT_EQ(cut.pixel(3, 4), 0xFFFF0000u);

  // A widened box running off the picture is clipped to it; an inverted box leaves it uncut.
  EXPECT_EQ(cropImage(picture, Rect::make(-7, -8, 30, 30)).pixelWidth(), 20);
  // The inverted box of a blank picture keeps all 20 pixels across and still sets the scale to 1.
  Image uncut = cropImage(picture, Rect::make(20, 10, -20, -10));
  EXPECT_EQ(uncut.pixelWidth(), 20);
  EXPECT_EQ(uncut.scale(), 1);
}

TEST(TrimBox, BitmapContextHoldsThePicture) {
  Image picture = pictureWith({{{3, 2, 4, 5}, 0xFFFF0000}});
  auto context = newARGBBitmapContextFromImage(picture);
  ASSERT_TRUE(context);
  EXPECT_EQ(context->pixelWidth(), 20);
  EXPECT_EQ(context->makeImage().pixel(3, 2), 0xFFFF0000u);
  EXPECT_FALSE(newARGBBitmapContextFromImage(Image()));
}

}  // namespace
}  // namespace quorlith
