// Reductions: the platform's filters give a single pixel, a column or a row. Here that small
// result is stretched over the whole picture, so the user sees the average (or extreme) colour
// filling the frame, each row's average across its row, each column's down its column.
#include <algorithm>
#include <cmath>
#include <vector>

#include "effects/kernels/kernels.h"
#include "effects/kernels/shared.h"

namespace quorlith::kernels {
namespace {

struct Area {
  int x0, y0, x1, y1;  // pixel bounds, end exclusive
  bool empty() const { return x1 <= x0 || y1 <= y0; }
};

// The extent's pixels inside the picture: those whose centres it holds.
Area areaOf(const WarpSource& p, In in) {
  Rect r = in.rect("inputExtent");
  auto edge = [](double v, int limit) { return static_cast<int>(std::lround(std::clamp(v, 0.0, double(limit)))); };
  return {edge(r.minX(), p.width), edge(r.minY(), p.height), edge(r.maxX(), p.width), edge(r.maxY(), p.height)};
}

// One pixel of the 8-bit picture in linear light.
void linearAt(const WarpSource& p, int x, int y, float* rgba) { decodePixel(p.image.scanLine(y)[x], rgba); }

Image filledWith(const WarpSource& p, const float* colour) {
  uint32_t code = encodePixel(colour);
  return paintPixels(p, [&](int, int) { return code; });
}

// Per-channel extreme over the area; `better(a, b)` is true when a should replace b.
template <typename Better>
Direct extreme(const WarpSource& p, In in, Better better) {
  Area a = areaOf(p, in);
  if (a.empty()) return clearPicture(p);
  float best[4], px[4];
  linearAt(p, a.x0, a.y0, best);
  for (int y = a.y0; y < a.y1; ++y)
    for (int x = a.x0; x < a.x1; ++x) {
      linearAt(p, x, y, px);
      for (int c = 0; c < 4; ++c)
        if (better(px[c], best[c])) best[c] = px[c];
    }
  return filledWith(p, best);
}

// The colour of the pixel with the most (or least) alpha; ties go to the lowest x and then the
// lowest y as the platform counts it, from the bottom row up.
template <typename Better>
Direct byAlpha(const WarpSource& p, In in, Better better) {
  Area a = areaOf(p, in);
  if (a.empty()) return clearPicture(p);
  int bestX = a.x0, bestY = a.y1 - 1;
  float bestAlpha = static_cast<float>(p.image.scanLine(bestY)[bestX] >> 24);
  for (int y = a.y1 - 1; y >= a.y0; --y) {
    const uint32_t* row = p.image.scanLine(y);
    for (int x = a.x0; x < a.x1; ++x) {
      float alpha = static_cast<float>(row[x] >> 24);
      if (better(alpha, bestAlpha)) bestAlpha = alpha, bestX = x, bestY = y;
    }
  }
  float colour[4];
  linearAt(p, bestX, bestY, colour);
  return filledWith(p, colour);
}

}  // namespace

Direct areaAverage(WarpSource p, In in) {
  Area a = areaOf(p, in);
  if (a.empty()) return clearPicture(p);
  double sum[4] = {0, 0, 0, 0};
  float px[4];
  for (int y = a.y0; y < a.y1; ++y)
    for (int x = a.x0; x < a.x1; ++x) {
      linearAt(p, x, y, px);
      for (int c = 0; c < 4; ++c) sum[c] += px[c];
    }
  double n = static_cast<double>(a.x1 - a.x0) * (a.y1 - a.y0);
  float mean[4];
  for (int c = 0; c < 4; ++c) mean[c] = static_cast<float>(sum[c] / n);
  return filledWith(p, mean);
}

// Each row of the picture shows the average of the extent's row at the same height.
Direct rowAverage(WarpSource p, In in) {
  Area a = areaOf(p, in);
  if (a.empty()) return clearPicture(p);
  int rows = a.y1 - a.y0;
  std::vector<uint32_t> means(rows);
  parallelRows(rows, [&](int r0, int r1) {
    float px[4];
    for (int r = r0; r < r1; ++r) {
      double sum[4] = {0, 0, 0, 0};
      for (int x = a.x0; x < a.x1; ++x) {
        linearAt(p, x, a.y0 + r, px);
        for (int c = 0; c < 4; ++c) sum[c] += px[c];
      }
      float mean[4];
      for (int c = 0; c < 4; ++c) mean[c] = static_cast<float>(sum[c] / (a.x1 - a.x0));
      means[r] = encodePixel(mean);
    }
  });
  return paintPixels(p, [&](int, int y) { return means[std::min(rows - 1, static_cast<int>((y + 0.5) * rows / p.height))]; });
}

// Each column of the picture shows the average of the extent's column at the same place.
Direct columnAverage(WarpSource p, In in) {
  Area a = areaOf(p, in);
  if (a.empty()) return clearPicture(p);
  int columns = a.x1 - a.x0;
  std::vector<double> sums(static_cast<size_t>(columns) * 4, 0.0);
  float px[4];
  for (int y = a.y0; y < a.y1; ++y)
    for (int i = 0; i < columns; ++i) {
      linearAt(p, a.x0 + i, y, px);
      for (int c = 0; c < 4; ++c) sums[i * 4 + c] += px[c];
    }
  std::vector<uint32_t> means(columns);
  for (int i = 0; i < columns; ++i) {
    float mean[4];
    for (int c = 0; c < 4; ++c) mean[c] = static_cast<float>(sums[i * 4 + c] / (a.y1 - a.y0));
    means[i] = encodePixel(mean);
  }
  std::vector<int> source(p.width);
  for (int x = 0; x < p.width; ++x) source[x] = std::min(columns - 1, static_cast<int>((x + 0.5) * columns / p.width));
  return paintPixels(p, [&](int x, int) { return means[source[x]]; });
}

Direct areaMaximum(WarpSource p, In in) {
  return extreme(p, in, [](float a, float b) { return a > b; });
}
Direct areaMinimum(WarpSource p, In in) {
  return extreme(p, in, [](float a, float b) { return a < b; });
}
Direct areaMaximumAlpha(WarpSource p, In in) {
  return byAlpha(p, in, [](float a, float b) { return a > b; });
}
Direct areaMinimumAlpha(WarpSource p, In in) {
  return byAlpha(p, in, [](float a, float b) { return a < b; });
}

// The picture's red, green and blue histograms (256 bins of the encoded values) drawn as bars on
// black, the tallest bin reaching the top. The chart is `height` rows high and stretched over the
// picture; bins below the low limit are cut to nothing and those above the high limit drawn full.
Direct histogramDisplay(WarpSource p, In in) {
  int chartRows = static_cast<int>(std::lround(std::clamp(in.number("inputHeight"), 1.0, 200.0)));
  float high = static_cast<float>(std::clamp(in.number("inputHighLimit"), 0.0, 1.0));
  float low = static_cast<float>(std::clamp(in.number("inputLowLimit"), 0.0, 1.0));
  std::vector<double> bins(3 * 256, 0.0);
  float px[4];
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      linearAt(p, x, y, px);
      float a = px[3];
      if (a <= 0) continue;
      for (int c = 0; c < 3; ++c) {
        int code = static_cast<int>(encodeSrgb(px[c] / a) * 255 + 0.5f);
        bins[c * 256 + code] += a;
      }
    }
  double tallest = *std::max_element(bins.begin(), bins.end());
  std::vector<float> level(bins.size(), 0.0f);
  for (size_t i = 0; i < bins.size(); ++i) {
    float v = tallest > 0 ? static_cast<float>(bins[i] / tallest) : 0.0f;
    level[i] = high > low ? clamp01((v - low) / (high - low)) : (v > low ? 1.0f : 0.0f);
  }
  return paintPixels(p, [&](int x, int y) {
    int chartRow = std::min(chartRows - 1, static_cast<int>((p.height - 0.5 - y) * chartRows / p.height));
    float barTop = (chartRow + 0.5f) / chartRows;
    int bin = std::min(255, static_cast<int>((x + 0.5) * 256 / p.width));
    uint32_t argb = 0xFF000000u;
    for (int c = 0; c < 3; ++c)
      if (level[c * 256 + bin] > barTop) argb |= 0xFFu << (16 - 8 * c);
    return argb;
  });
}

}  // namespace quorlith::kernels
