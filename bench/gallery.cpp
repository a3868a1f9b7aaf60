// The gallery over 500 projects on the ipad profile (the centred tile and one neighbour on
// screen, two more loaded on each side): how long until the first screen's tiles show their
// pictures, how long the main queue is blocked in any one frame of a flick to item 250, and how
// much memory the tiles' pictures take after visiting 100 or 500 projects.
//
// Projects alternate a 3500 × 3500 and a 1080 × 1080 photo-like flattened picture (hard links to
// two files, so the fixture is small on disk; each path is its own thumbnail). The thumbnails are
// made on the gallery's two workers, as in the window; frames of the flick are paced at 60 per
// second of real time, so the workers get the time they would get on screen.
//
// Floors, measured in the same iteration:
//   first screen: listing the 500 folders alone ("x listing"), one bare decode of a 3500 × 3500
//   flattened picture ("x bare decode") and of one thumbnail file ("x thumbnail decode"); "x old
//   way" is the old gallery's way, every loaded tile's flattened picture decoded in full on the
//   main thread, one by one. The first frame is what a user sees first: the tiles with their
//   pictures when the thumbnail files are there, else placeholders that fill as workers finish.
//   flick: the same flick over 500 projects whose tiles have no picture ("x bare carousel").
// "cold" has no thumbnail files yet (the first start after an update); "warm" has them (every
// later start). Memory is new each iteration in both.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "app/drawings_view_controller.h"
#include "core/project_catalogue.h"
#include "core/project_store.h"
#include "core/thumbnail_files.h"
#include "platform/render/renderer.h"

namespace quorlith {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kProjects = 500;
constexpr double kFrame = 1.0 / 60;

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// CPU time of the calling thread: a frame's own work, whatever else the machine is doing.
double threadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return double(now.tv_sec) + now.tv_nsec * 1e-9;
}

// A photo-like picture: smooth colour waves with fine texture.
Image photo(int side, int seed) {
  std::vector<uint32_t> pixels(static_cast<size_t>(side) * side);
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      double u = x / double(side), v = y / double(side);
      Color c = Color::rgba(0.5 + 0.5 * std::sin(6 * u + seed), 0.5 + 0.5 * std::sin(5 * v + 2 * seed),
                            0.5 + 0.5 * std::sin(9 * (u + v) + ((x * 7 + y * 13 + seed) % 5) * 0.05));
      pixels[static_cast<size_t>(y) * side + x] = c.premultipliedArgb();
    }
  return Image::fromPixels(side, side, std::move(pixels));
}

fs::path benchRoot() { return fs::temp_directory_path() / "quorlith-bench-gallery"; }

// `count` projects in `folder`, newest first P000, P001, …; flattened pictures linked from
// `flats` in turn (none: projects without one).
fs::path makeProjects(const fs::path& folder, int count, const std::vector<fs::path>& flats) {
  if (fs::exists(folder / "done")) return folder;
  fs::remove_all(folder);
  const auto now = fs::file_time_type::clock::now();
  for (int i = 0; i < count; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "P%03d", i);
    const fs::path project = folder / name;
    fs::create_directories(project);
    std::ofstream(project / "layers.txt") << "layers";
    fs::last_write_time(project / "layers.txt", now - std::chrono::seconds(i));
    if (!flats.empty()) fs::create_hard_link(flats[static_cast<size_t>(i) % flats.size()], project / "flat.png");
  }
  std::ofstream(folder / "done") << "";
  return folder;
}

fs::path flatFile(int side, int seed) {
  const fs::path file = benchRoot() / ("flat-" + std::to_string(side) + ".png");
  if (!fs::exists(file)) {
    fs::create_directories(benchRoot());
    if (!photo(side, seed).writeFile(file, ImageFormat::Png)) std::abort();
  }
  return file;
}

fs::path mixedProjects() { return makeProjects(benchRoot() / "mixed", kProjects, {flatFile(3500, 1), flatFile(1080, 2)}); }
fs::path largeProjects() { return makeProjects(benchRoot() / "large", kProjects, {flatFile(3500, 1)}); }
fs::path bareProjects() { return makeProjects(benchRoot() / "bare", kProjects, {}); }
fs::path smallProjects(int count) {
  return makeProjects(benchRoot() / ("small-" + std::to_string(count)), count, {flatFile(800, 3)});
}
fs::path cacheFolder() { return benchRoot() / "caches"; }

