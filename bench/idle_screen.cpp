// What a window pays per frame while only a small part of its screen moves (a spinner turning
// over an editor-like screen): finding the changed area and rendering only that, against the
// floor of rendering the moving view alone into its box (x_floor), and against rendering the
// whole screen, what a window without change tracking does every frame (x_whole_screen). A still
// screen is measured too: one look that finds nothing to draw.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "platform/image/bitmap_context.h"
#include "platform/render/redraw_tracker.h"
#include "platform/render/renderer.h"
#include "platform/view/image_view.h"
#include "platform/view/label.h"

namespace quorlith {
namespace {

constexpr Size kScreen{375, 667};
constexpr double kScale = 2;

Image gradient(int size) {
  std::vector<uint32_t> pixels(static_cast<size_t>(size) * size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x)
      pixels[static_cast<size_t>(y) * size + x] = 0xFF000000u | (x * 255 / size) << 16 | (y * 255 / size) << 8 | 0x80;
  return Image::fromPixels(size, size, std::move(pixels));
}

// Bars with buttons and titles, a canvas of picture layers, and a small spinner in a corner.
struct EditorLike {
  EditorLike() {
    root->setBackgroundColor(Color::white(1.0 / 3));
    root->setClipsToBounds(true);
    for (double y : {0.0, kScreen.height - 50}) {
      auto bar = std::make_shared<View>(Rect::make(0, y, kScreen.width, 50));
      bar->setBackgroundColor(Color::fromRGB(0x263238).withAlpha(0.85));
      for (int i = 0; i < 5; ++i) {
        auto title = std::make_shared<Label>(Rect::make(10 + i * 72, 10, 64, 30), "Tool");
        title->setTextColor(Color::white(1));
        bar->addSubview(title);
      }
      root->addSubview(bar);
    }
    auto canvas = std::make_shared<View>(Rect::make(20, 80, 335, 500));
    canvas->setBackgroundColor(Color::white(1));
    canvas->setClipsToBounds(true);
    for (int i = 0; i < 10; ++i) {
      auto layer = std::make_shared<ImageView>(Rect::make(10 + i * 25, 20 + i * 40, 180, 180));
      layer->setImage(gradient(360));
      layer->setTransform(AffineTransform::rotation(0.1 * i));
      canvas->addSubview(layer);
    }
    root->addSubview(canvas);
    spinner->setBackgroundColor(Color::fromRGB(0xC62828));
    root->addSubview(spinner);
  }

  void turn(int frame) { spinner->setTransform(AffineTransform::rotation(0.1 * frame)); }

  std::shared_ptr<View> root = std::make_shared<View>(Rect{{0, 0}, kScreen});
  std::shared_ptr<View> spinner = std::make_shared<View>(Rect::make(330, 600, 24, 24));
};

// The changed areas, each rendered on its own, as the window does.
void drawChanges(Renderer& renderer, RedrawTracker& tracker, const View& root) {
  for (const Rect& area : tracker.changedAreas(root, 0)) {
    BitmapContext context(area.size, kScale, Opacity::Opaque);
    context.concatenate(AffineTransform::translation(-area.minX(), -area.minY()));
    RenderOptions options;
    options.area = area;
    renderer.render(root, context, options);
    benchmark::DoNotOptimize(context.makeImage());
  }
}

using Clock = std::chrono::steady_clock;

double secondsOf(const std::function<void()>& work) {
  const auto start = Clock::now();
  work();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// One frame of a turning spinner three ways, in the same iteration: the changed areas only (ours),
// the spinner alone in its box (the floor), and the whole screen (a window without tracking).
void BM_MovingCorner(benchmark::State& state) {
  EditorLike screen;
  Renderer renderer, floorRenderer, wholeRenderer;
  RedrawTracker tracker;
  drawChanges(renderer, tracker, *screen.root);
  auto alone = std::make_shared<View>(Rect{{0, 0}, kScreen});
  EditorLike spare;  // the floor turns a spinner of its own, outside the screen
  alone->addSubview(spare.spinner);
  const Rect box = spare.spinner->frame().insetBy(-6, -6).integral();
  wholeRenderer.renderImage(*screen.root, kScale, Opacity::Opaque);
  double ours = 0, floor = 0, whole = 0;
  int frame = 0;
  for (auto _ : state) {
    ++frame;
    ours += secondsOf([&] {
      screen.turn(frame);
      drawChanges(renderer, tracker, *screen.root);
    });
    floor += secondsOf([&] {
      spare.turn(frame);
      BitmapContext context(box.size, kScale, Opacity::Opaque);
      context.concatenate(AffineTransform::translation(-box.minX(), -box.minY()));
      floorRenderer.render(*alone, context);
      benchmark::DoNotOptimize(context.makeImage());
    });
    whole += secondsOf([&] { benchmark::DoNotOptimize(wholeRenderer.renderImage(*screen.root, kScale, Opacity::Opaque)); });
  }
  const double n = std::max<double>(1, static_cast<double>(state.iterations()));
  state.counters["us_frame"] = ours / n * 1e6;
  state.counters["x_floor"] = ours / floor;
  state.counters["x_whole_screen"] = ours / whole;
  state.counters["x_frame_budget"] = ours / n / (1.0 / 60);
}
BENCHMARK(BM_MovingCorner)->Unit(benchmark::kMicrosecond);

// A still screen: the look that finds nothing to draw, against one whole-screen render (what a
// window that draws on every tick pays instead).
void BM_StillScreenLook(benchmark::State& state) {
  EditorLike screen;
  RedrawTracker tracker;
  Renderer renderer;
  (void)tracker.changedAreas(*screen.root, 0);
  renderer.renderImage(*screen.root, kScale, Opacity::Opaque);
  double look = 0, whole = 0;
  for (auto _ : state) {
    look += secondsOf([&] { benchmark::DoNotOptimize(tracker.changedAreas(*screen.root, 0)); });
    whole += secondsOf([&] { benchmark::DoNotOptimize(renderer.renderImage(*screen.root, kScale, Opacity::Opaque)); });
  }
  const double n = std::max<double>(1, static_cast<double>(state.iterations()));
  state.counters["us_look"] = look / n * 1e6;
  state.counters["x_whole_screen"] = look / whole;
}
BENCHMARK(BM_StillScreenLook)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quorlith
