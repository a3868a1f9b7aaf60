// Times every catalogue entry on a 1080 × 1080 and a 3500 × 3500 picture ("entry/1080/NAME",
// "entry/3500/NAME"), and the six effects that bench/compare_effects.sh sets side by side with
// ImageMagick and libvips ("compare/NAME"), on the picture named by $QUORLITH_BENCH_PICTURE when
// set (the script's), else on a generated one. "memory/SIZE/NAME/SETTING" runs the effects that
// need the most working memory at their most demanding slider values, up to 7000 × 7000.
//
// Every run also reports two ratios against floors measured in the same run:
//   working_per_io  peak working memory (resident bytes beyond the input and the result) over
//                   the bytes of input plus output; measured once per benchmark from the
//                   process's resident high-water mark, reset just before the application;
//   vs_memcpy       our time over the time of copying the input's pixels into a fresh buffer of
//                   the result's size, the cheapest way to make a picture of the same size.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "effects/filter.h"
#include "effects/filter_generator.h"
#include "effects/pixels/scratch_rows.h"
#include "effects/wrapper/effect_library.h"
#include "platform/device/screen.h"
#include "platform/image/image.h"
#include "platform/log/log.h"

namespace quorlith {
namespace {

// Photo-like content: soft gradients, some texture and hard-edged shapes, partly see-through at
// one edge.
Image generatedPicture(int size) {
  std::vector<uint32_t> pixels(static_cast<size_t>(size) * size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      double u = double(x) / size, v = double(y) / size;
      double texture = 0.08 * std::sin(x * 0.7) * std::cos(y * 0.53);
      bool disc = (u - 0.6) * (u - 0.6) + (v - 0.4) * (v - 0.4) < 0.04;
      Color c = disc ? Color::rgba(0.85, 0.2 + texture, 0.15) : Color::rgba(0.2 + 0.6 * u + texture, 0.3 + 0.5 * v, 0.7 - 0.4 * u * v);
      c.alpha = x < size / 50 ? 0.5 : 1;
      pixels[static_cast<size_t>(y) * size + x] = c.premultipliedArgb();
    }
  return Image::fromPixels(size, size, std::move(pixels));
}

const Image& pictureOfSize(int size) {
  static std::map<int, Image> pictures;
  auto it = pictures.find(size);
  if (it == pictures.end()) it = pictures.emplace(size, generatedPicture(size)).first;
  return it->second;
}

const Image& comparisonPicture() {
  static const Image picture = [] {
    if (const char* path = std::getenv("QUORLITH_BENCH_PICTURE")) {
      if (auto decoded = Image::decodeFile(path)) return *decoded;
    }
    return generatedPicture(3500);
  }();
  return picture;
}

double processCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec + t.tv_nsec * 1e-9;
}

// Resident memory of the process in bytes: now, and the peak since the last reset.
size_t residentBytes(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(field, 0) == 0) return std::strtoull(line.c_str() + std::strlen(field), nullptr, 10) * 1024;
  }
  return 0;
}
bool resetResidentPeak() {
  std::ofstream refs("/proc/self/clear_refs");
  refs << "5";
  return static_cast<bool>(refs.flush());
}

// Peak resident bytes one application adds beyond the input (already resident) and its result.
double workingBytes(PhotoProcessable& entry, const Image& picture) {
  releaseIdleScratch();  // what the effects' buffer pool holds counts as working memory too
  if (!resetResidentPeak()) return std::nan("");
  size_t before = residentBytes("VmRSS:");
  Image out = entry.processImage(picture);
  size_t peak = residentBytes("VmHWM:");
  double outBytes = 4.0 * out.pixelWidth() * out.pixelHeight();
  return std::max(0.0, static_cast<double>(peak) - static_cast<double>(before) - outBytes);
}

