/*
 * Tests the photo import path: the proportional fit that letterboxes a picture into a target pixel
 * size, the placement that moves a centre into the visible part of a zoomed canvas, and
 * PhotoImport driven through StandInEditor. A picked picture is fitted to the canvas in pixels,
 * trimmed of its transparent bands and placed as a layer at once. Its undo registration lands only
 * on the next queue turn, so tests advance the queue before checking moves.
 */
#include "content/photo_import.h"

#include <gtest/gtest.h>

#include "core/trim_box.h"
#include "tests/content/stand_in_editor.h"

namespace quorlith {
namespace {
using testing::StandInEditor;

TEST(ProportionalFit, CentresThePictureAndLeavesTransparentBands) {
  struct Case {
    Size picture, target;
    Rect drawn;  // where the opaque pixels end up
  };
  // The scale is the smaller of the two ratios and the rest stays transparent: 4000 × 3000 into
  // 1200 × 1800 scales by min(0.3, 0.6) = 0.3 to 1200 × 900, centred with (1800 − 900) / 2 = 450
  // above.
  const Case cases[] = {
      {{4000, 3000}, {1200, 1800}, Rect::make(0, 450, 1200, 900)},  // wide photo, tall canvas
      {{300, 600}, {600, 600}, Rect::make(150, 0, 300, 600)},       // tall photo, square canvas
      {{200, 100}, {400, 200}, Rect::make(0, 0, 400, 200)},         // same proportions
      {{50, 40}, {50, 40}, Rect::make(0, 0, 50, 40)},               // same size
  };
  for (const Case& c : cases) {
    Image picture = Image::filled(int(c.picture.width), int(c.picture.height), Color::fromRGB(0x336699));
    // The result has the target's full pixel size, and cropRectForImage then finds where the
    // opaque pixels were drawn.
    std::optional<Image> fitted = imageByScalingProportionallyToSize(picture, c.target);
    ASSERT_TRUE(fitted);
    EXPECT_EQ(fitted->pixelWidth(), c.target.width);
    EXPECT_EQ(fitted->pixelHeight(), c.target.height);
    EXPECT_EQ(cropRectForImage(*fitted), c.drawn) << c.picture.width << "x" << c.picture.height;
  }
  // An empty picture or a zero-sized target gives no result.
  EXPECT_FALSE(imageByScalingProportionallyToSize(Image(), {10, 10}));
  EXPECT_FALSE(imageByScalingProportionallyToSize(Image::filled(4, 4, Color::black()), {0, 10}));
}

TEST(ProportionalFit, ZoomedInPlacementMovesIntoTheVisiblePart) {
  const Point centre{200, 300};
  struct Case {
    Rect visible;
    Point expected;
  };
  // The centre moves on y only when the visible part does not start at y 0, and on x except when
  // it starts at x 0 but not at y 0; each moved coordinate becomes the centre of the visible part.
  const Case cases[] = {
      {Rect::make(0, 100, 400, 200), {200, 200}},    // starts at x 0 only: y moves
      {Rect::make(50, 0, 100, 600), {100, 300}},     // starts at y 0: x moves
      {Rect::make(0, 0, 100, 100), {50, 300}},       // starts at both: x moves
      {Rect::make(50, 100, 100, 100), {100, 150}},   // neither: both move
  };
  for (const Case& c : cases) EXPECT_EQ(centreInVisiblePart(centre, c.visible), c.expected);
}

TEST(PhotoImportTest, PromptOffersTheCameraOnlyWhenThereIsOne) {
  StandInEditor editor({400, 600}, 3);
  PhotoImport import(editor);
  import.importAction();
  ASSERT_TRUE(editor.alerts.visible());
  EXPECT_EQ(editor.alerts.visible()->message, "From where would you like to import?");
  EXPECT_EQ(editor.alerts.visible()->buttonTitles(), (std::vector<std::string>{"Photo Library", "Location Map", "Cancel"}));
  ASSERT_TRUE(editor.alerts.cancel());

  // Making a camera source available adds Camera as the first button.
  editor.picker.setSourceAvailable(PickerSource::Camera, true);
  import.showImportPrompt();
  EXPECT_EQ(editor.alerts.visible()->buttonTitles().front(), "Camera");
  ASSERT_TRUE(editor.alerts.press("Camera"));
  EXPECT_FALSE(editor.picker.visible()) << "the choice runs on the next turn of the main queue";
  // The press is handled on the next queue turn, and the picker then opens over the current
  // context.
  editor.queue.advance(0);
  ASSERT_TRUE(editor.picker.visible());
  EXPECT_EQ(editor.picker.visible()->source, PickerSource::Camera);
  EXPECT_EQ(editor.picker.visible()->presentation, PickerPresentation::OverCurrentContext);
}

// A 4000 × 3000 photo on a 400 × 600-point canvas at scale 3: fitted into 1200 × 1800 pixels,
// trimmed of its bands, shown as high as the canvas is wide and centred.
TEST(PhotoImportTest, WidePhotoOnATallCanvasEndsAsHighAsTheCanvasIsWide) {
  StandInEditor editor({400, 600}, 3);
  // The active tab's name becomes the layer's name.
  editor.stack.activeTabName = "Brand";
  PhotoImport import(editor);
  import.showPhotoPrompt();
  ASSERT_TRUE(editor.picker.pick(Image::filled(4000, 3000, Color::fromRGB(0x884422))));

  ASSERT_EQ(editor.stack.layers.size(), 1u) << "the empty layer is reused";
  const auto& layer = *editor.stack.layers[0];
  EXPECT_EQ(layer.layerName, "Brand");
  EXPECT_EQ(layer.imageView->image().pixelWidth(), 1200);
  EXPECT_EQ(layer.imageView->image().pixelHeight(), 900);
  // At scale 3 the 1200 × 900 pixels would be 400 × 300 points; the layer is instead made 400
  // high, the canvas width, and 400 × 4 / 3 = 533.33 wide.
  EXPECT_NEAR(layer.imageView->bounds().width(), 533.333, 1e-3);
  EXPECT_EQ(layer.imageView->bounds().height(), 400);
  EXPECT_EQ(layer.imageView->center(), (Point{200, 300}));
  EXPECT_TRUE(editor.stack.didUserMakeChanges);

  EXPECT_TRUE(editor.moves.empty()) << "the placement is registered on the next turn";
  // The move is recorded from the landing point to kParkingPoint, so undo parks the layer.
  editor.queue.advance(0);
  ASSERT_EQ(editor.moves.size(), 1u);
  EXPECT_EQ(editor.moves[0].first, (Point{200, 300}));
  EXPECT_EQ(editor.moves[0].second, LayerStack::kParkingPoint) << "undo parks the new layer";
  EXPECT_EQ(editor.gestureSetUps, 1);
}

TEST(PhotoImportTest, SecondPhotoAddsALayerAndZoomedInPlacementLandsInView) {
  StandInEditor editor({400, 600}, 2);
  PhotoImport import(editor);
  import.imagePickerDidFinishPicking(Image::filled(100, 100, Color::black()));
  editor.queue.advance(0);
  // With a visible part starting at y 100, the second photo's centre moves from y 300 to 200.
  editor.visible = Rect::make(0, 100, 400, 200);
  import.imagePickerDidFinishPicking(Image::filled(100, 100, Color::white(1)));
  editor.queue.advance(0);
  ASSERT_EQ(editor.stack.layers.size(), 2u);
  // The new layer sits at index 0, ahead of the first photo's layer.
  EXPECT_EQ(editor.stack.layers[0]->layerName, "Extra");
  EXPECT_EQ(editor.stack.layers[0]->imageView->center(), (Point{200, 200}));
  EXPECT_EQ(editor.moves.back().first, (Point{200, 200})) << "undo and redo use the place it landed";
}

TEST(PhotoImportTest, CancelAndUnusablePicturesLeaveTheProjectAsItWas) {
  StandInEditor editor({400, 600}, 2);
  PhotoImport import(editor);
  import.showPhotoPrompt();
  ASSERT_TRUE(editor.picker.cancel());
  import.imagePickerDidFinishPicking(Image());
  editor.queue.advance(0);
  ASSERT_EQ(editor.stack.layers.size(), 1u);
  EXPECT_FALSE(editor.stack.layers[0]->hasPicture());
  EXPECT_FALSE(editor.stack.didUserMakeChanges);
  EXPECT_TRUE(editor.moves.empty());
}

}  // namespace
}  // namespace quorlith