fs::path resourcesFolder() {
#ifdef QUORLITH_RESOURCES_DIR
  if (fs::is_directory(QUORLITH_RESOURCES_DIR)) return QUORLITH_RESOURCES_DIR;
#endif
  return benchRoot() / "no-resources";
}

class Navigator final : public GalleryNavigator {
 public:
  void presentEditor(std::shared_ptr<MVDrawingViewController>) override {}
  void dismissEditor(MVDrawingViewController&, Animated) override {}
  View& windowTopLayer() override { return *top; }
  std::shared_ptr<View> top = std::make_shared<View>(Rect::make(0, 0, 768, 1024));
};

// One gallery as the window makes it, with its thumbnails on two workers.
struct Gallery {
  explicit Gallery(const fs::path& drawings) {
    fs::create_directories(home);
    defaults.setBool(Gyrandel::kShowSwipeInfoOnce, true);
    defaults.setBool(kCopyPremadeDesignsOneTimeKey, true);
    gallery = std::make_unique<MVDrawingsViewController>(
        GalleryServices{.queue = queue, .screen = screen, .defaults = defaults, .presenters = presenters.presenters(),
                        .drawingsFolder = drawings, .resources = resourcesFolder(), .thumbnails = &thumbnails},
        navigator);
  }
  ~Gallery() {
    gallery.reset();
    thumbnails.waitUntilIdle();
  }

  void open() {
    gallery->viewDidLoad();
    gallery->viewWillAppear();
  }

  // Project tiles loaded (or, with `onScreenOnly`, showing) that still show the placeholder.
  int tilesWaiting(bool onScreenOnly) {
    Gyrandel& carousel = gallery->carousel();
    int waiting = 0;
    for (int item : carousel.indexesForVisibleItems()) {
      if (item == 0) continue;
      auto frame = carousel.itemFrameOnScreen(item);
      if (onScreenOnly && (!frame || !frame->intersects(carousel.view()->bounds()))) continue;
      auto picture = std::dynamic_pointer_cast<ImageView>(
          carousel.itemViewAtIndex(item)->viewWithTag(MVDrawingsViewController::kItemPictureTag));
      if (picture && picture->backgroundColor()) ++waiting;
    }
    return waiting;
  }

  // Drives the queue (as the window's wake-up does) until `done`, for at most `limit` seconds.
  bool driveUntil(const std::function<bool()>& done, double limit = 20) {
    const auto start = Clock::now();
    while (!done()) {
      if (secondsSince(start) > limit) return false;
      std::this_thread::sleep_for(std::chrono::microseconds(200));
      queue.advance(0);
    }
    return true;
  }

  fs::path home = benchRoot() / "home";
  MainQueue queue{ClockKind::Virtual};
  ScopedMainQueue installed{queue};
  Screen screen = *Screen::profile("ipad");
  UserDefaults defaults{home / "preferences.plist"};
  RecordingPresenters presenters{queue};
  Navigator navigator;
  ProjectThumbnails thumbnails{queue, {.cacheFolder = cacheFolder(), .work = ThumbnailWork::OnWorkers}};
  std::unique_ptr<MVDrawingsViewController> gallery;
};

// --- First screen ---

// The first thumbnail file in the caches folder, decoded as a tile's would be.
double thumbnailFileDecodeSeconds() {
  for (const auto& entry : fs::directory_iterator(cacheFolder())) {
    const auto start = Clock::now();
    benchmark::DoNotOptimize(Image::decodeFile(entry.path()));
    return secondsSince(start);
  }
  return 0;
}

