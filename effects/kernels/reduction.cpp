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
Area areaOf(const LinearPicture& p, In in) {
  Rect r = in.rect("inputExtent");
  auto edge = [](double v, int limit) { return static_cast<int>(std::lround(std::clamp(v, 0.0, double(limit)))); };
  return {edge(r.minX(), p.width), edge(r.minY(), p.height), edge(r.maxX(), p.width), edge(r.maxY(), p.height)};
}

LinearPicture filledWith(LinearPicture p, const float* colour) {
  parallelRows(p.height, [&](int y0, int y1) {
    for (int y = y0; y < y1; ++y) {
      float* px = p.row(y);
      for (int x = 0; x < p.width; ++x, px += 4) std::copy(colour, colour + 4, px);
    }
  });
  return p;
}

// Per-channel extreme over the area; `better(a, b)` is true when a should replace b.
template <typename Better>
Out extreme(LinearPicture p, In in, Better better) {
  Area a = areaOf(p, in);
  if (a.empty()) return LinearPicture::transparent(p.width, p.height, p.scale);
  float best[4];
  std::copy(p.at(a.x0, a.y0), p.at(a.x0, a.y0) + 4, best);
  for (int y = a.y0; y < a.y1; ++y) {
    const float* px = p.at(a.x0, y);
    for (int x = a.x0; x < a.x1; ++x, px += 4)
      for (int c = 0; c < 4; ++c)
        if (better(px[c], best[c])) best[c] = px[c];
  }
  return filledWith(std::move(p), best);
}

// The colour of the pixel with the most (or least) alpha; ties go to the lowest x and then the
// lowest y as the platform counts it, from the bottom row up.
template <typename Better>
Out byAlpha(LinearPicture p, In in, Better better) {
  Area a = areaOf(p, in);
  if (a.empty()) return LinearPicture::transparent(p.width, p.height, p.scale);
  const float* best = p.at(a.x0, a.y1 - 1);
  for (int y = a.y1 - 1; y >= a.y0; --y) {
    const float* px = p.at(a.x0, y);
    for (int x = a.x0; x < a.x1; ++x, px += 4)
      if (better(px[3], best[3])) best = px;
  }
  float colour[4];
  std::copy(best, best + 4, colour);
  return filledWith(std::move(p), colour);
}

}  // namespace

Out areaAverage(LinearPicture p, In in) {
  Area a = areaOf(p, in);
  if (a.empty()) return LinearPicture::transparent(p.width, p.height, p.scale);
  double sum[4] = {0, 0, 0, 0};
  for (int y = a.y0; y < a.y1; ++y) {
    const float* px = p.at(a.x0, y);
    for (int x = a.x0; x < a.x1; ++x, px += 4)
      for (int c = 0; c < 4; ++c) sum[c] += px[c];
  }
  double n = static_cast<double>(a.x1 - a.x0) * (a.y1 - a.y0);
  float mean[4];
  for (int c = 0; c < 4; ++c) mean[c] = static_cast<float>(sum[c] / n);
  return filledWith(std::move(p), mean);
}

// Each row of the picture shows the average of the extent's row at the same height.
Out rowAverage(LinearPicture p, In in) {
  Area a = areaOf(p, in);
  if (a.empty()) return LinearPicture::transparent(p.width, p.height, p.scale);
  int rows = a.y1 - a.y0;
  std::vector<float> means(static_cast<size_t>(rows) * 4);
  parallelRows(rows, [&](int r0, int r1) {
    for (int r = r0; r < r1; ++r) {
      double sum[4] = {0, 0, 0, 0};
      const float* px = p.at(a.x0, a.y0 + r);
      for (int x = a.x0; x < a.x1; ++x, px += 4)
        for (int c = 0; c < 4; ++c) sum[c] += px[c];
      for (int c = 0; c < 4; ++c) means[r * 4 + c] = static_cast<float>(sum[c] / (a.x1 - a.x0));
    }
  });
  parallelRows(p.height, [&](int y0, int y1) {
    for (int y = y0; y < y1; ++y) {
      int r = std::min(rows - 1, static_cast<int>((y + 0.5) * rows / p.height));
      float* px = p.row(y);
      for (int x = 0; x < p.width; ++x, px += 4) std::copy(&means[r * 4], &means[r * 4] + 4, px);
    }
  });
  return p;
}

