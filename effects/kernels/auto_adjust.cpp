// The automatic corrections: they look at the picture and decide their own settings. Both work
// from the 8-bit picture: the enhancement band by band, the red-eye correction only inside the
// eyes it finds.
#include <opencv2/imgproc.hpp>
#include <opencv2/objdetect.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <mutex>
#include <vector>

#include "effects/kernels/kernels.h"
#include "effects/kernels/shared.h"
#include "effects/pixels/bands.h"
#include "platform/log/log.h"

namespace quorlith::kernels {
namespace {

// The encoded level below which `fraction` of the (alpha-weighted) pixels lie.
float percentile(const std::vector<double>& histogram, double total, double fraction) {
  double seen = 0;
  for (size_t i = 0; i < histogram.size(); ++i) {
    seen += histogram[i];
    if (seen >= fraction * total) return static_cast<float>(i) / (histogram.size() - 1);
  }
  return 1;
}

// What the enhancement decides from a look at the picture.
struct Enhancement {
  float low = 0, high = 1;  // encoded brightness stretched to black and white
  float gamma = 1;          // then raised to this power, which brings the median towards mid-grey
  float vibrance = 0;       // extra saturation for dull pictures
};

Enhancement analyse(const Image& picture) {
  constexpr int kBins = 1024;
  std::vector<double> histogram(kBins, 0.0);
  double total = 0, saturationSum = 0;
  int width = picture.pixelWidth(), height = picture.pixelHeight();
  int stepY = std::max(1, height / 512), stepX = std::max(1, width / 512);
  for (int y = 0; y < height; y += stepY) {
    const uint32_t* row = picture.scanLine(y);
    for (int x = 0; x < width; x += stepX) {
      float q[4];
      decodePixel(row[x], q);
      if (q[3] <= 0) continue;
      float r = q[0] / q[3], g = q[1] / q[3], b = q[2] / q[3];
      float l = encodeSrgb(luminance(r, g, b));
      histogram[static_cast<int>(l * (kBins - 1) + 0.5f)] += q[3];
      float mx = std::max({r, g, b}), mn = std::min({r, g, b});
      saturationSum += (mx > 0 ? (mx - mn) / mx : 0) * q[3];
      total += q[3];
    }
  }
  Enhancement e;
  if (total <= 0) return e;
  float low = percentile(histogram, total, 0.005), high = percentile(histogram, total, 0.995);
  // Only a picture crowded into a narrow range is stretched; one that already spans most of the
  // range keeps its levels.
  if (high - low > 0.1f && high - low < 0.75f) e.low = low, e.high = high;
  float median = (percentile(histogram, total, 0.5) - e.low) / (e.high - e.low);
  if (median > 0.02f && median < 0.98f) {
    // median^gamma = 0.5 would put the median at mid-grey; a correction, not a normalisation,
    // goes part of the way: the square root of that power, within bounds.
    float full = std::log(0.5f) / std::log(median);
    e.gamma = std::clamp(std::sqrt(full), 0.7f, 1.45f);
  }
  e.vibrance = std::clamp(0.35f - static_cast<float>(saturationSum / total), 0.0f, 0.25f);
  return e;
}

// Scales a straight linear colour by `k` (which keeps its hue) without letting a channel pass 1.
void scaleKeepingHue(float* c, float k) {
  float mx = std::max({c[0], c[1], c[2]});
  if (mx > 0) k = std::min(k, 1 / mx);
  for (int i = 0; i < 3; ++i) c[i] *= k;
}

// Moves the colour away from its grey by `factor`, no further than the channels can go: the
// differences between channels grow alike, so the hue stays.
void saturateKeepingHue(float* c, float factor) {
  float l = luminance(c[0], c[1], c[2]);
  for (int i = 0; i < 3; ++i) {
    float d = c[i] - l;
    if (d > 1e-6f) factor = std::min(factor, (1 - l) / d);
    if (d < -1e-6f) factor = std::min(factor, l / -d);
  }
  for (int i = 0; i < 3; ++i) c[i] = l + (c[i] - l) * factor;
}

}  // namespace

// Levels, mid-tone and vibrance on the brightness alone: the darkest and brightest half per cent
// of the picture are stretched to black and white (when the picture is crowded into a narrow
// range), the median is brought towards mid-grey, and dull pictures gain some colour. Each pixel's
// colour is scaled as a whole, so hues stay what they were; a picture that is already well spread
// and colourful comes back almost unchanged.
std::optional<Image> autoEnhance(const Image& picture, In) {
  Enhancement e = analyse(picture);
  CurveTable tone([&](double v) { return std::pow(std::clamp((v - e.low) / (e.high - e.low), 0.0, 1.0), double(e.gamma)); });
  return mapBands(picture, 0, [&](Band& band) {
    LinearPicture& in = band.context();
    LinearPicture& out = band.result();
    for (int y = 0; y < band.rows(); ++y) {
      const float* p = in.row(band.above() + y);
      float* o = out.row(y);
      for (int x = 0; x < out.width; ++x, p += 4, o += 4) {
        float a = p[3];
        if (a <= 0) {
          o[0] = o[1] = o[2] = o[3] = 0;
          continue;
        }
        float c[3] = {p[0] / a, p[1] / a, p[2] / a};
        float l = luminance(c[0], c[1], c[2]);
        if (l > 0) scaleKeepingHue(c, decodeSrgb(tone(encodeSrgb(l))) / l);
        float mx = std::max({c[0], c[1], c[2]}), mn = std::min({c[0], c[1], c[2]});
        if (e.vibrance > 0 && mx > 0) saturateKeepingHue(c, 1 + e.vibrance * (1 - (mx - mn) / mx));
        for (int i = 0; i < 3; ++i) o[i] = clamp01(c[i]) * a;
        o[3] = a;
      }
    }
  });
}

namespace {

// OpenCV's face and eye detectors, trained by OpenCV and installed with its data
// (opencv-data). Loaded once; absent when the files are not there.
class EyeFinder {
 public:
  static EyeFinder* shared() {
    static std::unique_ptr<EyeFinder> finder = [] {
      const std::filesystem::path folder = "/usr/share/opencv4/haarcascades";
      auto made = std::make_unique<EyeFinder>();
      if (!made->faces_.load((folder / "haarcascade_frontalface_default.xml").string()) ||
          !made->eyes_.load((folder / "haarcascade_eye.xml").string())) {
        diagnostic("CIAutoRedEye: no face and eye cascades in " + folder.string() + "; pictures stay as they are");
        return std::unique_ptr<EyeFinder>();
      }
      return made;
    }();
    return finder.get();
  }

