// Writes the design catalogue's wallpapers into a resources folder:
//   quorlith_make_wallpapers <resources folder> [first last]
// Wallpaper N (3 to 336; the catalogue's items 0 and 1 are the colour panel and the photo import)
// is "wp_N.jpg", 2048 × 2048 pixels, with a 600 × 600 preview "prew-wp_N.jpg" for the picker's
// cell (about 186 points shown at up to 3×). The family goes round with N and the colour scheme
// and seed follow from N, so every build writes the same bytes. A range redraws only those
// numbers (for a quick look while tuning a family).
#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/image/image.h"
#include "resources/tools/wallpaper_families.h"
#include "resources/tools/wallpaper_palettes.h"

namespace quorlith::art::wallpaper {
namespace {

namespace fs = std::filesystem;

constexpr int kFirst = 3, kLast = 336;
constexpr int kWorkSize = 1024;    // painted at this size; smooth families lose nothing
constexpr int kOutputSize = 2048;  // written at twice that, interpolated and dithered
constexpr int kPreviewSize = 600;

// Triangular noise of about half a level each way, tiled: it breaks the steps a smooth gradient
// would show in 8 bits.
const std::vector<float>& ditherTable() {
  static const std::vector<float> table = [] {
    std::vector<float> t(256 * 256);
    for (int y = 0; y < 256; ++y) {
      for (int x = 0; x < 256; ++x) t[size_t(y) * 256 + x] = hash01(x, y, 0x5EED) + hash01(x, y, 0xD1CE) - 0.5f;
    }
    return t;
  }();
  return table;
}

// `d` already holds the rounding half.
inline uint32_t pack(Rgb c, float d) {
  auto channel = [d](float v) { return uint32_t(std::clamp(int(v + d), 0, 255)); };
  return 0xFF000000u | channel(c.r) << 16 | channel(c.g) << 8 | channel(c.b);
}

// The canvas enlarged to kOutputSize with bilinear interpolation: each output row first mixes two
// canvas rows, then neighbouring columns.
Image upscaled(const Canvas& canvas) {
  const int n = canvas.size(), out = kOutputSize;
  const float ratio = float(n) / float(out);
  std::vector<int> column(static_cast<size_t>(out));
  std::vector<float> weight(static_cast<size_t>(out));
  for (int x = 0; x < out; ++x) {
    const float sx = std::clamp((float(x) + 0.5f) * ratio - 0.5f, 0.0f, float(n - 1));
    column[size_t(x)] = std::min(int(sx), n - 2);
    weight[size_t(x)] = sx - float(column[size_t(x)]);
  }
  const std::vector<float>& dither = ditherTable();
  std::vector<uint32_t> pixels(size_t(out) * out);
  std::vector<Rgb> row(static_cast<size_t>(n));
  for (int y = 0; y < out; ++y) {
    const float sy = std::clamp((float(y) + 0.5f) * ratio - 0.5f, 0.0f, float(n - 1));
    const int y0 = std::min(int(sy), n - 2);
    const float fy = sy - float(y0);
    for (int x = 0; x < n; ++x) row[size_t(x)] = mix(canvas.at(x, y0), canvas.at(x, y0 + 1), fy);
    const float* d = &dither[size_t(y & 255) * 256];
    uint32_t* line = &pixels[size_t(y) * out];
    for (int x = 0; x < out; ++x) {
      const int x0 = column[size_t(x)];
      line[x] = pack(mix(row[size_t(x0)], row[size_t(x0) + 1], weight[size_t(x)]), d[x & 255]);
    }
  }
  return Image::fromPixels(out, out, std::move(pixels));
}

Image atWorkSize(const Canvas& canvas) {
  const int n = canvas.size();
  std::vector<uint32_t> pixels(size_t(n) * n);
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) pixels[size_t(y) * n + x] = pack(canvas.at(x, y), ditherTable()[size_t(y & 255) * 256 + (x & 255)]);
  }
  return Image::fromPixels(n, n, std::move(pixels));
}

