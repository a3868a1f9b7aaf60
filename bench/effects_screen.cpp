// The effects screen's waiting: how long until the strip of a 1080 × 1080 project has every
// thumbnail, and what one slider step costs on a 3500 × 3500 project.
//
// strip/1080: the screen opened on the layer picture (phone catalogue, 112 entries, a 2× screen),
// from reading the picture to the last thumbnail delivered on the main queue; the thumbnails come
// from the two workers, as in the window. Target 0.5 s. Floor, in the same iteration: decoding
// the hand-over picture once ("x decode"), which the screen cannot do without.
// slider/3500/NAME: one move of the selected effect's first slider, the preview made from the copy
// reduced to the preview's pixels (what the user waits for while the finger moves). Target 50 ms.
// Floor, same iteration: copying the reduced picture's pixels once ("x copy"); "x full size" is
// the same step on the full picture, as the preview does once the slider rests.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "effects/screen/view_controller.h"
#include "platform/paths/paths.h"

namespace quorlith {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Smooth colour waves with fine texture, like a photo.
Image photo(int side) {
  std::vector<uint32_t> pixels(static_cast<size_t>(side) * side);
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      double u = x / double(side), v = y / double(side);
      Color c = Color::rgba(0.5 + 0.5 * std::sin(6 * u), 0.5 + 0.5 * std::sin(5 * v),
                            0.5 + 0.5 * std::sin(9 * (u + v) + ((x * 7 + y * 13) % 5) * 0.05));
      pixels[static_cast<size_t>(y) * side + x] = c.premultipliedArgb();
    }
  return Image::fromPixels(side, side, std::move(pixels), 2);
}

struct BenchEditor : EffectsScreenHost {
  explicit BenchEditor(ClockKind clock) : queue(clock), device(*Screen::profile("iphone6")), defaults(home() / "prefs.plist") {}
  static fs::path home() {
    static const fs::path folder = [] {
      fs::path f = fs::temp_directory_path() / "quorlith-bench-effects-screen";
      fs::create_directories(f / "Documents");
      Paths::setAppHome(f);
      return f;
    }();
    return folder;
  }
  MainQueue& mainQueue() override { return queue; }
  const Screen& screen() const override { return device; }
  UserDefaults& userDefaults() override { return defaults; }
  void viewControllerWithProjectImageDismissed(const Image&) override {}
  void viewControllerWithActiveImageDismissed(const Image&) override {}
  void effectsScreenDidClose() override {}

  void handOver(int side) {
    const Image picture = photo(side);
    (void)picture.writeFile(Paths::documents() / "layerPreview.png", ImageFormat::Png);
    (void)picture.writeFile(Paths::documents() / "projectPreview.png", ImageFormat::Png);
    defaults.setInteger("projectSizeWidth", side / 2);
    defaults.setInteger("projectSizeHeight", side / 2);
  }

  MainQueue queue;
  Screen device;
  UserDefaults defaults;
};

void stripComplete(benchmark::State& state) {
  BenchEditor editor(ClockKind::Steady);
  editor.handOver(1080);
  double total = 0, decode = 0;
  for (auto _ : state) {
    workingSourcePicture() = Image();
    const auto start = Clock::now();
    ViewController screen(editor, ThumbnailWork::OnWorkers);
    screen.viewDidLoad();
    std::size_t shown = 0;
    while (shown < screen.filters.size()) {
      screen.thumbnails()->waitUntilIdle();
      editor.queue.runDue();
      shown = screen.state().thumbnailsMade;
    }
    total += secondsSince(start);
    const auto floorStart = Clock::now();
    benchmark::DoNotOptimize(Image::decodeFile(Paths::documents() / "layerPreview.png", 2));
    decode += secondsSince(floorStart);
  }
  const double n = double(state.iterations());
  state.counters["seconds"] = total / n;
  state.counters["x target"] = total / n / 0.5;
  state.counters["x decode"] = total / decode;
}

