// Rendering a canvas as the editor shows it, first with a cold renderer and then frame after
// frame, plus encoding the flattened picture: the costs of opening, editing and exporting.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/render/renderer.h"
#include "platform/view/image_view.h"

namespace quorlith {
namespace {

Image photoLike(int size) {
  std::vector<uint32_t> pixels(static_cast<size_t>(size) * size);
  uint32_t noise = 2463534242u;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      noise ^= noise << 13;
      noise ^= noise >> 17;
      noise ^= noise << 5;
      uint32_t r = (x * 255 / size + (noise & 15)) & 0xFF, g = (y * 255 / size) & 0xFF, b = ((x + y) / 8) & 0xFF;
      pixels[static_cast<size_t>(y) * size + x] = 0xFF000000u | r << 16 | g << 8 | b;
    }
  }
  return Image::fromPixels(size, size, std::move(pixels));
}

// A 1080 × 1080 project on a 2× screen: a 3500-pixel wallpaper behind nine smaller layers.
std::shared_ptr<View> canvas() {
  auto root = std::make_shared<View>(Rect::make(0, 0, 540, 540));
  root->setBackgroundColor(Color::white(1));
  root->setClipsToBounds(true);
  auto wallpaper = std::make_shared<ImageView>(Rect::make(0, 0, 540, 540));
  wallpaper->setImage(photoLike(3500));
  root->addSubview(wallpaper);
  for (int i = 0; i < 9; ++i) {
    auto layer = std::make_shared<ImageView>(Rect::make(30 + i * 45, 40 + (i % 3) * 140, 160, 160));
    layer->setImage(photoLike(400 + 50 * i));
    if (i % 2) layer->setTransform(AffineTransform::rotation(0.2 * i));
    if (i % 4 == 1) layer->setAlpha(0.7);
    root->addSubview(layer);
  }
  return root;
}

void BM_RenderFirstFrame(benchmark::State& state) {
  auto root = canvas();
  for (auto _ : state) {
    Renderer renderer;
    benchmark::DoNotOptimize(renderer.renderImage(*root, 2));
  }
}
BENCHMARK(BM_RenderFirstFrame)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_RenderSteadyFrame(benchmark::State& state) {
  auto root = canvas();
  Renderer renderer;
  renderer.renderImage(*root, 2);
  for (auto _ : state) benchmark::DoNotOptimize(renderer.renderImage(*root, 2));
  state.counters["resampled"] = renderer.lastStats().picturesResampled;
}
BENCHMARK(BM_RenderSteadyFrame)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_Encode(benchmark::State& state, ImageFormat format) {
  Image flat = renderView(*canvas(), 2);
  size_t bytes = 0;
  for (auto _ : state) {
    auto encoded = flat.encode(format, 1);
    bytes = encoded ? encoded->size() : 0;
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["kB"] = static_cast<double>(bytes) / 1024;
}
BENCHMARK_CAPTURE(BM_Encode, png_1080, ImageFormat::Png)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(BM_Encode, jpeg_1080, ImageFormat::Jpeg)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace
}  // namespace quorlith
