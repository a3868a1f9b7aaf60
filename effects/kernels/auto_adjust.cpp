// The automatic corrections: they look at the picture and decide their own settings.
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

#include "effects/kernels/kernels.h"
#include "effects/kernels/shared.h"

namespace quorlith::kernels {
namespace {

float encode(float v) { return encodeSrgb(v); }
float decode(float v) { return decodeSrgb(v); }

// The encoded level below which `fraction` of the (alpha-weighted) pixels lie.
float percentile(const std::vector<double>& histogram, double total, double fraction) {
  double seen = 0;
  for (size_t i = 0; i < histogram.size(); ++i) {
    seen += histogram[i];
    if (seen >= fraction * total) return static_cast<float>(i) / (histogram.size() - 1);
  }
  return 1;
}

}  // namespace

// Auto levels, mid-tone and vibrance: the darkest and brightest half per cent of the picture are
// stretched to black and white (when the picture does not already span the range), the median is
// brought towards mid-grey with a gentle gamma, and dull pictures gain some colour. A picture that
// is already well spread and colourful comes back almost unchanged.
Out autoEnhance(LinearPicture p, In) {
  constexpr int kBins = 1024;
  std::vector<double> histogram(kBins, 0.0);
  double total = 0, saturationSum = 0;
  for (int y = 0; y < p.height; y += std::max(1, p.height / 512)) {
    const float* px = p.row(y);
    int step = std::max(1, p.width / 512);
    for (int x = 0; x < p.width; x += step) {
      const float* q = px + 4 * x;
      if (q[3] <= 0) continue;
      float r = encode(q[0] / q[3]), g = encode(q[1] / q[3]), b = encode(q[2] / q[3]);
      float l = 0.299f * r + 0.587f * g + 0.114f * b;
      histogram[static_cast<int>(l * (kBins - 1) + 0.5f)] += q[3];
      float mx = std::max({r, g, b}), mn = std::min({r, g, b});
      saturationSum += (mx > 0 ? (mx - mn) / mx : 0) * q[3];
      total += q[3];
    }
  }
  if (total <= 0) return p;
  float low = percentile(histogram, total, 0.005), high = percentile(histogram, total, 0.995);
  bool stretch = high - low > 0.1f && (low > 0.02f || high < 0.98f);
  if (!stretch) low = 0, high = 1;
  float median = (percentile(histogram, total, 0.5) - low) / (high - low);
  float gamma = median > 0.02f && median < 0.98f ? std::clamp(std::log(0.5f) / std::log(median), 0.75f, 1.33f) : 1.0f;
  // Mid-tones move only part of the way: a correction, not a normalisation.
  gamma = 1 + 0.5f * (gamma - 1);
  float meanSaturation = static_cast<float>(saturationSum / total);
  float vibrance = std::clamp(0.35f - meanSaturation, 0.0f, 0.25f);
  // Levels and mid-tone depend on the encoded value alone: one table for both.
  CurveTable tone([&](double v) { return std::pow(std::clamp((v - low) / (high - low), 0.0, 1.0), 1 / gamma); });
  forEachStraightColour(p, [&](float& r, float& g, float& b, float&) {
    float e[3] = {tone(encode(r)), tone(encode(g)), tone(encode(b))};
    float mx = std::max({e[0], e[1], e[2]}), mn = std::min({e[0], e[1], e[2]});
    float factor = 1 + vibrance * (1 - (mx > 0 ? (mx - mn) / mx : 0));
    float l = 0.299f * e[0] + 0.587f * e[1] + 0.114f * e[2];
    for (float& v : e) v = clamp01(l + (v - l) * factor);
    r = decode(e[0]), g = decode(e[1]), b = decode(e[2]);
  });
  return p;
}

// Red eyes: small, round patches of strongly saturated red (a flash in the pupil) are found as
// connected regions and their red is taken down to the level of green and blue, darkened a
// little, with a soft edge. Large red areas (a shirt, a wall) are left alone.
Out autoRedEye(LinearPicture p, In) {
  cv::Mat mask(p.height, p.width, CV_8U);
  std::vector<float> redness(p.pixelCount(), 0.0f);
  for (int y = 0; y < p.height; ++y) {
    const float* px = p.row(y);
    auto* m = mask.ptr<uint8_t>(y);
    for (int x = 0; x < p.width; ++x, px += 4) {
      float a = px[3];
      float r = a > 0 ? encode(px[0] / a) : 0, g = a > 0 ? encode(px[1] / a) : 0, b = a > 0 ? encode(px[2] / a) : 0;
      float red = r - std::max(g, b);
      redness[static_cast<size_t>(y) * p.width + x] = red;
      m[x] = (a > 0.5f && r > 0.35f && red > 0.25f && r > 1.8f * std::max(g, b)) ? 255 : 0;
    }
  }
  cv::Mat labels, stats, centroids;
  int count = cv::connectedComponentsWithStats(mask, labels, stats, centroids, 8, CV_32S);
  double pictureArea = static_cast<double>(p.width) * p.height;
  for (int i = 1; i < count; ++i) {
    int area = stats.at<int>(i, cv::CC_STAT_AREA);
    int bw = stats.at<int>(i, cv::CC_STAT_WIDTH), bh = stats.at<int>(i, cv::CC_STAT_HEIGHT);
    double aspect = static_cast<double>(bw) / bh;
    bool round = aspect > 0.5 && aspect < 2 && area >= 0.5 * bw * bh;
    if (area < 4 || area > 0.01 * pictureArea || !round) continue;
    // Correct the patch and a margin around it, where the red fades out.
    int margin = std::max(1, std::max(bw, bh) / 4);
    int x0 = std::max(0, stats.at<int>(i, cv::CC_STAT_LEFT) - margin);
    int y0 = std::max(0, stats.at<int>(i, cv::CC_STAT_TOP) - margin);
    int x1 = std::min(p.width, stats.at<int>(i, cv::CC_STAT_LEFT) + bw + margin);
    int y1 = std::min(p.height, stats.at<int>(i, cv::CC_STAT_TOP) + bh + margin);
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        float red = redness[static_cast<size_t>(y) * p.width + x];
        float weight = smoothstep(0.05f, 0.25f, red);
        if (weight <= 0) continue;
        float* q = p.at(x, y);
        float target = std::max(q[1], q[2]) * 0.85f;
        q[0] += weight * (target - q[0]);
        q[1] *= 1 - 0.15f * weight;
        q[2] *= 1 - 0.15f * weight;
      }
  }
  return p;
}

}  // namespace quorlith::kernels