void sliderStep(benchmark::State& state, const char* effect) {
  // On the virtual clock the question's animations end when told; the preview never rests.
  BenchEditor editor(ClockKind::Virtual);
  editor.handOver(3500);
  workingSourcePicture() = Image();
  ViewController screen(editor, ThumbnailWork::OnCaller);
  screen.viewDidLoad();
  screen.currentLayerPressedWithSender();
  editor.queue.advance(0.6);
  screen.selectItem(*screen.indexOfFilter(effect));
  if (!screen.selectedFilter) {
    state.SkipWithError("the effect could not be selected");
    return;
  }
  const auto& slider = *screen.selectedFilter->sliders().front();
  const double low = slider.minimum() + (slider.maximum() - slider.minimum()) * 0.2;
  const double high = slider.minimum() + (slider.maximum() - slider.minimum()) * 0.4;
  const Image& reduced = screen.reducedSource();
  std::vector<uint32_t> copy(static_cast<size_t>(reduced.pixelWidth()) * reduced.pixelHeight());
  double steps = 0, floor = 0, full = 0;
  bool up = false;
  for (auto _ : state) {
    up = !up;
    auto start = Clock::now();
    screen.moveSlider(0, up ? high : low);
    steps += secondsSince(start);
    start = Clock::now();
    for (int y = 0; y < reduced.pixelHeight(); ++y)
      std::memcpy(copy.data() + static_cast<size_t>(y) * reduced.pixelWidth(), reduced.scanLine(y),
                  static_cast<size_t>(reduced.pixelWidth()) * 4);
    benchmark::DoNotOptimize(copy.data());
    floor += secondsSince(start);
    start = Clock::now();
    benchmark::DoNotOptimize(screen.selectedFilter->processImage(workingSourcePicture()));
    full += secondsSince(start);
  }
  const double n = double(state.iterations());
  state.counters["step_ms"] = steps / n * 1000;
  state.counters["x target"] = steps / n / 0.05;
  state.counters["x copy"] = steps / floor;
  state.counters["x full size"] = full / steps;
  state.counters["reduced_px"] = reduced.pixelWidth();
}

// Every entry with a slider, a finger's third step on the 3500 × 3500 project: the slowest step
// and the share of entries within the target.
void sliderStepEveryEntry(benchmark::State& state) {
  BenchEditor editor(ClockKind::Virtual);
  editor.handOver(3500);
  workingSourcePicture() = Image();
  ViewController screen(editor, ThumbnailWork::OnCaller);
  screen.viewDidLoad();
  screen.currentLayerPressedWithSender();
  editor.queue.advance(0.6);
  double worst = 0, total = 0;
  int entries = 0, within = 0;
  std::string slowest;
  for (auto _ : state) {
    for (std::size_t i = 0; i < screen.filters.size(); ++i) {
      screen.selectItem(i);
      if (!screen.selectedFilter || screen.selectedFilter->sliders().empty()) continue;
      const auto& slider = *screen.selectedFilter->sliders().front();
      // A finger moving: the third step, once the preview has settled on its copy.
      double step = 0;
      for (double at : {0.3, 0.35, 0.4}) {
        const auto start = Clock::now();
        screen.moveSlider(0, slider.minimum() + (slider.maximum() - slider.minimum()) * at);
        step = secondsSince(start);
      }
      total += step;
      ++entries;
      within += step < 0.05 ? 1 : 0;
      if (step > worst) {
        worst = step;
        slowest = screen.selectedFilter->name();
      }
    }
  }
  state.counters["worst_ms"] = worst * 1000;
  state.counters["mean_ms"] = entries ? total / entries * 1000 : 0;
  state.counters["within_target"] = entries ? double(within) / entries : 0;
  state.SetLabel("slowest " + slowest);
}

BENCHMARK(sliderStepEveryEntry)->Name("slider/3500/every_entry")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(stripComplete)->Name("strip/1080")->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK_CAPTURE(sliderStep, sepia, "CISepiaTone")->Name("slider/3500/SepiaTone")->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK_CAPTURE(sliderStep, pixellate, "CIPixellate")->Name("slider/3500/Pixellate")->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK_CAPTURE(sliderStep, unsharp, "CIUnsharpMask")->Name("slider/3500/UnsharpMask")->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK_CAPTURE(sliderStep, bump, "CIBumpDistortion")->Name("slider/3500/BumpDistortion")->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK_CAPTURE(sliderStep, crystallize, "CICrystallize")->Name("slider/3500/Crystallize")->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK_CAPTURE(sliderStep, sunbeams, "CISunbeamsGenerator")->Name("slider/3500/SunbeamsGenerator")->Unit(benchmark::kMillisecond)->Iterations(6);

}  // namespace
}  // namespace quorlith
