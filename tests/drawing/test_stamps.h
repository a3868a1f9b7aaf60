#pragma once
// Small stamp pictures made in the test, for the brush.
//
//   Image stamp = squareStamp(40);   // opaque, with a soft rim

#include <algorithm>
#include <vector>

#include "platform/color/color.h"
#include "platform/image/image.h"

namespace quorlith::testing {

// A stamp of `side` pixels: opaque inside, fading to nothing over its outer quarter.
inline Image squareStamp(int side = 40) {
  std::vector<uint32_t> pixels(static_cast<size_t>(side) * side);
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      const int edge = std::min({x, y, side - 1 - x, side - 1 - y});
      const double a = std::min(1.0, edge / (side / 4.0));
      pixels[static_cast<size_t>(y) * side + x] = Color::rgba(0, 0, 0, a).premultipliedArgb();
    }
  return Image::fromPixels(side, side, std::move(pixels));
}

// A stamp opaque all over.
inline Image solidStamp(int side = 16) { return Image::filled(side, side, Color::black()); }

}  // namespace quorlith::testing
