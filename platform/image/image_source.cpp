#include "platform/image/image_source.h"

#include <algorithm>
#include <array>

#include "platform/image/qt_bridge.h"

namespace quorlith {

Result<Image> decodeKeepingSource(EncodedBytes bytes, double scale) {
  if (!bytes) return Error{"the picture data is empty"};
  Result<Image> picture = Image::decode(*bytes, scale);
  if (!picture || picture->isNull()) return picture;
  auto impl = std::make_shared<Image::Impl>(*picture->impl());  // the same pixels, not a copy
  impl->source = std::move(bytes);
  return Image(std::move(impl));
}

EncodedBytes encodedSourceOf(const Image& image) { return image.impl() ? image.impl()->source : nullptr; }

std::optional<ImageFormat> encodedFormatOf(std::span<const uint8_t> bytes) {
  static constexpr std::array<uint8_t, 8> kPng = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  static constexpr std::array<uint8_t, 3> kJpeg = {0xFF, 0xD8, 0xFF};
  auto startsWith = [&](std::span<const uint8_t> signature) {
    return bytes.size() >= signature.size() && std::equal(signature.begin(), signature.end(), bytes.begin());
  };
  if (startsWith(kPng)) return ImageFormat::Png;
  if (startsWith(kJpeg)) return ImageFormat::Jpeg;
  return std::nullopt;
}

}  // namespace quorlith