Scheme schemeFor(int number, int family) {
  // Within a family the schemes step by 13 of 40, so its pictures seldom share one.
  const int variant = (number - kFirst) / int(wallpaperFamilies().size());
  const WallpaperPalette& palette = kWallpaperPalettes[size_t((variant * 13 + family * 5) % 40)];
  Scheme scheme;
  for (size_t i = 0; i < 5; ++i) scheme.c[i] = rgbFromHex(palette.colors[i]);
  return scheme;
}

// Written without the app's sync-to-disk step: a build output is made again if it is lost.
bool writeJpeg(const fs::path& path, const Image& image, double quality) {
  const auto bytes = image.encode(ImageFormat::Jpeg, quality);
  if (!bytes) {
    std::fprintf(stderr, "cannot encode %s: %s\n", path.string().c_str(), bytes.error().message.c_str());
    return false;
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes->data()), std::streamsize(bytes->size()));
  if (!out.good()) std::fprintf(stderr, "cannot write %s\n", path.string().c_str());
  return out.good();
}

bool writeWallpaper(const fs::path& folder, int number) {
  const auto families = wallpaperFamilies();
  const int family = (number - kFirst) % int(families.size());
  Rng rng(uint64_t(number) * 7919u + 17u);
  Canvas canvas(kWorkSize);
  const auto t0 = std::chrono::steady_clock::now();
  families[size_t(family)].paint(canvas, rng, schemeFor(number, family));
  const auto t1 = std::chrono::steady_clock::now();
  const std::string name = "wp_" + std::to_string(number) + ".jpg";
  const Image full = upscaled(canvas);
  const auto t2 = std::chrono::steady_clock::now();
  bool ok = writeJpeg(folder / name, full, 0.88);
  const auto t3 = std::chrono::steady_clock::now();
  ok = writeJpeg(folder / ("prew-" + name), atWorkSize(canvas).scaledTo(kPreviewSize, kPreviewSize), 0.85) && ok;
  const auto t4 = std::chrono::steady_clock::now();
  if (std::getenv("WP_TIMING")) {
    auto ms = [](auto a, auto b) { return int(std::chrono::duration_cast<std::chrono::milliseconds>(b - a).count()); };
    std::fprintf(stderr, "%d paint %d up %d jpeg %d preview %d\n", number, ms(t0, t1), ms(t1, t2), ms(t2, t3), ms(t3, t4));
  }
  return ok;
}

}  // namespace
}  // namespace quorlith::art::wallpaper

int main(int argc, char** argv) {
  using namespace quorlith::art::wallpaper;
  if (argc != 2 && argc != 4) {
    std::fprintf(stderr, "usage: %s <resources folder> [first last]\n", argv[0]);
    return 2;
  }
  // Keep freed picture buffers in the heap: mapping and faulting in fresh pages for each of the
  // 668 pictures otherwise costs about as much as painting them.
  mallopt(M_MMAP_THRESHOLD, 512 << 20);
  mallopt(M_TRIM_THRESHOLD, 1024 << 20);
  const fs::path folder = argv[1];
  const int first = argc == 4 ? std::max(kFirst, std::atoi(argv[2])) : kFirst;
  const int last = argc == 4 ? std::min(kLast, std::atoi(argv[3])) : kLast;
  std::error_code error;
  fs::create_directories(folder, error);
  std::atomic<int> next{first};
  std::atomic<bool> ok{true};
  const unsigned workers = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
  std::vector<std::thread> threads;
  for (unsigned i = 0; i < workers; ++i) {
    threads.emplace_back([&] {
      for (int n = next++; n <= last; n = next++) {
        if (!writeWallpaper(folder, n)) ok = false;
      }
    });
  }
  for (auto& t : threads) t.join();
  return ok ? 0 : 1;
}
