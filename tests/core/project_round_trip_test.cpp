/*
 * Saves a sample canvas to a folder and reads it back, checking layer by layer that ids,
 * visibility, geometry and pixels return, and that the views, label and background colour are
 * rebuilt. Other tests open the saved files with KeyedUnarchiver to see how the background colour
 * is stored, how labels pair with layers by exact centre, and which keys and value kinds the layer
 * list and label record hold. CanvasFixture supplies the stack and views that each save reads and
 * each load fills, and SampleProject puts the sample layers, label and title on it.
 */
#include <gtest/gtest.h>

#include "core/label_state.h"
#include "core/project_files.h"
#include "core/project_store.h"
#include "platform/archive/keyed_unarchiver.h"
#include "tests/core/project_test_support.h"
#include "tests/support/temp_dir.h"

namespace quorlith {
namespace {

using testing::CanvasFixture;
using testing::SampleProject;
namespace fs = std::filesystem;

// Mean channel difference between two pictures of the same size, in 0–255 steps.
double meanDifference(const Image& a, const Image& b) {
  // Each pixel is four 8-bit channels in one 32-bit value. Every channel's absolute difference is
  // summed and the total divided by the number of channels compared, so in a 2 x 2 picture where
  // one channel of one pixel differs by 8 the result is 8 / 16 = 0.5. Both pictures must be the
  // same size, which the caller asserts first.
  double total = 0;
  for (int y = 0; y < a.pixelHeight(); ++y)
    for (int x = 0; x < a.pixelWidth(); ++x)
      for (int shift = 0; shift < 32; shift += 8)
        total += std::abs(int((a.pixel(x, y) >> shift) & 0xFF) - int((b.pixel(x, y) >> shift) & 0xFF));
  return total / (4.0 * a.pixelWidth() * a.pixelHeight());
}

TEST(ProjectRoundTrip, ASavedProjectReopensAsTheSameStack) {
  testing::TempDir home;
  const fs::path folder = home.path() / "drawings" / "6B1F3C7E-0D2A-4E55-9B8C-1A2B3C4D5E6F";
  CanvasFixture original;
  SampleProject sample(original);
  ASSERT_TRUE(saveDrawingToDirectory(original.stack, folder, FlatCopy::Yes, sample.title));
  // A save that succeeds leaves no backup folder beside the project.
  EXPECT_FALSE(fs::exists(folder.string() + "_bak"));

  CanvasFixture reopened;
  Result<LoadReport> loaded = loadDrawingLayers(reopened.stack, folder);
  ASSERT_TRUE(loaded) << loaded.error().message;
  // The message is only streamed when the check fails, that is when notes holds at least one
  // entry.
  EXPECT_TRUE(loaded->notes.empty()) << loaded->notes.front();

  const LayerStack& before = original.stack;
  const LayerStack& after = reopened.stack;
  ASSERT_EQ(after.layers.size(), before.layers.size());
  for (size_t i = 0; i < before.layers.size(); ++i) {
    SCOPED_TRACE("layer " + std::to_string(i) + " " + before.layers[i]->layerName);
    const MVDrawingLayer& a = *before.layers[i];
    const MVDrawingLayer& b = *after.layers[i];
    EXPECT_EQ(b.layerID, a.layerID);
    EXPECT_EQ(b.layerName, a.layerName);
    EXPECT_EQ(b.visible, a.visible);
    EXPECT_EQ(b.transparency, a.transparency);
    EXPECT_EQ(b.imageView->isHidden(), a.imageView->isHidden());
    EXPECT_DOUBLE_EQ(b.imageView->alpha(), a.imageView->alpha());
    EXPECT_EQ(b.imageView->center(), a.imageView->center());
    EXPECT_EQ(b.imageView->bounds(), a.imageView->bounds());
    EXPECT_EQ(b.imageView->transform(), a.imageView->transform());
    ASSERT_EQ(b.hasPicture(), a.hasPicture());
    if (!a.hasPicture()) continue;
    ASSERT_EQ(b.imageView->image().pixelWidth(), a.imageView->image().pixelWidth());
    ASSERT_EQ(b.imageView->image().pixelHeight(), a.imageView->image().pixelHeight());
    // PNG keeps every pixel; the wallpaper's JPEG stays within 1 % (2.55 steps).
    EXPECT_LE(meanDifference(a.imageView->image(), b.imageView->image()), a.isWallpaper() ? 2.55 : 0);
  }
  // The canvas shows the reopened views back to front, the label in front of its layer's view.
  const auto& views = reopened.container->subviews();
  // Five layer views plus one label. Subviews run back to front while layers run front to back, so
  // the last layer is view 0 and the first layer is view 4.
  ASSERT_EQ(views.size(), 6u);
  EXPECT_EQ(views[0], after.layers[4]->imageView);
  EXPECT_EQ(views[4], after.layers[0]->imageView);

  ASSERT_EQ(after.labels.size(), 1u);
  EXPECT_EQ(views[5], after.labels[0]);
  EXPECT_EQ(labelStateOf(*after.labels[0]), labelStateOf(*sample.label));
  // The colour comes back from the layerBackgroundColor entry of the layer records onto the main
  // view.
  EXPECT_EQ(reopened.main->backgroundColor(), Color::fromRGB(0x336699));
  EXPECT_TRUE(after.setUpBackgroundColor);
  EXPECT_EQ(loadDrawingTitle(folder), sample.title);
  Result<PixelRect> flat = Image::probeFile(folder / "flat.png");
  ASSERT_TRUE(flat);
  EXPECT_EQ(flat->width, 1080);
  EXPECT_EQ(flat->height, 1080);
  // The preview is flattened from the reopened stack, so it also shows that the load put the
  // background back, not just the layers.
  ASSERT_TRUE(saveFlatDrawing(reopened.stack, home.path() / "projectPreview.png"));
  Result<Image> preview = Image::decodeFile(home.path() / "projectPreview.png");
  ASSERT_TRUE(preview);
  EXPECT_EQ(preview->pixelWidth(), 1080);
  EXPECT_EQ(preview->colorAt(1079, 1079), Color::fromRGB(0x336699));  // the background shows where nothing covers it

  // Text layers write a state record and a label record but no picture.
  const std::string textID = after.layers[0]->layerID;
  EXPECT_TRUE(fs::exists(folder / textID));
  EXPECT_TRUE(fs::exists(folder / (textID + "Label")));
  EXPECT_FALSE(fs::exists(folder / (textID + ".png")));
  // The back layer's picture is stored as a JPEG file, while the text layer has no picture file at
  // all.
  EXPECT_TRUE(fs::exists(folder / (after.layers[4]->layerID + ".jpg")));

  // Two seconds on, every picture view carries its layer's index for tap selection.
  reopened.queue.advance(2);
  // Each tag equals the layer's index in the stack, with the front layer at 0.
  for (size_t i = 0; i < after.layers.size(); ++i) EXPECT_EQ(after.layers[i]->imageView->tag(), int(i));
}

// Saves without a flat copy, reloads, and checks the order of the calls made on the one label the
// reopened canvas creates.
TEST(ProjectRoundTrip, TheLabelIsAppliedAroundItsArrivalOnTheCanvasWithTheFontLast) {
  testing::TempDir home;
  CanvasFixture original;
  SampleProject sample(original);
  ASSERT_TRUE(saveDrawingToDirectory(original.stack, home.path() / "p", FlatCopy::No, std::nullopt));
  CanvasFixture reopened;
  ASSERT_TRUE(loadDrawingLayers(reopened.stack, home.path() / "p"));
  ASSERT_EQ(reopened.labels.made.size(), 1u);
  const auto& label = *reopened.labels.made[0];
  // Made with a square frame of the canvas width over the screen scale.
  std::vector<std::string> firstHalf(label.log.begin(), label.log.begin() + 7);
  // The seven calls suffixed "-" come first. The suffix switches to "+" with the stroke colour,
  // and font size then font are the last two calls.
  EXPECT_EQ(firstHalf, (std::vector<std::string>{"setShowsContentShadow-", "setText-", "setFontName-", "setTextShadow-",
                                                 "setTextViewAlpha-", "setTextColor-", "endEditing-"}));
  EXPECT_EQ(label.log[7], "setStrokeColor+");
  EXPECT_EQ(label.log[label.log.size() - 2], "setFontSize+");
  EXPECT_EQ(label.log.back(), "setFont+");
  // The reloaded label does not take touches.
  EXPECT_FALSE(label.isUserInteractionEnabled());
}

// Each case saves two empty layers under one background. No colour or a clear one leaves the key
// out. A half-opaque orange is stored as #FF8000 without its opacity and reloads fully opaque.
TEST(ProjectRoundTrip, BackgroundColourIsStoredWithoutOpacityAndOnlyWhenVisible) {
  struct Case {
    std::optional<Color> background;
    const char* stored;  // nullptr: the key is absent
    Color reloaded;
  } cases[] = {
      {std::nullopt, nullptr, Color::clear()},
      {Color::clear(), nullptr, Color::clear()},
      {Color::black(), "#000000", Color::black()},
      {Color::fromRGB(0xFF8000, 0.5), "#FF8000", Color::fromRGB(0xFF8000)},
  };
  for (const auto& c : cases) {
    testing::TempDir home;
    CanvasFixture canvas;
    canvas.stack.addNewLayer();
    canvas.stack.addNewLayer();
    canvas.main->setBackgroundColor(c.background);
    ASSERT_TRUE(saveDrawingToDirectory(canvas.stack, home.path() / "p", FlatCopy::No, std::nullopt));
    // Every layer's record is checked, since each one carries the colour entry, not only the
    // first.
    for (const auto& layer : canvas.stack.layers) {
      Result<ArchiveValue> record = KeyedUnarchiver::unarchiveFile(home.path() / "p" / layer->layerID);
      ASSERT_TRUE(record);
      const ArchiveValue* colour = record->asDictionary()->find("layerBackgroundColor");
      if (c.stored)
        EXPECT_EQ(*colour->asString(), c.stored);
      else
        EXPECT_EQ(colour, nullptr);
    }
    CanvasFixture reopened;
    // Starting the reopened canvas white shows that loading sets the colour itself, including
    // setting clear when the key is absent.
    reopened.main->setBackgroundColor(Color::white(1));
    ASSERT_TRUE(loadDrawingLayers(reopened.stack, home.path() / "p"));
    EXPECT_EQ(reopened.main->backgroundColor(), c.reloaded);
  }
}

TEST(ProjectRoundTrip, LabelsGoWithTheLayerWhoseCentreIsExactlyTheirs) {
  testing::TempDir home;
  CanvasFixture canvas;
  LayerStack& stack = canvas.stack;
  stack.activeTabName = "Text";
  // Two texts placed and never moved share the canvas centre; a third is off by a hair.
  std::vector<std::shared_ptr<testing::StandInLabel>> labels;
  for (const char* text : {"first", "second", "third"}) {
    labels.push_back(std::make_shared<testing::StandInLabel>(Rect::make(0, 0, 100, 40)));
    labels.back()->setText(text);
    stack.addTextLayer(labels.back());
  }
  // Off by 1e-7 in y, so this centre equals no other exactly.
  labels[2]->setCenter({270, 270.0000001});
  stack.currentlyEditingLabel = nullptr;
  ASSERT_TRUE(saveDrawingToDirectory(stack, home.path() / "p", FlatCopy::No, std::nullopt));

  // Pairing needs an exactly equal centre, so layers[2] is written without a Label record.
  EXPECT_FALSE(fs::exists(home.path() / "p" / (stack.layers[2]->layerID + "Label")));
  CanvasFixture reopened;
  ASSERT_TRUE(loadDrawingLayers(reopened.stack, home.path() / "p"));
  // The two labels at the same centre must each come back once, even though either one could match
  // both layers.
  std::vector<std::string> texts;
  for (const auto& label : reopened.stack.labels) texts.push_back(label->text());
  EXPECT_EQ(texts, (std::vector<std::string>{"second", "first"}));  // none lost, none doubled
}

TEST(ProjectRoundTrip, StoredFilesAreGenuineKeyedArchivesWithTheStoredKinds) {
  testing::TempDir home;
  CanvasFixture canvas;
  SampleProject sample(canvas);
  const fs::path folder = home.path() / "p";
  ASSERT_TRUE(saveDrawingToDirectory(canvas.stack, folder, FlatCopy::No, std::nullopt));

  // The layer list is a single keyed archive whose root is an NSMutableArray of layer objects.
  Result<ArchiveValue> list = KeyedUnarchiver::unarchiveFile(folder / "layers.txt");
  ASSERT_TRUE(list) << list.error().message;
  ASSERT_TRUE(list->asArray());
  EXPECT_EQ(list->archiveClass()->name, "NSMutableArray");
  const ArchiveObject* layer = list->asArray()->elements.at(0).asObject();
  ASSERT_TRUE(layer);
  // The class chain runs from the class itself up to its root class.
  EXPECT_EQ(layer->archiveClass().chain, (std::vector<std::string>{"MVDrawingLayer", "NSObject"}));
  std::vector<std::string> keys;
  for (const ArchiveField& field : layer->fields()) {
    keys.push_back(field.key);
    // Only the two scalar fields are stored inline; the id and name are stored as references to
    // separate archive objects.
    const bool inlined = field.key == "visible" || field.key == "transparency";
    EXPECT_EQ(field.storage, inlined ? FieldStorage::Inline : FieldStorage::Reference) << field.key;
  }
  EXPECT_EQ(keys, (std::vector<std::string>{"layerID", "layerName", "visible", "transparency"}));

  const std::string textID = canvas.stack.layers[0]->layerID;
  Result<ArchiveValue> record = KeyedUnarchiver::unarchiveFile(folder / (textID + "Label"));
  ASSERT_TRUE(record);
  const ArchiveDictionary* label = record->asDictionary();
  ASSERT_TRUE(label);
  EXPECT_EQ(label->archiveClass.name, "NSMutableDictionary");
  // Gives "absent" for a missing key, the archive class name for an object value, and otherwise
  // the plain value kind.
  auto kindOf = [&](const char* key) {
    const ArchiveValue* value = label->find(key);
    if (!value) return std::string("absent");
    if (value->archiveClass()) return value->archiveClass()->name;
    return std::string(archiveKindName(value->kind()));
  };
  struct Expected {
    const char* key;
    const char* kind;
  } expected[] = {
      {"viewTransformView", "string"},   {"viewCenterView", "string"},       {"viewFrameView", "string"},
      {"labelFrameView", "string"},      {"labelText", "string"},            {"labelTextColor", "string"},
      {"labelTextFont", "UIFont"},       {"labelTextAlignment", "real"},     {"labelTextFontName", "string"},
      {"labelTextShadow", "NSShadow"},   {"labelTextAlpha", "string"},       {"labelTextFontSize", "real"},
      {"labelShadowOffsetX", "string"},  {"labelShadowOffsetY", "string"},   {"labelStrokeColor", "string"},
      {"labelStrokeTransparency", "real"}, {"labelStrokeSize", "real"},      {"labelShadowColorTransparent", "absent"},
      {"labelShadowColor", "string"},    {"labelShadowTransparency", "real"}, {"labelShadowSize", "real"},
      {"labelTextUnderlineStyle", "string"},
  };
  for (const auto& e : expected) EXPECT_EQ(kindOf(e.key), e.kind) << e.key;
  // Twenty-two keys are listed, but the transparent-shadow flag is absent while a shadow colour is
  // set, which leaves 21 entries.
  EXPECT_EQ(label->entries.size(), 21u);
  // Numbers such as alpha and offsets are stored as strings with six decimals. The underline style
  // is stored as a bare integer string, colours as #RRGGBB and points as "{x, y}".
  EXPECT_EQ(*label->find("labelTextAlpha")->asString(), "0.850000");
  EXPECT_EQ(*label->find("labelShadowOffsetY")->asString(), "-2.000000");
  EXPECT_EQ(*label->find("labelTextUnderlineStyle")->asString(), "9");
  EXPECT_EQ(*label->find("labelStrokeColor")->asString(), "#FFFFFF");
  EXPECT_DOUBLE_EQ(*label->find("labelStrokeTransparency")->asNumber(), 0.4);
  EXPECT_EQ(*label->find("viewCenterView")->asString(), "{300.5, 120.25}");

  // A transparent label shadow is stored as "YES" in place of a colour.
  sample.label->setShadow(LayerShadow{Color::clear(), {0, 0}, 0, 0});
  // Saving again into the same folder replaces the label record.
  ASSERT_TRUE(saveDrawingToDirectory(canvas.stack, folder, FlatCopy::No, std::nullopt));
  record = KeyedUnarchiver::unarchiveFile(folder / (textID + "Label"));
  EXPECT_EQ(*record->asDictionary()->find("labelShadowColorTransparent")->asString(), "YES");
  // Once the flag is written the colour key is gone, so here the record holds one or the other,
  // never both.
  EXPECT_EQ(record->asDictionary()->find("labelShadowColor"), nullptr);
}

}  // namespace
}  // namespace quorlith
