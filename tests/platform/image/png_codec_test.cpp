// PNG files written and read by the picture codec: exact round trips of premultiplied pixels,
// files another reader (Qt's, over libpng) agrees with, the kinds of PNG other programs write, and
// damaged files refused with a reason.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/image/image.h"

namespace quorlith {
namespace {

using Bytes = std::vector<uint8_t>;

uint32_t crc32(const uint8_t* data, size_t size) {
  uint32_t crc = 0xFFFFFFFFu;
  for (size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
  }
  return ~crc;
}

void putBigEndian(Bytes& out, uint32_t v) {
  for (int shift : {24, 16, 8, 0}) out.push_back(static_cast<uint8_t>(v >> shift));
}

void putChunk(Bytes& png, const char* type, const Bytes& data) {
  putBigEndian(png, static_cast<uint32_t>(data.size()));
  size_t typeStart = png.size();
  png.insert(png.end(), type, type + 4);
  png.insert(png.end(), data.begin(), data.end());
  putBigEndian(png, crc32(png.data() + typeStart, png.size() - typeStart));
}

// A zlib stream of stored (uncompressed) blocks: a PNG written without any compressor of ours.
Bytes zlibStored(const Bytes& raw) {
  Bytes out = {0x78, 0x01};
  size_t at = 0;
  do {
    size_t n = std::min<size_t>(raw.size() - at, 65535);
    out.push_back(at + n == raw.size() ? 1 : 0);
    out.insert(out.end(), {uint8_t(n), uint8_t(n >> 8), uint8_t(~n), uint8_t(~n >> 8)});
    out.insert(out.end(), raw.begin() + at, raw.begin() + at + n);
    at += n;
  } while (at < raw.size());
  uint32_t a = 1, b = 0;
  for (uint8_t v : raw) a = (a + v) % 65521, b = (b + a) % 65521;
  putBigEndian(out, (b << 16) | a);
  return out;
}

struct HandMade {
  uint32_t width, height;
  uint8_t depth, colourType, interlace = 0;
  Bytes rows;  // each row: filter byte 0, then the samples
  Bytes palette = {}, transparency = {};
};

Bytes pngOf(const HandMade& p) {
  Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  Bytes header;
  putBigEndian(header, p.width);
  putBigEndian(header, p.height);
  header.insert(header.end(), {p.depth, p.colourType, 0, 0, p.interlace});
  putChunk(png, "IHDR", header);
  if (!p.palette.empty()) putChunk(png, "PLTE", p.palette);
  if (!p.transparency.empty()) putChunk(png, "tRNS", p.transparency);
  putChunk(png, "IDAT", zlibStored(p.rows));
  putChunk(png, "IEND", {});
  return png;
}

Bytes encodedPng(const Image& image) {
  auto bytes = image.encode(ImageFormat::Png);
  EXPECT_TRUE(bytes) << (bytes ? "" : bytes.error().message);
  return bytes ? *bytes : Bytes{};
}

void expectSamePixels(const Image& a, const Image& b, const std::string& what) {
  ASSERT_EQ(a.pixelWidth(), b.pixelWidth()) << what;
  ASSERT_EQ(a.pixelHeight(), b.pixelHeight()) << what;
  for (int y = 0; y < a.pixelHeight(); ++y)
    for (int x = 0; x < a.pixelWidth(); ++x) ASSERT_EQ(a.pixel(x, y), b.pixel(x, y)) << what << " at " << x << "," << y;
}

// Content that makes the writer pick every row filter somewhere: flat runs, horizontal and
// vertical ramps, diagonal waves, noise, and every alpha from clear to opaque at the edges.
Image mixed(int w, int h, uint32_t seed) {
  std::vector<uint32_t> pixels;
  uint32_t state = seed;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      state = state * 1664525u + 1013904223u;
      uint32_t r = 0, g = 0, b = 0, a = 255;
      switch ((y / 3) % 5) {
        case 0: r = 40, g = 90, b = 200; break;                                           // flat
        case 1: r = x * 7 % 256, g = 30, b = x * 3 % 256; break;                            // along the row
        case 2: r = 60, g = y * 11 % 256, b = 255 - y % 256; break;                         // down the column
        case 3: r = (x + y) * 5 % 256, g = (x * y) % 256, b = (x - y) & 0xFF; break;         // diagonal
        default: r = state >> 24, g = (state >> 16) & 0xFF, b = (state >> 8) & 0xFF; break;  // noise
      }
      if (x == 0 || y == 0 || x == w - 1) a = (state >> 4) % 4 == 0 ? 0 : (state >> 4) & 0xFF;
      pixels.push_back(Color::rgba(r / 255.0, g / 255.0, b / 255.0, a / 255.0).premultipliedArgb());
    }
  return Image::fromPixels(w, h, std::move(pixels));
}

TEST(PngCodec, RoundTripsEveryPixelAtOddSizesAndReadsBackAsAnotherReaderDoes) {
  // 1100 × 1000 is large enough for the writer to filter it in two halves at once.
  for (auto [w, h] : {std::pair{1, 1}, {3, 5}, {17, 1}, {1, 13}, {61, 47}, {1100, 1000}}) {
    const std::string what = std::to_string(w) + "x" + std::to_string(h);
    Image original = mixed(w, h, 7u + w);
    Bytes png = encodedPng(original);
    ASSERT_GT(png.size(), 33u) << what;
    EXPECT_EQ(png[25], 6) << what << ": RGBA";
    auto back = Image::decode(png, 2);
    ASSERT_TRUE(back) << what << ": " << back.error().message;
    EXPECT_TRUE(back->hasAlphaChannel()) << what;
    EXPECT_EQ(back->scale(), 2) << what;
    expectSamePixels(original, *back, what);

    // Qt's reader (libpng underneath) sees the same straight colours.
    QImage other = QImage::fromData(png.data(), static_cast<int>(png.size()), "PNG")
                       .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    ASSERT_FALSE(other.isNull()) << what;
    for (auto [x, y] : {std::pair{0, 0}, {w - 1, h - 1}, {w / 2, h / 3}, {w - 1, 0}})
      EXPECT_EQ(reinterpret_cast<const uint32_t*>(other.constScanLine(y))[x], original.pixel(x, y)) << what;
  }
}

// The writer compresses bands of about a thousand rows of this width separately, rows with detail
// one way and flat rows another, and joins them into one stream: every order of the two kinds
// must read back whole, by our reader and by Qt's.
TEST(PngCodec, BandsOfDetailAndFlatRowsJoinIntoOneStream) {
  constexpr int kWidth = 1100, kHeight = 3900;  // four bands and a part
  for (bool detailFirst : {true, false}) {
    std::vector<uint32_t> pixels;
    uint32_t state = 11;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        state = state * 1664525u + 1013904223u;
        const bool detail = (y / 1000 % 2 == 0) == detailFirst;
        pixels.push_back(detail ? (0xFF000000u | state >> 8) : (x < kWidth / 2 ? 0xFF204080u : 0x80402010u));
      }
    const Image original = Image::fromPixels(kWidth, kHeight, std::move(pixels));
    const std::string what = detailFirst ? "detail first" : "flat first";
    Bytes png = encodedPng(original);
    auto back = Image::decode(png);
    ASSERT_TRUE(back) << what << ": " << back.error().message;
    expectSamePixels(original, *back, what);
    QImage other = QImage::fromData(png.data(), static_cast<int>(png.size()), "PNG");
    ASSERT_FALSE(other.isNull()) << what;
    EXPECT_EQ(other.convertToFormat(QImage::Format_ARGB32_Premultiplied).pixel(kWidth - 1, kHeight - 1),
              original.pixel(kWidth - 1, kHeight - 1))
        << what;
  }
}

