// Stylising effects: mosaics, crystals, dots, comic and sketch looks, edges, depth of field and
// the height field.
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "effects/kernels/band_gaussian.h"
#include "effects/kernels/kernels.h"
#include "effects/kernels/shared.h"
#include "effects/pixels/bands.h"
#include "effects/pixels/scratch_rows.h"

namespace quorlith::kernels {
namespace {

cv::Mat matOf(LinearPicture& p) { return cv::Mat(p.height, p.width, CV_32FC4, p.pixels.get()); }
cv::Mat matOf(Plane& p) { return cv::Mat(p.height, p.width, CV_32FC1, p.values.data()); }

// A repeatable pseudo-random number in 0…1 for a grid cell, so crystals and dots stay in place
// from one preview to the next.
float cellRandom(int64_t i, int64_t j, uint32_t salt) {
  uint64_t h = static_cast<uint64_t>(i) * 0x9E3779B97F4A7C15ull ^ static_cast<uint64_t>(j) * 0xC2B2AE3D27D4EB4Full ^ salt;
  h ^= h >> 33;
  h *= 0xFF51AFD7ED558CCDull;
  h ^= h >> 33;
  return static_cast<float>(h & 0xFFFFFF) / 16777215.0f;
}

// The 8-bit pixel nearest to (x, y), the edge pixels repeated outward.
uint32_t pixelNear(const WarpSource& p, double x, double y) {
  int xi = std::clamp(static_cast<int>(std::lround(x)), 0, p.width - 1);
  int yi = std::clamp(static_cast<int>(std::lround(y)), 0, p.height - 1);
  return p.image.scanLine(yi)[xi];
}

double cellSize(In in, const char* key) {
  double v = in.number(key);
  return std::isfinite(v) ? std::clamp(v, 1.0, 1.0e5) : 1.0;
}

// Gradient magnitude of a plane (Sobel, per pixel).
Plane gradientOf(Plane& plane) {
  Plane gx(plane.width, plane.height), gy(plane.width, plane.height);
  cv::Mat src = matOf(plane), mx = matOf(gx), my = matOf(gy);
  cv::Sobel(src, mx, CV_32F, 1, 0, 3, 1, 0, cv::BORDER_REPLICATE);
  cv::Sobel(src, my, CV_32F, 0, 1, 3, 1, 0, cv::BORDER_REPLICATE);
  cv::magnitude(mx, my, mx);
  return gx;
}

}  // namespace

// Hexagons `scale` pixels across (flat to flat), laid out from the centre, each the average
// colour of the pixels it covers. The pixels go straight from the 8-bit picture into per-cell
// sums and back, a few rows of hexagons at a time: each chunk sums the pixel rows its hexagons
// can reach, but only into its own hexagons, and writes only their pixels, so chunks run side by
// side and no picture-sized buffer is held, however small the hexagons.
std::optional<Image> hexagonalPixellate(const Image& picture, In in) {
  double size = cellSize(in, "inputScale") / std::sqrt(3.0);  // centre to corner
  Point c = in.point("inputCenter");
  int width = picture.pixelWidth(), height = picture.pixelHeight();
  auto axial = [&](double x, double y) {
    double px = x - c.x, py = y - c.y;
    double q = (std::sqrt(3.0) / 3 * px - py / 3) / size, r = (2.0 / 3 * py) / size;
    double s = -q - r;
    double rq = std::round(q), rr = std::round(r), rs = std::round(s);
    double dq = std::fabs(rq - q), dr = std::fabs(rr - r), ds = std::fabs(rs - s);
    if (dq > dr && dq > ds) rq = -rr - rs;
    else if (dr > ds) rr = -rq - rs;
    return std::pair<int64_t, int64_t>{static_cast<int64_t>(rq), static_cast<int64_t>(rr)};
  };
  int64_t qMin = INT64_MAX, qMax = INT64_MIN, rMin = INT64_MAX, rMax = INT64_MIN;
  for (auto [x, y] : {std::pair{0, 0}, {width - 1, 0}, {0, height - 1}, {width - 1, height - 1}}) {
    auto [q, r] = axial(x, y);
    qMin = std::min(qMin, q - 2), qMax = std::max(qMax, q + 2), rMin = std::min(rMin, r - 2), rMax = std::max(rMax, r + 2);
  }
  size_t span = static_cast<size_t>(qMax - qMin + 1);
  // A hexagon's pixels lie within `size` of its centre's row; two rows more for rounding.
  auto firstRowOf = [&](int64_t r) {
    return static_cast<int>(std::clamp(std::floor(c.y + 1.5 * size * r - size) - 2, 0.0, double(height)));
  };
  auto endRowOf = [&](int64_t r) {
    return static_cast<int>(std::clamp(std::ceil(c.y + 1.5 * size * r + size) + 3, 0.0, double(height)));
  };
  int hexRows = static_cast<int>(rMax - rMin + 1);
  int perChunk = std::max(1, static_cast<int>(std::ceil(32 / (1.5 * size))));
  std::vector<uint32_t> pixels = largeBuffer<uint32_t>(static_cast<size_t>(width) * height);
  const float* table = linearDecodeTable();
  forEachBand(hexRows, perChunk, [&](int h0, int h1) {
    int64_t r0 = rMin + h0, r1 = rMin + h1;
    int y0 = firstRowOf(r0), y1 = endRowOf(r1 - 1);
    if (y0 >= y1) return;
    constexpr uint32_t kNotOurs = UINT32_MAX;
    std::vector<uint32_t> cells(static_cast<size_t>(y1 - y0) * width);
    std::vector<float> sums(static_cast<size_t>(h1 - h0) * span * 5, 0.0f);
    for (int y = y0; y < y1; ++y) {
      const uint32_t* row = picture.scanLine(y);
      uint32_t* cell = cells.data() + static_cast<size_t>(y - y0) * width;
      for (int x = 0; x < width; ++x) {
        auto [q, r] = axial(x, y);
        r = std::clamp(r, rMin, rMax);
        if (r < r0 || r >= r1) {
          cell[x] = kNotOurs;
          continue;
        }
        size_t index = static_cast<size_t>(r - r0) * span + static_cast<size_t>(std::clamp(q, qMin, qMax) - qMin);
        cell[x] = static_cast<uint32_t>(index);
        uint32_t argb = row[x];
        const float* t = table + (argb >> 24) * 256;
        float* s = &sums[index * 5];
        s[0] += t[(argb >> 16) & 0xFF], s[1] += t[(argb >> 8) & 0xFF], s[2] += t[argb & 0xFF];
        s[3] += static_cast<float>(argb >> 24) * (1.0f / 255.0f), s[4] += 1;
      }
    }
    std::vector<uint32_t> colours(sums.size() / 5, 0);
    for (size_t i = 0; i < colours.size(); ++i) {
      const float* s = &sums[i * 5];
      if (!(s[4] > 0)) continue;
      float mean[4];
      for (int k = 0; k < 4; ++k) mean[k] = static_cast<float>(s[k] / s[4]);
      colours[i] = encodePixel(mean);
    }
    for (int y = y0; y < y1; ++y) {
      const uint32_t* cell = cells.data() + static_cast<size_t>(y - y0) * width;
      uint32_t* out = pixels.data() + static_cast<size_t>(y) * width;
      for (int x = 0; x < width; ++x)
        if (cell[x] != kNotOurs) out[x] = colours[cell[x]];
    }
  });
  return Image::fromPixels(width, height, std::move(pixels), picture.scale());
}

// Crystals: one seed in each cell of a grid of the radius's size, placed at random in its cell;
// each pixel takes the colour under its nearest seed.
Direct crystallize(WarpSource p, In in) {
  double size = cellSize(in, "inputRadius");
  Point c = in.point("inputCenter");
  // Each pixel takes the 8-bit pixel under its nearest seed as it is.
  return paintPixels(p, [&](int x, int y) {
    int64_t ci = static_cast<int64_t>(std::floor((x - c.x) / size)), cj = static_cast<int64_t>(std::floor((y - c.y) / size));
    double best = 1e300, sx = x, sy = y;
    for (int64_t j = cj - 1; j <= cj + 1; ++j)
      for (int64_t i = ci - 1; i <= ci + 1; ++i) {
        double qx = c.x + (i + cellRandom(i, j, 1)) * size, qy = c.y + (j + cellRandom(i, j, 2)) * size;
        double d = (qx - x) * (qx - x) + (qy - y) * (qy - y);
        if (d < best) best = d, sx = qx, sy = qy;
      }
    return pixelNear(p, sx, sy);
  });
}

// Round dots of the radius on a jittered grid, each in the picture's colour under its centre, on
// white paper; the picture's transparency is kept.
Direct pointillize(WarpSource p, In in) {
  double radius = cellSize(in, "inputRadius");
  double spacing = radius * 1.6;
  Point c = in.point("inputCenter");
  return paintPixels(p, [&](int x, int y) {
    int64_t ci = static_cast<int64_t>(std::floor((x - c.x) / spacing)), cj = static_cast<int64_t>(std::floor((y - c.y) / spacing));
    float here[4];
    decodePixel(p.image.scanLine(y)[x], here);
    float a = here[3];
    float out[4] = {a, a, a, a};  // white paper
    double best = 1e300;
    // Dots sit in the middle 60 % of their cells and are narrower than a cell: only the
    // neighbouring cells' dots can reach a pixel.
    double reach = (radius + 0.5) * (radius + 0.5);
    for (int64_t j = cj - 1; j <= cj + 1; ++j)
      for (int64_t i = ci - 1; i <= ci + 1; ++i) {
        double qx = c.x + (i + 0.2 + 0.6 * cellRandom(i, j, 3)) * spacing;
        double qy = c.y + (j + 0.2 + 0.6 * cellRandom(i, j, 4)) * spacing;
        double d2 = (qx - x) * (qx - x) + (qy - y) * (qy - y);
        if (d2 < reach && d2 < best) {
          best = d2;
          double d = std::sqrt(d2);
          float s[4];
          decodePixel(pixelNear(p, qx, qy), s);
          float cover = clamp01(static_cast<float>(radius + 0.5 - d));
          float sa = s[3] > 0 ? a / s[3] : 0;
          for (int k = 0; k < 3; ++k) out[k] = a + cover * (s[k] * sa - a);
        }
      }
    for (int k = 0; k < 3; ++k) out[k] = std::clamp(std::isfinite(out[k]) ? out[k] : 0.0f, 0.0f, a);
    return encodePixel(out);
  });
}

// Each channel's gradient magnitude, times the intensity, on black.
std::optional<Image> edges(const Image& picture, In in) {
  float intensity = static_cast<float>(std::clamp(in.number("inputIntensity"), 0.0, 1.0e4));
  // Band by band, each band with the row above and below that the 3 × 3 gradient reads.
  return mapBands(picture, 1, [&](Band& band) {
    cv::Mat m = matOf(band.context()), gx, gy;
    cv::Sobel(m, gx, CV_32F, 1, 0, 3, 1, 0, cv::BORDER_REPLICATE);
    cv::Sobel(m, gy, CV_32F, 0, 1, 3, 1, 0, cv::BORDER_REPLICATE);
    LinearPicture& out = band.result();
    const LinearPicture& context = band.context();
    for (int r = 0; r < band.rows(); ++r) {
      const float* src = context.row(band.above() + r);
      const float* ax = gx.ptr<float>(band.above() + r);
      const float* ay = gy.ptr<float>(band.above() + r);
      float* px = out.row(r);
      for (int x = 0; x < out.width; ++x, px += 4) {
        for (int k = 0; k < 3; ++k)
          px[k] = intensity * std::sqrt(ax[4 * x + k] * ax[4 * x + k] + ay[4 * x + k] * ay[4 * x + k]);
        px[3] = src[4 * x + 3];
      }
    }
    clampPremultiplied(out);
  });
}

namespace {

// The sketches' edges, from the 8-bit picture: the encoded luminance softened by `sigma`, its 3 × 3
// Sobel gradient magnitude found row by row (the edge rows repeated), and `emit(argb, edge)` giving
// each pixel of the result from its 8-bit pixel and its edge strength. One float plane is held
// (and the blur's scratch while it runs), never the picture in floats.
template <typename Emit>
Image softenedEdges(const WarpSource& p, double sigma, Emit emit) {
  const int w = p.width, h = p.height;
  Plane l(w, h);
  parallelRows(h, [&](int y0, int y1) {
    float px[4];
    for (int y = y0; y < y1; ++y) {
      const uint32_t* row = p.image.scanLine(y);
      float* o = l.row(y);
      for (int x = 0; x < w; ++x) {
        decodePixel(row[x], px);
        o[x] = px[3] > 0 ? encodeSrgb(luminance(px[0], px[1], px[2]) / px[3]) : 0.0f;
      }
    }
  });
  gaussianBlur(l, sigma);
  std::vector<uint32_t> pixels = largeBuffer<uint32_t>(static_cast<size_t>(w) * h);
  parallelRows(h, [&](int y0, int y1) {
    for (int y = y0; y < y1; ++y) {
      const float *r0 = l.row(std::max(0, y - 1)), *r1 = l.row(y), *r2 = l.row(std::min(h - 1, y + 1));
      const uint32_t* in = p.image.scanLine(y);
      uint32_t* out = pixels.data() + static_cast<size_t>(y) * w;
      for (int x = 0; x < w; ++x) {
        int a = std::max(0, x - 1), b = std::min(w - 1, x + 1);
        float gx = (r0[b] + 2 * r1[b] + r2[b]) - (r0[a] + 2 * r1[a] + r2[a]);
        float gy = (r2[a] + 2 * r2[x] + r2[b]) - (r0[a] + 2 * r0[x] + r0[b]);
        out[x] = emit(in[x], std::sqrt(gx * gx + gy * gy));
      }
    }
  });
  return Image::fromPixels(w, h, std::move(pixels), p.scale);
}

}  // namespace

// A woodcut: strong edges of the softened picture cut in black, strokes as wide as the radius,
// on white.
Direct edgeWork(WarpSource p, In in) {
  double radius = std::clamp(in.number("inputRadius"), 0.0, 2000.0);
  float threshold = 0.12f / static_cast<float>(std::max(1.0, radius / 3));
  return softenedEdges(p, std::max(0.5, radius / 2), [&](uint32_t argb, float edge) {
    float a = static_cast<float>(argb >> 24) / 255.0f;
    float paper = 1 - smoothstep(threshold * 0.7f, threshold * 1.3f, edge);
    float v = decodeSrgb(paper) * a;
    float out[4] = {v, v, v, a};
    return encodePixel(out);
  });
}

// A sketch: the picture denoised, its Sobel edges scaled by the edge intensity, and edges above
// the threshold drawn as black lines whose opacity rises with the contrast; everything else clear.
Direct lineOverlay(WarpSource p, In in) {
  float intensity = static_cast<float>(std::clamp(in.number("inputEdgeIntensity"), 0.0, 1.0e4));
  float threshold = static_cast<float>(std::clamp(in.number("inputThreshold"), 0.0, 1.0));
  float contrast = static_cast<float>(std::clamp(in.number("inputContrast"), 0.0, 1.0e4));
  float noise = static_cast<float>(std::clamp(in.number("inputNRNoiseLevel"), 0.0, 1.0));
  // Noise below the noise level is smoothed first, more of it for higher levels.
  return softenedEdges(p, 0.5 + noise * 20, [&](uint32_t argb, float edge) {
    float alpha = static_cast<float>(argb >> 24) / 255.0f;
    float out[4] = {0, 0, 0, clamp01((edge * intensity * 0.25f - threshold) * contrast) * alpha};
    return encodePixel(out);
  });
}

namespace {

// Edges of the colour as the eye sees it: the strongest of the three encoded channels' gradients,
// after a light softening, so two areas of equal brightness but different colour are told apart.
Plane colourEdges(const LinearPicture& p) {
  Plane strongest(p.width, p.height), channel(p.width, p.height);
  for (int k = 0; k < 3; ++k) {
    parallelRows(p.height, [&](int y0, int y1) {
      for (int y = y0; y < y1; ++y) {
        const float* px = p.row(y);
        float* o = channel.row(y);
        for (int x = 0; x < p.width; ++x, px += 4) o[x] = px[3] > 0 ? encodeSrgb(px[k] / px[3]) : 0.0f;
      }
    });
    gaussianBlur(channel, 1.0);
    Plane g = gradientOf(channel);
    cv::Mat all = matOf(strongest), one = matOf(g);
    if (k == 0) one.copyTo(all);
    else cv::max(all, one, all);
  }
  return strongest;
}

}  // namespace

// A comic print: each colour printed as a halftone, dots of its own ink (the colour with its
// white taken out) on white paper, the dots as large as the colour is deep, under black outlines
// along the edges. Paper and ink both lie on the colour's own hue, so the hue is kept wherever
// the eye blends them. Made band by band, each band with the rows its edges need around it.
std::optional<Image> comicEffect(const Image& picture, In) {
  const int width = picture.pixelWidth(), height = picture.pixelHeight();
  // A screen of about a hundred dots across the picture's shorter side, turned 45°.
  const float period = std::max(4.0f, std::min(width, height) / 110.0f);
  const float cx = width / 2.0f, cy = height / 2.0f, turn = 0.70710678f;
  const float softness = std::max(0.08f, 1.2f / period);
  const int halo = gaussianReach(1.0) + 1;  // the softening's reach and the gradient's row
  return mapBands(picture, halo, [&](Band& band) {
    const LinearPicture& context = band.context();
    Plane edges = colourEdges(context);
    LinearPicture& out = band.result();
    for (int r = 0; r < band.rows(); ++r) {
      const float* px = context.row(band.above() + r);
      const float* e = edges.row(band.above() + r);
      float* o = out.row(r);
      int y = band.first() + r;
      for (int x = 0; x < width; ++x, px += 4, o += 4) {
        float a = px[3];
        if (a <= 0) {
          o[0] = o[1] = o[2] = o[3] = 0;
          continue;
        }
        float c[3] = {clamp01(px[0] / a), clamp01(px[1] / a), clamp01(px[2] / a)};
        float white = std::min({c[0], c[1], c[2]});
        // The dot covers as much of its cell as the colour is deep, judged as the eye does.
        float depth = 1 - encodeSrgb(white);
        float dx = x - cx, dy = y - cy;
        float u = (dx + dy) * turn / period, v = (dy - dx) * turn / period;
        float spot = (cosTurns(u) + cosTurns(v)) * 0.25f + 0.5f;
        float inked = depth <= 0 ? 0.0f : depth >= 1 ? 1.0f : smoothstep(-softness, softness, spot - (1 - depth));
        float line = smoothstep(0.15f, 0.35f, e[x]);
        for (int k = 0; k < 3; ++k) {
          float ink = white < 1 ? (c[k] - white) / (1 - white) : 0.0f;
          o[k] = (1 - inked + inked * ink) * (1 - line) * a;
        }
        o[3] = a;
      }
    }
  });
}

// Tilt-shift: sharp and more saturated along the line through the two points, blurred up to the
// radius away from it (fully beyond a quarter of the picture's height from the line). Both blurs
// are made band by band beside the band's own rows.
std::optional<Image> depthOfField(const Image& picture, In in) {
  Point a = in.point("inputPoint0"), b = in.point("inputPoint1");
  double radius = std::clamp(in.number("inputRadius"), 0.0, 2000.0);
  float saturation = static_cast<float>(std::clamp(in.number("inputSaturation"), 0.0, 100.0));
  double sharpRadius = std::clamp(in.number("inputUnsharpMaskRadius"), 0.0, 2000.0);
  float sharpAmount = static_cast<float>(std::clamp(in.number("inputUnsharpMaskIntensity"), 0.0, 100.0));
  int width = picture.pixelWidth(), height = picture.pixelHeight();
  BandGaussian blur(picture, radius), soften(picture, sharpRadius);
  double vx = b.x - a.x, vy = b.y - a.y, len = std::hypot(vx, vy);
  double band = std::max(1.0, height * 0.08), full = std::max(band + 1, height * 0.25);
  return mapBands(picture, std::max(blur.halo(), soften.halo()), [&](Band& rows) {
    LinearPicture& out = rows.result();
    ScratchRows soft(width, rows.rows());
    blur.blur(rows, out);
    soften.blur(rows, *soft);
    for (int y = rows.first(); y < rows.end(); ++y) {
      const float* px = rows.context().row(y - rows.first() + rows.above());
      float* bl = out.row(y - rows.first());
      const float* so = soft->row(y - rows.first());
      for (int x = 0; x < width; ++x, px += 4, bl += 4, so += 4) {
        double d = len > 0 ? std::fabs((x - a.x) * vy - (y - a.y) * vx) / len : std::hypot(x - a.x, y - a.y);
        float w = smoothstep(static_cast<float>(band), static_cast<float>(full), static_cast<float>(d));
        float sharp[3];
        float l = luminance(px[0], px[1], px[2]);
        for (int k = 0; k < 3; ++k) {
          float v = px[k] + sharpAmount * (px[k] - so[k]);
          sharp[k] = l + saturation * (v - l);
        }
        for (int k = 0; k < 3; ++k) bl[k] = sharp[k] + w * (bl[k] - sharp[k]);
        bl[3] = px[3] + w * (bl[3] - px[3]);
      }
    }
    clampPremultiplied(out);
  });
}

// A grey height field from the picture as a mask (bright inside, dark outside): zero at the mask's
// edge, rising smoothly inside to full height at the radius's distance.
// Works from the 8-bit picture: a one-byte mask, then one float plane that holds the distances,
// the heights and their blur, and the grey result painted from it.
Direct heightFieldFromMask(WarpSource p, In in) {
  double radius = std::clamp(in.number("inputRadius"), 0.0, 1.0e5);
  Plane height(p.width, p.height);
  {
    cv::Mat mask(p.height, p.width, CV_8U);
    parallelRows(p.height, [&](int y0, int y1) {
      float px[4];
      for (int y = y0; y < y1; ++y) {
        const uint32_t* row = p.image.scanLine(y);
        auto* m = mask.ptr<uint8_t>(y);
        for (int x = 0; x < p.width; ++x) {
          decodePixel(row[x], px);
          m[x] = luminance(px[0], px[1], px[2]) > 0.5f * 0.214f ? 255 : 0;
        }
      }
    });
    cv::Mat distance = matOf(height);
    cv::distanceTransform(mask, distance, cv::DIST_L2, cv::DIST_MASK_PRECISE);
  }
  parallelRows(p.height, [&](int y0, int y1) {
    for (int y = y0; y < y1; ++y) {
      float* h = height.row(y);  // the distance, then the height in its place
      for (int x = 0; x < p.width; ++x) {
        float t = radius > 0 ? clamp01(static_cast<float>(h[x] / radius)) : (h[x] > 0 ? 1.0f : 0.0f);
        h[x] = std::sqrt(1 - (1 - t) * (1 - t));  // a rounded loft rather than a cone
      }
    }
  });
  gaussianBlur(height, radius > 0 ? std::min(radius / 4, 20.0) : 0);
  std::vector<uint32_t> pixels = largeBuffer<uint32_t>(static_cast<size_t>(p.width) * p.height);
  parallelRows(p.height, [&](int y0, int y1) {
    for (int y = y0; y < y1; ++y) {
      const float* h = height.row(y);
      uint32_t* row = pixels.data() + static_cast<size_t>(y) * p.width;
      for (int x = 0; x < p.width; ++x) {
        float v = decodeSrgb(h[x]);
        float grey[4] = {v, v, v, 1};
        row[x] = encodePixel(grey);
      }
    }
  });
  return Image::fromPixels(p.width, p.height, std::move(pixels), p.scale);
}

}  // namespace quorlith::kernels
