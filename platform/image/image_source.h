#pragma once
// The encoded file behind a picture. A picture made by decodeKeepingSource() carries the bytes it
// was decoded from (shared, never copied) for as long as its pixels are the decoded ones: copies
// and withScale() keep them, anything that makes new pixels (cropping, scaling, drawing) does
// not. A picture that did not change can so be written again byte for byte, where encoding it
// anew would lose a little more every time (JPEG).
//
//   Result<Image> picture = decodeKeepingSource(std::make_shared<const std::vector<uint8_t>>(bytes));
//   if (EncodedBytes source = encodedSourceOf(*picture)) write(*source);
//
// A picture also remembers what it was encoded to by encodeRemembered(), for as long as its pixels
// live: saving a project again writes an unchanged picture without encoding it again.
//
//   Result<EncodedBytes> png = encodeRemembered(picture, ImageFormat::Png);  // encodes
//   EncodedBytes again = rememberedEncoding(picture, ImageFormat::Png);      // the same bytes

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/image/image.h"

namespace quorlith {

using EncodedBytes = std::shared_ptr<const std::vector<uint8_t>>;

// Decodes as Image::decode does and keeps the bytes with the picture.
Result<Image> decodeKeepingSource(EncodedBytes bytes, double scale = 1);

// The bytes the picture was decoded from, or null when it was made some other way.
EncodedBytes encodedSourceOf(const Image& image);

// The bytes Image::encode gives for these arguments, remembered with the pixels: a later call for
// the same pixels, format and quality (from any copy of the picture) returns the same bytes without
// encoding again. Copies and withScale() share what is remembered; new pixels start with nothing,
// and what is remembered goes when the pixels do. Safe to call from several threads at once.
Result<EncodedBytes> encodeRemembered(const Image& image, ImageFormat format, double quality = 1);
// What encodeRemembered() gave for these arguments, or null when it has not encoded them.
EncodedBytes rememberedEncoding(const Image& image, ImageFormat format, double quality = 1);

// Decodes as Image::decode does. A PNG that holds nothing but its pixels (8-bit RGB or RGBA, no
// other chunks, as our writer makes them) is remembered as the picture's PNG encoding at quality
// 1, so an unchanged picture read from a project is written back as it was read, unencoded.
Result<Image> decodeRememberingPng(EncodedBytes bytes, double scale = 1);

// PNG or JPEG by the file signature at the start of the bytes; nothing for anything else.
std::optional<ImageFormat> encodedFormatOf(std::span<const uint8_t> bytes);

}  // namespace quorlith
