// The gallery's project tiles with thumbnails made on workers: a placeholder first, then the
// picture at the tile's pixel size; a project saved since shows its new picture; a link in place
// of the flattened picture leaves the tile empty.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "app/drawings_view_controller.h"
#include "platform/image/image.h"
#include "tests/support/temp_dir.h"

namespace quorlith {
namespace {

namespace fs = std::filesystem;

// Navigator for the gallery that ignores editor presentation and dismissal and hands out one 375
// by 667 view as the window's top layer.
class QuietNavigator final : public GalleryNavigator {
 public:
  void presentEditor(std::shared_ptr<MVDrawingViewController>) override {}
  void dismissEditor(MVDrawingViewController&, Animated) override {}
  View& windowTopLayer() override { return *top; }
  std::shared_ptr<View> top = std::make_shared<View>(Rect::make(0, 0, 375, 667));
};

// Lays out projects on disk, builds the gallery over them with thumbnails made on worker threads,
// and reads the tiles back through the carousel.
class GalleryTilesTest : public ::testing::Test {
 protected:
  // Marks the swipe hint as already seen before any gallery exists, as the carousel fixture does.
  GalleryTilesTest() { defaults.setBool(Gyrandel::kShowSwipeInfoOnce, true); }

  // Newest first: project k is item k + 1.
  void makeProject(int k, int width, int height, Color color) {
    const fs::path folder = drawingsFolder / ("P" + std::to_string(k));
    fs::create_directories(folder);
    std::ofstream(folder / "layers.txt") << "layers";
    ASSERT_TRUE(Image::filled(width, height, color).writeFile(folder / "flat.png", ImageFormat::Png));
    // Each project's layers file is dated k seconds in the past, so the order holds however
    // quickly the files were written.
    fs::last_write_time(folder / "layers.txt", fs::file_time_type::clock::now() - std::chrono::seconds(k));
  }

  // Builds the gallery with the fixture's queue, screen, defaults, folders and thumbnails, then
  // calls viewDidLoad and viewWillAppear in that order.
  void load() {
    gallery = std::make_unique<MVDrawingsViewController>(
        GalleryServices{.queue = queue, .screen = screen, .defaults = defaults, .presenters = presenters.presenters(),
                        .drawingsFolder = drawingsFolder, .resources = dir.path() / "resources",
                        .thumbnails = &thumbnails},
        navigator);
    gallery->viewDidLoad();
    gallery->viewWillAppear();
  }

  // Null when the carousel has not loaded a view for that item; otherwise the view tagged as the
  // item's picture, cast to an image view.
  std::shared_ptr<ImageView> tile(int item) {
    auto view = gallery->carousel().itemViewAtIndex(item);
    return view ? std::dynamic_pointer_cast<ImageView>(view->viewWithTag(MVDrawingsViewController::kItemPictureTag))
                : nullptr;
  }

  // Waits for the workers to finish, then runs the main-queue work already due, where the answers
  // reach the tiles.
  void deliver() {
    thumbnails.waitUntilIdle();
    queue.advance(0);
  }