// Arg 0: cold (no thumbnail files), 1: warm; second arg 0: every other project 3500 × 3500, the
// rest 1080 × 1080; 1: all 3500 × 3500. Three moments from opening the gallery: its first frame
// drawn (tiles showing pictures or placeholders), every tile on screen showing its picture, every
// loaded tile showing it.
void BM_GalleryFirstScreen(benchmark::State& state) {
  const bool warm = state.range(0) == 1;
  const fs::path drawings = state.range(1) == 1 ? largeProjects() : mixedProjects();
  double total = 0, onScreen = 0, firstFrame = 0, listing = 0, bareDecode = 0, thumbnailDecode = 0, oldWay = 0;
  int tiles = 0, waitingInFirstFrame = 0;
  if (warm) {  // the thumbnail files of the first screen exist
    Gallery gallery(drawings);
    gallery.open();
    gallery.driveUntil([&] { return gallery.tilesWaiting(false) == 0; });
  }
  for (auto _ : state) {
    if (!warm) fs::remove_all(cacheFolder());
    Gallery gallery(drawings);
    Renderer renderer;
    const auto start = Clock::now();
    gallery.open();
    gallery.queue.advance(0);
    benchmark::DoNotOptimize(renderer.renderImage(*gallery.gallery->view(), gallery.screen.scale));
    firstFrame += secondsSince(start);
    waitingInFirstFrame += gallery.tilesWaiting(true);
    bool visible = gallery.driveUntil([&] { return gallery.tilesWaiting(true) == 0; });
    const double shown = secondsSince(start);
    bool loaded = gallery.driveUntil([&] { return gallery.tilesWaiting(false) == 0; });
    const double ready = secondsSince(start);
    if (!visible || !loaded) state.SkipWithError("the tiles never got their pictures");
    state.SetIterationTime(shown);
    total += ready;
    onScreen += shown;

    // The floors.
    auto listed = Clock::now();
    ProjectCatalogue catalogue(drawings);
    std::vector<fs::path> projects = catalogue.populateDrawings();
    listing += secondsSince(listed);
    auto decoded = Clock::now();
    benchmark::DoNotOptimize(Image::decodeFile(flatFile(3500, 1)));
    bareDecode += secondsSince(decoded);
    thumbnailDecode += thumbnailFileDecodeSeconds();
    const std::vector<int> loadedItems = gallery.gallery->carousel().indexesForVisibleItems();
    auto old = Clock::now();
    for (int item : loadedItems)
      if (item > 0) benchmark::DoNotOptimize(Image::decodeFile(projects.at(item - 1) / "flat.png"));
    oldWay += secondsSince(old);
    tiles = static_cast<int>(loadedItems.size()) - 1;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["ms_first_frame"] = firstFrame / n * 1000;
  state.counters["tiles_waiting_in_first_frame"] = waitingInFirstFrame / n;
  state.counters["s_on_screen"] = onScreen / n;
  state.counters["s_all_loaded"] = total / n;
  state.counters["tiles_loaded"] = tiles;
  state.counters["first_frame_x_listing"] = firstFrame / listing;
  state.counters["first_frame_x_thumbnail_decode"] = firstFrame / thumbnailDecode;
  state.counters["on_screen_x_bare_decode"] = onScreen / bareDecode;
  state.counters["on_screen_x_thumbnail_decode"] = onScreen / thumbnailDecode;
  state.counters["all_loaded_x_old_way"] = total / oldWay;
}
BENCHMARK(BM_GalleryFirstScreen)->Args({0, 0})->Args({1, 0})->Args({0, 1})->Args({1, 1})->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// One thumbnail of a 3500 × 3500 picture made on the calling thread with no file kept, against a
// bare decode of the same picture.
void BM_ThumbnailOfLargePicture(benchmark::State& state) {
  const fs::path picture = flatFile(3500, 1);
  double decode = 0, made = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    benchmark::DoNotOptimize(Image::decodeFile(picture));
    decode += secondsSince(start);
    start = Clock::now();
    Result<ThumbnailKey> key = thumbnailKeyOf(picture, 540);
    if (!key) state.SkipWithError("no key");
    benchmark::DoNotOptimize(makeThumbnail(*key, {}));
    const double took = secondsSince(start);
    made += took;
    state.SetIterationTime(took);
  }
  state.counters["x_bare_decode"] = made / decode;
}
BENCHMARK(BM_ThumbnailOfLargePicture)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// --- A save makes its tile ---

