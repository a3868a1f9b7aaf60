// Project folders from elsewhere (premade, copied, unzipped) are read without trusting them:
// links are not followed, only regular files are read, sizes are capped, names are bytes.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "core/project_catalogue_sizes.h"
#include "core/project_files.h"
#include "core/project_report.h"
#include "core/project_store.h"
#include "platform/archive/keyed_archiver.h"
#include "tests/core/project_test_support.h"
#include "tests/support/temp_dir.h"

namespace quorlith {
namespace {

using testing::CanvasFixture;
using testing::SampleProject;
namespace fs = std::filesystem;

bool anyNoteSays(const std::vector<std::string>& notes, std::string_view words) {
  return std::any_of(notes.begin(), notes.end(), [&](const std::string& n) { return n.find(words) != std::string::npos; });
}

// A saved sample project: the text layer first, then four picture layers.
fs::path savedSample(const fs::path& folder) {
  CanvasFixture canvas;
  SampleProject sample(canvas);
  EXPECT_TRUE(saveDrawingToDirectory(canvas.stack, folder, FlatCopy::Yes, sample.title));
  return folder;
}

// The picture files of a saved project, front to back.
std::vector<fs::path> pictureFiles(const fs::path& folder) {
  LoadNotes notes;
  std::vector<fs::path> files;
  Result<std::vector<MVDrawingLayer>> layers = readLayerListFile(folder, notes);
  EXPECT_TRUE(layers);
  if (!layers) return files;
  for (const MVDrawingLayer& layer : *layers)
    if (fs::exists(folder / pictureFileName(layer))) files.push_back(folder / pictureFileName(layer));
  return files;
}

size_t picturesShown(const LayerStack& stack) {
  return static_cast<size_t>(std::count_if(stack.layers.begin(), stack.layers.end(),
                                           [](const auto& layer) { return layer->hasPicture(); }));
}

// Replaces a file by a link to a copy of it outside the project.
void replaceByLinkOutside(const fs::path& file, const fs::path& outside) {
  fs::copy_file(file, outside);
  fs::remove(file);
  fs::create_symlink(outside, file);
}

TEST(UntrustedProjectFiles, LinksCountAsMissingWithANote) {
  testing::TempDir home;
  const fs::path folder = savedSample(home.path() / "drawings" / "P");
  const std::vector<fs::path> pictures = pictureFiles(folder);
  ASSERT_EQ(pictures.size(), 4u);
  testing::writeText(home.path() / "id_rsa", "PRIVATE KEY");
  fs::remove(folder / "title.txt");
  fs::create_symlink(home.path() / "id_rsa", folder / "title.txt");
  replaceByLinkOutside(pictures[0], home.path() / "outside.png");
  replaceByLinkOutside(folder / pictures[1].stem(), home.path() / "outside-record");

  LoadNotes notes;
  EXPECT_EQ(readTitleFile(folder, &notes), std::nullopt);
  EXPECT_TRUE(anyNoteSays(notes, "symbolic link")) << ::testing::PrintToString(notes);

  CanvasFixture canvas;
  Result<LoadReport> loaded = loadDrawingLayers(canvas.stack, folder);
  ASSERT_TRUE(loaded) << loaded.error().message;
  EXPECT_EQ(picturesShown(canvas.stack), 3u);
  EXPECT_TRUE(anyNoteSays(loaded->notes, "symbolic link"));
  EXPECT_TRUE(anyNoteSays(loaded->notes, "layer record " + pictures[1].stem().string() + " cannot be read"))
      << ::testing::PrintToString(loaded->notes);

  // The same holds for the project's records and its flattened picture.
  replaceByLinkOutside(folder / "flat.png", home.path() / "outside-flat.png");
  EXPECT_EQ(projectPixelSize(folder), Size());
  Result<ProjectReport> inspected = inspectProject(folder);
  ASSERT_TRUE(inspected);
  ASSERT_TRUE(inspected->flat);
  EXPECT_NE(inspected->flat->problem.find("symbolic link"), std::string::npos) << inspected->flat->problem;
}

// A FIFO would make a blocking reader wait for ever; a folder cannot be read as a file.
TEST(UntrustedProjectFiles, OnlyRegularFilesAreReadAndNothingWaits) {
  struct Case {
    const char* name;
    void (*make)(const fs::path&);
  } cases[] = {
      {"FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
      {"folder", [](const fs::path& p) { fs::create_directory(p); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::TempDir home;
    const fs::path folder = savedSample(home.path() / "drawings" / "P");
    for (const fs::path& file : {pictureFiles(folder)[1], folder / "flat.png", folder / "title.txt"}) {
      fs::remove(file);
      c.make(file);
    }
    EXPECT_EQ(projectPixelSize(folder), Size());
    LoadNotes notes;
    EXPECT_EQ(readTitleFile(folder, &notes), std::nullopt);
    EXPECT_EQ(notes.size(), 1u);
    CanvasFixture canvas;
    Result<LoadReport> loaded = loadDrawingLayers(canvas.stack, folder);
    ASSERT_TRUE(loaded) << loaded.error().message;
    EXPECT_EQ(picturesShown(canvas.stack), 3u);
    EXPECT_TRUE(anyNoteSays(loaded->notes, std::string("a ") + (c.name == std::string("FIFO") ? "FIFO" : "folder")));
    Result<ProjectReport> inspected = inspectProject(folder);
    ASSERT_TRUE(inspected);
    EXPECT_FALSE(inspected->flat->problem.empty());
  }
}

TEST(UntrustedProjectFiles, PictureFilesLargerThanTheCapAreRefusedUnread) {
  testing::TempDir home;
  const fs::path folder = savedSample(home.path() / "drawings" / "P");
  // A sound picture followed by a sparse tail: cheap on disk, but reading it would cost the whole size.
  const fs::path picture = pictureFiles(folder)[1];
  ASSERT_EQ(::truncate(picture.c_str(), static_cast<off_t>(LayerPictureLimits::kMaxFileBytes) + 1), 0);
  CanvasFixture canvas;
  Result<LoadReport> loaded = loadDrawingLayers(canvas.stack, folder);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(picturesShown(canvas.stack), 3u);
  EXPECT_TRUE(anyNoteSays(loaded->notes, "too large")) << ::testing::PrintToString(loaded->notes);
}

// File names are bytes: a folder name that is not UTF-8 keeps its pictures through a save.
TEST(UntrustedProjectFiles, FolderNamesThatAreNotUtf8KeepTheirPictures) {
  testing::TempDir home;
  const fs::path folder = savedSample(home.path() / "drawings" / "Caf\xE9 \xFF");
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round == 0 ? "as copied in" : "after a save");
    CanvasFixture canvas;
    Result<LoadReport> loaded = loadDrawingLayers(canvas.stack, folder);
    ASSERT_TRUE(loaded) << loaded.error().message;
    EXPECT_TRUE(loaded->notes.empty()) << loaded->notes.front();
    EXPECT_EQ(picturesShown(canvas.stack), 4u);
    EXPECT_EQ(projectPixelSize(folder), (Size{1080, 1080}));
    ASSERT_TRUE(saveDrawingToDirectory(canvas.stack, folder, FlatCopy::Yes, loadDrawingTitle(folder)));
  }
  EXPECT_EQ(pictureFiles(folder).size(), 4u);
}

TEST(UntrustedProjectFiles, ALabelTextBeyondTheCapIsCutBetweenCharactersWithANote) {
  testing::TempDir home;
  std::string text = "a";  // one byte first, so that the cap falls inside a two-byte character
  while (text.size() < 3 * kMaxLabelTextBytes) text += "\xC3\xA9";
  std::vector<std::pair<ArchiveValue, ArchiveValue>> entries;
  entries.emplace_back(ArchiveValue::string("labelText"), ArchiveValue::string(text));
  const std::vector<uint8_t> bytes = KeyedArchiver::archive(ArchiveValue::dictionary(std::move(entries), Mutability::Mutable));
  testing::writeText(home.path() / "L1Label", std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));

  LoadNotes notes;
  const LabelStateRecord base;
  auto record = readLabelStateFile(home.path(), "L1", base, notes);
  ASSERT_TRUE(record);
  ASSERT_TRUE(*record) << record->error().message;
  EXPECT_EQ((*record)->text, text.substr(0, kMaxLabelTextBytes - 1));
  EXPECT_TRUE(anyNoteSays(notes, "cut")) << ::testing::PrintToString(notes);
  EXPECT_EQ(labelTextWithinCap("short"), "short");
}

TEST(UntrustedProjectFiles, EveryCanvasTheAppCreatesReadsBack) {
  constexpr int kMax = LayerPictureLimits::kMaxCanvasSide;
  EXPECT_TRUE(isCreatableCanvasSize(kMax, kMax));
  EXPECT_TRUE(withinPictureLimits(kMax, kMax));  // a whole-canvas layer of the largest canvas
  EXPECT_TRUE(isCreatableCanvasSize(1, 1));
  EXPECT_TRUE(isCreatableCanvasSize(kMaxProjectSize, kMaxProjectSize));
  for (Size refused : {Size{kMax + 1.0, 10}, Size{10, kMax + 1.0}, Size{0, 10}, Size{20000, 20000}})
    EXPECT_FALSE(isCreatableCanvasSize(refused.width, refused.height)) << refused.width << " x " << refused.height;
}

}  // namespace
}  // namespace quorlith