  testing::TempDir dir;
  fs::path drawingsFolder = dir.path() / "Documents" / "drawings";
  MainQueue queue{ClockKind::Virtual};
  ScopedMainQueue installed{queue};
  Screen screen = *Screen::profile("iphone6");
  UserDefaults defaults{dir.path() / "preferences.plist"};
  RecordingPresenters presenters{queue};
  QuietNavigator navigator;
  // The cache folder lives in the temporary directory, so each test starts with no cached
  // thumbnails.
  ProjectThumbnails thumbnails{queue, {.cacheFolder = dir.path() / "caches", .work = ThumbnailWork::OnWorkers}};
  std::unique_ptr<MVDrawingsViewController> gallery;
};

TEST_F(GalleryTilesTest, APlaceholderUntilTheThumbnailArrivesThenThePictureAtTheTileSize) {
  makeProject(0, 2000, 1000, Color::rgba(1, 0, 0));
  makeProject(1, 300, 400, Color::rgba(0, 1, 0));
  load();
  ASSERT_EQ(gallery->tilePixelSide(), 540);  // 270 points at scale 2
  for (int item : {1, 2}) {
    SCOPED_TRACE(item);
    ASSERT_TRUE(tile(item));
    EXPECT_TRUE(tile(item)->image().isNull());
    EXPECT_TRUE(tile(item)->backgroundColor().has_value()) << "the placeholder";
  }
  deliver();
  // Project 0 is 2000 by 1000 and is scaled to fit 540: 540 by 270.
  EXPECT_EQ(tile(1)->image().pixelWidth(), 540);
  EXPECT_EQ(tile(1)->image().pixelHeight(), 270);
  // Project 1 is 300 by 400, smaller than 540 both ways, so it keeps 300.
  EXPECT_EQ(tile(2)->image().pixelWidth(), 300) << "a small picture is not enlarged";
  EXPECT_FALSE(tile(1)->backgroundColor().has_value());

  // Reloading finds the pictures in memory: no placeholder at all.
  gallery->reloadCarouselData();
  EXPECT_EQ(tile(1)->image().pixelWidth(), 540);
  // Only the two pictures of the first pass were decoded; the reload decoded nothing more.
  EXPECT_EQ(thumbnails.counts().decoded, 2);
}

TEST_F(GalleryTilesTest, ASavedProjectShowsItsNewPictureAndALinkLeavesAnEmptyTile) {
  makeProject(0, 1000, 1000, Color::rgba(1, 0, 0));
  makeProject(1, 1000, 1000, Color::rgba(0, 1, 0));
  load();
  deliver();
  // Item 1 is project 0, the red one.
  ASSERT_EQ(tile(1)->image().pixel(5, 5), Color::rgba(1, 0, 0).premultipliedArgb());

  const fs::path changed = drawingsFolder / "P0" / "flat.png";
  ASSERT_TRUE(Image::filled(1000, 500, Color::rgba(0, 0, 1)).writeFile(changed, ImageFormat::Png));
  // Dated five seconds ahead, so the file is newer than the thumbnail made from it a moment ago.
  fs::last_write_time(changed, fs::file_time_type::clock::now() + std::chrono::seconds(5));
  const fs::path linked = drawingsFolder / "P1" / "flat.png";
  fs::rename(linked, dir.path() / "elsewhere.png");
  // The flattened picture of project 1 becomes a symbolic link to a file elsewhere in the
  // temporary directory.
  fs::create_symlink(dir.path() / "elsewhere.png", linked);

  gallery->reloadCarouselData();
  deliver();
  EXPECT_EQ(tile(1)->image().pixel(5, 5), Color::rgba(0, 0, 1).premultipliedArgb());
  // The new 1000 by 500 picture fits to 540 by 270.
  EXPECT_EQ(tile(1)->image().pixelHeight(), 270);
  EXPECT_TRUE(tile(2)->image().isNull());
  EXPECT_FALSE(tile(2)->backgroundColor().has_value()) << "an empty tile, as for a missing picture";
}

// Tiles are reused for other items as the carousel moves: an answer for the project a view showed
// before must never land on it once it shows another.
TEST_F(GalleryTilesTest, AReusedTileShowsOnlyTheProjectItNowHolds) {
  const int projects = 9;
  // For k from 0 to 8, k % 3 and (k / 3) % 3 give nine different colours, so a tile showing
  // another project's picture fails the colour check.
  auto colourOf = [](int k) { return Color::rgba((k % 3) / 2.0, ((k / 3) % 3) / 2.0, 0.5); };
  // Every width is above 540, so each thumbnail comes out 540 pixels wide.
  for (int k = 0; k < projects; ++k) makeProject(k, 600 + k, 600, colourOf(k));
  load();
  Gyrandel& carousel = gallery->carousel();
  // All three jumps happen with requests still pending, so views are handed to other items before
  // their answers arrive.
  for (int item : {3, 6, projects}) carousel.scrollToItemAtIndex(item, 0);  // before any answer
  deliver();
  int checked = 0;
  for (int item : carousel.indexesForVisibleItems()) {
    // Item 0 is the new-project tile, which has no project picture.
    if (item == 0) continue;
    SCOPED_TRACE(item);
    ASSERT_FALSE(tile(item)->image().isNull());
    EXPECT_EQ(tile(item)->image().pixelWidth(), 540);
    EXPECT_EQ(tile(item)->image().pixel(5, 5), colourOf(item - 1).premultipliedArgb());
    ++checked;
  }
  EXPECT_GE(checked, 3);
}

}  // namespace
}  // namespace quorlith
