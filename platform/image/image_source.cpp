#include "platform/image/image_source.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <string_view>

#include "platform/image/qt_bridge.h"

namespace quorlith {

// Each entry names the pixels it was made from as well, so that an Impl given other pixels while
// sharing this record could never be handed bytes that are not its own.
struct RememberedEncodings {
  struct Entry {
    int64_t pixels;
    AlphaChannel alpha;
    ImageFormat format;
    double quality;
    EncodedBytes bytes;
  };
  // A picture is written in one or two forms at most; a few entries keep memory bounded.
  static constexpr size_t kMaxEntries = 4;

  std::mutex mutex;
  std::vector<Entry> entries;
};

std::shared_ptr<RememberedEncodings> rememberedEncodingsForNewPixels() {
  return std::make_shared<RememberedEncodings>();
}

namespace {

RememberedEncodings::Entry keyOf(const Image& image, ImageFormat format, double quality) {
  return {image.cacheKey(), image.hasAlphaChannel() ? AlphaChannel::Present : AlphaChannel::None, format, quality,
          nullptr};
}

bool sameKey(const RememberedEncodings::Entry& a, const RememberedEncodings::Entry& b) {
  return a.pixels == b.pixels && a.alpha == b.alpha && a.format == b.format && a.quality == b.quality;
}

}  // namespace

EncodedBytes rememberedEncoding(const Image& image, ImageFormat format, double quality) {
  if (image.isNull() || !image.impl()->encodings) return nullptr;
  RememberedEncodings& memory = *image.impl()->encodings;
  const RememberedEncodings::Entry wanted = keyOf(image, format, quality);
  std::lock_guard lock(memory.mutex);
  for (const auto& entry : memory.entries)
    if (sameKey(entry, wanted)) return entry.bytes;
  return nullptr;
}

namespace {

// Keeps `bytes` as the picture's encoding in this form, or returns the bytes kept already.
EncodedBytes remember(const Image& image, ImageFormat format, double quality, EncodedBytes bytes) {
  if (!image.impl()->encodings) return bytes;
  RememberedEncodings& memory = *image.impl()->encodings;
  RememberedEncodings::Entry entry = keyOf(image, format, quality);
  entry.bytes = bytes;
  std::lock_guard lock(memory.mutex);
  // Another thread may have encoded the same meanwhile: the encoder is deterministic, keep one.
  for (auto& existing : memory.entries)
    if (sameKey(existing, entry)) return existing.bytes;
  if (memory.entries.size() == RememberedEncodings::kMaxEntries) memory.entries.erase(memory.entries.begin());
  memory.entries.push_back(std::move(entry));
  return bytes;
}

uint32_t bigEndianAt(std::span<const uint8_t> bytes, size_t at) {
  return uint32_t{bytes[at]} << 24 | uint32_t{bytes[at + 1]} << 16 | uint32_t{bytes[at + 2]} << 8 | bytes[at + 3];
}

// Whether a PNG holds nothing but what our writer puts in one: the header of an 8-bit RGB or RGBA
// picture without interlacing, the image data, the end, and nothing after it. Such a file holds
// exactly the decoded pixels and their alpha, so it can be written again in place of an encoding;
// anything else (a palette, 16 bits, a colour profile, text) is encoded anew when saved.
bool holdsOnlyThePixels(std::span<const uint8_t> bytes) {
  constexpr size_t kSignature = 8, kFrame = 12;  // a chunk's length, type and checksum
  size_t at = kSignature;
  bool header = true, data = false;
  while (bytes.size() - at >= kFrame) {
    const uint32_t length = bigEndianAt(bytes, at);
    if (length > bytes.size() - at - kFrame) return false;
    const std::string_view type(reinterpret_cast<const char*>(bytes.data() + at + 4), 4);
    const uint8_t* body = bytes.data() + at + 8;
    if (header) {
      // Width, height, depth 8, colour type 2 (RGB) or 6 (RGBA), compression, filter, interlace 0.
      if (type != "IHDR" || length != 13 || body[8] != 8 || (body[9] != 2 && body[9] != 6) || body[10] || body[11] ||
          body[12])
        return false;
      header = false;
    } else if (type == "IDAT") {
      data = true;
    } else {
      return type == "IEND" && length == 0 && data && at + kFrame == bytes.size();
    }
    at += kFrame + length;
  }
  return false;
}

}  // namespace

Result<EncodedBytes> encodeRemembered(const Image& image, ImageFormat format, double quality) {
  if (EncodedBytes known = rememberedEncoding(image, format, quality)) return known;
  Result<std::vector<uint8_t>> encoded = image.encode(format, quality);
  if (!encoded) return encoded.error();
  return remember(image, format, quality, std::make_shared<const std::vector<uint8_t>>(std::move(*encoded)));
}

Result<Image> decodeRememberingPng(EncodedBytes bytes, double scale) {
  if (!bytes) return Error{"the picture data is empty"};
  Result<Image> picture = Image::decode(*bytes, scale);
  if (!picture || picture->isNull()) return picture;
  if (encodedFormatOf(*bytes) == ImageFormat::Png && holdsOnlyThePixels(*bytes))
    remember(*picture, ImageFormat::Png, 1, std::move(bytes));
  return picture;
}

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
