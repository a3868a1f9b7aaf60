#pragma once
// Resampling a design for export. With the aspect kept, the picture fits inside the requested
// size and touches it on one side; the result is always at scale 1 (one pixel a point, whatever
// the screen), so its pixel size is the size asked for. A JPEG round trip drops transparency.
//
//   std::optional<Image> fitted = imageWithImageScaledToSize(flat, {600, 600}, AspectRatio::Keep);
//   Image opaque = jpegRoundTrip(flat);   // quality 1.0, decoded at scale 1

#include <optional>

#include "platform/geometry/geometry.h"
#include "platform/image/image.h"
#include "platform/result/result.h"

namespace quorlith {

enum class AspectRatio { Keep, Stretch };

// Nothing for a null picture or an empty target.
std::optional<Image> imageWithImageScaledToSize(const Image& image, Size target, AspectRatio aspect);

// The size a picture of `source` gets inside `target` with the aspect kept, before rounding.
Size aspectFitSize(Size source, Size target);

// Encoded as JPEG at quality 1.0 and decoded again at scale 1: opaque, and holding its JPEG bytes.
Result<Image> jpegRoundTrip(const Image& image);

// Encoded as PNG and decoded again at scale 1, holding its PNG bytes: what a PNG export hands out.
Result<Image> pngRoundTrip(const Image& image);

}  // namespace quorlith