  // The eyes in the faces of a grey picture, in its pixels: each eye looked for in the upper half
  // of a face.
  std::vector<cv::Rect> eyes(const cv::Mat& grey) {
    std::lock_guard<std::mutex> lock(mutex_);  // the detectors are not safe to share between threads
    std::vector<cv::Rect> faces, found;
    int shorter = std::min(grey.cols, grey.rows);
    int smallest = std::max(24, shorter / 12);
    faces_.detectMultiScale(grey, faces, 1.1, 5, 0, cv::Size(smallest, smallest));
    for (const cv::Rect& face : faces) {
      cv::Rect upper(face.x, face.y, face.width, face.height * 11 / 20);
      std::vector<cv::Rect> inFace;
      int eyeMin = std::max(8, face.width / 10), eyeMax = std::max(eyeMin + 1, face.width / 2);
      eyes_.detectMultiScale(grey(upper), inFace, 1.05, 3, 0, cv::Size(eyeMin, eyeMin), cv::Size(eyeMax, eyeMax));
      for (cv::Rect eye : inFace) found.push_back(eye + upper.tl());
    }
    return found;
  }

 private:
  cv::CascadeClassifier faces_, eyes_;
  std::mutex mutex_;
};

// The picture's brightness as 8-bit grey (the detectors' input), no larger than `longest` pixels
// on its longer side; `factor` is how many picture pixels one grey pixel spans.
cv::Mat greyOf(const Image& picture, int longest, double& factor) {
  int width = picture.pixelWidth(), height = picture.pixelHeight();
  factor = std::max(1.0, std::max(width, height) / static_cast<double>(longest));
  int gw = std::max(1, static_cast<int>(width / factor)), gh = std::max(1, static_cast<int>(height / factor));
  cv::Mat grey(gh, gw, CV_8U);
  for (int gy = 0; gy < gh; ++gy) {
    const uint32_t* row = picture.scanLine(std::min(height - 1, static_cast<int>(gy * factor)));
    auto* g = grey.ptr<uint8_t>(gy);
    for (int gx = 0; gx < gw; ++gx) {
      uint32_t argb = row[std::min(width - 1, static_cast<int>(gx * factor))];
      uint32_t a = argb >> 24;
      // Premultiplied codes against white: a see-through area reads as light ground.
      int r = (argb >> 16 & 0xFF) + 255 - a, gr = (argb >> 8 & 0xFF) + 255 - a, b = (argb & 0xFF) + 255 - a;
      g[gx] = static_cast<uint8_t>(std::min(255, (299 * r + 587 * gr + 114 * b) / 1000));
    }
  }
  cv::equalizeHist(grey, grey);
  return grey;
}

// How strongly an encoded straight colour is the red of a flash in a pupil: 0 for skin, lips and
// brown or dark irises, 1 for a saturated red well above its green and blue.
float flashRed(float r, float g, float b) {
  float other = std::max(g, b);
  if (r < 0.25f) return 0;
  return smoothstep(0.12f, 0.25f, r - other) * smoothstep(1.5f, 2.0f, r / std::max(other, 0.02f));
}

}  // namespace

// Red eyes: faces are found first, then the eyes in each face's upper half; only inside an eye
// (the ellipse its box holds) is a pupil's flash red taken down to the level of its green and
// blue and darkened a little, with a soft edge. A picture without a face comes back as it was;
// red dots, shirts and lips outside the eyes keep their red.
std::optional<Image> autoRedEye(const Image& picture, In) {
  EyeFinder* finder = EyeFinder::shared();
  if (!finder) return picture;
  double factor = 1;
  cv::Mat grey = greyOf(picture, 1024, factor);
  std::vector<cv::Rect> eyes = finder->eyes(grey);
  if (eyes.empty()) return picture;
  int width = picture.pixelWidth(), height = picture.pixelHeight();
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y) std::copy_n(picture.scanLine(y), width, pixels.data() + static_cast<size_t>(y) * width);
  for (const cv::Rect& eye : eyes) {
    double ex = eye.x * factor, ey = eye.y * factor, ew = eye.width * factor, eh = eye.height * factor;
    double cx = ex + ew / 2, cy = ey + eh / 2;
    int x0 = std::max(0, static_cast<int>(ex)), x1 = std::min(width, static_cast<int>(std::ceil(ex + ew)));
    int y0 = std::max(0, static_cast<int>(ey)), y1 = std::min(height, static_cast<int>(std::ceil(ey + eh)));
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        double nx = (x + 0.5 - cx) / (ew / 2), ny = (y + 0.5 - cy) / (eh / 2);
        if (nx * nx + ny * ny > 1) continue;
        uint32_t& argb = pixels[static_cast<size_t>(y) * width + x];
        float q[4];
        decodePixel(argb, q);
        if (q[3] <= 0) continue;
        float weight = flashRed(encodeSrgb(q[0] / q[3]), encodeSrgb(q[1] / q[3]), encodeSrgb(q[2] / q[3]));
        if (weight <= 0) continue;
        float target = std::max(q[1], q[2]) * 0.85f;
        q[0] += weight * (target - q[0]);
        q[1] *= 1 - 0.15f * weight;
        q[2] *= 1 - 0.15f * weight;
        argb = encodePixel(q);
      }
  }
  return Image::fromPixels(width, height, std::move(pixels), picture.scale());
}

}  // namespace quorlith::kernels
