// Picking a wallpaper or brand design from the editor's picture libraries: which picture is
// loaded, the layer it lands on, its size and place, undo, and the first-run guide.
#include <gtest/gtest.h>

#include <filesystem>

#include "content/design_catalogue.h"
#include "platform/image/bitmap_context.h"
#include "platform/paths/paths.h"
#include "tests/editor/editor_fixture.h"

namespace quorlith {
namespace {

using testing::EditorFixture;

// A resources folder with a few small pictures: a square wallpaper, a brand design whose opaque
// part is twice as wide as high inside a transparent margin, and a file of the wrong type.
class DesignPlacement : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto folder = resources.path();
    ASSERT_TRUE(Image::filled(40, 40, Color::fromRGB(0xCC3333)).writeFile(folder / "wp_3.jpg", ImageFormat::Jpeg));
    ASSERT_TRUE(Image::filled(30, 60, Color::fromRGB(0x33CC33)).writeFile(folder / "wp_4.jpg", ImageFormat::Jpeg));
    BitmapContext brand({60, 60}, 1, Opacity::Transparent);
    brand.fillRect(Rect::make(10, 20, 40, 20), Color::fromRGB(0x3333CC));
    ASSERT_TRUE(brand.takeImage().writeFile(folder / "brandDesign2.png", ImageFormat::Png));
    ASSERT_TRUE(Image::filled(40, 40, Color::white(1)).writeFile(folder / "brandDesign3.jpg", ImageFormat::Jpeg));
    Paths::setResources(folder);
  }
  void TearDown() override { Paths::setResources({}); }

  // Opens the library of `tab` ("showWallpapers" / "showbrandDesigns") and picks `item`.
  void pick(const char* opener, std::size_t item) {
    f.call(opener);
    f.queue.advance(0.7);
    ASSERT_TRUE(f.editor->actions().call("pickPickerItem:", {std::to_string(item)}));
    f.queue.advance(1.0);
  }
  std::shared_ptr<MVDrawingLayer> active() { return f.editor->layerStack().activeLayer(); }

  testing::TempDir resources;
  EditorFixture f;
};

TEST_F(DesignPlacement, SquareWallpaperCoversAPortraitCanvasCentred) {
  f.open({2000, 2800});  // 1000 × 1400 points at 2×
  pick("showWallpapers", 2);
  EXPECT_EQ(f.defaults.findString(kDesignPatternImageName), "wp_3");
  auto layer = active();
  ASSERT_TRUE(layer->hasPicture());
  EXPECT_EQ(layer->layerName, "Wallpaper");
  EXPECT_EQ(layer->imageView->frame(), Rect::make(-200, 0, 1400, 1400));
  EXPECT_EQ(layer->imageView->center(), (Point{500, 700}));
  // The pick closed the panel and the tab.
  EXPECT_FALSE(f.editor->isChildViewShowing);
  EXPECT_EQ(f.editor->layerStack().activeTabName, "");
  EXPECT_FALSE(f.editor->view()->viewWithTag(MVBrushSettingsViewController::kViewTag));
  EXPECT_TRUE(f.editor->layerStack().didUserMakeChanges);
}

TEST_F(DesignPlacement, BrandDesignKeepsItsTrimmedProportions) {
  struct Case {
    Size pixels;  // at 2×
    Size expected;
  };
  for (const Case& c : {Case{{800, 1200}, {320, 160}}, Case{{1200, 800}, {800, 400}}}) {
    f.open(c.pixels);
    pick("showbrandDesigns", 1);
    EXPECT_EQ(f.defaults.findString(kDesignPatternImageName), "brandDesign2");
    auto layer = active();
    ASSERT_TRUE(layer->hasPicture());
    EXPECT_EQ(layer->layerName, "Brand");
    EXPECT_EQ(layer->imageView->bounds().size, c.expected);
    EXPECT_EQ(layer->imageView->center(), f.editor->viewCenterPoint);
    // The transparent margin was trimmed: the layer shows the 40 × 20 opaque part only.
    EXPECT_EQ(layer->imageView->image().pixelWidth(), 40);
    EXPECT_EQ(layer->imageView->image().pixelHeight(), 20);
  }
}

// An empty active layer is reused and named after the tab; one that shows a picture stays, and
// the next pick gets a layer of its own.
TEST_F(DesignPlacement, ReusesAnEmptyLayerOtherwiseAddsOne) {
  f.open();
  LayerStack& stack = f.editor->layerStack();
  ASSERT_EQ(stack.layers.size(), 1u);
  pick("showbrandDesigns", 1);
  ASSERT_EQ(stack.layers.size(), 1u);
  EXPECT_EQ(stack.layers[0]->layerName, "Brand");
  pick("showWallpapers", 3);
  ASSERT_EQ(stack.layers.size(), 2u);
  EXPECT_EQ(active()->layerName, "Wallpaper");
  EXPECT_TRUE(active()->hasPicture());
  EXPECT_EQ(active()->imageView->bounds().size, (Size{540, 540}));  // the 1:2 wallpaper stretched square
}

// A missing picture, or one of the wrong type, places nothing and says nothing; the layer that was
// prepared stays empty.
TEST_F(DesignPlacement, MissingPicturePlacesNothingSilently) {
  f.open();
  pick("showWallpapers", 10);                  // no wp_11.jpg
  pick("showbrandDesigns", 2);                 // brandDesign3 is there only as a JPEG
  LayerStack& stack = f.editor->layerStack();
  ASSERT_EQ(stack.layers.size(), 1u);
  EXPECT_FALSE(stack.layers[0]->hasPicture());
  EXPECT_EQ(stack.layers[0]->layerName, "Brand");
  EXPECT_TRUE(f.presenters.alerts.history().empty());
  EXPECT_FALSE(f.editor->undoManager().canUndo());
}