TEST(PngCodec, OpaquePicturesAreWrittenAsRgbAndTheSamePixelsGiveTheSameBytes) {
  Image opaque = Image::filled(9, 4, Color::fromRGB(0x336699));
  ASSERT_FALSE(opaque.hasAlphaChannel());
  Bytes png = encodedPng(opaque);
  ASSERT_GT(png.size(), 33u);
  EXPECT_EQ(png[25], 2) << "RGB, no alpha";
  auto back = Image::decode(png);
  ASSERT_TRUE(back) << back.error().message;
  EXPECT_FALSE(back->hasAlphaChannel());
  EXPECT_EQ(back->pixel(8, 3), 0xFF336699u);

  // Made twice, separately: byte for byte the same file (saved pictures are compared by bytes).
  EXPECT_EQ(encodedPng(mixed(300, 200, 3)), encodedPng(mixed(300, 200, 3)));
  Image once = mixed(1100, 1000, 5);
  EXPECT_EQ(encodedPng(once), encodedPng(once.cropped({0, 0, 1100, 1000})));
}

TEST(PngCodec, ReadsTheKindsOfPngOtherProgramsWrite) {
  struct Case {
    const char* name;
    HandMade png;
    std::vector<uint32_t> pixels;  // premultiplied, row by row
    bool alpha;
  } cases[] = {
      {"grey 8-bit", {2, 2, 8, 0, 0, {0, 0, 128, 0, 255, 64}}, {0xFF000000, 0xFF808080, 0xFFFFFFFF, 0xFF404040}, false},
      {"grey 1-bit", {3, 1, 1, 0, 0, {0, 0b10100000}}, {0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF}, false},
      {"grey and alpha", {1, 1, 8, 4, 0, {0, 200, 128}}, {0x80646464}, true},
      {"grey with a transparent level", {2, 1, 8, 0, 0, {0, 7, 9}, {}, {0, 7}}, {0x00000000, 0xFF090909}, true},
      {"16-bit RGB", {1, 1, 16, 2, 0, {0, 0xFF, 0xFF, 0x80, 0x00, 0x12, 0x34}}, {0xFFFF8012}, false},
      {"16-bit RGBA", {1, 1, 16, 6, 0, {0, 0xFF, 0xFF, 0, 0, 0, 0, 0x80, 0x00}}, {0x80800000}, true},
      {"palette", {2, 1, 8, 3, 0, {0, 1, 0}, {255, 0, 0, 0, 0, 255}}, {0xFF0000FF, 0xFFFF0000}, false},
      {"palette with transparency",
       {3, 1, 2, 3, 0, {0, 0b00011000}, {255, 0, 0, 0, 0, 255, 0, 255, 0}, {255, 0, 128}},
       {0xFFFF0000, 0x00000000, 0x80008000},
       true},
      {"RGB with a transparent colour",
       {2, 1, 8, 2, 0, {0, 1, 2, 3, 4, 5, 6}, {}, {0, 1, 0, 2, 0, 3}},
       {0x00000000, 0xFF040506},
       true},
      {"interlaced", {1, 1, 8, 2, 1, {0, 10, 20, 30}}, {0xFF0A141E}, false},
  };
  for (const Case& c : cases) {
    auto image = Image::decode(pngOf(c.png));
    ASSERT_TRUE(image) << c.name << ": " << image.error().message;
    ASSERT_EQ(image->pixelWidth(), static_cast<int>(c.png.width)) << c.name;
    EXPECT_EQ(image->hasAlphaChannel(), c.alpha) << c.name;
    for (size_t i = 0; i < c.pixels.size(); ++i)
      EXPECT_EQ(image->pixel(static_cast<int>(i % c.png.width), static_cast<int>(i / c.png.width)), c.pixels[i])
          << c.name << " pixel " << i;
  }
}