// Each column of the picture shows the average of the extent's column at the same place.
Out columnAverage(LinearPicture p, In in) {
  Area a = areaOf(p, in);
  if (a.empty()) return LinearPicture::transparent(p.width, p.height, p.scale);
  int columns = a.x1 - a.x0;
  std::vector<double> sums(static_cast<size_t>(columns) * 4, 0.0);
  for (int y = a.y0; y < a.y1; ++y) {
    const float* px = p.at(a.x0, y);
    for (int i = 0; i < columns * 4; ++i) sums[i] += px[i];
  }
  std::vector<float> means(sums.size());
  for (size_t i = 0; i < sums.size(); ++i) means[i] = static_cast<float>(sums[i] / (a.y1 - a.y0));
  std::vector<int> source(p.width);
  for (int x = 0; x < p.width; ++x) source[x] = std::min(columns - 1, static_cast<int>((x + 0.5) * columns / p.width));
  parallelRows(p.height, [&](int y0, int y1) {
    for (int y = y0; y < y1; ++y) {
      float* px = p.row(y);
      for (int x = 0; x < p.width; ++x, px += 4) std::copy(&means[source[x] * 4], &means[source[x] * 4] + 4, px);
    }
  });
  return p;
}

Out areaMaximum(LinearPicture p, In in) {
  return extreme(std::move(p), in, [](float a, float b) { return a > b; });
}
Out areaMinimum(LinearPicture p, In in) {
  return extreme(std::move(p), in, [](float a, float b) { return a < b; });
}
Out areaMaximumAlpha(LinearPicture p, In in) {
  return byAlpha(std::move(p), in, [](float a, float b) { return a > b; });
}
Out areaMinimumAlpha(LinearPicture p, In in) {
  return byAlpha(std::move(p), in, [](float a, float b) { return a < b; });
}

// The picture's red, green and blue histograms (256 bins of the encoded values) drawn as bars on
// black, the tallest bin reaching the top. The chart is `height` rows high and stretched over the
// picture; bins below the low limit are cut to nothing and those above the high limit drawn full.
Out histogramDisplay(LinearPicture p, In in) {
  int chartRows = static_cast<int>(std::lround(std::clamp(in.number("inputHeight"), 1.0, 200.0)));
  float high = static_cast<float>(std::clamp(in.number("inputHighLimit"), 0.0, 1.0));
  float low = static_cast<float>(std::clamp(in.number("inputLowLimit"), 0.0, 1.0));
  std::vector<double> bins(3 * 256, 0.0);
  for (int y = 0; y < p.height; ++y) {
    const float* px = p.row(y);
    for (int x = 0; x < p.width; ++x, px += 4) {
      float a = px[3];
      if (a <= 0) continue;
      for (int c = 0; c < 3; ++c) {
        int code = static_cast<int>(encodeSrgb(px[c] / a) * 255 + 0.5f);
        bins[c * 256 + code] += a;
      }
    }
  }
  double tallest = *std::max_element(bins.begin(), bins.end());
  std::vector<float> level(bins.size(), 0.0f);
  for (size_t i = 0; i < bins.size(); ++i) {
    float v = tallest > 0 ? static_cast<float>(bins[i] / tallest) : 0.0f;
    level[i] = high > low ? clamp01((v - low) / (high - low)) : (v > low ? 1.0f : 0.0f);
  }
  parallelRows(p.height, [&](int y0, int y1) {
    for (int y = y0; y < y1; ++y) {
      int chartRow = std::min(chartRows - 1, static_cast<int>((p.height - 0.5 - y) * chartRows / p.height));
      float barTop = (chartRow + 0.5f) / chartRows;
      float* px = p.row(y);
      for (int x = 0; x < p.width; ++x, px += 4) {
        int bin = std::min(255, static_cast<int>((x + 0.5) * 256 / p.width));
        for (int c = 0; c < 3; ++c) px[c] = level[c * 256 + bin] > barTop ? 1.0f : 0.0f;
        px[3] = 1;
      }
    }
  });
  return p;
}

}  // namespace quorlith::kernels
