/*
 * Tests the link between a picture and encoded bytes. decodeKeepingSource() keeps the bytes a
 * picture came from, and encodedSourceOf() returns them only while the pixels are still those
 * decoded ones. encodeRemembered() keeps one encoding per format and quality, which
 * rememberedEncoding() finds again for copies and rescaled views of the same pixels.
 * encodedFormatOf() names the format from a buffer's leading bytes.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "platform/image/image_source.h"

namespace quorlith {
namespace {

EncodedBytes jpegOf(const Image& picture) {
  // Wraps the JPEG bytes in the shared, read-only EncodedBytes form that the functions below take.
  return std::make_shared<const std::vector<uint8_t>>(*picture.encode(ImageFormat::Jpeg, 0.9));
}

TEST(ImageSource, ThePictureKeepsItsBytesOnlyWhileItsPixelsAreTheDecodedOnes) {
  const EncodedBytes bytes = jpegOf(Image::filled(40, 30, Color::fromRGB(0x336699)));
  Result<Image> decoded = decodeKeepingSource(bytes);
  ASSERT_TRUE(decoded);
  // Pointer equality: the picture holds the very buffer it was decoded from.
  EXPECT_EQ(encodedSourceOf(*decoded), bytes);  // shared, not copied

  const struct {
    const char* what;
    std::function<Image(const Image&)> make;
    bool keepsBytes;
  } cases[] = {
      {"a copy", [](const Image& p) { return p; }, true},
      {"another scale", [](const Image& p) { return p.withScale(2); }, true},
      {"the same size", [](const Image& p) { return p.scaledTo(40, 30); }, true},
      {"scaled", [](const Image& p) { return p.scaledTo(20, 15); }, false},
      {"cropped, even to the whole picture", [](const Image& p) { return p.cropped({0, 0, 40, 30}); }, false},
  };
  for (const auto& c : cases) EXPECT_EQ(encodedSourceOf(c.make(*decoded)) != nullptr, c.keepsBytes) << c.what;
  // A plain decode keeps no bytes.
  EXPECT_EQ(encodedSourceOf(*Image::decode(*bytes)), nullptr);
  // Three bytes that are no picture cannot be decoded, so no bytes are kept.
  EXPECT_FALSE(decodeKeepingSource(std::make_shared<const std::vector<uint8_t>>(std::vector<uint8_t>{1, 2, 3})));
}

TEST(ImageSource, AnEncodingIsRememberedWhileThePixelsAreTheSame) {
  const Image picture = Image::filled(30, 20, Color::fromRGB(0x336699, 0.5));
  Result<EncodedBytes> png = encodeRemembered(picture, ImageFormat::Png);
  ASSERT_TRUE(png);
  // What is remembered is exactly what a direct encode writes.
  EXPECT_EQ(**png, *picture.encode(ImageFormat::Png));  // exactly what encoding writes

  const struct {
    const char* what;
    std::function<Image(const Image&)> make;
    bool remembers;
  } cases[] = {
      {"a copy", [](const Image& p) { return p; }, true},
      {"another scale", [](const Image& p) { return p.withScale(3); }, true},
      {"new pixels of the same values", [](const Image& p) { return p.cropped({0, 0, 30, 20}); }, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(rememberedEncoding(c.make(picture), ImageFormat::Png) == *png, c.remembers) << c.what;
  // Nothing is remembered in JPEG until it has been encoded in that form.
  EXPECT_EQ(rememberedEncoding(picture, ImageFormat::Jpeg, 0.9), nullptr);  // another form
  Result<EncodedBytes> jpeg = encodeRemembered(picture, ImageFormat::Jpeg, 0.9);
  ASSERT_TRUE(jpeg);
  EXPECT_EQ(rememberedEncoding(picture, ImageFormat::Jpeg, 0.9), *jpeg);
  // Quality is part of what is remembered: 0.5 does not match the 0.9 encoding.
  EXPECT_EQ(rememberedEncoding(picture, ImageFormat::Jpeg, 0.5), nullptr);
  // The PNG stays remembered alongside the JPEG.
  EXPECT_EQ(rememberedEncoding(picture, ImageFormat::Png), *png);
  EXPECT_FALSE(encodeRemembered(Image(), ImageFormat::Png));
}

TEST(ImageSource, ThreadsEncodingOnePictureAtOnceAllGetTheBytesItKeeps) {
  const Image picture = Image::filled(300, 200, Color::fromRGB(0x996633, 0.75));
  std::vector<EncodedBytes> got(4);
  {
    // The jthreads join when this block ends, so every slot is filled before the checks.
    std::vector<std::jthread> threads;
    for (auto& slot : got)
      threads.emplace_back([&picture, &slot] {
        Result<EncodedBytes> bytes = encodeRemembered(picture, ImageFormat::Png);
        if (bytes) slot = *bytes;
      });
  }
  // All four threads must end up with the same buffer, the one that is remembered.
  for (const EncodedBytes& bytes : got) EXPECT_EQ(bytes, rememberedEncoding(picture, ImageFormat::Png));
  // Guards against every slot being null, which would also make the equality checks pass.
  EXPECT_NE(got.front(), nullptr);
}

TEST(ImageSource, TheFormatIsTakenFromTheSignature) {
  const Image picture = Image::filled(4, 4, Color::fromRGB(0xFF0000));
  EXPECT_EQ(encodedFormatOf(*picture.encode(ImageFormat::Png)), ImageFormat::Png);
  EXPECT_EQ(encodedFormatOf(*picture.encode(ImageFormat::Jpeg)), ImageFormat::Jpeg);
  // The two JPEG start bytes alone are too few to name a format.
  EXPECT_EQ(encodedFormatOf(std::vector<uint8_t>{0xFF, 0xD8}), std::nullopt);  // cut short
  EXPECT_EQ(encodedFormatOf(std::vector<uint8_t>{'G', 'I', 'F', '8', '9', 'a'}), std::nullopt);
  EXPECT_EQ(encodedFormatOf({}), std::nullopt);
}

}  // namespace
}  // namespace quorlith
