/*
 * Tests imageWithImageScaledToSize and the JPEG and PNG round trips. Keep aspect-fits the picture
 * inside the target so one side touches it, and Stretch fills the target exactly. Both return
 * scale-1 images sized in pixels, and nothing for a null image or a zero-sized target. The JPEG
 * round trip drops alpha and the PNG round trip keeps it.
 */
#include "export/image_scaling.h"

#include <gtest/gtest.h>

namespace quorlith {
namespace {

// Each case gives the source pixels, its scale, the target and the expected pixel size.
TEST(ImageScaling, AspectFitTouchesTheTargetOnOneSideAtScaleOne) {
  struct Case {
    int w, h;
    double scale;
    Size target;
    int expectedW, expectedH;
  } cases[] = {
      {1200, 1600, 1, {600, 600}, 450, 600},   // taller than the target: the height fits
      {1600, 1200, 1, {600, 600}, 600, 450},   // wider: the width fits
      {1500, 2100, 1, {500, 700}, 500, 700},   // the same ratio
      {207, 1200, 1, {69, 400}, 69, 400},      // the same ratio, 400.00000000000006 high in doubles
      {1500, 2100, 2, {1500, 2100}, 1500, 2100},  // a screen-scale picture comes out in pixels
      {300, 200, 1, {4800, 4800}, 4800, 3200},    // enlarging
  };
  for (const Case& c : cases) {
    // For 1200 × 1600 into 600 × 600, the factor is the smaller of 600 ÷ 1200 and 600 ÷ 1600,
    // which is 0.375, giving 450 × 600. In the 207 × 1200 case, the expected 400 means a tiny
    // floating excess must not become 401.
    auto scaled = imageWithImageScaledToSize(Image::filled(c.w, c.h, Color::black(), c.scale), c.target, AspectRatio::Keep);
    ASSERT_TRUE(scaled);
    EXPECT_EQ(scaled->pixelWidth(), c.expectedW) << c.w << "x" << c.h << " into " << c.target.width;
    EXPECT_EQ(scaled->pixelHeight(), c.expectedH);
    EXPECT_EQ(scaled->scale(), 1);
  }
  // Stretch ignores the aspect and takes the target width of 600 exactly.
  auto stretched = imageWithImageScaledToSize(Image::filled(1200, 1600, Color::black()), {600, 600}, AspectRatio::Stretch);
  ASSERT_TRUE(stretched);
  EXPECT_EQ(stretched->pixelWidth(), 600);
  // A null source and a zero-width target both yield no image.
  EXPECT_FALSE(imageWithImageScaledToSize(Image(), {600, 600}, AspectRatio::Keep));
  EXPECT_FALSE(imageWithImageScaledToSize(Image::filled(2, 2, Color::black()), {0, 600}, AspectRatio::Keep));
}

TEST(ImageScaling, JpegRoundTripDropsTransparencyAndPngKeepsIt) {
  const Image clear = Image::filled(40, 30, Color::clear(), 2);
  auto jpeg = jpegRoundTrip(clear);
  ASSERT_TRUE(jpeg);
  EXPECT_TRUE(jpeg->isOpaque());
  // The scale-2 input comes back at scale 1 with its pixel width of 40 unchanged.
  EXPECT_EQ(jpeg->scale(), 1);
  EXPECT_EQ(jpeg->pixelWidth(), 40);
  auto png = pngRoundTrip(clear);
  ASSERT_TRUE(png);
  EXPECT_EQ(png->colorAt(5, 5).alpha, 0);
}

}  // namespace
}  // namespace quorlith
