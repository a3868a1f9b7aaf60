/*
 * Round-trips pictures through PNG and JPEG encoding, checks that bad or oversized data is refused
 * with a readable reason, and covers writing, decoding and probing files. Helpers make
 * reproducible test pictures (a ramp with varied alpha, a smooth gradient and seeded noise), and
 * they assemble a minimal PNG by hand, with correct chunk checksums, whose header claims any size.
 * decode() and file calls return results carrying an error message, so the tests check both
 * success and the wording of failures.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/image/image.h"
#include "tests/support/temp_dir.h"

namespace quorlith {
namespace {

// A picture with a colour ramp, soft alpha, fully transparent and fully opaque pixels.
Image ramp(int w, int h) {
  std::vector<uint32_t> pixels;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // Every fourth column is fully transparent and every third row fully opaque; elsewhere alpha
      // grows with x and y but stays below 1, because 7(w − 1) + y < 7w + h.
      double alpha = (x % 4 == 0) ? 0 : (y % 3 == 0 ? 1 : double(x * 7 + y) / (w * 7 + h));
      pixels.push_back(Color::rgba(double(x) / w, double(y) / h, 0.3, alpha).premultipliedArgb());
    }
  }
  return Image::fromPixels(w, h, std::move(pixels));
}

// Smooth opaque content, the kind JPEG is made for.
Image photoLike(int w, int h) {
  std::vector<uint32_t> pixels;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) pixels.push_back(Color::rgba(double(x) / w, double(y) / h, 0.5).premultipliedArgb());
  }
  return Image::fromPixels(w, h, std::move(pixels));
}

Image noise(int w, int h) {
  std::vector<uint32_t> pixels;
  // A fixed seed gives the same noise on every run; the top 24 bits of each step become the
  // colour, and alpha is forced to full.
  uint32_t state = 12345;
  for (int i = 0; i < w * h; ++i) {
    state = state * 1664525u + 1013904223u;
    pixels.push_back(0xFF000000u | (state >> 8));
  }
  return Image::fromPixels(w, h, std::move(pixels));
}

std::vector<uint8_t> encoded(const Image& image, ImageFormat format, double quality = 1) {
  auto bytes = image.encode(format, quality);
  // A failed encode is reported here and yields empty bytes, so the calling test goes on rather
  // than crashing.
  EXPECT_TRUE(bytes) << (bytes ? "" : bytes.error().message);
  return bytes ? *bytes : std::vector<uint8_t>{};
}

// CRC-32 over bytes [from, to); 0u − (crc & 1) is all ones exactly when the low bit is set, which
// selects the polynomial.
uint32_t crc32(const std::vector<uint8_t>& bytes, size_t from, size_t to) {
  uint32_t crc = 0xFFFFFFFFu;
  for (size_t i = from; i < to; ++i) {
    crc ^= bytes[i];
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
  }
  return ~crc;
}

void putBigEndian(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift : {24, 16, 8, 0}) out.push_back(static_cast<uint8_t>(v >> shift));
}

// The checksum covers the chunk type and data but not the length, hence typeStart.
void putChunk(std::vector<uint8_t>& png, const char* type, std::vector<uint8_t> data) {
  putBigEndian(png, static_cast<uint32_t>(data.size()));
  size_t typeStart = png.size();
  png.insert(png.end(), type, type + 4);
  png.insert(png.end(), data.begin(), data.end());
  putBigEndian(png, crc32(png, typeStart, png.size()));
}

// A tiny well-formed PNG (valid checksums) whose header claims a huge picture.
std::vector<uint8_t> pngClaiming(uint32_t width, uint32_t height) {
  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> header;
  putBigEndian(header, width);
  putBigEndian(header, height);
  header.insert(header.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA, no interlace
  putChunk(png, "IHDR", header);
  putChunk(png, "IDAT", {0x78, 0x9C, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01});  // an empty zlib stream
  putChunk(png, "IEND", {});
  return png;
}

// ASSERT in a void helper stops at the first mismatching pixel rather than flooding the output.
void expectSamePixels(const Image& a, const Image& b) {
  ASSERT_EQ(a.pixelWidth(), b.pixelWidth());
  ASSERT_EQ(a.pixelHeight(), b.pixelHeight());
  for (int y = 0; y < a.pixelHeight(); ++y) {
    for (int x = 0; x < a.pixelWidth(); ++x) ASSERT_EQ(a.pixel(x, y), b.pixel(x, y)) << x << "," << y;
  }
}

TEST(ImageCodec, PngRoundTripKeepsEveryPixelAndAlpha) {
  Image original = ramp(23, 17);
  // The second argument sets the decoded scale, so 23 by 17 pixels become 11.5 by 8.5 points.
  auto back = Image::decode(encoded(original, ImageFormat::Png), 2);
  ASSERT_TRUE(back) << back.error().message;
  expectSamePixels(original, *back);
  EXPECT_TRUE(back->hasAlphaChannel());
  EXPECT_EQ(back->scale(), 2);
  EXPECT_EQ(back->size(), (Size{11.5, 8.5}));
}

TEST(ImageCodec, JpegIsCloseDropsAlphaAndShrinksWithQuality) {
  Image smooth = photoLike(64, 48);
  auto back = Image::decode(encoded(smooth, ImageFormat::Jpeg, 0.9));
  ASSERT_TRUE(back) << back.error().message;
  EXPECT_FALSE(back->hasAlphaChannel());
  EXPECT_TRUE(back->isOpaque());
  for (auto [x, y] : {std::pair{0, 0}, {31, 20}, {63, 47}, {10, 40}}) {
    Color want = smooth.colorAt(x, y), got = back->colorAt(x, y);
    EXPECT_NEAR(got.red, want.red, 0.05) << x << "," << y;
    EXPECT_NEAR(got.green, want.green, 0.05) << x << "," << y;
    EXPECT_NEAR(got.blue, want.blue, 0.05) << x << "," << y;
  }

  // Transparent pixels come out black, half-transparent ones as if laid over black.
  Image seeThrough = Image::filled(16, 16, Color::rgba(1, 1, 1, 0.5));
  auto flattened = Image::decode(encoded(seeThrough, ImageFormat::Jpeg));
  ASSERT_TRUE(flattened);
  EXPECT_NEAR(flattened->colorAt(8, 8).red, 0.5, 0.03);
  auto black = Image::decode(encoded(Image::filled(16, 16, Color::clear()), ImageFormat::Jpeg));
  ASSERT_TRUE(black);
  EXPECT_LT(black->colorAt(8, 8).red, 0.03);

  Image busy = noise(96, 96);
  // Noise compresses poorly, so the quality setting clearly changes the size.
  EXPECT_LT(encoded(busy, ImageFormat::Jpeg, 0).size(), encoded(busy, ImageFormat::Jpeg, 1).size());
  EXPECT_LT(encoded(busy, ImageFormat::Jpeg, 0.5).size(), encoded(busy, ImageFormat::Jpeg, 1).size());
}

TEST(ImageCodec, RefusesBadDataWithAReason) {
  std::vector<uint8_t> png = encoded(noise(64, 64), ImageFormat::Png);
  std::vector<uint8_t> jpeg = encoded(noise(64, 64), ImageFormat::Jpeg);
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* reason;
  } cases[] = {
      {"empty", {}, "empty"},
      {"garbage", std::vector<uint8_t>(300, 0x5A), "not a picture"},
      {"png signature only", std::vector<uint8_t>(png.begin(), png.begin() + 8), ""},
      {"truncated png", std::vector<uint8_t>(png.begin(), png.begin() + png.size() / 2), "damaged"},
      {"truncated jpeg header", std::vector<uint8_t>(jpeg.begin(), jpeg.begin() + 40), ""},
      {"truncated jpeg", std::vector<uint8_t>(jpeg.begin(), jpeg.end() - jpeg.size() / 3), "cut short"},
      {"absurd png header", pngClaiming(100000, 100000), "too large"},
      {"one side too long", pngClaiming(16385, 4), "too large"},
  };
  for (const Case& c : cases) {
    auto result = Image::decode(c.bytes);
    ASSERT_FALSE(result) << c.name;
    EXPECT_FALSE(result.error().message.empty()) << c.name;
    EXPECT_NE(result.error().message.find(c.reason), std::string::npos) << c.name << ": " << result.error().message;
  }
}

TEST(ImageCodec, FilesAreProbedByHeaderAndWrittenWhole) {
  testing::TempDir dir;
  auto path = dir.path() / "flat.png";
  // Leaves older, different contents in place so the test shows that writing replaces them.
  std::ofstream(path, std::ios::binary) << "stale contents that must be replaced";
  Image picture = ramp(30, 20);
  ASSERT_TRUE(picture.writeFile(path, ImageFormat::Png));
  auto back = Image::decodeFile(path);
  ASSERT_TRUE(back) << back.error().message;
  expectSamePixels(picture, *back);
  // Nothing but the finished file is left in the folder.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);

  auto probed = Image::probeFile(path);
  ASSERT_TRUE(probed);
  // The probe gives the picture's pixel rectangle, here 30 by 20 at the origin.
  EXPECT_EQ(*probed, (PixelRect{0, 0, 30, 20}));

  // The probe reads only the header, so it reports a size decoding would refuse.
  auto huge = dir.path() / "huge.png";
  auto header = pngClaiming(100000, 100000);
  // Only the hand-made header is written; it has no real picture data.
  std::ofstream(huge, std::ios::binary).write(reinterpret_cast<const char*>(header.data()), header.size());
  ASSERT_TRUE(Image::probeFile(huge));
  EXPECT_EQ(Image::probeFile(huge)->width, 100000);
  auto refused = Image::decodeFile(huge);
  ASSERT_FALSE(refused);
  // The refusal names the file it came from.
  EXPECT_NE(refused.error().message.find("huge.png"), std::string::npos);

  auto missing = Image::decodeFile(dir.path() / "missing.png");
  ASSERT_FALSE(missing);
  EXPECT_NE(missing.error().message.find("missing.png"), std::string::npos);
  EXPECT_FALSE(Image::probeFile(dir.path() / "missing.png"));
  auto unwritable = picture.writeFile(dir.path() / "no such folder" / "a.png", ImageFormat::Png);
  ASSERT_FALSE(unwritable);
  EXPECT_NE(unwritable.error().message.find("a.png"), std::string::npos);
  // A null picture cannot be encoded.
  EXPECT_FALSE(Image().encode(ImageFormat::Png));
}

}  // namespace
}  // namespace quorlith
