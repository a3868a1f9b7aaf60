/*
 * Computes aspect-kept fit sizes, resamples pictures to whole pixel sizes at scale 1, and
 * round-trips pictures through JPEG or PNG so the result holds the encoded bytes.
 */
#include "export/image_scaling.h"

#include <cmath>
#include <memory>

#include "platform/image/image_source.h"

namespace quorlith {
namespace {

// A context of a fractional size rounds up, but a side that is whole up to rounding noise
// (69 ÷ (207 ÷ 1200) = 400.00000000000006) keeps its whole value.
int pixelsFor(double side) { return std::max(1, static_cast<int>(std::ceil(side - 1e-6))); }

}  // namespace

Size aspectFitSize(Size source, Size target) {
  // A zero, negative or NaN height makes the ratio meaningless, so the target is returned as it
  // is.
  if (!(source.height > 0) || !(target.height > 0)) return target;
  const double r = source.width / source.height;
  // For a 1200 × 900 source (ratio 1.333) in a 600 × 600 target, the target ratio is 1, so width
  // wins: {600, 450}.
  if (r < target.width / target.height) return {target.height * r, target.height};
  return {target.width, target.width / r};
}

std::optional<Image> imageWithImageScaledToSize(const Image& image, Size target, AspectRatio aspect) {
  if (image.isNull() || !(target.width > 0) || !(target.height > 0)) return std::nullopt;
  const Size size = aspect == AspectRatio::Keep ? aspectFitSize(image.size(), target) : target;
  // Sides are rounded up to whole pixels, with a minimum of 1, and the scale is forced to 1 so the
  // pixel size equals the size asked for.
  Image scaled = image.scaledTo(pixelsFor(size.width), pixelsFor(size.height)).withScale(1);
  if (scaled.isNull()) return std::nullopt;
  return scaled;
}

Result<Image> jpegRoundTrip(const Image& image) {
  auto bytes = image.encode(ImageFormat::Jpeg, 1.0);
  if (!bytes) return bytes.error();
  return decodeKeepingSource(std::make_shared<const std::vector<uint8_t>>(std::move(*bytes)), 1);
}

Result<Image> pngRoundTrip(const Image& image) {
  auto bytes = image.encode(ImageFormat::Png);
  if (!bytes) return bytes.error();
  return decodeKeepingSource(std::make_shared<const std::vector<uint8_t>>(std::move(*bytes)), 1);
}

}  // namespace quorlith
