// Saving and opening a large project: a 3500 × 3500 pixel canvas (1750 points at scale 2) with a
// full-size wallpaper and nine half-size pictures with transparency, ten layers in all. Save
// includes the flattened picture; open decodes every picture.
//
// The saves report "x floor": their time over the floor measured in the same iteration, a full
// save of the same project with every picture new (nothing remembered) run on one core, where the
// pictures are encoded one after another as a save always did before.
#include <benchmark/benchmark.h>
#include <sched.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>

#include "core/layer_stack.h"
#include "core/project_store.h"

namespace quorlith {
namespace {

namespace fs = std::filesystem;

constexpr double kScale = 2;
constexpr double kCanvasPoints = 1750;

// A photo-like picture: smooth colour waves with fine texture, optionally fading out to the right.
Image picture(int width, int height, int seed, bool withAlpha) {
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      double u = x / double(width), v = y / double(height);
      Color c = Color::rgba(0.5 + 0.5 * std::sin(6 * u + seed), 0.5 + 0.5 * std::sin(5 * v + 2 * seed),
                            0.5 + 0.5 * std::sin(9 * (u + v) + ((x * 7 + y * 13 + seed) % 5) * 0.05),
                            withAlpha ? 1 - 0.8 * u : 1);
      pixels[static_cast<size_t>(y) * width + x] = c.premultipliedArgb();
    }
  return Image::fromPixels(width, height, std::move(pixels));
}

struct Project {
  MainQueue queue;
  LayerStackHost host;
  std::shared_ptr<View> main = std::make_shared<View>(Rect::make(0, 0, kCanvasPoints, kCanvasPoints));
  std::shared_ptr<View> container = std::make_shared<View>(Rect::make(0, 0, kCanvasPoints, kCanvasPoints));
  LayerStack stack{main, container, kScale, queue, host};

