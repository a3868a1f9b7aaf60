// The drawing panel's pictures: the brush-tip reader on good and damaged files, and the stamps and
// tool icons the stamp generator wrote into the build's resources folder.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/image/image.h"
#include "resources/tools/brush_tips.h"

namespace quorlith {
namespace {

namespace fs = std::filesystem;
using art::decodeBrushTip;
using art::squareMask;

const fs::path kResources = QUORLITH_RESOURCES_DIR;

// Writes the value most significant byte first, the order the brush header fields use.
void putBigEndian(std::vector<uint8_t>& bytes, uint32_t value) {
  for (int shift : {24, 16, 8, 0}) bytes.push_back(static_cast<uint8_t>(value >> shift));
}

// A version 2 GIMP brush: the header, its name, then width × height × depth bytes.
std::vector<uint8_t> gbr(uint32_t width, uint32_t height, uint32_t depth, const std::vector<uint8_t>& pixels) {
  const std::string name = "tip";
  std::vector<uint8_t> bytes;
  // The header size is the seven four-byte fields (28 bytes) plus the name and its terminating
  // zero. For "tip" that is 32.
  putBigEndian(bytes, static_cast<uint32_t>(28 + name.size() + 1));
  putBigEndian(bytes, 2);
  putBigEndian(bytes, width);
  putBigEndian(bytes, height);
  putBigEndian(bytes, depth);
  for (char c : std::string("GIMP")) bytes.push_back(static_cast<uint8_t>(c));
  putBigEndian(bytes, 25);  // spacing
  for (char c : name) bytes.push_back(static_cast<uint8_t>(c));
  bytes.push_back(0);
  bytes.insert(bytes.end(), pixels.begin(), pixels.end());
  return bytes;
}

TEST(BrushTips, GreyscaleAndColourTipsGiveTheirCoverage) {
  // A one-byte-deep tip comes back as one coverage byte per pixel. The 0 and 200 must survive
  // unchanged in the first scan line.
  Result<QImage> grey = decodeBrushTip(gbr(2, 1, 1, {0, 200}), ".gbr");
  ASSERT_TRUE(grey);
  EXPECT_EQ(grey->size(), QSize(2, 1));
  EXPECT_EQ(grey->constScanLine(0)[0], 0);
  EXPECT_EQ(grey->constScanLine(0)[1], 200);

  // A four-byte pixel keeps only its last byte, here 99, as the coverage.
  Result<QImage> colour = decodeBrushTip(gbr(1, 1, 4, {10, 20, 30, 99}), ".gbr");
  ASSERT_TRUE(colour);
  EXPECT_EQ(colour->constScanLine(0)[0], 99);  // the alpha, whatever the colour

  // An image hose: two text lines, then its frames; the first frame serves.
  std::vector<uint8_t> hose;
  // The decoder must skip two text lines before the first frame starts.
  for (char c : std::string("hose\n2 ncells:2\n")) hose.push_back(static_cast<uint8_t>(c));
  // The frames carry different values, so reading 77 proves the first frame was the one decoded.
  const std::vector<uint8_t> first = gbr(1, 1, 1, {77}), second = gbr(1, 1, 1, {5});
  hose.insert(hose.end(), first.begin(), first.end());
  hose.insert(hose.end(), second.begin(), second.end());
  Result<QImage> frame = decodeBrushTip(hose, ".gih");
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame->constScanLine(0)[0], 77);
}

TEST(BrushTips, DamagedTipsAreErrorsNotReadsPastTheEnd) {
  const std::vector<uint8_t> good = gbr(4, 4, 1, std::vector<uint8_t>(16, 255));
  // Overwrites one big-endian word at the given byte offset. Following the layout gbr writes,
  // offset 0 is the header size, 4 the version, 8 the width, 12 the height and 16 the depth.
  auto withWord = [&](std::size_t at, uint32_t value) {
    std::vector<uint8_t> bytes = good;
    for (int i = 0; i < 4; ++i) bytes[at + static_cast<std::size_t>(i)] = static_cast<uint8_t>(value >> (24 - 8 * i));
    return bytes;
  };
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* extension;
  };
  // The good tip is 32 header bytes plus 16 pixel bytes, 48 in all. A width of 8000 with height 4
  // asks for 32,000 pixel bytes where only 16 exist.
  const std::vector<Case> cases = {
      {"empty", {}, ".gbr"},
      {"header cut short", std::vector<uint8_t>(good.begin(), good.begin() + 12), ".gbr"},
      {"pixels cut short", std::vector<uint8_t>(good.begin(), good.end() - 1), ".gbr"},
      {"header size past the end", withWord(0, 1u << 30), ".gbr"},
      {"header size too small", withWord(0, 3), ".gbr"},
      {"unknown version", withWord(4, 9), ".gbr"},
      {"no width", withWord(8, 0), ".gbr"},
      {"enormous height", withWord(12, 0xFFFFFFFFu), ".gbr"},
      {"width × height overflowing the file", withWord(8, 8000), ".gbr"},
      {"three bytes a pixel", withWord(16, 3), ".gbr"},
      {"hose without its lines", std::vector<uint8_t>{'h', 'o', 's', 'e'}, ".gih"},
      {"not a PNG", std::vector<uint8_t>{1, 2, 3}, ".png"},
      {"another type", good, ".abr"},
  };
  for (const Case& c : cases) {
    // A failed Result converts to false, so every damaged input must come back as an error.
    EXPECT_FALSE(decodeBrushTip(c.bytes, c.extension)) << c.what;
  }
  // The untouched bytes do decode, so each failure above comes from its one change alone.
  EXPECT_TRUE(decodeBrushTip(good, ".gbr"));
}