// The floor: the input's pixels copied into a freshly allocated picture-sized buffer, best of a few.
double memcpySeconds(const Image& picture) {
  size_t count = static_cast<size_t>(picture.pixelWidth()) * picture.pixelHeight();
  double best = 1e9;
  for (int i = 0; i < 3; ++i) {
    auto start = std::chrono::steady_clock::now();
    std::vector<uint32_t> copy(count);
    for (int y = 0; y < picture.pixelHeight(); ++y)
      std::memcpy(copy.data() + static_cast<size_t>(y) * picture.pixelWidth(), picture.scanLine(y), picture.pixelWidth() * 4);
    benchmark::DoNotOptimize(copy.data());
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  return best;
}

void run(benchmark::State& state, PhotoProcessable& entry, const Image& picture) {
  LogCapture quiet;  // the per-application timing lines
  double working = workingBytes(entry, picture);
  double ioBytes = 8.0 * picture.pixelWidth() * picture.pixelHeight();
  double floor = memcpySeconds(picture);
  double cpu = 0, wall = 0;
  for (auto _ : state) {
    double start = processCpuSeconds();
    auto wallStart = std::chrono::steady_clock::now();
    Image out = entry.processImage(picture);
    benchmark::DoNotOptimize(out);
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    cpu += processCpuSeconds() - start;
  }
  state.SetItemsProcessed(state.iterations() * picture.pixelWidth() * picture.pixelHeight());
  // CPU time of every thread, not just the main one: steadier than wall time on a busy machine.
  state.counters["process_cpu_ms"] = benchmark::Counter(cpu * 1000, benchmark::Counter::kAvgIterations);
  state.counters["working_per_io"] = working / ioBytes;
  state.counters["working_bytes_per_px"] = working / (ioBytes / 8);
  state.counters["vs_memcpy"] = wall / std::max<double>(1, state.iterations()) / floor;
}

void registerCatalogue() {
  static Catalogue catalogues[2];
  const int sizes[2] = {1080, 3500};
  for (int i = 0; i < 2; ++i) {
    {
      LogCapture quiet;
      catalogues[i] = FilterGenerator::makeCatalogue(*Screen::profile("ipadpro129"), {double(sizes[i]), double(sizes[i])});
    }
    for (auto& entry : catalogues[i]) {
      int size = sizes[i];
      auto* e = entry.get();
      benchmark::RegisterBenchmark(("entry/" + std::to_string(size) + "/" + entry->name()).c_str(),
                                   [e, size](benchmark::State& state) { run(state, *e, pictureOfSize(size)); })
          ->Unit(benchmark::kMillisecond)
          ->UseRealTime();
    }
  }
}

// The same settings the comparison script gives ImageMagick and libvips.
void registerComparison() {
  static std::vector<std::unique_ptr<Filter>> filters;
  auto add = [](const std::string& label, std::shared_ptr<EffectWrapper> effect, std::map<std::string, float> sliders) {
    for (const auto& [key, value] : sliders) effect->slider(key)->setValue(value);
    filters.push_back(std::make_unique<Filter>(effect));
    auto* filter = filters.back().get();
    benchmark::RegisterBenchmark(("compare/" + label).c_str(),
                                 [filter](benchmark::State& state) { run(state, *filter, comparisonPicture()); })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->MinTime(2);
  };
  Size size{3500, 3500};
  add("GaussianBlur", makeEffect("CIGaussianBlur", size), {{"inputRadius", 10}});
  add("Median", makeEffect("CIMedianFilter", size), {});
  auto matrix = makeEffect("CIColorMatrix", size);
  matrix->setInput("inputRVector", std::vector<double>{0.393, 0.769, 0.189, 0});
  matrix->setInput("inputGVector", std::vector<double>{0.349, 0.686, 0.168, 0});
  matrix->setInput("inputBVector", std::vector<double>{0.272, 0.534, 0.131, 0});
  add("ColorMatrix", matrix, {});
  // A half turn over the largest circle that fits, as ImageMagick's swirl does.
  add("Twirl", makeEffect("CITwirlDistortion", size), {{"inputAngle", 3.14159265f}, {"inputRadius", 1750}});
  add("Pixellate", makeEffect("CIPixellate", size), {{"inputScale", 8}});
  add("UnsharpMask", makeEffect("CIUnsharpMask", size), {{"inputRadius", 2.5f}, {"inputIntensity", 0.5f}});
}

// The settings that ask the most memory of the effects that need the most.
void registerMemory() {
  struct Case {
    const char* name;
    const char* setting;
    std::map<std::string, float> sliders;
  };
  static const Case cases[] = {
      {"CIUnsharpMask", "radius2.5", {{"inputRadius", 2.5f}}},
      {"CIUnsharpMask", "radius100", {{"inputRadius", 100}}},
      {"CIGaussianBlur", "radius5", {{"inputRadius", 5}}},
      {"CIGaussianBlur", "radius100", {{"inputRadius", 100}}},
      {"CIMedianFilter", "default", {}},
      {"CIBoxBlur", "radius100", {{"inputRadius", 100}}},
      {"CIHexagonalPixellate", "scale1", {{"inputScale", 1}}},
      {"CIHexagonalPixellate", "scale8", {{"inputScale", 8}}},
      {"CIDepthOfField", "radius30", {{"inputRadius", 30}, {"inputUnsharpMaskRadius", 10}}},
      {"CIDepthOfField", "default", {}},
      {"CITwirlDistortion", "radius500", {{"inputRadius", 500}, {"inputAngle", 12.5f}}},
      {"CIPixellate", "scale1.5", {{"inputScale", 1.5f}}},
      {"CIColorMatrix", "default", {}},
  };
  static std::vector<std::unique_ptr<Filter>> filters;
  for (int size : {3500, 7000}) {
    for (const Case& c : cases) {
      auto effect = makeEffect(c.name, {double(size), double(size)});
      for (const auto& [key, value] : c.sliders) effect->slider(key)->setValue(value);
      filters.push_back(std::make_unique<Filter>(effect));
      auto* filter = filters.back().get();
      std::string label = "memory/" + std::to_string(size) + "/" + c.name + "/" + c.setting;
      benchmark::RegisterBenchmark(label.c_str(), [filter, size](benchmark::State& state) {
        run(state, *filter, pictureOfSize(size));
      })->Unit(benchmark::kMillisecond)->UseRealTime();
    }
  }
}

const bool registered = [] {
  registerComparison();
  registerMemory();
  registerCatalogue();
  return true;
}();

}  // namespace
}  // namespace quorlith

