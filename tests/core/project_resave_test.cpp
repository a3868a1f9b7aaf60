// Saving a project again writes the pictures that did not change from the bytes they were saved
// with, and encodes the others; the folder must be exactly what a save from scratch writes.
#include <gtest/gtest.h>

#include "core/project_files.h"
#include "core/project_store.h"
#include "platform/image/image_source.h"
#include "platform/log/log.h"
#include "tests/core/project_test_support.h"
#include "tests/support/temp_dir.h"

namespace quorlith {
namespace {

using testing::CanvasFixture;
using testing::SampleProject;
using testing::snapshot;
namespace fs = std::filesystem;

std::vector<std::shared_ptr<MVDrawingLayer>> pictureLayers(const LayerStack& stack, bool wallpapers) {
  std::vector<std::shared_ptr<MVDrawingLayer>> found;
  for (const auto& layer : stack.layers)
    if (layer->hasPicture() && layer->isWallpaper() == wallpapers) found.push_back(layer);
  return found;
}

void expectSameFiles(const std::map<std::string, std::string>& actual,
                     const std::map<std::string, std::string>& expected) {
  std::vector<std::string> actualNames, expectedNames;
  for (const auto& [name, bytes] : actual) actualNames.push_back(name);
  for (const auto& [name, bytes] : expected) expectedNames.push_back(name);
  ASSERT_EQ(actualNames, expectedNames);
  for (const auto& [name, bytes] : expected) EXPECT_TRUE(actual.at(name) == bytes) << name << " differs";
}

TEST(ProjectResave, AfterEditsTheFolderIsWhatASaveFromScratchWrites) {
  testing::TempDir home;
  CanvasFixture canvas;
  SampleProject sample(canvas);
  LayerStack& stack = canvas.stack;
  const fs::path folder = home.path() / "drawings" / "P";
  ASSERT_TRUE(saveDrawingToDirectory(stack, folder, FlatCopy::Yes, sample.title));

  // Each picture keeps the bytes its file was written with.
  const auto pictures = pictureLayers(stack, false);
  ASSERT_GE(pictures.size(), 3u);
  const auto firstSave = snapshot(folder);
  for (const auto& layer : pictures) {
    EncodedBytes kept = rememberedEncoding(layer->imageView->image(), ImageFormat::Png);
    ASSERT_NE(kept, nullptr) << layer->layerID;
    EXPECT_TRUE(std::string(kept->begin(), kept->end()) == firstSave.at(pictureFileName(*layer))) << layer->layerID;
  }

  // One layer moved, one given a new picture, one given the picture another layer holds.
  const auto& moved = pictures.back();
  moved->imageView->setCenter(moved->imageView->center() + Point{12.5, -3});
  pictures[0]->imageView->setImage(testing::gradientPicture(24, 16, true));
  pictures[1]->imageView->setImage(moved->imageView->image());
  ASSERT_TRUE(saveDrawingToDirectory(stack, folder, FlatCopy::Yes, sample.title));
  const auto incremental = snapshot(folder);
  EXPECT_FALSE(incremental.at(pictureFileName(*pictures[0])) == firstSave.at(pictureFileName(*pictures[0])));
  EXPECT_FALSE(incremental.at("flat.png") == firstSave.at("flat.png"));

  // From scratch: the same layers with every picture as new pixels of the same values, so that
  // nothing is remembered and everything is encoded again.
  for (const auto& layer : stack.layers) {
    if (!layer->hasPicture()) continue;
    const Image& picture = layer->imageView->image();
    layer->imageView->setImage(picture.cropped({0, 0, picture.pixelWidth(), picture.pixelHeight()}));
  }
  for (const auto& layer : pictureLayers(stack, false))
    ASSERT_EQ(rememberedEncoding(layer->imageView->image(), ImageFormat::Png), nullptr);
  const fs::path scratch = home.path() / "drawings" / "Q";
  ASSERT_TRUE(saveDrawingToDirectory(stack, scratch, FlatCopy::Yes, sample.title));
  expectSameFiles(incremental, snapshot(scratch));
}

// The common save: a stored project opened, one layer moved, saved. Pictures read from files our
// writer made are written back as they were read; only the flattened picture is encoded. A PNG
// holding more than its pixels (here a text chunk another program added) is encoded anew.
TEST(ProjectResave, AnOpenedProjectMovedAndSavedEncodesOnlyTheFlattenedPicture) {
  testing::TempDir home;
  const fs::path folder = home.path() / "drawings" / "P";
  {
    CanvasFixture canvas;
    SampleProject sample(canvas);
    ASSERT_TRUE(saveDrawingToDirectory(canvas.stack, folder, FlatCopy::Yes, sample.title));
  }
  const auto firstSave = snapshot(folder);

  auto openMoveAndSave = [&](std::string& planLine) {
    CanvasFixture reopened;
    ASSERT_TRUE(loadDrawingLayers(reopened.stack, folder));
    const auto pictures = pictureLayers(reopened.stack, false);
    ASSERT_GE(pictures.size(), 3u);
    pictures[1]->imageView->setCenter(pictures[1]->imageView->center() + Point{40, 25});
    LogCapture log;
    ASSERT_TRUE(saveDrawingToDirectory(reopened.stack, folder, FlatCopy::Yes, std::nullopt));
    for (const std::string& line : log.lines())
      if (line.starts_with("save: ")) planLine = line;
  };
  std::string planned;
  openMoveAndSave(planned);
  EXPECT_EQ(planned, "save: 0 of 4 layer pictures to encode");
  const auto resaved = snapshot(folder);
  for (const auto& [name, bytes] : firstSave) {
    if ((!name.ends_with(".png") && !name.ends_with(".jpg")) || name == "flat.png") continue;
    EXPECT_TRUE(resaved.at(name) == bytes) << name << " was written anew";
  }
  EXPECT_FALSE(resaved.at("flat.png") == firstSave.at("flat.png"));

  // A text chunk put in front of the end of one picture file: that picture alone is encoded.
  std::string changedName;
  for (const auto& [name, bytes] : resaved)
    if (name.ends_with(".png") && name != "flat.png" && bytes.size() > 12) changedName = name;
  ASSERT_FALSE(changedName.empty());
  std::string png = resaved.at(changedName);
  const std::string text("\0\0\0\x03tEXta\0b\xdc\x49\xa2\x3b", 15);  // length, type, keyword and text, checksum
  png.insert(png.size() - 12, text);
  testing::writeText(folder / changedName, png);
  openMoveAndSave(planned);
  EXPECT_EQ(planned, "save: 1 of 4 layer pictures to encode");
}

}  // namespace
}  // namespace quorlith
