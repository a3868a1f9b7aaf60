// A project folder written the way the phone app writes one (tests/fixtures/projects, made by
// make_projects.py from the format notes): 32-bit reals, UTF-16 strings, shared class records
// and strings, keys in any order.
#include <gtest/gtest.h>

#include "core/label_state.h"
#include "core/project_store.h"
#include "tests/core/project_test_support.h"
#include "tests/support/temp_dir.h"

namespace quorlith {
namespace {

using testing::CanvasFixture;
namespace fs = std::filesystem;

// The fixture folder is only ever read; the save-and-reopen test writes its copy into a temporary
// home and leaves this folder untouched.
const fs::path kProject = testing::fixture("projects/phone-project");

// Compares with an absolute tolerance, 1e-6 by default, for values the fixture stores as 32-bit
// reals, where a decimal such as 0.4 does not survive exactly and plain equality would fail.
bool near(double a, double b, double tolerance = 1e-6) { return std::fabs(a - b) <= tolerance; }

TEST(PhoneProject, OpensWithEveryLayerRecordAndPicture) {
  // A 360 × 360 canvas at scale 2, so a full flat picture is 720 pixels wide, which the second
  // test checks after saving.
  CanvasFixture canvas({360, 360}, 2);
  Result<LoadReport> loaded = loadDrawingLayers(canvas.stack, kProject);
  ASSERT_TRUE(loaded) << loaded.error().message;
  // The text after << is evaluated only when the expectation fails, and then notes holds at least
  // one entry, so front() is never read from an empty list.
  EXPECT_TRUE(loaded->notes.empty()) << loaded->notes.front();
  const LayerStack& stack = canvas.stack;
  ASSERT_EQ(stack.layers.size(), 4u);
  // One row per layer in stack order from index 0; the hidden layer is expected at the stack's
  // parking point rather than at a placed centre.
  struct Expected {
    const char* kind;
    bool visible;
    int transparency;
    Point center;
    Rect bounds;
    AffineTransform transform;
    int pictureWidth;  // 0: none
  } expected[] = {
      {"Text", true, 0, {180, 90.5}, Rect::make(0, 0, 236, 52), {0.9800666, -0.1986693, 0.1986693, 0.9800666, 0, 0}, 0},
      {"Extra", true, 20, {200.25, 310}, Rect::make(0, 0, 120, 90), AffineTransform::scale(1.5, 1.5), 16},
      {"Extra", false, 0, LayerStack::kParkingPoint, Rect::make(0, 0, 50, 50), {}, 4},
      {"Wallpaper", true, 0, {180, 180}, Rect::make(0, 0, 360, 270), {}, 32},
  };
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const MVDrawingLayer& layer = *stack.layers[i];
    EXPECT_EQ(layer.layerName, expected[i].kind);
    EXPECT_EQ(layer.visible, expected[i].visible);
    EXPECT_EQ(layer.transparency, expected[i].transparency);
    // The view's hidden flag must mirror the record's visible flag for every layer, the hidden
    // third one included.
    EXPECT_EQ(layer.imageView->isHidden(), !expected[i].visible);
    EXPECT_EQ(layer.imageView->center(), expected[i].center);
    EXPECT_EQ(layer.imageView->bounds(), expected[i].bounds);
    EXPECT_EQ(layer.imageView->transform(), expected[i].transform);
    // Layers without a picture compare as width 0, so one check covers both the picture-less text
    // layer and the three that carry an image.
    EXPECT_EQ(layer.hasPicture() ? layer.imageView->image().pixelWidth() : 0, expected[i].pictureWidth);
  }
  // A transparency of 20 becomes a view alpha of 1 − 20/100 = 0.8.
  EXPECT_DOUBLE_EQ(stack.layers[1]->imageView->alpha(), 0.8);
  EXPECT_EQ(canvas.main->backgroundColor(), Color::fromRGB(0x336699));

  // Pictures: the PNG exactly, the JPEG close to its one colour.
  const Image& sticker = stack.layers[1]->imageView->image();
  // The sticker is a PNG, which decodes losslessly, so its colour is compared exactly and its
  // half-transparent pixel to within 1e-9 of 128/255.
  EXPECT_EQ(sticker.colorAt(3, 2), Color::fromRGB(0x302880));
  EXPECT_NEAR(sticker.colorAt(12, 5).alpha, 128 / 255.0, 1e-9);
  Color wallpaper = stack.layers[3]->imageView->image().colorAt(10, 10);
  // The wallpaper is a JPEG, which is lossy, so each channel gets a tolerance of 0.02, about five
  // steps out of 255.
  EXPECT_NEAR(wallpaper.red, 192 / 255.0, 0.02);
  EXPECT_NEAR(wallpaper.green, 128 / 255.0, 0.02);
  EXPECT_NEAR(wallpaper.blue, 64 / 255.0, 0.02);