// A 3500 × 3500 project of one layer saved while the gallery's thumbnails watch (they showed a
// tile at 540 pixels before): how long the save takes on the main thread against the same save
// with nobody watching ("x unwatched save"), and how long after it the tile's thumbnail is ready
// on a worker, against reading the saved picture back to make it ("x read back").
void BM_SaveMakesTheTile(benchmark::State& state) {
  MainQueue queue{ClockKind::Virtual};
  ScopedMainQueue installed{queue};
  LayerStackHost host;
  auto main = std::make_shared<View>(Rect::make(0, 0, 1750, 1750));
  auto container = std::make_shared<View>(Rect::make(0, 0, 1750, 1750));
  container->setClipsToBounds(true);
  main->addSubview(container);
  LayerStack stack{main, container, 2, queue, host};
  stack.addNewLayer();
  stack.activeImageView()->setImage(photo(3500, 4));
  stack.activeImageView()->setFrame(Rect::make(0, 0, 1750, 1750));
  const fs::path folder = benchRoot() / "saved" / "P";
  const fs::path shown = flatFile(1080, 2);
  // The layer's own file is written once; later saves write its remembered bytes, as in the app.
  if (!saveDrawingToDirectory(stack, folder, FlatCopy::Yes, std::nullopt)) state.SkipWithError("not saved");
  double watched = 0, unwatched = 0, ready = 0, readBack = 0;
  for (auto _ : state) {
    fs::remove_all(cacheFolder());
    auto began = Clock::now();
    if (!saveDrawingToDirectory(stack, folder, FlatCopy::Yes, std::nullopt)) state.SkipWithError("not saved");
    unwatched += secondsSince(began);
    {
      ProjectThumbnails thumbnails(queue, {.cacheFolder = cacheFolder(), .work = ThumbnailWork::OnWorkers});
      ThumbnailTicket asked = thumbnails.request(shown, 540, {}, [](const Result<Image>&) {});
      thumbnails.waitUntilIdle();
      began = Clock::now();
      if (!saveDrawingToDirectory(stack, folder, FlatCopy::Yes, std::nullopt)) state.SkipWithError("not saved");
      const double saving = secondsSince(began);
      watched += saving;
      state.SetIterationTime(saving);
      thumbnails.waitUntilIdle();
      ready += secondsSince(began) - saving;
      queue.advance(0);
      if (thumbnails.counts().fromSave != 1) state.SkipWithError("the save made no tile");
    }
    Result<ThumbnailKey> key = thumbnailKeyOf(folder / "flat.png", 540);
    began = Clock::now();
    benchmark::DoNotOptimize(makeThumbnail(*key, {}));
    readBack += secondsSince(began);
  }
  state.counters["ms_save"] = watched / state.iterations() * 1000;
  state.counters["ms_tile_ready_after_save"] = ready / state.iterations() * 1000;
  state.counters["x_unwatched_save"] = watched / unwatched;
  state.counters["tile_x_read_back"] = ready / readBack;
}
BENCHMARK(BM_SaveMakesTheTile)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// --- Flick ---

struct FlickFigures {
  double longestBlock = 0;  // seconds
  double longestWork = 0;   // the longest frame's CPU time on the main thread
  double meanBlock = 0;
  double settle = 0;  // from the end of the scroll until the tiles on screen show pictures
};

// Scrolls from item 1 to item 250 in 0.6 s, one frame every 1/60 s of real time; a frame is the
// queue's work for that 1/60 s (and drawing the gallery, with `render`).
FlickFigures flick(const fs::path& drawings, bool render) {
  Gallery gallery(drawings);
  gallery.open();
  gallery.queue.advance(5);  // the first-appearance slide is over
  gallery.driveUntil([&] { return gallery.tilesWaiting(false) == 0; });
  Renderer renderer;
  if (render) benchmark::DoNotOptimize(renderer.renderImage(*gallery.gallery->view(), gallery.screen.scale));
  Gyrandel& carousel = gallery.gallery->carousel();
  carousel.scrollToItemAtIndex(250, Gyrandel::kSwipeScrollDuration);
  FlickFigures figures;
  int frames = 0;
  auto frameStart = Clock::now();
  std::optional<Clock::time_point> stopped;
  while (true) {
    const auto blockStart = Clock::now();
    const double workStart = threadSeconds();
    gallery.queue.advance(kFrame);
    if (render) benchmark::DoNotOptimize(renderer.renderImage(*gallery.gallery->view(), gallery.screen.scale));
    const double block = secondsSince(blockStart);
    figures.longestWork = std::max(figures.longestWork, threadSeconds() - workStart);
    figures.longestBlock = std::max(figures.longestBlock, block);
    figures.meanBlock += block;
    ++frames;
    if (!carousel.isScrolling() && !stopped) stopped = Clock::now();
    if (stopped && gallery.tilesWaiting(true) == 0) break;
    if (frames > 60 * 30) break;
    frameStart += std::chrono::microseconds(16667);
    std::this_thread::sleep_until(frameStart);
  }
  figures.settle = stopped ? secondsSince(*stopped) : 0;
  figures.meanBlock /= frames;
  return figures;
}

