#pragma once
// Placing a finished stroke in its layer: the stroke's picture is cut to the box of its visible
// pixels widened by three pixels on every side — the margin clipped by the canvas — and the
// layer's picture view takes the cut picture with the frame that keeps every pixel exactly where
// it was drawn.
//
//   auto cut = trimStroke(picture, 0, 0, {0, 0, 2160, 2160});
//   if (cut) placeTrimmedStroke(*view, *cut, screen.scale);

#include <optional>

#include "platform/image/image.h"
#include "platform/view/image_view.h"

namespace quorlith {

inline constexpr int kStrokeMargin = 3;  // pixels

struct TrimmedStroke {
  Image picture;  // box-sized, scale 1
  PixelRect box;  // where it lies on the canvas, in pixels
};

// `picture`'s top-left pixel is canvas pixel (originX, originY); `canvas` is the canvas's pixel rectangle.
// Nothing for a picture without a visible pixel on the canvas.
std::optional<TrimmedStroke> trimStroke(const Image& picture, int originX, int originY, PixelRect canvas,
                                        int margin = kStrokeMargin);

// The view shows the cut picture over its box divided by the screen scale.
void placeTrimmedStroke(ImageView& view, const TrimmedStroke& stroke, double scale);

}  // namespace quorlith