// Rows with each of the five filters, in files of three and four channels whose image data comes
// in several chunks between chunks a reader passes over: our reader agrees with Qt's on every pixel.
TEST(PngCodec, RowsFilteredEveryWayReadBackAsAnotherReaderSeesThem) {
  constexpr uint32_t kWidth = 37, kHeight = 10;
  for (uint8_t channels : {3, 4}) {
    const size_t stride = kWidth * channels;
    Bytes plain(stride * kHeight);
    uint32_t state = 5u + channels;
    for (uint8_t& v : plain) state = state * 1664525u + 1013904223u, v = static_cast<uint8_t>(state >> 24);
    Bytes rows;
    for (uint32_t y = 0; y < kHeight; ++y) {
      const uint8_t filter = static_cast<uint8_t>(y % 5);
      rows.push_back(filter);
      for (size_t x = 0; x < stride; ++x) {
        const int a = x >= channels ? plain[y * stride + x - channels] : 0, b = y > 0 ? plain[(y - 1) * stride + x] : 0;
        const int c = x >= channels && y > 0 ? plain[(y - 1) * stride + x - channels] : 0;
        const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
        const int predicted[5] = {0, a, b, (a + b) / 2, pa <= pb && pa <= pc ? a : (pb <= pc ? b : c)};
        rows.push_back(static_cast<uint8_t>(plain[y * stride + x] - predicted[filter]));
      }
    }
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    putBigEndian(header, kWidth);
    putBigEndian(header, kHeight);
    header.insert(header.end(), {8, static_cast<uint8_t>(channels == 4 ? 6 : 2), 0, 0, 0});
    putChunk(png, "IHDR", header);
    putChunk(png, "gAMA", {0, 0, 0xB1, 0x8F});
    const Bytes stream = zlibStored(rows);
    for (size_t at = 0; at < stream.size(); at += 100)
      putChunk(png, "IDAT", Bytes(stream.begin() + at, stream.begin() + std::min(stream.size(), at + 100)));
    putChunk(png, "tEXt", {'a', 0, 'b'});
    putChunk(png, "IEND", {});

    const std::string what = std::to_string(channels) + " channels";
    auto ours = Image::decode(png);
    ASSERT_TRUE(ours) << what << ": " << ours.error().message;
    EXPECT_EQ(ours->hasAlphaChannel(), channels == 4) << what;
    QImage other = QImage::fromData(png.data(), static_cast<int>(png.size()), "PNG")
                       .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    ASSERT_FALSE(other.isNull()) << what;
    for (uint32_t y = 0; y < kHeight; ++y)
      for (uint32_t x = 0; x < kWidth; ++x)
        ASSERT_EQ(ours->pixel(x, y), reinterpret_cast<const uint32_t*>(other.constScanLine(y))[x])
            << what << " at " << x << "," << y << ", filter " << y % 5;
  }
}