// Arg 0: cold, 1: warm; second arg 1: each frame also draws the gallery, as the window does.
void BM_GalleryFlick(benchmark::State& state) {
  const bool warm = state.range(0) == 1, render = state.range(1) == 1;
  const fs::path drawings = mixedProjects();
  if (warm) flick(drawings, false);  // the thumbnail files around item 250 exist
  FlickFigures ours, floor;
  for (auto _ : state) {
    if (!warm) fs::remove_all(cacheFolder());
    FlickFigures figures = flick(drawings, render);
    FlickFigures bare = flick(bareProjects(), render);
    state.SetIterationTime(figures.longestBlock);
    ours.longestBlock = std::max(ours.longestBlock, figures.longestBlock);
    ours.longestWork = std::max(ours.longestWork, figures.longestWork);
    ours.meanBlock += figures.meanBlock;
    ours.settle += figures.settle;
    floor.longestBlock = std::max(floor.longestBlock, bare.longestBlock);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["ms_longest_frame"] = ours.longestBlock * 1000;
  state.counters["ms_longest_frame_cpu"] = ours.longestWork * 1000;
  state.counters["ms_mean_frame"] = ours.meanBlock / n * 1000;
  state.counters["s_settle"] = ours.settle / n;
  state.counters["x_frame_budget"] = ours.longestBlock / (1.0 / 60);
  state.counters["x_bare_carousel"] = ours.longestBlock / floor.longestBlock;
}
BENCHMARK(BM_GalleryFlick)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({1, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// --- Drawing the tilted tiles ---

// One frame of the gallery drawn while the carousel moves: every loaded tile turns a little, so
// it is laid down through a new perspective; the tiles' pictures and shadows stay as they are.
// Floors from the same run: a screen-sized picture laid onto the screen ("x screen blit"), the
// least any frame costs, and the same gallery drawn again at rest ("x at rest").
void BM_GalleryTiltedFrame(benchmark::State& state) {
  const fs::path drawings = mixedProjects();
  Gallery gallery(drawings);
  gallery.open();
  gallery.queue.advance(5);
  gallery.driveUntil([&] { return gallery.tilesWaiting(false) == 0; });
  Gyrandel& carousel = gallery.gallery->carousel();
  carousel.scrollToItemAtIndex(3, 0);
  gallery.queue.advance(kFrame);
  gallery.driveUntil([&] { return gallery.tilesWaiting(false) == 0; });
  View& root = *gallery.gallery->view();
  const double scale = gallery.screen.scale;
  Renderer renderer;
  BitmapContext screen(root.bounds().size, scale, Opacity::Opaque);
  renderer.render(root, screen);
  const double start = carousel.scrollOffset();
  double moving = 0, rest = 0, blit = 0;
  int step = 0, layers = 0;
  for (auto _ : state) {
    // A flick's step: a sixtieth of a second at about three items a second.
    carousel.scrollToOffset(start + 0.05 * (++step % 40), 0);
    gallery.queue.advance(0);
    auto began = Clock::now();
    renderer.render(root, screen);
    const double took = secondsSince(began);
    moving += took;
    layers += renderer.lastStats().offscreenLayers;
    state.SetIterationTime(took);

    began = Clock::now();
    renderer.render(root, screen);
    rest += secondsSince(began);
    const Image picture = screen.makeImage();
    began = Clock::now();
    screen.drawImage(picture, root.bounds());
    blit += secondsSince(began);
  }
  state.counters["ms_frame"] = moving / state.iterations() * 1000;
  state.counters["x_screen_blit"] = moving / blit;
  state.counters["x_at_rest"] = moving / rest;
  state.counters["tiles"] = static_cast<double>(carousel.visibleItemViews().size());
  state.counters["layers_drawn"] = layers / static_cast<double>(state.iterations());
}
BENCHMARK(BM_GalleryTiltedFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// --- Memory ---

long residentKiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return 0;
}

// Visits every tile of `count` projects (800 × 800 pictures), one item at a time.
void BM_GalleryMemory(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const fs::path drawings = smallProjects(count);
  for (auto _ : state) {
    const long before = residentKiB();
    Gallery gallery(drawings);
    gallery.open();
    Gyrandel& carousel = gallery.gallery->carousel();
    for (int item = 1; item <= count; ++item) {
      carousel.scrollToItemAtIndex(item, 0);
      gallery.queue.advance(kFrame);
      gallery.driveUntil([&] { return gallery.tilesWaiting(true) == 0; });
    }
    state.counters["cache_MiB"] = gallery.thumbnails.memoryBytes() / double(1 << 20);
    state.counters["rss_growth_MiB"] = (residentKiB() - before) / 1024.0;
    state.counters["item_views"] = static_cast<double>(carousel.visibleItemViews().size());
  }
}
BENCHMARK(BM_GalleryMemory)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace quorlith
