// No two layers of a project share a file: opening keeps the first layer that owns a name, saving
// gives a later layer a fresh identifier.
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

// One layer as written to the list: its identifier and its kind, stored in the layerName field.
struct CraftedLayer {
  const char* id;
  std::string_view kind;
};

constexpr std::string_view kExtra = LayerKind::kExtra;
constexpr std::string_view kText = LayerKind::kText;
constexpr std::string_view kWallpaper = LayerKind::kWallpaper;

// Writes only "layers.txt" as a keyed archive of MVDrawingLayer entries, visible and with
// transparency 0, in the order given. No picture files are written, so opening depends on the
// names alone.
void writeLayerList(const fs::path& folder, const std::vector<CraftedLayer>& layers) {
  std::vector<ArchiveValue> entries;
  for (const CraftedLayer& crafted : layers) {
    auto object = ArchiveObject::make("MVDrawingLayer");
    object->encodeString("layerID", crafted.id);
    object->encodeString("layerName", std::string(crafted.kind));
    object->encodeBool("visible", true);
    object->encodeInt32("transparency", 0);
    entries.emplace_back(object);
  }
  fs::create_directories(folder);
  // The archive is a mutable array; its bytes go through writeText unchanged, wrapped as a
  // string_view.
  const std::vector<uint8_t> bytes = KeyedArchiver::archive(ArchiveValue::array(std::move(entries), Mutability::Mutable));
  testing::writeText(folder / "layers.txt", std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// Front to back, as "layers.txt" lists them.
struct NameCase {
  const char* what;
  std::vector<CraftedLayer> layers;
  std::vector<bool> keepsItsName;  // per layer: false when a file of it belongs to an earlier layer
};

const std::vector<NameCase>& nameCases() {
  // Following the case names, a layer X claims X.png for its picture, X.jpg when it is a
  // wallpaper, and XLabel for a label record, whatever its kind; the name "flat" clashes with the
  // flattened picture.
  static const std::vector<NameCase> cases = {
      {"a picture named like the flattened picture", {{"flat", kExtra}, {"B", kExtra}}, {false, true}},
      {"a wallpaper named \"flat\" writes flat.jpg", {{"flat", kWallpaper}}, {true}},
      {"a record named like the picture of X", {{"X", kExtra}, {"X.png", kExtra}}, {true, false}},
      {"the first layer keeps the name", {{"X.png", kExtra}, {"X", kExtra}}, {true, false}},
      {"a record named like the label record of X", {{"X", kText}, {"XLabel", kExtra}}, {true, false}},
      {"a label record of any layer counts", {{"XLabel", kExtra}, {"X", kExtra}}, {true, false}},
      {"one identifier twice", {{"A", kExtra}, {"A", kWallpaper}, {"A", kText}}, {true, false, false}},
      {"a record named like a wallpaper's picture", {{"X", kWallpaper}, {"X.jpg", kExtra}}, {true, false}},
      {"a wallpaper X reads X.jpg, so X.png is free", {{"X", kWallpaper}, {"X.png", kExtra}}, {true, true}},
  };
  return cases;
}

TEST(LayerFileNames, OpeningKeepsTheFirstLayerThatOwnsAFileAndNotesTheOthers) {
  for (const NameCase& c : nameCases()) {
    SCOPED_TRACE(c.what);
    testing::TempDir home;
    writeLayerList(home.path() / "p", c.layers);
    CanvasFixture canvas;
    // Opens the crafted list into a fresh canvas; a layer whose file belongs to an earlier layer
    // is left out and noted.
    Result<LoadReport> loaded = loadDrawingLayers(canvas.stack, home.path() / "p");
    ASSERT_TRUE(loaded) << loaded.error().message;
    std::vector<std::string> expected;
    // The expected identifiers are those of the kept layers, in list order.
    for (size_t i = 0; i < c.layers.size(); ++i)
      if (c.keepsItsName[i]) expected.push_back(c.layers[i].id);
    std::vector<std::string> opened;
    for (const auto& layer : canvas.stack.layers) opened.push_back(layer->layerID);
    EXPECT_EQ(opened, expected);
    // Each skipped layer must leave exactly one note saying its file belongs to an earlier layer.
    const size_t skipped = c.layers.size() - expected.size();
    size_t sharingNotes = 0;
    for (const std::string& note : loaded->notes) sharingNotes += note.find("belongs to an earlier layer") != std::string::npos;
    EXPECT_EQ(sharingNotes, skipped);
  }
}

// Builds the crafted layers front to back, each with a picture of its own size (a text layer with
// its label instead), so that a reopened layer shows whose files it read.
void buildStack(CanvasFixture& canvas, const std::vector<CraftedLayer>& layers) {
  LayerStack& stack = canvas.stack;
  // Walks from the last crafted layer to the first, because each added layer goes to the front of
  // the list; the i-- > 0 form stops after index 0 without unsigned wrap-around.
  for (size_t i = layers.size(); i-- > 0;) {
    if (layers[i].kind == kText) {
      auto label = std::make_shared<testing::StandInLabel>(Rect::make(0, 0, 120, 40));
      label->setText("layer " + std::to_string(i));
      stack.addTextLayer(label);
      // Each label gets its own centre, 100 + i, and the text layer's view is moved onto it.
      label->setCenter({100.0 + i, 80});
      stack.activeImageView()->setCenter(label->center());
    } else {
      stack.addNewLayer();
      // Picture sizes of 10 + i by 20 + i make each layer's picture identify its layer after
      // reopening.
      stack.activeImageView()->setImage(Image::filled(10 + int(i), 20 + int(i), Color::fromRGB(0x3366CC)));
    }
    stack.activeLayer()->layerID = layers[i].id;
    stack.activeLayer()->layerName = std::string(layers[i].kind);
  }
  // Adding a text layer makes its label the one being edited; this clears that before saving.
  stack.currentlyEditingLabel = nullptr;
}

TEST(LayerFileNames, SavingGivesALaterLayerAFreshIdentifierAndLosesNothing) {
  for (const NameCase& c : nameCases()) {
    SCOPED_TRACE(c.what);
    testing::TempDir home;
    const fs::path folder = home.path() / "p";
    CanvasFixture original;
    buildStack(original, c.layers);
    // Saves with a flattened copy into an empty folder.
    ASSERT_TRUE(saveDrawingToDirectory(original.stack, folder, FlatCopy::Yes, std::nullopt));

    ASSERT_EQ(original.stack.layers.size(), c.layers.size());
    for (size_t i = 0; i < c.layers.size(); ++i) {
      // Saving renames a clashing later layer in place, in the original stack, to a canonical
      // UUID; the first owner keeps its name.
      const std::string& id = original.stack.layers[i]->layerID;
      if (c.keepsItsName[i])
        EXPECT_EQ(id, c.layers[i].id);
      else
        EXPECT_TRUE(isCanonicalUuid(id)) << id;
    }
    Result<PixelRect> flat = Image::probeFile(folder / "flat.png");
    ASSERT_TRUE(flat);
    // The fixture's 540-point canvas at scale 2 gives a flattened picture 1080 pixels wide.
    EXPECT_EQ(flat->width, 1080);

    CanvasFixture reopened;
    Result<LoadReport> loaded = loadDrawingLayers(reopened.stack, folder);
    ASSERT_TRUE(loaded) << loaded.error().message;
    // Because saving already renamed every clash, reopening keeps all layers and writes no notes.
    EXPECT_TRUE(loaded->notes.empty()) << loaded->notes.front();
    ASSERT_EQ(reopened.stack.layers.size(), c.layers.size());
    for (size_t i = 0; i < c.layers.size(); ++i) {
      const MVDrawingLayer& before = *original.stack.layers[i];
      const MVDrawingLayer& after = *reopened.stack.layers[i];
      EXPECT_EQ(after.layerID, before.layerID);
      // Matching picture sizes layer by layer show that each reopened layer read its own files,
      // not those of a layer it once clashed with.
      ASSERT_EQ(after.hasPicture(), before.hasPicture()) << i;
      if (!before.hasPicture()) continue;
      EXPECT_EQ(after.imageView->image().pixelWidth(), before.imageView->image().pixelWidth()) << i;
      EXPECT_EQ(after.imageView->image().pixelHeight(), before.imageView->image().pixelHeight()) << i;
    }
    size_t texts = std::count_if(c.layers.begin(), c.layers.end(), [](const CraftedLayer& l) { return l.kind == kText; });
    // Every text layer comes back with a label.
    EXPECT_EQ(reopened.stack.labels.size(), texts);
  }
}

}  // namespace
}  // namespace quorlith
