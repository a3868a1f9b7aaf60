#pragma once
// For platform/image implementation files only: PNG reading and writing without Qt's image
// readers. Reading goes through libspng straight from memory, the header checked against the size
// guard before any pixel is allocated (files of the plain kind most are take a quicker way,
// png_rows.h); writing filters the rows itself and compresses bands of them
// with libdeflate on several cores at once, joined into one stream (png_encoder.cpp). The same
// pixels always give the same bytes.
//
//   Result<Image> picture = decodePng(bytes, 2);
//   Result<EncodedPng> png = encodePng(picture);  // png->bytes() is the whole file

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "platform/image/image.h"

namespace quorlith {

// A finished PNG file in one buffer (not zero-filled first, so a large one costs only what is written).
class EncodedPng {
 public:
  EncodedPng(std::unique_ptr<uint8_t[]> data, size_t size) : data_(std::move(data)), size_(size) {}
  std::span<const uint8_t> bytes() const { return {data_.get(), size_}; }

 private:
  std::unique_ptr<uint8_t[]> data_;
  size_t size_;
};

// The size guard every reader shares: an error for a picture over 16384 pixels on a side.
std::optional<Error> refuseOversizedPicture(int64_t width, int64_t height);

// Refuses an oversized picture from its header alone, before allocating its pixels.
Result<Image> decodePng(std::span<const uint8_t> bytes, double scale);
Result<PixelRect> probePng(std::span<const uint8_t> bytes);
// 8-bit RGBA, or RGB for a picture without an alpha channel; straight (not premultiplied) colour.
Result<EncodedPng> encodePng(const Image& image);

}  // namespace quorlith