namespace quorlith {
namespace {

// Every entry of the catalogue with each slider at its minimum and at its maximum (the others at
// their defaults), on a 3500 × 3500 picture, in one run: the counters give the largest working
// memory any of them needed, per pixel and over the bytes of input plus output, and how many
// settings needed 12 bytes a pixel or more; the label names those settings, the worst first.
// Effects should stay under 12 bytes a pixel.
void sweepSliderExtremes(benchmark::State& state) {
  LogCapture quiet;
  const Image& picture = pictureOfSize(3500);
  Catalogue catalogue = FilterGenerator::makeCatalogue(*Screen::profile("ipadpro129"), picture.size());
  double worst = 0;
  std::vector<std::pair<double, std::string>> over;  // bytes a pixel, entry and setting
  int settings = 0;
  for (auto _ : state) {
    for (auto& entry : catalogue) {
      auto measure = [&](const std::string& setting) {
        double working = workingBytes(*entry, picture);
        ++settings;
        worst = std::max(worst, working);
        double perPixel = working / (double(picture.pixelWidth()) * picture.pixelHeight());
        if (perPixel >= 12) over.emplace_back(perPixel, entry->name() + " " + setting);
      };
      measure("defaults");
      for (const auto& slider : entry->sliders()) {
        for (float value : {slider->minimum(), slider->maximum()}) {
          slider->setValue(value);
          measure(slider->name() + "=" + std::to_string(value));
          slider->reset();
        }
      }
    }
  }
  double pixels = double(picture.pixelWidth()) * picture.pixelHeight();
  state.counters["settings"] = settings;
  state.counters["worst_bytes_per_px"] = worst / pixels;
  state.counters["worst_per_io"] = worst / (8 * pixels);
  state.counters["settings_over_12"] = static_cast<double>(over.size());
  std::sort(over.begin(), over.end(), std::greater<>());
  std::string label;
  for (const auto& [perPixel, name] : over) label += (label.empty() ? "" : "; ") + name + " " + std::to_string(int(perPixel));
  state.SetLabel(label.empty() ? "none over 12" : label);
}

// The ways of working that hold no picture-sized float copy, at 7000 × 7000: a warp, a screen
// (band by band with its place), a reduction, the comic print and the two automatic corrections.
void registerLeanPaths() {
  static std::vector<std::unique_ptr<Filter>> filters;
  for (const char* name : {"CIKaleidoscope", "CIDotScreen", "CIAreaAverage", "CIComicEffect", "CIAutoEnhance",
                           "CIAutoRedEye"}) {
    filters.push_back(std::make_unique<Filter>(makeEffect(name, {7000, 7000})));
    auto* filter = filters.back().get();
    benchmark::RegisterBenchmark((std::string("memory/7000/") + name + "/default").c_str(),
                                 [filter](benchmark::State& state) { run(state, *filter, pictureOfSize(7000)); })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
  }
  benchmark::RegisterBenchmark("extremes/3500/every_entry", sweepSliderExtremes)
      ->Unit(benchmark::kSecond)
      ->UseRealTime()
      ->Iterations(1);
}

const bool leanPathsRegistered = [] {
  registerLeanPaths();
  return true;
}();

}  // namespace
}  // namespace quorlith
