#pragma once
// The 8-bit picture a warp reads, with the size its kernel works with. Warps made from it sample
// the 8-bit pixels directly (decoding the four around each sample into linear light) and write
// the 8-bit result row by row: no picture-sized float copy is held, so their working
// memory is a few rows. `return source;` gives the picture back unchanged.
#include "platform/image/image.h"

namespace quorlith::kernels {

struct WarpSource {
  WarpSource(const Image& picture)  // NOLINT: kernels take the picture as it is handed to them
      : image(picture), width(picture.pixelWidth()), height(picture.pixelHeight()), scale(picture.scale()) {}
  operator Image() const { return image; }  // NOLINT
  const Image& image;
  int width, height;
  double scale;
};

}  // namespace quorlith::kernels
