// Sharpening, convolution and local tone: unsharp masks, the user's convolution kernels, gloom
// and the highlight/shadow adjustment.
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

#include "effects/kernels/band_gaussian.h"
#include "effects/kernels/kernels.h"
#include "effects/kernels/shared.h"
#include "effects/pixels/bands.h"

namespace quorlith::kernels {
namespace {

cv::Mat matOf(LinearPicture& p) { return cv::Mat(p.height, p.width, CV_32FC4, p.pixels.get()); }

double radiusOf(In in, const char* key = "inputRadius") { return std::clamp(in.number(key), 0.0, 2000.0); }

}  // namespace

// Only the luminance is sharpened: the same amount is added to red, green and blue, so colours
// keep their hue and no coloured halos appear.
std::optional<Image> sharpenLuminance(const Image& picture, In in) {
  double radius = radiusOf(in);
  float amount = static_cast<float>(std::clamp(in.number("inputSharpness"), -100.0, 100.0));
  if (radius <= 0 || amount == 0) return picture;
  // The luminance of the blurred picture is the blurred luminance; both made band by band.
  BandGaussian blur(picture, radius);
  return mapBands(picture, blur.halo(), [&](Band& band) {
    LinearPicture& out = band.result();
    blur.blur(band, out);
    for (int r = 0; r < band.rows(); ++r) {
      const float* px = band.context().row(band.above() + r);
      float* o = out.row(r);
      for (int x = 0; x < out.width; ++x, px += 4, o += 4) {
        float delta = amount * (luminance(px[0], px[1], px[2]) - luminance(o[0], o[1], o[2]));
        o[0] = px[0] + delta, o[1] = px[1] + delta, o[2] = px[2] + delta, o[3] = px[3];
      }
    }
    clampPremultiplied(out);
  });
}

// out = in + intensity × (in − Gaussian(in)), band by band: the blurred rows are made beside the
// band's own and combined at once.
std::optional<Image> unsharpMask(const Image& picture, In in) {
  double radius = radiusOf(in);
  float intensity = static_cast<float>(std::clamp(in.number("inputIntensity"), -100.0, 100.0));
  if (radius <= 0 || intensity == 0) return picture;
  BandGaussian blur(picture, radius);
  return mapBands(picture, blur.halo(), [&](Band& band) {
    LinearPicture& out = band.result();
    blur.blur(band, out);
    cv::Mat m = matOf(band.context()).rowRange(band.above(), band.above() + band.rows()), b = matOf(out);
    cv::addWeighted(m, 1 + intensity, b, -intensity, 0, b);
    clampPremultiplied(out);
  });
}

// The weights row by row, the first row above the pixel, applied to all four premultiplied
// channels, plus the bias; results clamped to valid colour.
std::optional<Image> convolution(const Image& picture, In in, int columns, int rows) {
  std::vector<double> weights = in.vector("inputWeights");
  weights.resize(static_cast<size_t>(columns) * rows, 0.0);
  cv::Mat kernel(rows, columns, CV_32F);
  for (int i = 0; i < columns * rows; ++i)
    kernel.at<float>(i / columns, i % columns) = std::isfinite(weights[i]) ? static_cast<float>(weights[i]) : 0.0f;
  double bias = std::isfinite(in.number("inputBias")) ? in.number("inputBias") : 0;
  // The band's rows sit inside its context, so the kernel reads real neighbours across the band's
  // edges and repeats only the picture's own edge rows.
  return mapBands(picture, rows / 2, [&](Band& band) {
    cv::Mat inner = matOf(band.context()).rowRange(band.above(), band.above() + band.rows()), out = matOf(band.result());
    cv::filter2D(inner, out, -1, kernel, cv::Point(-1, -1), bias, cv::BORDER_REPLICATE);
    clampPremultiplied(band.result());
  });
}

// Dulls the highlights: each channel pulled towards the darker of itself and its blurred
// surroundings, by the intensity.
std::optional<Image> gloom(const Image& picture, In in) {
  double radius = radiusOf(in);
  float intensity = static_cast<float>(std::clamp(in.number("inputIntensity"), 0.0, 1.0));
  if (radius <= 0 || intensity == 0) return picture;
  BandGaussian blur(picture, radius);
  return mapBands(picture, blur.halo(), [&](Band& band) {
    LinearPicture& out = band.result();
    blur.blur(band, out);
    for (int y = 0; y < band.rows(); ++y) {
      const float* px = band.context().row(band.above() + y);
      float* b = out.row(y);  // the blurred pixel, then the result in its place
      for (int i = 0; i < out.width * 4; ++i) b[i] = (i & 3) != 3 ? px[i] + intensity * (std::min(px[i], b[i]) - px[i]) : px[i];
    }
  });
}

// Local tone mapping: the neighbourhood brightness (luminance blurred over the radius) decides how
// much a pixel is lifted (shadow amount, in dark surroundings) or pulled down (highlight amount
// below 1, in bright ones); the ratio is applied to the colour, so detail and hue are kept.
std::optional<Image> highlightShadowAdjust(const Image& picture, In in) {
  float shadow = static_cast<float>(std::clamp(in.number("inputShadowAmount"), -1.0, 1.0));
  float highlight = static_cast<float>(std::clamp(in.number("inputHighlightAmount"), 0.0, 1.0));
  if (shadow == 0 && highlight == 1) return picture;
  CurveTable power([](double g) { return std::pow(2 * g, 2.2); });  // gains 0…2
  auto toLinearGain = [&](float g) { return power(g / 2); };
  // The surroundings' brightness: the luminance of the blurred picture, made band by band.
  BandGaussian blur(picture, radiusOf(in) * 4);
  return mapBands(picture, blur.halo(), [&](Band& band) {
    LinearPicture& out = band.result();
    blur.blur(band, out);
    for (int r = 0; r < band.rows(); ++r) {
      const float* px = band.context().row(band.above() + r);
      float* o = out.row(r);
      for (int x = 0; x < out.width; ++x, px += 4, o += 4) {
        float base = luminance(o[0], o[1], o[2]);
        std::copy_n(px, 4, o);
        if (px[3] <= 0) continue;
        // Work on the encoded brightness, where "shadows" and "highlights" mean what they look like.
        float level = encodeSrgb(base / px[3]);
        float lift = shadow * (1 - smoothstep(0.0f, 0.6f, level)) * 0.6f;
        float compress = (1 - highlight) * smoothstep(0.4f, 1.0f, level) * 0.5f;
        float gain = std::max(0.0f, (1 + lift) * (1 - compress));
        // Encoded gain g is g^2.2 in linear light.
        float linearGain = toLinearGain(gain);
        o[0] *= linearGain, o[1] *= linearGain, o[2] *= linearGain;
      }
    }
    clampPremultiplied(out);
  });
}

}  // namespace quorlith::kernels
