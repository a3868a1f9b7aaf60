// What a window pays per frame while only a small part of its screen moves (a spinner turning
// over an editor-like screen): finding the changed area and rendering only that, against the
// floor of rendering the moving view alone into its box (x_floor), and against rendering the
// whole screen, what a window without change tracking does every frame (x_whole_screen). A still
// screen is measured too: one look that finds nothing to draw.
//
// The idle gallery: the app itself in its window (Qt's offscreen platform) on the virtual clock,
// with the real animations, after its entrance and a first pass of the looping animations. Over
// ten virtual seconds (the carousel where the launch left it, or with the new-project card and
// its looping accent in the middle): the CPU time the whole process spends (every thread), as a share of one
// core (core_share, the figure that matters: an idle app should stay under 0.02), the frames
// painted, the screen area painted and the animation frames drawn. Its floor, measured in the
// same run, is copying the painted pixels once (x_copy_floor): what the paints would cost if the
// window already had every pixel it shows.
#include <benchmark/benchmark.h>
#include <time.h>

#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "platform/image/bitmap_context.h"
#include "platform/render/redraw_tracker.h"
#include "platform/render/renderer.h"
#include "platform/view/image_view.h"
#include "platform/view/label.h"

// The idle gallery needs the app and its window (bench/CMakeLists.txt links them for this program).
#ifdef QUORLITH_BENCH_WIDGETS
#include "app/app_root.h"
#include "platform/animation/vector_animation_view.h"
#include "platform/gestures/gesture_router.h"
#include "platform/paths/paths.h"
#include "shell/app_window.h"
#endif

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

#ifdef QUORLITH_BENCH_WIDGETS
// CPU time of the whole process: the painter's helper threads count too.
double processSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return double(now.tv_sec) + now.tv_nsec * 1e-9;
}

// Animation frames drawn so far by every vector animation in the tree.
int animationFramesDrawn(const View& view) {
  int drawn = 0;
  if (const auto* animation = dynamic_cast<const VectorAnimationView*>(&view)) drawn += animation->framesDrawn();
  for (const auto& child : view.subviews()) drawn += animationFramesDrawn(*child);
  return drawn;
}

// The app on a screen, in its window, on the virtual clock, its home in a temporary folder.
struct IdleApp {
  explicit IdleApp(Screen shown) : screen(shown) {
    std::filesystem::create_directories(home);
    Paths::setAppHome(home);
    root = std::make_unique<AppRoot>(AppRootServices{queue, screen, *defaults, picker, mail, urls, AppConfiguration{},
                                                     QUORLITH_RESOURCES_DIR});
    router = std::make_unique<GestureRouter>(queue, root->root());
    window = std::make_unique<shell::AppWindow>(queue, *router, shell::WindowOptions{screen, 1.0, "Quorlith"});
    root->launch();
    window->show();
  }
  ~IdleApp() {
    window.reset();
    router.reset();
    root.reset();
    std::filesystem::remove_all(home);
  }

  // Virtual time passes a frame at a time; the window runs what fell due and paints what it asked
  // for, as its timers and Qt's event loop would.
  void pass(double seconds) {
    for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
      queue.advance(1.0 / 60);
      window->catchUp();
      QCoreApplication::processEvents();
    }
  }

  std::filesystem::path home = std::filesystem::temp_directory_path() / "quorlith-bench-idle";
  MainQueue queue{ClockKind::Virtual};
  ScopedMainQueue installed{queue};
  Screen screen;
  std::unique_ptr<UserDefaults> defaults = std::make_unique<UserDefaults>(home / "preferences.plist");
  RecordingImagePicker picker;
  RecordingMailComposer mail;
  RecordingUrlOpener urls;
  std::unique_ptr<AppRoot> root;
  std::unique_ptr<GestureRouter> router;
  std::unique_ptr<shell::AppWindow> window;
};

Screen idleScreen(int which) {
  switch (which) {
    case 0: return Screen::desktop({1280, 800}, 1);
    case 1: return *Screen::profile("iphone6");
    default: return *Screen::profile("linuxphone");
  }
}

void BM_IdleGallery(benchmark::State& state) {
  constexpr double kIdleSeconds = 10;
  IdleApp app(idleScreen(static_cast<int>(state.range(0))));
  state.SetLabel(app.screen.name + (state.range(1) ? ", new-project card in the middle" : ", as launched"));
  app.pass(25);  // the entrance, the background's fade, the swipe hint and a first loop of each animation
  // The new-project card's accent loops for as long as the card is in view.
  if (state.range(1)) {
    app.root->gallery()->carousel().scrollToItemAtIndex(0, 0);
    app.pass(3);
  }
  double cpu = 0, copy = 0;
  std::uint64_t frames = 0;
  double points = 0;
  int drawn = 0;
  const double pixelsPerPoint = app.window->devicePixelRatioF();
  for (auto _ : state) {
    const std::uint64_t framesBefore = app.window->framesDrawn();
    const double pointsBefore = app.window->pointsDrawn();
    const int drawnBefore = animationFramesDrawn(*app.root->root());
    const double start = processSeconds();
    app.pass(kIdleSeconds);
    cpu += processSeconds() - start;
    frames += app.window->framesDrawn() - framesBefore;
    const double painted = app.window->pointsDrawn() - pointsBefore;
    points += painted;
    drawn += animationFramesDrawn(*app.root->root()) - drawnBefore;
    // The floor: the painted pixels copied once, frame by frame.
    const auto perFrame = static_cast<std::size_t>(painted * pixelsPerPoint * pixelsPerPoint /
                                                   std::max<double>(1, double(app.window->framesDrawn() - framesBefore)));
    std::vector<uint32_t> from(std::max<std::size_t>(perFrame, 1), 0xFF336699u), to(from.size());
    const double copyStart = processSeconds();
    for (std::uint64_t f = framesBefore; f < app.window->framesDrawn(); ++f) {
      std::copy(from.begin(), from.end(), to.begin());
      benchmark::DoNotOptimize(to.data());
    }
    copy += processSeconds() - copyStart;
  }
  const double n = std::max<double>(1, static_cast<double>(state.iterations()));
  const double screenPoints = app.screen.bounds.width * app.screen.bounds.height;
  state.counters["core_share"] = cpu / n / kIdleSeconds;
  state.counters["ms_per_idle_s"] = cpu / n / kIdleSeconds * 1e3;
  state.counters["frames_per_s"] = static_cast<double>(frames) / n / kIdleSeconds;
  state.counters["screens_per_s"] = points / n / kIdleSeconds / screenPoints;
  state.counters["animation_draws_per_s"] = drawn / n / kIdleSeconds;
  state.counters["x_copy_floor"] = copy > 0 ? cpu / copy : 0;
}
BENCHMARK(BM_IdleGallery)
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
#endif

}  // namespace
}  // namespace quorlith
