// Saving and opening a large project: a 3500 × 3500 pixel canvas (1750 points at scale 2) with a
// full-size wallpaper and nine half-size pictures with transparency, ten layers in all. Save
// includes the flattened picture; open decodes every picture.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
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

void BM_SaveProject(benchmark::State& state) {
  Project project;
  fill(project);
  const fs::path folder = benchFolder() / "save";
  for (auto _ : state) {
    Result<void> saved = saveDrawingToDirectory(project.stack, folder, FlatCopy::Yes, std::nullopt);
    if (!saved) state.SkipWithError(saved.error().message.c_str());
  }
  std::error_code ignored;
  fs::remove_all(benchFolder(), ignored);
}
BENCHMARK(BM_SaveProject)->Unit(benchmark::kMillisecond)->Iterations(3);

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

// The usual save: a project opened, then saved again; its wallpaper is written back unencoded.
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
  Project opened;
  if (!loadDrawingLayers(opened.stack, folder)) {
    state.SkipWithError("the project did not open");
    return;
  }
  for (auto _ : state) {
    Result<void> saved = saveDrawingToDirectory(opened.stack, folder, FlatCopy::Yes, std::nullopt);
    if (!saved) state.SkipWithError(saved.error().message.c_str());
  }
  std::error_code ignored;
  fs::remove_all(benchFolder(), ignored);
}
BENCHMARK(BM_SaveOpenedProject)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace quorlith
