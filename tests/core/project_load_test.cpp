/*
 * Tests that loading a project keeps what is sound and skips the rest, using archives built in
 * place: helpers write layers.txt as an archived array of layer objects, per-layer record
 * dictionaries, and a small PNG whose header declares any size. Loading is expected to fail only
 * when the layer list is missing, unreadable or not an array; bad identifiers, pictures and record
 * values instead become notes in the LoadReport, and the layer or part keeps its defaults. Layer
 * identifiers are checked before any file is named from them, so a traversal name can never pick
 * up a record elsewhere. The last test checks that titles are accepted only as valid UTF-8.
 */
#include <gtest/gtest.h>

#include "core/project_files.h"
#include "core/project_store.h"
#include "core/uuid.h"
#include "platform/archive/keyed_archiver.h"
#include "tests/core/project_test_support.h"
#include "tests/support/temp_dir.h"

namespace quorlith {
namespace {

using testing::CanvasFixture;
namespace fs = std::filesystem;

void writeBytes(const fs::path& file, const std::vector<uint8_t>& bytes) {
  // The size is passed explicitly, so zero bytes inside the data are written rather than cutting
  // the file short.
  testing::writeText(file, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// Writes the identifier verbatim, so the tests can store identifiers the loader must reject.
std::shared_ptr<ArchiveObject> layerObject(const std::string& id, const char* name = "Extra") {
  auto layer = ArchiveObject::make("MVDrawingLayer");
  layer->encodeString("layerID", id);
  layer->encodeString("layerName", name);
  layer->encodeBool("visible", true);
  layer->encodeInt32("transparency", 0);
  return layer;
}

void writeLayerList(const fs::path& folder, std::vector<ArchiveValue> entries) {
  fs::create_directories(folder);
  writeBytes(folder / "layers.txt", KeyedArchiver::archive(ArchiveValue::array(std::move(entries), Mutability::Mutable)));
}

void writeRecord(const fs::path& file, std::vector<std::pair<std::string, ArchiveValue>> entries) {
  std::vector<std::pair<ArchiveValue, ArchiveValue>> pairs;
  for (auto& [key, value] : entries) pairs.emplace_back(ArchiveValue::string(key), value);
  writeBytes(file, KeyedArchiver::archive(ArchiveValue::dictionary(std::move(pairs), Mutability::Mutable)));
}

// The start of a PNG file whose header declares the given size: enough for a header reader.
std::vector<uint8_t> pngHeader(uint32_t width, uint32_t height) {
  // Covers the bytes from `from` to the end, which the chunk lambda sets to the chunk type and
  // data, leaving the length out as PNG requires.
  auto crc32 = [](const std::vector<uint8_t>& bytes, size_t from) {
    uint32_t crc = 0xFFFFFFFF;
    for (size_t i = from; i < bytes.size(); ++i) {
      crc ^= bytes[i];
      for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
    }
    return ~crc;
  };
  auto put32 = [](std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
  };
  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // The CRC is appended only after type and data are in place, since it is computed over exactly
  // those bytes.
  auto chunk = [&](const char* type, std::vector<uint8_t> data) {
    put32(png, static_cast<uint32_t>(data.size()));
    size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    put32(png, crc32(png, start));
  };
  std::vector<uint8_t> header;
  put32(header, width);
  put32(header, height);
  header.insert(header.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA
  chunk("IHDR", header);
  chunk("IDAT", {0x78, 0x9C, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01});
  chunk("IEND", {});
  return png;
}

TEST(ProjectLoad, LayerIdentifiersThatCannotNameAFileNeverReachTheFileSystem) {
  testing::TempDir home;
  const fs::path folder = home.path() / "drawings" / "P";
  const std::string good = newUuidString();
  // Empty, traversal, separators of either kind, dot names, names of the project's own files, and
  // one character over a 200-character limit.
  std::vector<std::string> bad = {"", "../P2", "a/b", ".", "..", "a\\b", "layers.txt", "flat.png", ".hidden",
                                  std::string(201, 'A')};
  for (const std::string& id : bad) EXPECT_FALSE(isUsableLayerID(id)) << id;
  // The length is given because a string literal would otherwise stop at the zero byte.
  EXPECT_FALSE(isUsableLayerID(std::string("a\0b", 3)));  // the archive reader cuts such strings short anyway
  EXPECT_TRUE(isUsableLayerID(good));
  EXPECT_TRUE(isUsableLayerID("premade layer 1"));
  std::vector<ArchiveValue> entries = {layerObject(good)};
  // After the one good layer, the list gets each bad identifier, a plain string and a layer object
  // with no layerID.
  for (const std::string& id : bad) entries.push_back(layerObject(id));
  entries.push_back(ArchiveValue::string("not a layer"));
  auto nameless = ArchiveObject::make("MVDrawingLayer");
  nameless->encodeString("layerName", "Extra");
  entries.push_back(nameless);
  writeLayerList(folder, std::move(entries));
  // A record the traversal would have read.
  fs::create_directories(home.path() / "drawings" / "P2");
  // This record sits where "../P2" would resolve, so no layer may take its centre.
  writeRecord(home.path() / "drawings" / "P2" / "x", {{"center", ArchiveValue::string("{1, 1}")}});

  CanvasFixture canvas;
  Result<LoadReport> loaded = loadDrawingLayers(canvas.stack, folder);
  ASSERT_TRUE(loaded) << loaded.error().message;
  ASSERT_EQ(canvas.stack.layers.size(), 1u);
  EXPECT_EQ(canvas.stack.layers[0]->layerID, good);
  // Ten bad identifiers plus the string and the nameless object give 12 notes, one for each
  // skipped entry.
  EXPECT_EQ(loaded->notes.size(), bad.size() + 2);
}

TEST(ProjectLoad, AFolderThatIsNotAProjectIsAnError) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
    const char* says;
  } cases[] = {
      {"no layer list", [](const fs::path& f) { fs::create_directories(f); }, "not a project"},
      {"not an archive", [](const fs::path& f) {
         fs::create_directories(f);
         testing::writeText(f / "layers.txt", "hello");
       }, "cannot be read"},
      {"a dictionary instead of a list", [](const fs::path& f) {
         fs::create_directories(f);
         writeRecord(f / "layers.txt", {{"layerID", ArchiveValue::string("A")}});
       }, "not an array"},
      {"truncated", [](const fs::path& f) {
         writeLayerList(f, {layerObject(newUuidString())});
         // Halving the file cuts the archive mid-structure, which reads as an error rather than as
         // a shorter list.
         fs::resize_file(f / "layers.txt", fs::file_size(f / "layers.txt") / 2);
       }, "cannot be read"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing::TempDir home;
    c.make(home.path() / "P");
    CanvasFixture canvas;
    Result<LoadReport> loaded = loadDrawingLayers(canvas.stack, home.path() / "P");
    ASSERT_FALSE(loaded);
    EXPECT_NE(loaded.error().message.find(c.says), std::string::npos) << loaded.error().message;
  }
}

TEST(ProjectLoad, PicturesThatCannotBeHeldLeaveTheirLayerEmpty) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"too wide", pngHeader(20000, 10)},
      {"too many pixels", pngHeader(9000, 9000)},
      {"not a picture", {'n', 'o', 'p', 'e'}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing::TempDir home;
    const std::string id = newUuidString();
    writeLayerList(home.path(), {layerObject(id)});
    writeBytes(home.path() / (id + ".png"), c.bytes);
    CanvasFixture canvas;
    Result<LoadReport> loaded = loadDrawingLayers(canvas.stack, home.path());
    ASSERT_TRUE(loaded);
    ASSERT_EQ(canvas.stack.layers.size(), 1u);
    EXPECT_FALSE(canvas.stack.layers[0]->hasPicture());
    ASSERT_EQ(loaded->notes.size(), 1u);
    EXPECT_NE(loaded->notes[0].find("left empty"), std::string::npos);
  }
}

TEST(ProjectLoad, RecordsKeepWhatIsSoundAndSkipTheRest) {
  testing::TempDir home;
  const std::string picture = newUuidString(), text = newUuidString();
  writeLayerList(home.path(), {layerObject(text, "Text"), layerObject(picture)});
  // The transform is sound and kept; a non-finite centre, a 1e300 width and an integer where a
  // colour belongs are each skipped.
  writeRecord(home.path() / picture, {{"transform", ArchiveValue::string("[2, 0, 0, 2, 0, 0]")},
                                      {"center", ArchiveValue::string("{nan, 3}")},
                                      {"bounds", ArchiveValue::string("{{0, 0}, {1e300, 5}}")},
                                      {"layerBackgroundColor", ArchiveValue::integer(7)}});
  writeRecord(home.path() / text, {{"center", ArchiveValue::string("{30, 40}")}});
  // The font size arrives as text and the alignment as a real, yet both are read as numbers; "YES"
  // for the transparent flag gives a clear shadow.
  writeRecord(home.path() / (text + "Label"), {{"labelText", ArchiveValue::string("Hello")},
                                               {"labelTextFontSize", ArchiveValue::string("24.5")},
                                               {"labelTextAlignment", ArchiveValue::real(1)},
                                               {"labelTextFont", ArchiveValue::string("Helvetica")},
                                               {"labelShadowColorTransparent", ArchiveValue::string("YES")}});
  CanvasFixture canvas;
  Result<LoadReport> loaded = loadDrawingLayers(canvas.stack, home.path());
  ASSERT_TRUE(loaded);
  const LayerStack& stack = canvas.stack;
  ASSERT_EQ(stack.layers.size(), 2u);
  const View& view = *stack.layers[1]->imageView;
  EXPECT_EQ(view.transform(), AffineTransform::scale(2, 2));
  EXPECT_EQ(view.bounds(), canvas.container->bounds());  // unreadable parts keep the full-canvas view
  EXPECT_EQ(view.center(), canvas.container->bounds().center());
  EXPECT_EQ(canvas.main->backgroundColor(), Color::clear());  // a record without a readable colour

  ASSERT_EQ(stack.labels.size(), 1u);
  const auto& label = *stack.labels[0];
  EXPECT_EQ(label.text(), "Hello");
  EXPECT_EQ(label.fontSize(), 24.5);
  EXPECT_EQ(label.textAlignment(), 1);
  EXPECT_EQ(label.center(), (Point{30, 40}));  // the label record lacks one: its layer's
  EXPECT_EQ(label.shadow().color, Color::clear());
  // At least one note for each skipped value, so the exact count is not pinned.
  EXPECT_GE(loaded->notes.size(), 5u);

  // A label record that is not a dictionary gives no label; the layer stays.
  writeBytes(home.path() / (text + "Label"), KeyedArchiver::archive(ArchiveValue::string("junk")));
  CanvasFixture again;
  ASSERT_TRUE(loadDrawingLayers(again.stack, home.path()));
  EXPECT_EQ(again.stack.layers.size(), 2u);
  EXPECT_TRUE(again.stack.labels.empty());
}

TEST(ProjectLoad, AnEmptyOrFullySkippedListStillGivesOneEmptyLayer) {
  testing::TempDir home;
  // The only entry is skipped, yet the stack still gets one empty layer and is not marked as
  // changed.
  writeLayerList(home.path(), {layerObject("../x")});
  CanvasFixture canvas;
  ASSERT_TRUE(loadDrawingLayers(canvas.stack, home.path()));
  EXPECT_EQ(canvas.stack.layers.size(), 1u);
  EXPECT_FALSE(canvas.stack.didUserMakeChanges);
}

TEST(ProjectLoad, TitlesAreReadAsUtf8Only) {
  struct Case {
    std::string bytes;
    std::optional<std::string> title;
  } cases[] = {
      {"Caf\xC3\xA9 Night", "Caf\xC3\xA9 Night"},
      {"", ""},
      {"Caf\xE9", std::nullopt},  // Latin-1
      {"\xC0\xAF", std::nullopt},  // an overlong slash
  };
  for (const auto& c : cases) {
    testing::TempDir home;
    testing::writeText(home.path() / "title.txt", c.bytes);
    // An empty file gives an empty title, not nothing; invalid UTF-8 gives nothing, as does a
    // missing file below.
    EXPECT_EQ(loadDrawingTitle(home.path()), c.title);
  }
  testing::TempDir none;
  EXPECT_EQ(loadDrawingTitle(none.path()), std::nullopt);
}

}  // namespace
}  // namespace quorlith
