/*
 * Turns a picture into a new one of the same size, band by band. mapBands allocates the whole
 * 32-bit output once and splits the rows into bands with bandRowsFor. For each band it decodes the
 * band's rows plus their halo into float scratch rows, lets the kernel fill a result buffer, and
 * encodes that buffer straight into the output at the band's first row. forEachBand hands the
 * bands to OpenCV's parallel_for_.
 */
#include "effects/pixels/bands.h"

#include <opencv2/core.hpp>

#include <algorithm>
#include <vector>

namespace quorlith {

// With halo 10 and the default minimum of 32, Roomy gives max(32, 80, 1) = 80 rows and Lean gives
// max(32, 30, 1) = 32. A negative halo counts as 0.
int bandRowsFor(int halo, int minimumRows, BandDepth depth) {
  const int halos = depth == BandDepth::Roomy ? 8 : 3;
  return std::max({minimumRows, halos * std::max(halo, 0), 1});
}

void forEachBand(int rows, int bandRows, const std::function<void(int, int)>& body) {
  if (rows <= 0) return;
  bandRows = std::max(bandRows, 1);
  // Rounds up, so 100 rows in bands of 32 make 4 bands, and the last one is [96, 100).
  int bands = (rows + bandRows - 1) / bandRows;
  auto run = [&](const cv::Range& range) {
    for (int b = range.start; b < range.end; ++b) body(b * bandRows, std::min(rows, (b + 1) * bandRows));
  };
  // A single band runs on the calling thread. Otherwise the stripe count equals the band count, so
  // each band is one unit of parallel work.
  if (bands == 1) {
    run(cv::Range(0, 1));
    return;
  }
  cv::parallel_for_(cv::Range(0, bands), run, bands);
}

Image mapBands(const Image& picture, int halo, const std::function<void(Band&)>& kernel, int minimumRows,
               BandDepth depth) {
  int width = picture.pixelWidth(), height = picture.pixelHeight();
  if (picture.isNull() || width <= 0 || height <= 0) return Image();
  halo = std::clamp(halo, 0, height);
  std::vector<uint32_t> pixels = largeBuffer<uint32_t>(static_cast<size_t>(width) * height);
  forEachBand(height, bandRowsFor(halo, minimumRows, depth), [&](int first, int end) {
    // Near the picture's edges the context is cut off at row 0 and at the last row. That is why
    // Band::above() can be smaller than the halo.
    int top = std::max(0, first - halo), bottom = std::min(height, end + halo);
    ScratchRows context(width, bottom - top, picture.scale());
    decodeLinearRowsInto(picture, top, bottom, *context);
    ScratchRows result(width, end - first, picture.scale());
    Band band(first, end, first - top, context, result);
    kernel(band);
    encodeLinearInto(*result, pixels.data() + static_cast<size_t>(first) * width);
  });
  return Image::fromPixels(width, height, std::move(pixels), picture.scale());
}

}  // namespace quorlith