  Project() {
    container->setClipsToBounds(true);
    main->addSubview(container);
    main->setBackgroundColor(Color::fromRGB(0xF4F1EA));
  }
};

void fill(Project& project) {
  LayerStack& stack = project.stack;
  stack.activeTabName = "Wallpaper";
  stack.addNewLayer();
  stack.activeImageView()->setImage(picture(3500, 3500, 0, false));
  stack.activeTabName = "";
  for (int i = 1; i < 10; ++i) {
    stack.addNewLayer();
    stack.activeImageView()->setImage(picture(1750, 1750, i, true));
    stack.activeImageView()->setFrame(Rect::make(80.0 * i, 60.0 * i, 875, 875));
    stack.activeImageView()->setTransform(AffineTransform::rotation(0.05 * i));
  }
}

fs::path benchFolder() { return fs::temp_directory_path() / "quorlith-bench-project"; }

// Every picture as new pixels of the same values: nothing is remembered about them, as in a
// project whose pictures were all just placed.
void renewPictures(LayerStack& stack) {
  for (const auto& layer : stack.layers) {
    if (!layer->hasPicture()) continue;
    const Image& picture = layer->imageView->image();
    layer->imageView->setImage(picture.cropped({0, 0, picture.pixelWidth(), picture.pixelHeight()}));
  }
}

double secondsOf(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Runs `work` with this thread, and the threads it starts, on one core only.
void onOneCore(const std::function<void()>& work) {
  cpu_set_t all;
  CPU_ZERO(&all);
  sched_getaffinity(0, sizeof all, &all);
  cpu_set_t one;
  CPU_ZERO(&one);
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
    if (CPU_ISSET(cpu, &all)) {
      CPU_SET(cpu, &one);
      break;
    }
  sched_setaffinity(0, sizeof one, &one);
  work();
  sched_setaffinity(0, sizeof all, &all);
}

void save(benchmark::State& state, LayerStack& stack, const fs::path& folder) {
  Result<void> saved = saveDrawingToDirectory(stack, folder, FlatCopy::Yes, std::nullopt);
  if (!saved) state.SkipWithError(saved.error().message.c_str());
}

// The floor: the whole project saved from scratch on one core. Afterwards every picture
// remembers its bytes.
double floorSave(benchmark::State& state, LayerStack& stack, const fs::path& folder) {
  renewPictures(stack);
  double seconds = 0;
  onOneCore([&] { seconds = secondsOf([&] { save(state, stack, folder); }); });
  return seconds;
}

void moveOneLayer(LayerStack& stack) {
  const auto& view = stack.layers[3]->imageView;
  view->setCenter(view->center() + Point{7, -5});
}

void reportAgainstFloor(benchmark::State& state, double ours, double floor) {
  state.counters["x floor"] = ours / floor;
  state.counters["floor_ms"] = benchmark::Counter(floor * 1000, benchmark::Counter::kAvgIterations);
}

// A save after `change`, against a one-core full save of the same project in the same iteration.
template <class Change>
void saveAgainstFloor(benchmark::State& state, const char* name, Change change) {
  Project project;
  fill(project);
  const fs::path folder = benchFolder() / name;
  double ours = 0, floor = 0;
  for (auto _ : state) {
    floor += floorSave(state, project.stack, folder);
    change(project.stack);
    const double seconds = secondsOf([&] { save(state, project.stack, folder); });
    state.SetIterationTime(seconds);
    ours += seconds;
  }
  reportAgainstFloor(state, ours, floor);
  std::error_code ignored;
  fs::remove_all(benchFolder(), ignored);
}

// A save of a project whose pictures are all new, on every core.
void BM_SaveProject(benchmark::State& state) { saveAgainstFloor(state, "save", renewPictures); }
BENCHMARK(BM_SaveProject)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// Saved, one layer moved, saved again: only the layer list, the records and the flattened
// picture are made anew.
void BM_SaveAfterOneMove(benchmark::State& state) { saveAgainstFloor(state, "move", moveOneLayer); }
BENCHMARK(BM_SaveAfterOneMove)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_OpenProject(benchmark::State& state) {
  const fs::path folder = benchFolder() / "open";
  {
    Project project;
    fill(project);
    if (!saveDrawingToDirectory(project.stack, folder, FlatCopy::Yes, std::nullopt)) {
      state.SkipWithError("the project could not be saved");
      return;
    }
  }
  for (auto _ : state) {
    Project project;
    Result<LoadReport> loaded = loadDrawingLayers(project.stack, folder);
    if (!loaded || project.stack.layers.size() != 10) state.SkipWithError("the project did not open whole");
    benchmark::DoNotOptimize(project.stack.layers.front()->imageView->image().pixel(0, 0));
  }
  std::error_code ignored;
  fs::remove_all(benchFolder(), ignored);
}
BENCHMARK(BM_OpenProject)->Unit(benchmark::kMillisecond)->Iterations(3);

// The usual save in the app: a project opened, one layer moved, saved. Every picture was read from
// a file and is written back as it was read, unencoded; only the flattened picture is made anew.
// The floor is the same save with every picture encoded on one core, as saves once did.
void BM_SaveOpenedProject(benchmark::State& state) {
  const fs::path folder = benchFolder() / "resave";
  {
    Project project;
    fill(project);
    if (!saveDrawingToDirectory(project.stack, folder, FlatCopy::Yes, std::nullopt)) {
      state.SkipWithError("the project could not be saved");
      return;
    }
  }
  auto openAndMove = [&](Project& project) {
    if (!loadDrawingLayers(project.stack, folder)) state.SkipWithError("the project did not open");
    moveOneLayer(project.stack);
  };
  double ours = 0, floor = 0;
  for (auto _ : state) {
    {
      Project opened;
      openAndMove(opened);
      renewPictures(opened.stack);
      onOneCore([&] { floor += secondsOf([&] { save(state, opened.stack, folder); }); });
    }
    Project opened;
    openAndMove(opened);
    const double seconds = secondsOf([&] { save(state, opened.stack, folder); });
    state.SetIterationTime(seconds);
    ours += seconds;
  }
  reportAgainstFloor(state, ours, floor);
  std::error_code ignored;
  fs::remove_all(benchFolder(), ignored);
}
BENCHMARK(BM_SaveOpenedProject)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace quorlith