TEST(PngCodec, RefusesDamagedFilesWithAReason) {
  const Bytes good = encodedPng(mixed(64, 64, 11));
  ASSERT_TRUE(Image::decode(good));
  const size_t idat = 8 + 25;  // the writer's IDAT follows the header at once
  ASSERT_EQ(std::string(good.begin() + idat + 4, good.begin() + idat + 8), "IDAT");

  Bytes badHeaderChecksum = good;
  badHeaderChecksum[29] ^= 0x01;  // the header's checksum
  Bytes corruptData = good;
  corruptData[idat + 8 + 40] ^= 0x55;  // inside the compressed rows, with the chunk's checksum made right
  const uint32_t length = (uint32_t(good[idat]) << 24) | (good[idat + 1] << 16) | (good[idat + 2] << 8) | good[idat + 3];
  const uint32_t crc = crc32(corruptData.data() + idat + 4, length + 4);
  for (int i = 0; i < 4; ++i) corruptData[idat + 8 + length + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
  HandMade shortRows{4, 4, 8, 2, 0, Bytes(1 + 12, 0)};  // one row where the header promises four

  struct Case {
    const char* name;
    Bytes bytes;
  } cases[] = {
      {"cut in the header", Bytes(good.begin(), good.begin() + 20)},
      {"cut in the rows", Bytes(good.begin(), good.begin() + good.size() / 2)},
      {"header checksum wrong", badHeaderChecksum},
      {"compressed rows damaged", corruptData},
      {"too few rows", pngOf(shortRows)},
      {"no width", pngOf({0, 4, 8, 2, 0, {}})},
      {"bad bit depth", pngOf({1, 1, 5, 2, 0, {0, 1, 2, 3}})},
  };
  for (const Case& c : cases) {
    auto result = Image::decode(c.bytes);
    ASSERT_FALSE(result) << c.name;
    EXPECT_NE(result.error().message.find("damaged"), std::string::npos) << c.name << ": " << result.error().message;
  }
}

}  // namespace
}  // namespace quorlith
