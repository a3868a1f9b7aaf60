// The square mosaic, in one pass over the 8-bit picture: each row of cells is summed in linear
// light straight from the picture's pixels and its cells written back as 8-bit colours, so no
// picture-sized float copy is ever made.
#include <algorithm>
#include <cmath>
#include <vector>

#include "effects/kernels/kernels.h"

namespace quorlith::kernels {

// Square cells of side `scale`, one corner of the grid at the centre, each the average of the
// pixels it covers.
std::optional<Image> pixellate(const Image& picture, In in) {
  double size = std::isfinite(in.number("inputScale")) ? std::clamp(in.number("inputScale"), 1.0, 1.0e5) : 1.0;
  if (size <= 1) return picture;  // one pixel per cell
  Point c = in.point("inputCenter");
  int width = picture.pixelWidth(), height = picture.pixelHeight();
  auto cellOf = [&](int i, double centre) { return static_cast<int64_t>(std::floor((i - centre) / size + 1e-9)); };
  std::vector<int> column(width);
  int64_t firstColumn = cellOf(0, c.x);
  for (int x = 0; x < width; ++x) column[x] = static_cast<int>(cellOf(x, c.x) - firstColumn);
  int columns = column.back() + 1;
  // Rows of cells and the pixel rows each covers.
  std::vector<std::pair<int, int>> bands;
  for (int y = 0; y < height;) {
    int64_t cell = cellOf(y, c.y);
    int end = y + 1;
    while (end < height && cellOf(end, c.y) == cell) ++end;
    bands.emplace_back(y, end);
    y = end;
  }
  std::vector<uint32_t> pixels = largeBuffer<uint32_t>(static_cast<size_t>(width) * height);
  const float* table = linearDecodeTable();
  parallelRows(static_cast<int>(bands.size()), [&](int b0, int b1) {
    std::vector<float> sums(static_cast<size_t>(columns) * 4);
    std::vector<int> counts(columns);
    std::vector<uint32_t> colours(columns);
    for (int b = b0; b < b1; ++b) {
      auto [y0, y1] = bands[b];
      std::fill(sums.begin(), sums.end(), 0.0f);
      std::fill(counts.begin(), counts.end(), 0);
      for (int y = y0; y < y1; ++y) {
        const uint32_t* row = picture.scanLine(y);
        for (int x = 0; x < width; ++x) {
          uint32_t argb = row[x];
          const float* t = table + (argb >> 24) * 256;
          float* s = &sums[static_cast<size_t>(column[x]) * 4];
          s[0] += t[(argb >> 16) & 0xFF], s[1] += t[(argb >> 8) & 0xFF], s[2] += t[argb & 0xFF];
          s[3] += static_cast<float>(argb >> 24) * (1.0f / 255.0f);
          ++counts[column[x]];
        }
      }
      for (int k = 0; k < columns; ++k) {
        float mean[4];
        for (int j = 0; j < 4; ++j) mean[j] = counts[k] ? sums[k * 4 + j] / counts[k] : 0.0f;
        colours[k] = encodePixel(mean);
      }
      for (int y = y0; y < y1; ++y) {
        uint32_t* out = pixels.data() + static_cast<size_t>(y) * width;
        for (int x = 0; x < width; ++x) out[x] = colours[column[x]];
      }
    }
  });
  return Image::fromPixels(width, height, std::move(pixels), picture.scale());
}

}  // namespace quorlith::kernels