// A name someone wrote into the preferences that leads out of the resources folder is not read.
TEST_F(DesignPlacement, NameLeadingOutOfTheResourcesIsRefused) {
  f.open();
  ASSERT_TRUE(Image::filled(10, 10, Color::white(1)).writeFile(resources.path() / ".." / "outside.png", ImageFormat::Png));
  f.editor->layerStack().activeTabName = "Brand";
  f.defaults.setString(kDesignPatternImageName, "../outside");
  f.editor->viewControllerWasDismissed1(true);
  EXPECT_FALSE(active()->hasPicture());
  std::filesystem::remove(resources.path() / ".." / "outside.png");
}

// The placement is one undo step that parks the layer; redo brings it back.
TEST_F(DesignPlacement, PlacementIsUndoable) {
  f.open();
  pick("showWallpapers", 2);
  auto view = active()->imageView;
  ASSERT_TRUE(f.editor->undoManager().canUndo());
  f.call("undoNew");
  f.queue.advance(0.5);
  EXPECT_EQ(view->center(), LayerStack::kParkingPoint);
  f.call("redoNew");
  f.queue.advance(0.5);
  EXPECT_EQ(view->center(), f.editor->viewCenterPoint);
}

// Zoomed in beyond the opening zoom, the layer lands in the middle of the part in view.
TEST_F(DesignPlacement, ZoomedInPlacesInTheVisiblePart) {
  f.open({2000, 2800});
  f.call("zoomPlusAction");
  f.queue.advance(2.0);
  f.call("zoomActionEnd");
  f.queue.advance(0.5);
  ASSERT_TRUE(f.editor->isZoomedInBeyondOpening());
  f.editor->projectScrollView->setContentOffset(f.editor->projectScrollView->contentOffset() + Point{40, 60});
  const Rect visible = f.editor->visibleCanvasRect();
  pick("showbrandDesigns", 1);
  const Point expected = centreInVisiblePart(f.editor->viewCenterPoint, visible);
  EXPECT_NEAR(active()->imageView->center().x, expected.x, 1e-6);
  EXPECT_NEAR(active()->imageView->center().y, expected.y, 1e-6);
  EXPECT_TRUE(f.editor->isBorderVisible());
}

// The first placement after installation shows the first-run guide once and remembers it; the
// editor takes touches again once the guide is in place.
TEST_F(DesignPlacement, FirstPlacementShowsTheGuideOnce) {
  f.open();
  f.editor->viewDidAppear();
  ASSERT_TRUE(f.editor->showFirstTimeInfo);
  pick("showWallpapers", 2);
  EXPECT_EQ(f.editor->firstRunGuideShows(), 1);
  EXPECT_TRUE(f.defaults.boolForKey("ShowAnimatedInfoOnce"));
  EXPECT_FALSE(f.editor->showFirstTimeInfo);
  f.queue.advance(1.5);
  EXPECT_TRUE(f.editor->view()->isUserInteractionEnabled());
  pick("showbrandDesigns", 1);
  EXPECT_EQ(f.editor->firstRunGuideShows(), 1);

  // A later opening finds the guide shown.
  f.open();
  f.editor->viewDidAppear();
  EXPECT_FALSE(f.editor->showFirstTimeInfo);
}

// A tab whose picture is in the resources shows it; the others keep their drawn icons, the open
// one highlighted.
TEST_F(DesignPlacement, TabIconsFollowTheOpenTab) {
  ASSERT_TRUE(Image::filled(12, 12, Color::fromRGB(0xFF0000)).writeFile(resources.path() / "MemeIcon-mini-active.png",
                                                                          ImageFormat::Png));
  f.open();
  f.queue.advance(0.1);
  auto showsRed = [](const Button& button) {
    const Image& picture = *button.image();
    for (int y = 0; y < picture.pixelHeight(); ++y)
      for (int x = 0; x < picture.pixelWidth(); ++x)
        if (picture.pixel(x, y) == 0xFFFF0000u) return true;
    return false;
  };
  EXPECT_FALSE(showsRed(*f.editor->brandTabButton));
  f.call("showbrandDesigns");
  f.queue.advance(0.04);
  EXPECT_EQ(f.editor->brandTabButton->imageName(), "MemeIcon-mini");  // changed 0.05 s after the call
  f.queue.advance(0.02);
  EXPECT_EQ(f.editor->brandTabButton->imageName(), "MemeIcon-mini-active");
  EXPECT_FALSE(f.editor->brandTabButton->tintColor());
  EXPECT_TRUE(showsRed(*f.editor->brandTabButton));
  EXPECT_EQ(f.editor->wallpaperTabButton->imageName(), "MemeWallpaper-mini");
  EXPECT_EQ(f.editor->saveTabButton->imageName(), "save-mini");
  EXPECT_EQ(f.editor->textTabButton->imageName(), "EmojiText-mini");
  EXPECT_EQ(f.editor->vectorTabButton->imageName(), "VectorIcon-mini");
  // Another tab: the open panel closes and the new one opens 0.65 s later.
  f.call("showWallpapers");
  f.queue.advance(0.6);
  EXPECT_FALSE(f.editor->isChildViewShowing);
  f.queue.advance(0.2);
  EXPECT_TRUE(f.editor->isChildViewShowing);
  EXPECT_EQ(f.editor->layerStack().activeTabName, "Wallpaper");
  EXPECT_EQ(f.editor->wallpaperTabButton->imageName(), "MemeWallpaper-mini-active");
  EXPECT_EQ(f.editor->wallpaperTabButton->tintColor(), Color::fromRGB(0x6AACE2));
  EXPECT_EQ(f.editor->brandTabButton->imageName(), "MemeIcon-mini");
}

}  // namespace
}  // namespace quorlith