  ASSERT_EQ(stack.labels.size(), 1u);
  // labelStateOf flattens the live label into a plain record, which is compared field by field
  // here and as a whole in the save test.
  LabelStateRecord label = labelStateOf(*stack.labels[0]);
  EXPECT_EQ(label.text, "Caf\xC3\xA9 Fl\xC3\xBCgel \xE2\x80\x94 Sommerfest");
  EXPECT_EQ(label.font, (Font{"Futura-Medium", 40}));
  EXPECT_EQ(label.fontName, "Futura-Medium");
  EXPECT_EQ(label.fontSize, 40);
  EXPECT_EQ(label.textAlignment, 1);
  EXPECT_EQ(label.underlineStyle, 9);
  EXPECT_EQ(label.textColor, Color::fromRGB(0x212121));
  EXPECT_DOUBLE_EQ(label.textAlpha, 0.85);
  EXPECT_EQ(label.viewCenter, (Point{180, 90.5}));
  EXPECT_EQ(label.viewBounds, Rect::make(0, 0, 274, 88));
  EXPECT_EQ(label.textViewBounds, Rect::make(0, 0, 236, 52));
  ASSERT_TRUE(label.strokeColor);
  // Forcing alpha to 1 makes the colour check exact; the alpha itself went through 32 bits and is
  // compared with near on the next line.
  EXPECT_EQ(label.strokeColor->withAlpha(1), Color::white(1));
  EXPECT_TRUE(near(label.strokeColor->alpha, 0.4));  // stored in 32 bits
  EXPECT_EQ(label.strokeSize, -3);
  EXPECT_EQ(label.shadowOffset, (Size{1.5, -2}));
  EXPECT_EQ(label.shadowColor, Color::fromRGB(0x0000FF));
  EXPECT_TRUE(near(label.shadowOpacity, 0.35));
  EXPECT_TRUE(near(label.shadowRadius, 3.5));
  ASSERT_TRUE(label.textShadow);
  EXPECT_EQ(label.textShadow->offset, (Size{1, 2}));
  EXPECT_EQ(label.textShadow->blurRadius, 2);
  ASSERT_TRUE(label.textShadow->color);
  EXPECT_TRUE(near(label.textShadow->color->alpha, 0.75));
  EXPECT_EQ(loadDrawingTitle(kProject), "Caf\xC3\xA9 Flyer");

  // A second on, the frontmost text layer's picture view takes its label's geometry.
  canvas.queue.advance(1);
  // The geometry after the queued update equals the label's text-view bounds and view centre
  // checked above, so the picture view follows the label rather than drifting from it.
  EXPECT_EQ(stack.layers[0]->imageView->bounds(), Rect::make(0, 0, 236, 52));
  EXPECT_EQ(stack.layers[0]->imageView->center(), (Point{180, 90.5}));
}

// Loads the fixture, saves it with a flat copy into a temporary folder, reloads that folder and
// compares layer order and identifiers, centres, the whole label record, the title and the flat
// picture's width.
TEST(PhoneProject, SavedAgainItReopensTheSame) {
  testing::TempDir home;
  CanvasFixture first({360, 360}, 2);
  ASSERT_TRUE(loadDrawingLayers(first.stack, kProject));
  // The fixture's title is passed through explicitly, so the reopened folder's title.txt can be
  // checked below.
  ASSERT_TRUE(saveDrawingToDirectory(first.stack, home.path() / "P", FlatCopy::Yes, loadDrawingTitle(kProject)));
  CanvasFixture second({360, 360}, 2);
  ASSERT_TRUE(loadDrawingLayers(second.stack, home.path() / "P"));
  ASSERT_EQ(second.stack.layers.size(), first.stack.layers.size());
  for (size_t i = 0; i < first.stack.layers.size(); ++i) {
    EXPECT_EQ(second.stack.layers[i]->layerID, first.stack.layers[i]->layerID);
    EXPECT_EQ(second.stack.layers[i]->imageView->center(), first.stack.layers[i]->imageView->center());
  }
  EXPECT_EQ(labelStateOf(*second.stack.labels.at(0)), labelStateOf(*first.stack.labels.at(0)));
  EXPECT_EQ(loadDrawingTitle(home.path() / "P"), "Caf\xC3\xA9 Flyer");
  Result<PixelRect> flat = Image::probeFile(home.path() / "P" / "flat.png");
  ASSERT_TRUE(flat);
  // 720 is the canvas's 360 points times its scale of 2.
  EXPECT_EQ(flat->width, 720);
}

}  // namespace
}  // namespace quorlith
