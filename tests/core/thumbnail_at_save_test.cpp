// A save hands its flattened picture to the gallery's thumbnails: the saved project's tile is made
// from it at the sides the gallery asked for, kept as its file in the caches folder (never in the
// project folder), and served from there by the next start, with no reading back of the picture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "core/project_store.h"
#include "core/project_thumbnails.h"
#include "core/thumbnail_files.h"
#include "tests/core/project_test_support.h"
#include "tests/support/temp_dir.h"

namespace quorlith {
namespace {

namespace fs = std::filesystem;
using testing::CanvasFixture;
using testing::gradientPicture;

// The largest difference of any channel of any pixel; -1 when the sizes differ.
int largestDifference(const Image& a, const Image& b) {
  if (a.pixelWidth() != b.pixelWidth() || a.pixelHeight() != b.pixelHeight()) return -1;
  int largest = 0;
  for (int y = 0; y < a.pixelHeight(); ++y)
    for (int x = 0; x < a.pixelWidth(); ++x)
      for (int shift = 0; shift < 32; shift += 8)
        largest = std::max(largest, std::abs(int((a.pixel(x, y) >> shift) & 0xFF) - int((b.pixel(x, y) >> shift) & 0xFF)));
  return largest;
}

struct SavingCanvas {
  SavingCanvas() {
    canvas.stack.addNewLayer();
    canvas.stack.activeImageView()->setImage(gradientPicture(300, 200, true));
    canvas.stack.activeImageView()->setFrame(Rect::make(20, 40, 400, 300));
  }
  CanvasFixture canvas{Size{540, 540}, 2};  // a flattened picture of 1080 × 1080 pixels
};

std::optional<Result<Image>> askNow(ProjectThumbnails& thumbnails, const fs::path& picture, int side) {
  std::optional<Result<Image>> answer;
  ThumbnailTicket ticket = thumbnails.request(picture, side, {}, [&](const Result<Image>& r) { answer = r; });
  return answer;
}

TEST(ThumbnailAtSave, TheSavedProjectsTileIsMadeFromTheSavedPictureAndKeptInTheCaches) {
  for (ThumbnailWork work : {ThumbnailWork::OnCaller, ThumbnailWork::OnWorkers}) {
    SCOPED_TRACE(work == ThumbnailWork::OnCaller ? "on the caller" : "on workers");
    testing::TempDir dir;
    const fs::path caches = dir.path() / "caches";
    const fs::path other = dir.path() / "drawings" / "OTHER" / "flat.png";
    const fs::path project = dir.path() / "drawings" / "SAVED";
    fs::create_directories(other.parent_path());
    ASSERT_TRUE(gradientPicture(900, 900, false).writeFile(other, ImageFormat::Png));
    MainQueue queue{ClockKind::Virtual};
    SavingCanvas saving;
    {
      ProjectThumbnails thumbnails(queue, {.cacheFolder = caches, .work = work});
      // The gallery showed another project's tile at 300 pixels: a save makes that side.
      ThumbnailTicket shown = thumbnails.request(other, 300, {}, [](const Result<Image>&) {});
      ASSERT_TRUE(saveDrawingToDirectory(saving.canvas.stack, project, FlatCopy::Yes, std::nullopt));
      thumbnails.waitUntilIdle();
      queue.advance(0);
      EXPECT_EQ(thumbnails.counts().fromSave, 1);
      auto tile = askNow(thumbnails, project / "flat.png", 300);
      ASSERT_TRUE(tile && *tile) << "answered from memory at once";
      EXPECT_EQ(thumbnails.counts().fromMemory, 1);
      EXPECT_EQ(thumbnails.counts().decoded, 1) << "only the other project's picture was decoded";

      // What reading the saved file back would have made, give or take rounding of transparent pixels.
      Result<ThumbnailKey> key = thumbnailKeyOf(project / "flat.png", 300);
      ASSERT_TRUE(key);
      Result<MadeThumbnail> fromFile = makeThumbnail(*key, {});
      ASSERT_TRUE(fromFile);
      EXPECT_EQ((*tile)->pixelWidth(), 300);
      EXPECT_LE(largestDifference(**tile, fromFile->picture), 1);
      EXPECT_TRUE(fs::exists(caches / thumbnailFileName(*key)));
      for (const auto& entry : fs::directory_iterator(project)) EXPECT_EQ(entry.path().string().find("-300-"), std::string::npos);
    }
    // The next start finds the file.
    ProjectThumbnails later(queue, {.cacheFolder = caches, .work = ThumbnailWork::OnCaller});
    auto tile = askNow(later, project / "flat.png", 300);
    ASSERT_TRUE(tile && *tile);
    EXPECT_EQ(later.counts().fromFile, 1);
    EXPECT_EQ(later.counts().decoded, 0);
  }
}

TEST(ThumbnailAtSave, NothingIsMadeForASideNobodyAskedForOrByAServiceThatHasGone) {
  testing::TempDir dir;
  const fs::path caches = dir.path() / "caches";
  MainQueue queue{ClockKind::Virtual};
  SavingCanvas saving;
  {
    ProjectThumbnails gone(queue, {.cacheFolder = caches, .work = ThumbnailWork::OnCaller});
    ThumbnailTicket asked = gone.request(dir.path() / "missing.png", 300, {}, [](const Result<Image>&) {});
  }
  ProjectThumbnails idle(queue, {.cacheFolder = caches, .work = ThumbnailWork::OnWorkers});
  ASSERT_TRUE(saveDrawingToDirectory(saving.canvas.stack, dir.path() / "P", FlatCopy::Yes, std::nullopt));
  idle.waitUntilIdle();
  queue.advance(0);
  EXPECT_EQ(idle.counts().fromSave, 0);
  EXPECT_FALSE(fs::exists(caches));
}

}  // namespace
}  // namespace quorlith
