// The gallery's thumbnails: made once, then served from memory and from their file in the caches
// folder, made again when the picture changes; untrusted pictures refused without reading them;
// answers on workers reach the main queue only, and never after their ticket was dropped.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <vector>

#include "core/project_thumbnails.h"
#include "core/thumbnail_files.h"
#include "core/thumbnail_memory_cache.h"
#include "tests/support/temp_dir.h"

namespace quorlith {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> namesIn(const fs::path& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    names.push_back(it->path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

class ThumbnailTest : public ::testing::Test {
 protected:
  ThumbnailTest() {
    fs::create_directories(project);
    std::ofstream(project / "layers.txt") << "layers";
    writeFlat(Color::rgba(1, 0, 0));
  }

  // A flattened picture of 1200 × 600 pixels in one colour, saved a second later than before.
  void writeFlat(Color color) {
    ASSERT_TRUE(Image::filled(1200, 600, color).writeFile(flat, ImageFormat::Png));
    fs::last_write_time(flat, fs::file_time_type::clock::now() + std::chrono::seconds(++saves));
  }

  // Asks once and returns what was delivered at once (OnCaller, or an answer known already).
  std::optional<Result<Image>> ask(ProjectThumbnails& thumbnails, const fs::path& picture, int side = 300) {
    std::optional<Result<Image>> answer;
    ThumbnailTicket ticket = thumbnails.request(picture, side, {}, [&](const Result<Image>& r) { answer = r; });
    return answer;
  }

  testing::TempDir dir;
  fs::path project = dir.path() / "drawings" / "PROJECT";
  fs::path flat = project / "flat.png";
  fs::path caches = dir.path() / "caches";
  MainQueue queue{ClockKind::Virtual};
  int saves = 0;
};

TEST_F(ThumbnailTest, MadeOnceThenFromMemoryThenFromItsFileAndAgainOnceThePictureChanges) {
  {
    ProjectThumbnails thumbnails(queue, {.cacheFolder = caches, .work = ThumbnailWork::OnCaller});
    auto made = ask(thumbnails, flat);
    ASSERT_TRUE(made && *made);
    EXPECT_EQ((*made)->pixelWidth(), 300);
    EXPECT_EQ((*made)->pixelHeight(), 150);
    EXPECT_EQ((*made)->pixel(10, 10), Color::rgba(1, 0, 0).premultipliedArgb());
    auto again = ask(thumbnails, flat);
    ASSERT_TRUE(again && *again);
    EXPECT_EQ((*again)->cacheKey(), (*made)->cacheKey()) << "the same pixels, from memory";
    EXPECT_EQ(thumbnails.counts().decoded, 1);
    EXPECT_EQ(thumbnails.counts().fromMemory, 1);
  }
  // The thumbnail is kept in the caches folder, never in the project folder.
  EXPECT_EQ(namesIn(caches).size(), 1u);
  EXPECT_EQ(namesIn(project), (std::vector<std::string>{"flat.png", "layers.txt"}));

  ProjectThumbnails later(queue, {.cacheFolder = caches, .work = ThumbnailWork::OnCaller});
  auto fromFile = ask(later, flat);
  ASSERT_TRUE(fromFile && *fromFile);
  EXPECT_EQ((*fromFile)->pixelWidth(), 300);
  EXPECT_EQ(later.counts().fromFile, 1);
  EXPECT_EQ(later.counts().decoded, 0);

  // Saved again: a new modification time is a new thumbnail, and the old file goes.
  writeFlat(Color::rgba(0, 0, 1));
  auto changed = ask(later, flat);
  ASSERT_TRUE(changed && *changed);
  EXPECT_EQ((*changed)->pixel(10, 10), Color::rgba(0, 0, 1).premultipliedArgb());
  EXPECT_EQ(later.counts().decoded, 1);
  EXPECT_EQ(namesIn(caches).size(), 1u);

  // Another side is another thumbnail; a picture within the side is its own, with no file.
  auto larger = ask(later, flat, 2000);
  ASSERT_TRUE(larger && *larger);
  EXPECT_EQ((*larger)->pixelWidth(), 1200);
  EXPECT_EQ(namesIn(caches).size(), 1u);
}

TEST_F(ThumbnailTest, ADamagedThumbnailFileIsMadeAgain) {
  Result<ThumbnailKey> key = thumbnailKeyOf(flat, 300);
  ASSERT_TRUE(key);
  fs::create_directories(caches);
  std::ofstream(caches / thumbnailFileName(*key)) << "not a picture";
  ProjectThumbnails thumbnails(queue, {.cacheFolder = caches, .work = ThumbnailWork::OnCaller});
  auto made = ask(thumbnails, flat);
  ASSERT_TRUE(made && *made);
  EXPECT_EQ((*made)->pixelWidth(), 300);
  EXPECT_EQ(thumbnails.counts().decoded, 1);
}

// Whatever stands in place of "flat.png" in a project from elsewhere, it is refused without
// being read, nothing is kept for it, and asking again is answered at once.
TEST_F(ThumbnailTest, LinksFifosHugeAndDamagedFilesAreRefused) {
  const fs::path outside = dir.path() / "outside.png";
  ASSERT_TRUE(Image::filled(800, 800, Color::white(1)).writeFile(outside, ImageFormat::Png));
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
  };
  const Case cases[] = {
      {"missing", [](const fs::path&) {}},
      {"link to a picture", [&](const fs::path& p) { fs::create_symlink(outside, p); }},
      {"folder", [](const fs::path& p) { fs::create_directory(p); }},
      {"fifo", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
      {"over the size cap",
       [](const fs::path& p) {
         std::ofstream(p) << "x";
         fs::resize_file(p, Image::kMaxFileBytes + 1);  // sparse: costs no disk
       }},
      {"damaged", [](const fs::path& p) { std::ofstream(p) << "\x89PNG\r\n\x1a\nnot really"; }},
  };
  for (ThumbnailWork work : {ThumbnailWork::OnCaller, ThumbnailWork::OnWorkers}) {
    ProjectThumbnails thumbnails(queue, {.cacheFolder = caches, .work = work});
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      const fs::path picture = dir.path() / "bad" / c.name / "flat.png";
      if (!fs::exists(picture.parent_path())) {
        fs::create_directories(picture.parent_path());
        c.make(picture);
      }
      std::vector<Result<Image>> answers;
      auto keep = [&](const Result<Image>& r) { answers.push_back(r); };
      ThumbnailTicket first = thumbnails.request(picture, 300, {}, keep);
      thumbnails.waitUntilIdle();
      queue.advance(0);
      ThumbnailTicket second = thumbnails.request(picture, 300, {}, keep);
      EXPECT_FALSE(second.isPending()) << "answered at once the second time";
      ASSERT_EQ(answers.size(), 2u);
      EXPECT_FALSE(answers[0]);
      EXPECT_FALSE(answers[1]);
    }
    EXPECT_TRUE(namesIn(caches).empty());
  }
}

TEST_F(ThumbnailTest, WorkersAnswerOnTheMainQueueAndNeverForADroppedTicket) {
  std::vector<fs::path> pictures;
  for (int k = 0; k < 6; ++k) {
    pictures.push_back(dir.path() / ("P" + std::to_string(k)) / "flat.png");
    fs::create_directories(pictures.back().parent_path());
    ASSERT_TRUE(Image::filled(900, 400 + k, Color::white(1)).writeFile(pictures.back(), ImageFormat::Png));
  }
  ProjectThumbnails thumbnails(queue, {.cacheFolder = caches, .work = ThumbnailWork::OnWorkers});
  std::vector<int> delivered;
  std::vector<ThumbnailTicket> tickets;
  for (int k = 0; k < 6; ++k) {
    // Two are held a minute, so they are surely dropped before a worker begins them.
    const double hold = (k == 1 || k == 4) ? 60 : 0;
    tickets.push_back(thumbnails.request(pictures[k], 300, {.urgency = k, .holdSeconds = hold},
                                         [&delivered, k](const Result<Image>& r) {
      EXPECT_TRUE(r);
      delivered.push_back(k);
    }));
    EXPECT_TRUE(tickets.back().isPending());
  }
  tickets[1].cancel();
  tickets[4] = ThumbnailTicket();
  thumbnails.waitUntilIdle();
  EXPECT_TRUE(delivered.empty()) << "nothing arrives before the main queue runs";
  queue.advance(0);
  std::sort(delivered.begin(), delivered.end());
  EXPECT_EQ(delivered, (std::vector<int>{0, 2, 3, 5}));
  EXPECT_FALSE(tickets[0].isPending());
  EXPECT_EQ(thumbnails.counts().decoded, 4);
  EXPECT_EQ(thumbnails.counts().cancelled, 2);
  EXPECT_EQ(thumbnails.pendingRequests(), 0u);
}

TEST(ThumbnailMemoryCache, KeepsTheMostRecentlyUsedWithinItsBytes) {
  ThumbnailMemoryCache cache(3 * 100 * 100 * 4);
  for (const char* key : {"a", "b", "c"}) cache.insert(key, Image::filled(100, 100, Color::white(1)));
  ASSERT_NE(cache.find("a"), nullptr);  // "b" is now the least recently used
  cache.insert("d", Image::filled(100, 100, Color::white(1)));
  EXPECT_EQ(cache.find("b"), nullptr);
  EXPECT_NE(cache.find("a"), nullptr);
  EXPECT_EQ(cache.count(), 3u);
  EXPECT_EQ(cache.bytes(), cache.capacityBytes());
  cache.insert("huge", Image::filled(200, 200, Color::white(1)));  // larger than the whole cap
  EXPECT_EQ(cache.find("huge"), nullptr);
  EXPECT_EQ(cache.count(), 3u);
}

}  // namespace
}  // namespace quorlith
