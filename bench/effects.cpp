// Times every catalogue entry on a 1080 × 1080 and a 3500 × 3500 picture ("entry/1080/NAME",
// "entry/3500/NAME"), and the six effects that bench/compare_effects.sh sets side by side with
// ImageMagick and libvips ("compare/NAME"), on the picture named by $QUORLITH_BENCH_PICTURE when
// set (the script's), else on a generated one.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <map>
#include <string>

#include "effects/filter.h"
#include "effects/filter_generator.h"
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

void run(benchmark::State& state, PhotoProcessable& entry, const Image& picture) {
  LogCapture quiet;  // the per-application timing lines
  double cpu = 0;
  for (auto _ : state) {
    double start = processCpuSeconds();
    Image out = entry.processImage(picture);
    benchmark::DoNotOptimize(out);
    cpu += processCpuSeconds() - start;
  }
  state.SetItemsProcessed(state.iterations() * picture.pixelWidth() * picture.pixelHeight());
  // CPU time of every thread, not just the main one: steadier than wall time on a busy machine.
  state.counters["process_cpu_ms"] = benchmark::Counter(cpu * 1000, benchmark::Counter::kAvgIterations);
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

const bool registered = [] {
  registerComparison();
  registerCatalogue();
  return true;
}();

}  // namespace
}  // namespace quorlith
