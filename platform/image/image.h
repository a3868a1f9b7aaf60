#pragma once
// Image: an immutable picture of premultiplied 32-bit pixels (0xAARRGGBB in native order) and a
// scale; its size in points is pixels / scale. Copies share the pixels, so passing an Image
// around is cheap, and `cacheKey()` tells renderers whether the pixels are the ones they saw.
//
//   auto image = Image::decodeFile("photo.jpg");      // Result<Image>
//   Image half = image->scaledTo({200, 100});

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/color/color.h"
#include "platform/files/file_reader.h"
#include "platform/geometry/geometry.h"
#include "platform/result/result.h"

namespace quorlith {

struct PixelRect {
  int x = 0, y = 0, width = 0, height = 0;
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

enum class ImageFormat { Png, Jpeg };

// Whether a picture carries alpha. One without (a JPEG, an opaque context's snapshot) is opaque
// everywhere and is written to PNG as plain RGB.
enum class AlphaChannel { Present, None };

class Image {
 public:
  Image();  // the null image: no pixels
  // A picture of `width` × `height` pixels of one premultiplied colour.
  static Image filled(int width, int height, Color color, double scale = 1);
  // Takes premultiplied ARGB pixels row by row; `pixels.size()` must be width × height.
  static Image fromPixels(int width, int height, std::vector<uint32_t> pixels, double scale = 1);

  // Picture files larger than this are refused unread.
  static constexpr size_t kMaxFileBytes = size_t{256} << 20;

  static Result<Image> decode(std::span<const uint8_t> bytes, double scale = 1);
  // Files are read as OpenFile reads them: a regular file only, no link unless `links` allows
  // it, at most kMaxFileBytes, in one read; then decoded from memory.
  static Result<Image> decodeFile(const std::filesystem::path& path, double scale = 1,
                                  LinkPolicy links = LinkPolicy::Refuse);
  // Read only the header: width and height in pixels, without decoding the pixels.
  static Result<PixelRect> probe(std::span<const uint8_t> bytes);
  static Result<PixelRect> probeFile(const std::filesystem::path& path, LinkPolicy links = LinkPolicy::Refuse);

  // Decoding reads PNG and JPEG (and other formats the system's readers know), turns photos
  // upright by their orientation tag, and refuses pictures over 16384 pixels on a side before
  // allocating them.
  // PNG keeps alpha; JPEG drops it (transparent pixels come out black, as on the phone). Quality
  // 0–1 matters for JPEG only. writeFile replaces the file atomically.
  Result<std::vector<uint8_t>> encode(ImageFormat format, double quality = 1) const;
  Result<void> writeFile(const std::filesystem::path& path, ImageFormat format, double quality = 1) const;

  bool isNull() const;
  int pixelWidth() const;
  int pixelHeight() const;
  double scale() const;
  Size size() const;  // in points
  Image withScale(double scale) const;  // same pixels

  uint32_t pixel(int x, int y) const;  // premultiplied ARGB; 0 outside the picture
  Color colorAt(int x, int y) const;   // straight alpha
  const uint32_t* scanLine(int y) const;  // pixelWidth() pixels; nullptr outside the picture
  bool hasAlphaChannel() const;  // see AlphaChannel; true does not mean some pixel is see-through
  bool isOpaque() const;         // every pixel has alpha 255 (false for the null image)

  // Both keep the scale; an empty result is the null image.
  Image cropped(PixelRect rect) const;  // clipped to the picture
  Image scaledTo(int width, int height) const;  // smooth resampling (area-averaged when shrinking)

  // Identifies the pixel buffer: equal keys mean the same pixels, and pixels made separately never
  // share a key. withScale keeps the key; the null image has key 0.
  int64_t cacheKey() const;

  struct Impl;
  const Impl* impl() const { return impl_.get(); }
  explicit Image(std::shared_ptr<const Impl> impl);

 private:
  std::shared_ptr<const Impl> impl_;
};

}  // namespace quorlith
