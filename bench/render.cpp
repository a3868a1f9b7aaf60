// Rendering a canvas as the editor shows it, first with a cold renderer and then frame after
// frame, plus encoding the flattened picture: the costs of opening, editing and exporting.
//
// Zoom and drag frames of a 3500 x 3500 project with ten full-size photo layers on the iphone6
// screen, each reported as frame_ms and as ratios against floors measured in the same
// iterations: x_rest, a frame of the same screen at rest, drawn from the kept copies, and
// x_blit, one screen-sized picture laid down. BM_ZoomFrame/resampled is the way zoom frames
// were drawn before (every layer resampled for every new size).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "platform/image/bitmap_context.h"
#include "platform/render/motion_hints.h"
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

// --- Zoom and drag frames in the editor ---

constexpr Size kPhone{375, 667};  // the iphone6 profile, at 2 pixels a point
constexpr double kPhoneScale = 2;
constexpr double kProjectPixels = 3500;
constexpr double kFitZoom = (kPhone.width) / (1.2 * kProjectPixels / kPhoneScale);  // the editor's opening fit

// Ten different photos of the project's full size, made once for all the benchmarks.
const std::vector<Image>& projectPhotos() {
  static const std::vector<Image> photos = [] {
    std::vector<Image> made;
    for (int i = 0; i < 10; ++i) made.push_back(photoLike(static_cast<int>(kProjectPixels) - i));
    return made;
  }();
  return photos;
}

// The editor's views: the working area clipping a zoomed canvas, its layer container clipping
// ten full-size layers, a bar below.
struct EditorScreen {
  std::shared_ptr<View> root = std::make_shared<View>(Rect{{0, 0}, kPhone});
  std::shared_ptr<View> canvas;
  std::shared_ptr<View> layers;
  std::vector<std::shared_ptr<ImageView>> pictures;

  EditorScreen() {
    root->setBackgroundColor(Color::white(1.0 / 3));
    auto work = std::make_shared<View>(Rect::make(0, 0, kPhone.width, kPhone.height - 64));
    work->setClipsToBounds(true);
    root->addSubview(work);
    const Size points{kProjectPixels / kPhoneScale, kProjectPixels / kPhoneScale};
    canvas = std::make_shared<View>(Rect{{0, 0}, points});
    canvas->setBackgroundColor(Color::white(1));
    work->addSubview(canvas);
    layers = std::make_shared<View>(Rect{{0, 0}, points});
    layers->setClipsToBounds(true);
    canvas->addSubview(layers);
    for (const Image& photo : projectPhotos()) {
      auto layer = std::make_shared<ImageView>(Rect{{0, 0}, points});
      layer->setImage(photo);
      layers->addSubview(layer);
      pictures.push_back(layer);
    }
    auto bar = std::make_shared<View>(Rect::make(0, kPhone.height - 64, kPhone.width, 64));
    bar->setBackgroundColor(Color::fromRGB(0x263238));
    root->addSubview(bar);
    zoomTo(kFitZoom);
  }

  // As the scroll view zooms: the canvas scaled about its middle, centred in the working area.
  void zoomTo(double zoom) {
    canvas->setTransform(AffineTransform::scale(zoom, zoom));
    canvas->setCenter({kPhone.width / 2, (kPhone.height - 64) / 2});
  }
};

// One frame as the window draws it: the whole screen, at the queue's time.
Image frameOf(Renderer& renderer, const View& root) {
  BitmapContext context(kPhone, kPhoneScale, Opacity::Opaque);
  RenderOptions options;
  options.time = 0;
  renderer.render(root, context, options);
  return context.takeImage();
}

double secondsOf(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Runs `frame` once per iteration beside the two floors, and reports the ratios.
void measureAgainstFloors(benchmark::State& state, const std::function<void()>& frame) {
  EditorScreen resting;
  Renderer restRenderer;
  frameOf(restRenderer, *resting.root);
  const Image screenPicture = frameOf(restRenderer, *resting.root);
  double ours = 0, rest = 0, blit = 0;
  for (auto _ : state) {
    ours += secondsOf(frame);
    rest += secondsOf([&] { benchmark::DoNotOptimize(frameOf(restRenderer, *resting.root)); });
    blit += secondsOf([&] {
      BitmapContext context(kPhone, kPhoneScale, Opacity::Opaque);
      context.drawImage(screenPicture, Rect{{0, 0}, kPhone});
      benchmark::DoNotOptimize(context.takeImage());
    });
  }
  const double n = std::max<double>(1, static_cast<double>(state.iterations()));
  state.counters["frame_ms"] = ours / n * 1000;
  state.counters["x_rest"] = ours / rest;
  state.counters["x_blit"] = ours / blit;
}

// A zoom button held: the zoom moves by 0.01 a frame (between the fit and three times it).
void BM_ZoomFrame(benchmark::State& state, ScaleMotion motion) {
  EditorScreen screen;
  Renderer renderer;
  frameOf(renderer, *screen.root);
  setScaleMotion(*screen.canvas, motion);
  double zoom = kFitZoom, step = 0.01;
  measureAgainstFloors(state, [&] {
    if (zoom + step > 3 * kFitZoom || zoom + step < kFitZoom) step = -step;
    zoom += step;
    screen.zoomTo(zoom);
    benchmark::DoNotOptimize(frameOf(renderer, *screen.root));
  });
  state.counters["resampled"] = renderer.lastStats().picturesResampled;
}
BENCHMARK_CAPTURE(BM_ZoomFrame, stretched, ScaleMotion::Ongoing)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_ZoomFrame, resampled, ScaleMotion::Resting)->Unit(benchmark::kMillisecond)->UseRealTime();

// The first frame once the zoom rests: every layer resampled once, sharp.
void BM_ZoomRests(benchmark::State& state) {
  EditorScreen screen;
  Renderer renderer;
  frameOf(renderer, *screen.root);
  setScaleMotion(*screen.canvas, ScaleMotion::Ongoing);
  double zoom = kFitZoom;
  measureAgainstFloors(state, [&] {
    zoom = zoom < 2 * kFitZoom ? zoom + 0.05 : kFitZoom;
    screen.zoomTo(zoom);
    setScaleMotion(*screen.canvas, ScaleMotion::Ongoing);
    frameOf(renderer, *screen.root);
    setScaleMotion(*screen.canvas, ScaleMotion::Resting);
    benchmark::DoNotOptimize(frameOf(renderer, *screen.root));
  });
}
BENCHMARK(BM_ZoomRests)->Unit(benchmark::kMillisecond)->UseRealTime();

// The fifth layer dragged a point a frame, with its siblings kept as two pictures (kept) or all
// drawn every frame (drawn).
void BM_DragFrame(benchmark::State& state, bool keepSiblings) {
  EditorScreen screen;
  Renderer renderer;
  frameOf(renderer, *screen.root);
  const auto dragged = screen.pictures[4];
  if (keepSiblings) setMovingSubviews(*screen.layers, {dragged});
  double dx = 1;
  measureAgainstFloors(state, [&] {
    if (dragged->center().x > 1000 || dragged->center().x < 700) dx = -dx;
    dragged->setCenter({dragged->center().x + dx, dragged->center().y});
    benchmark::DoNotOptimize(frameOf(renderer, *screen.root));
  });
  state.counters["kept_drawn"] = renderer.lastStats().keptPicturesDrawn;
}
BENCHMARK_CAPTURE(BM_DragFrame, kept, true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_DragFrame, drawn, false)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace quorlith
