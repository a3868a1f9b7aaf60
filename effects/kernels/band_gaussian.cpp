#include "effects/kernels/band_gaussian.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "effects/kernels/shared.h"
#include "effects/pixels/scratch_rows.h"

namespace quorlith::kernels {
namespace {

cv::Mat matOf(LinearPicture& p) { return cv::Mat(p.height, p.width, CV_32FC4, p.pixels.get()); }

std::vector<AreaReduction::Share> areaShares(int sourceSize, int size) {
  double scale = 1. / (static_cast<double>(size) / sourceSize);
  std::vector<AreaReduction::Share> shares;
  for (int d = 0; d < size; ++d) {
    double f1 = d * scale, f2 = f1 + scale, cell = std::min(scale, sourceSize - f1);
    int s2 = std::min(static_cast<int>(std::floor(f2)), sourceSize - 1);
    int s1 = std::min(static_cast<int>(std::ceil(f1)), s2);
    if (s1 - f1 > 1e-3) shares.push_back({d, s1 - 1, static_cast<float>((s1 - f1) / cell)});
    for (int s = s1; s < s2; ++s) shares.push_back({d, s, static_cast<float>(1.0 / cell)});
    if (f2 - s2 > 1e-3) shares.push_back({d, s2, static_cast<float>(std::min(std::min(f2 - s2, 1.), cell) / cell)});
  }
  return shares;
}

}  // namespace

// The whole picture averaged down to `columns` × `rows` (INTER_AREA), band by band of reduced
// rows, each from just the picture rows it covers. Sizes that are whole multiples go through
// OpenCV's own reduction band by band; others are weighed here exactly as OpenCV weighs them for
// the whole picture (each source row reduced across, then the rows summed by their shares), so
// the result comes out the same as the whole-picture reduction either way.
AreaReduction::AreaReduction(const Image& picture, int columns, int rows)
    : picture_(picture), columns_(columns), rows_(rows) {
  int width = picture.pixelWidth(), height = picture.pixelHeight();
  whole_ = width % columns == 0 && height % rows == 0;
  if (whole_) return;
  across_ = areaShares(width, columns);
  down_ = areaShares(height, rows);
  // Where each reduced row's shares begin in `down_`.
  firstShare_.assign(rows + 1, down_.size());
  for (size_t i = down_.size(); i-- > 0;) firstShare_[down_[i].to] = i;
}

void AreaReduction::rows(int r0, int r1, float* out) const {
  const Image& picture = picture_;
  int width = picture.pixelWidth(), height = picture.pixelHeight(), columns = columns_;
  if (whole_) {
    int factor = height / rows_;
    ScratchRows band(width, (r1 - r0) * factor);
    decodeLinearRowsInto(picture, r0 * factor, r1 * factor, *band);
    cv::Mat target(r1 - r0, columns, CV_32FC4, out);
    cv::resize(matOf(*band), target, target.size(), 0, 0, cv::INTER_AREA);
    return;
  }
  const std::vector<Share>&across = across_, &down = down_;
  const std::vector<size_t>& firstShare = firstShare_;
  int top = down[firstShare[r0]].from, bottom = down[firstShare[r1] - 1].from + 1;
  ScratchRows source(width, bottom - top);
  decodeLinearRowsInto(picture, top, bottom, *source);
  std::vector<float> sum(static_cast<size_t>(columns) * 4), buffer(sum.size());
  for (int r = r0; r < r1; ++r) {
    for (size_t i = firstShare[r]; i < firstShare[r + 1]; ++i) {
      const float* s = source->row(down[i].from - top);
      std::fill(buffer.begin(), buffer.end(), 0.0f);
      for (const Share& share : across)
        for (int c = 0; c < 4; ++c) buffer[share.to * 4 + c] = buffer[share.to * 4 + c] + s[share.from * 4 + c] * share.weight;
      float beta = down[i].weight;
      if (i == firstShare[r]) {
        for (size_t k = 0; k < sum.size(); ++k) sum[k] = beta * buffer[k];
      } else {
        for (size_t k = 0; k < sum.size(); ++k) sum[k] += beta * buffer[k];
      }
    }
    std::copy(sum.begin(), sum.end(), out + static_cast<size_t>(r - r0) * columns * 4);
  }
}

LinearPicture areaReducedCopy(const Image& picture, int columns, int rows) {
  AreaReduction reduction(picture, columns, rows);
  LinearPicture reduced = LinearPicture::uninitialised(columns, rows, picture.scale());
  forEachBand(rows, 16, [&](int r0, int r1) { reduction.rows(r0, r1, reduced.row(r0)); });
  return reduced;
}

namespace {

LinearPicture reducedCopy(const Image& picture, int factor) {
  int width = picture.pixelWidth(), height = picture.pixelHeight();
  return areaReducedCopy(picture, (width + factor - 1) / factor, (height + factor - 1) / factor);
}

}  // namespace

BandGaussian::BandGaussian(const Image& picture, double sigma)
    : sigma_(sigma), width_(picture.pixelWidth()), height_(picture.pixelHeight()) {
  if (!(sigma > 0.05) || width_ <= 0 || height_ <= 0) return;
  if (sigma <= 2.5) {
    way_ = Way::Direct;
    halo_ = gaussianReach(sigma);
    return;
  }
  // Past σ = 6 the blurred picture has no detail a half- or quarter-size copy cannot hold.
  int factor = sigma > 16 ? 4 : (sigma > 6 ? 2 : 1);
  if (factor == 1 || width_ < 8 * factor || height_ < 8 * factor) {
    way_ = Way::Boxes;
    for (int width : boxWidthsForGaussian(sigma)) {
      if (width <= 1) continue;
      boxes_.push_back(width);
      halo_ += width / 2;
    }
    if (boxes_.empty()) way_ = Way::None;
    return;
  }
  way_ = Way::Reduced;
  reduced_ = reducedCopy(picture, factor);
  double rest = std::sqrt(std::max(0.0, sigma * sigma - 0.5 * factor * factor)) / factor;
  boxPassesForGaussian(reduced_, rest);
}

void BandGaussian::blur(Band& band, LinearPicture& out) const {
  if (out.width != width_ || out.height != band.rows()) throw std::logic_error("BandGaussian: output of the wrong shape");
  LinearPicture& context = band.context();
  cv::Mat inner = matOf(context).rowRange(band.above(), band.above() + band.rows()), target = matOf(out);
  switch (way_) {
    case Way::None:
      inner.copyTo(target);
      return;
    case Way::Direct: {
      // The band's rows sit inside the context, so the kernel reads real neighbours across the
      // band's edges and repeats only the picture's own edge rows.
      int size = 2 * halo_ + 1;
      cv::GaussianBlur(inner, target, cv::Size(size, size), sigma_, sigma_, cv::BORDER_REPLICATE);
      return;
    }
    case Way::Boxes: {
      // Every pass but the last runs over the whole context, repeating its edge rows; those wrong
      // rows reach no further in than the passes' radii, which the halo covers.
      ScratchRows first(width_, context.height), second(width_, context.height);
      cv::Mat current = matOf(context), a = matOf(*first), b = matOf(*second);
      for (size_t i = 0; i + 1 < boxes_.size(); ++i) {
        cv::Mat& next = i % 2 == 0 ? a : b;
        cv::blur(current, next, cv::Size(boxes_[i], boxes_[i]), cv::Point(-1, -1), cv::BORDER_REPLICATE);
        current = next;
      }
      cv::Mat last = current.rowRange(band.above(), band.above() + band.rows());
      cv::blur(last, target, cv::Size(boxes_.back(), boxes_.back()), cv::Point(-1, -1), cv::BORDER_REPLICATE);
      return;
    }
    case Way::Reduced:
      upscaleRows(band.first(), band.end(), out);
      return;
  }
}

// Bilinear scaling back up as cv::resize does it for the whole picture (pixel centres aligned,
// the edge rows held): each output row mixes two reduced rows already scaled up across.
void BandGaussian::upscaleRows(int first, int end, LinearPicture& out) const {
  upscaleRowsInto(reduced_, width_, height_, first, end, out);
}

void upscaleRowsInto(const LinearPicture& reduced, int width, int height, int first, int end, LinearPicture& out) {
  int rows = reduced.height;
  double scale = 1.0 / (static_cast<double>(height) / rows);
  auto sourceRow = [&](int y, float& fraction) {
    float f = static_cast<float>((y + 0.5) * scale - 0.5);
    int row = static_cast<int>(std::floor(f));
    fraction = f - row;
    return row;
  };
  float unused;
  int top = std::clamp(sourceRow(first, unused), 0, rows - 1);
  int bottom = std::clamp(sourceRow(end - 1, unused) + 1, 0, rows - 1);
  ScratchRows across(width, bottom - top + 1);
  cv::Mat wide = matOf(*across);
  cv::Mat source(rows, reduced.width, CV_32FC4, const_cast<float*>(reduced.pixels.get()));
  cv::resize(source.rowRange(top, bottom + 1), wide, wide.size(), 0, 0, cv::INTER_LINEAR);
  for (int y = first; y < end; ++y) {
    float fraction;
    int row = sourceRow(y, fraction);
    const float* s0 = across->row(std::clamp(row, 0, rows - 1) - top);
    const float* s1 = across->row(std::clamp(row + 1, 0, rows - 1) - top);
    float b0 = 1.0f - fraction, b1 = fraction;
    float* o = out.row(y - first);
    for (int i = 0; i < width * 4; ++i) o[i] = s0[i] * b0 + s1[i] * b1;
  }
}

}  // namespace quorlith::kernels
