/*
 * Checks KeptFrames, which keeps coded copies of frames by index under a byte budget set at
 * construction. reset(n) sets the number of frame slots and clears what was kept; keep(i, image)
 * stores a frame only when i is in range and it fits the budget; picture(i) gives it back, or a
 * null image. The tests build pixel grids with picture() and compare them pixel for pixel with
 * samePixels.
 */
#include "platform/animation/kept_frames.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace quorlith {
namespace {

// Calls the callback row by row, y outer and x inner, matching the row-major order fromPixels
// takes.
Image picture(int width, int height, const std::function<uint32_t(int x, int y)>& pixel, double scale = 1) {
  std::vector<uint32_t> pixels;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) pixels.push_back(pixel(x, y));
  return Image::fromPixels(width, height, std::move(pixels), scale);
}

// Different sizes fail before any pixel is read, so a null picture never matches a real frame.
bool samePixels(const Image& a, const Image& b) {
  if (a.pixelWidth() != b.pixelWidth() || a.pixelHeight() != b.pixelHeight()) return false;
  for (int y = 0; y < a.pixelHeight(); ++y)
    for (int x = 0; x < a.pixelWidth(); ++x)
      if (a.pixel(x, y) != b.pixel(x, y)) return false;
  return true;
}

// Every kind of content comes back pixel for pixel: runs, single pixels, pairs (too short for a
// run), runs across row ends, and spans that run to the very last pixel.
TEST(KeptFrames, FramesComeBackExactlyAsTheyWereDrawn) {
  struct Case {
    const char* what;
    Image drawn;
  } cases[] = {
      {"one colour", picture(64, 16, [](int, int) { return 0x80402010u; })},
      {"transparent", picture(7, 3, [](int, int) { return 0u; })},
      {"noise", picture(33, 9, [](int x, int y) { return static_cast<uint32_t>(x * 2654435761u ^ y * 40503u); })},
      {"pairs", picture(10, 5, [](int x, int y) { return static_cast<uint32_t>((x / 2 + y) % 3) * 0x01010101u; })},
      {"band over rows", picture(20, 6, [](int x, int y) { return y * 20 + x >= 35 && y * 20 + x < 77 ? 0xFF00FF00u : 0xFF000000u + x; })},
      {"noise after a run", picture(12, 1, [](int x, int) { return x < 6 ? 5u : static_cast<uint32_t>(x); })},
      {"one pixel", picture(1, 1, [](int, int) { return 0xFFFFFFFFu; })},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A budget of 1u << 20, 1048576 bytes, is far above every case, so only the coding is under
    // test.
    KeptFrames kept(1u << 20);
    kept.reset(3);
    kept.keep(1, c.drawn);
    EXPECT_TRUE(kept.isKept(1));
    EXPECT_FALSE(kept.isKept(0));
    EXPECT_TRUE(kept.picture(0).isNull());
    const Image shown = kept.picture(1);
    EXPECT_TRUE(samePixels(shown, c.drawn));
  }
}

TEST(KeptFrames, FlatArtworkTakesAFractionOfItsPixelsAndKeepsItsScale) {
  // Translucent waves: a few flat colours a row, changing at a wave's edge.
  Image waves = picture(1280, 160, [](int x, int y) {
    const int edge = 60 + (x / 40) % 20;
    return y < edge ? 0x40E08070u : y < edge + 50 ? 0x3060A0E0u : 0u;
  }, 2);
  KeptFrames kept(1u << 20);
  kept.reset(1);
  kept.keep(0, waves);
  ASSERT_TRUE(kept.isKept(0));
  // The bound is a twentieth of the raw four-byte pixels: 1280 × 160 × 4 = 819200 bytes, so under
  // 40960.
  EXPECT_LT(kept.bytes(), 1280u * 160 * 4 / 20);
  EXPECT_DOUBLE_EQ(kept.picture(0).scale(), 2);
  EXPECT_TRUE(samePixels(kept.picture(0), waves));
}

TEST(KeptFrames, FramesBeyondTheBudgetOrTheFrameCountAreNotKept) {
  Image noise = picture(16, 16, [](int x, int y) { return static_cast<uint32_t>(x * 7919 + y * 104729); });
  KeptFrames kept(1500);  // one coded 16 × 16 frame of noise (about 1 kB) fits, two do not
  kept.reset(4);
  kept.keep(0, noise);
  kept.keep(1, noise);
  // Index 7 is past the four slots and -1 is below them; both are ignored.
  kept.keep(7, noise);
  kept.keep(-1, noise);
  EXPECT_TRUE(kept.isKept(0));
  // A second frame would push the total past 1500 bytes, so it is refused while frame 0 stays.
  EXPECT_FALSE(kept.isKept(1));
  EXPECT_LE(kept.bytes(), 1500u);
  EXPECT_TRUE(kept.picture(1).isNull());
  EXPECT_TRUE(kept.picture(7).isNull());
  // reset clears the frames and the byte count even when the slot count is unchanged.
  kept.reset(4);
  EXPECT_EQ(kept.bytes(), 0u);
  EXPECT_FALSE(kept.isKept(0));
}

}  // namespace
}  // namespace quorlith
