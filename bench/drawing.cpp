// The stamp brush on large canvases. A stamp must cost what drawing the stamp itself costs,
// whatever the canvas: the floor is one stamp drawn into a surface of its own size (the least any
// engine can do), and a stamp into the stroke of a 1080² and a 3500² canvas — box, tiles and the
// shown tile pictures included — should stay a small, equal multiple of it. For comparison, the
// whole-canvas way (every stamp redraws the canvas-sized stroke picture) on the same canvases.
// "stamps/s" is the rate on one core; the end of a stroke merges only the drawn box.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "drawing/drawing_overlay.h"
#include "drawing/drawing_tool.h"
#include "drawing/stroke_picture.h"
#include "platform/image/bitmap_context.h"

namespace quorlith {
namespace {

constexpr int kStampSide = 160;  // pixels: the default brush size (80 points) at scale 2

// A round, soft stamp tinted blue, prepared at twice the side it is drawn at.
Image preparedStamp() {
  const int side = 2 * kStampSide;
  std::vector<uint32_t> pixels(static_cast<size_t>(side) * side);
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      const double r = std::hypot(x - side / 2.0, y - side / 2.0) / (side / 2.0);
      pixels[static_cast<size_t>(y) * side + x] = Color::rgba(0, 0, 0, std::clamp(1.5 - 1.5 * r, 0.0, 1.0)).premultipliedArgb();
    }
  return tintedStamp(Image::fromPixels(side, side, std::move(pixels)), Color::rgba(0.1, 0.4, 0.9, 1), side);
}

// Where the n-th stamp of a long wavy stroke lands on a canvas of `side` pixels.
Rect stampPlace(int n, int side) {
  const double t = n * 0.37;
  const double span = side - kStampSide;
  const double x = std::fmod(n * 7.3, span);
  const double y = span / 2 + std::sin(t) * span / 3;
  return Rect::make(x + 0.25, y + 0.5, kStampSide, kStampSide);
}

double floorSecondsPerStamp(const Image& stamp) {
  const int repeats = 200;
  const auto started = std::chrono::steady_clock::now();
  for (int i = 0; i < repeats; ++i) {
    BitmapContext surface(Size{double(kStampSide + 2), double(kStampSide + 2)}, 1, Opacity::Transparent);
    surface.drawImage(stamp, Rect::make(1.25, 1.5, kStampSide, kStampSide));
    benchmark::DoNotOptimize(surface.takeImage());
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count() / repeats;
}

void report(benchmark::State& state, double seconds, double floor) {
  const double perStamp = seconds / static_cast<double>(state.iterations());
  state.counters["x floor"] = perStamp / floor;
  state.counters["stamps/s"] = 1.0 / perStamp;
}

// One stamp into the stroke of a canvas of range(0)² pixels, shown as the stroke view shows it.
void BM_StampIntoStroke(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  const Image stamp = preparedStamp();
  const double floor = floorSecondsPerStamp(stamp);
  auto stroke = std::make_shared<StrokeView>(Rect::make(0, 0, side, side), 1);
  int n = 0;
  double total = 0;
  for (auto _ : state) {
    const auto started = std::chrono::steady_clock::now();
    stroke->drawStamp(stamp, stampPlace(n++, side));
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  }
  report(state, total, floor);
}
BENCHMARK(BM_StampIntoStroke)->Arg(1080)->Arg(3500)->Unit(benchmark::kMillisecond);

// The whole-canvas way: the stroke picture so far redrawn into a canvas-sized surface, then the
// stamp.
void BM_StampRedrawingTheCanvas(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  const Image stamp = preparedStamp();
  const double floor = floorSecondsPerStamp(stamp);
  Image picture;
  int n = 0;
  double total = 0;
  for (auto _ : state) {
    const auto started = std::chrono::steady_clock::now();
    BitmapContext surface(Size{double(side), double(side)}, 1, Opacity::Transparent);
    if (!picture.isNull()) surface.drawImage(picture, Rect::make(0, 0, side, side));
    surface.drawImage(stamp, stampPlace(n++, side));
    picture = surface.takeImage();
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  }
  report(state, total, floor);
}
BENCHMARK(BM_StampRedrawingTheCanvas)->Arg(1080)->Arg(3500)->Unit(benchmark::kMillisecond)->Iterations(30);

// The end of a 200-stamp stroke on a 3500² canvas: the drawn box merged at half opacity, against
// the floor of one stamp.
void BM_MergeStroke(benchmark::State& state) {
  const int side = 3500;
  const Image stamp = preparedStamp();
  const double floor = floorSecondsPerStamp(stamp);
  StrokePicture stroke(side, side);
  for (int n = 0; n < 200; ++n) stroke.drawStamp(stamp, stampPlace(n, side));
  double total = 0;
  for (auto _ : state) {
    const auto started = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(stroke.composite(stroke.drawnBox(), 0.5));
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  }
  state.counters["x floor"] = total / static_cast<double>(state.iterations()) / floor;
}
BENCHMARK(BM_MergeStroke)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quorlith

namespace quorlith {
namespace {

// A pen stroke on the shape overlay of a canvas of range(0)² pixels (scale 2): the cost of one
// finger movement late in a long stroke that has crossed the canvas, against the stamp floor.
void BM_PenMoveOnOverlay(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  const double floor = floorSecondsPerStamp(preparedStamp());
  MainQueue queue(ClockKind::Virtual);
  auto overlay = std::make_shared<DrawingOverlayView>(Rect::make(0, 0, side / 2.0, side / 2.0), 2, queue);
  overlay->setLineWidth(20);
  overlay->strokeBegan(Touch{1, {10, 10}, TouchPhase::Began, 0});
  int n = 0;
  auto along = [&](int i) {
    const double t = i * 0.05;
    return Point{side / 4.0 + std::cos(t) * side / 5.0, side / 4.0 + std::sin(1.3 * t) * side / 5.0};
  };
  for (; n < 150; ++n) overlay->strokeMoved(Touch{1, along(n), TouchPhase::Moved, 0.01 * n});
  double total = 0;
  for (auto _ : state) {
    const auto started = std::chrono::steady_clock::now();
    overlay->strokeMoved(Touch{1, along(n++), TouchPhase::Moved, 0.01 * n});
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  }
  report(state, total, floor);
}
BENCHMARK(BM_PenMoveOnOverlay)->Arg(1080)->Arg(3500)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
}  // namespace quorlith