TEST(BrushTips, TheSquareMaskFitsThePaintedPartWithItsMargin) {
  QImage tip(40, 10, QImage::Format_Alpha8);
  tip.fill(0);
  for (int x = 10; x < 30; ++x) tip.scanLine(5)[x] = 255;  // a 20 × 1 bar in a larger picture
  // The assertions fit this reading: the painted 20 × 1 bar is cropped and scaled by 80 / 20 = 4
  // into the 80 pixels inside a 10-pixel margin. The bar then spans about x 10 to 90 and only a
  // few rows around y 50.
  const QImage square = squareMask(tip, 100, 0.1);
  ASSERT_EQ(square.size(), QSize(100, 100));
  EXPECT_EQ(qAlpha(square.pixel(50, 50)), 255);
  EXPECT_EQ(qAlpha(square.pixel(5, 50)), 0);    // inside the margin
  EXPECT_GT(qAlpha(square.pixel(12, 50)), 0);   // the bar reaches the margin's edge
  EXPECT_EQ(qAlpha(square.pixel(50, 20)), 0);   // and keeps its proportions
}

// Only pixels with alpha above 16 count as painted, so faint edge pixels are left out. For a 512 ×
// 512 stamp, 26,214 painted pixels give a share of about 0.1.
double paintedShare(const Image& stamp) {
  long painted = 0;
  for (int y = 0; y < stamp.pixelHeight(); ++y)
    for (int x = 0; x < stamp.pixelWidth(); ++x) painted += (stamp.pixel(x, y) >> 24) > 16;
  return static_cast<double>(painted) / (stamp.pixelWidth() * stamp.pixelHeight());
}

// Only alpha is kept, because stamps are judged as masks. That gives 256 values per stamp.
std::vector<int> alphaThumbnail(const Image& image) {
  const Image small = image.scaledTo(16, 16);
  std::vector<int> values;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) values.push_back(static_cast<int>(small.pixel(x, y) >> 24));
  return values;
}

TEST(Stamps, EveryStampIsASquareAlphaMaskAndEveryToolHasAnIcon) {
  std::vector<std::vector<int>> thumbnails;
  // Stamps run from vectorDesign7 to vectorDesign138, 132 in all. Thumbnail a belongs to stamp a +
  // 7.
  for (int n = 7; n <= 138; ++n) {
    SCOPED_TRACE("vectorDesign" + std::to_string(n));
    Result<Image> stamp = Image::decodeFile(kResources / ("vectorDesign" + std::to_string(n) + ".png"));
    ASSERT_TRUE(stamp);
    EXPECT_EQ(stamp->pixelWidth(), 512);
    EXPECT_EQ(stamp->pixelHeight(), 512);
    EXPECT_TRUE(stamp->hasAlphaChannel());
    const double share = paintedShare(*stamp);
    // A stamp must be neither almost empty nor almost filled: between 1% and 97% of its pixels
    // painted.
    EXPECT_GT(share, 0.01);
    EXPECT_LT(share, 0.97);
    thumbnails.push_back(alphaThumbnail(*stamp));
  }
  // No two stamps alike.
  for (std::size_t a = 0; a < thumbnails.size(); ++a) {
    for (std::size_t b = a + 1; b < thumbnails.size(); ++b) {
      double sum = 0;
      for (std::size_t i = 0; i < thumbnails[a].size(); ++i) sum += std::abs(thumbnails[a][i] - thumbnails[b][i]);
      // Each pair's mean alpha gap over the 256 values must exceed 2.
      EXPECT_GT(sum / static_cast<double>(thumbnails[a].size()), 2.0) << "vectorDesign" << a + 7 << " and " << b + 7;
    }
  }
  // Tool icons are numbered from 0, so 139 square 180-pixel JPEGs are required, more than there
  // are stamps.
  for (int n = 0; n <= 138; ++n) {
    Result<Image> icon = Image::decodeFile(kResources / ("toolsIcon" + std::to_string(n) + ".jpg"));
    ASSERT_TRUE(icon) << n;
    EXPECT_EQ(icon->pixelWidth(), 180) << n;
    EXPECT_EQ(icon->pixelHeight(), 180) << n;
  }
}

}  // namespace
}  // namespace quorlith
