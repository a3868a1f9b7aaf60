#pragma once
// The trim box: the bounding box, in pixels, of a picture's visible (alpha ≠ 0) pixels, and
// cutting a picture down to a box. Every source that places a picture trims it first.
//
//   Rect box = cropRectForImage(drawing);          // {{x, y}, {w, h}} in pixels
//   Image trimmed = cropImage(drawing, box);       // scale 1

#include <memory>

#include "platform/geometry/geometry.h"
#include "platform/image/bitmap_context.h"
#include "platform/image/image.h"

namespace quorlith {

// Holds every visible pixel: a single visible pixel at (5, 7) gives {{5, 7}, {1, 1}}. A picture
// without a visible pixel gives the inverted box {{W, H}, {-W, -H}}; a null picture gives zero.
Rect cropRectForImage(const Image& image);

// The part of the picture inside `rect` (pixels; clipped to the picture), at scale 1. An empty or
// inverted box leaves the picture uncut.
Image cropImage(const Image& image, const Rect& rect);

// A transparent drawing surface of the picture's pixel size at scale 1 with the picture drawn in
// it, or nothing for a null picture.
std::unique_ptr<BitmapContext> newARGBBitmapContextFromImage(const Image& image);

}  // namespace quorlith
