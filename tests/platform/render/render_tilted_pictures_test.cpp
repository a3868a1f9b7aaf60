// A tilted tile (a plain view turned in perspective, holding a picture that casts a soft shadow)
// is drawn flat with its shadow once and laid down again while it only turns and moves; any change
// to what it shows draws it anew. Either way the frame is what a renderer with nothing kept draws.
#include <gtest/gtest.h>

#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "platform/render/renderer.h"
#include "platform/view/image_view.h"
#include "platform/view/transform3d.h"

namespace quorlith {
namespace {

constexpr double kPi = std::numbers::pi;

struct Carousel {
  std::shared_ptr<View> screen = std::make_shared<View>(Rect::make(0, 0, 600, 400));
  std::shared_ptr<View> tile = std::make_shared<View>(Rect::make(150, 50, 300, 300));
  std::shared_ptr<ImageView> picture = std::make_shared<ImageView>(Rect::make(15, 15, 270, 270));
  Carousel() {
    screen->setBackgroundColor(Color::fromRGB(0x202020));
    picture->setImage(Image::filled(540, 400, Color::fromRGB(0x3366CC)));
    picture->setContentMode(ContentMode::ScaleAspectFit);
    picture->setShadow(LayerShadow{Color::black(), Size{0, 5}, 0.3, 9});
    tile->addSubview(picture);
    turn(-0.30);
    screen->addSubview(tile);
  }
  void turn(double angle) { tile->setLayerTransform(Transform3D::perspective(-0.002).rotated(angle, 0, 1, 0)); }
};

int differingPixels(const Image& a, const Image& b) {
  int differ = 0;
  for (int y = 0; y < a.pixelHeight(); ++y)
    for (int x = 0; x < a.pixelWidth(); ++x) differ += a.pixel(x, y) != b.pixel(x, y);
  return differ;
}

TEST(TiltedPictures, ATileIsLaidDownFromItsKeptPictureUntilWhatItShowsChanges) {
  struct Step {
    std::string what;
    std::function<void(Carousel&)> change;
    bool kept;
  };
  const Step steps[] = {
      {"turns a little", [](Carousel& c) { c.turn(-0.31); }, true},
      {"moves", [](Carousel& c) { c.tile->setCenter({310, 205}); }, true},
      {"its picture changes", [](Carousel& c) { c.picture->setImage(Image::filled(540, 540, Color::fromRGB(0xCC6633))); }, false},
      {"its picture's shadow changes", [](Carousel& c) { c.picture->setShadow(LayerShadow{Color::black(), Size{0, 8}, 0.5, 4}); }, false},
      {"it gets a background", [](Carousel& c) { c.tile->setBackgroundColor(Color::white(1, 0.14)); }, false},
      {"it gets a border", [](Carousel& c) { c.tile->setBorderWidth(2); }, false},
      {"a subview is added", [](Carousel& c) { c.tile->addSubview(std::make_shared<View>(Rect::make(0, 0, 10, 10))); }, false},
      {"it fades", [](Carousel& c) { c.tile->setAlpha(0.5); }, false},
      {"turns back", [](Carousel& c) { c.turn(-0.30); }, true},
  };
  Carousel carousel;
  Renderer renderer;
  renderer.renderImage(*carousel.screen, 2);
  EXPECT_GT(renderer.lastStats().offscreenLayers, 0);
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change(carousel);
    const Image frame = renderer.renderImage(*carousel.screen, 2);
    if (step.kept) {
      EXPECT_EQ(renderer.lastStats().offscreenLayers, 0) << "laid down from the kept picture";
    } else {
      EXPECT_GT(renderer.lastStats().offscreenLayers, 0) << "drawn anew";
    }
    EXPECT_EQ(differingPixels(frame, renderView(*carousel.screen, 2)), 0);
  }
}

TEST(TiltedPictures, TilesThatLookAlikeShareOnePictureUntilOneOfThemChanges) {
  // Two placeholder tiles (a faint square with its shadow, no picture yet), turned differently.
  auto screen = std::make_shared<View>(Rect::make(0, 0, 800, 400));
  std::vector<std::shared_ptr<ImageView>> pictures;
  for (double angle : {-0.4, 0.4}) {
    auto tile = std::make_shared<View>(Rect::make(0, 0, 300, 300));
    tile->setCenter({angle < 0 ? 220.0 : 580.0, 200});
    tile->setLayerTransform(Transform3D::perspective(-0.002).rotated(angle, 0, 1, 0));
    auto picture = std::make_shared<ImageView>(Rect::make(15, 15, 270, 270));
    picture->setBackgroundColor(Color::white(1, 0.14));
    picture->setShadow(LayerShadow{Color::black(), Size{0, 5}, 0.3, 9});
    tile->addSubview(picture);
    screen->addSubview(tile);
    pictures.push_back(picture);
  }
  Renderer renderer;
  Image frame = renderer.renderImage(*screen, 2);
  // The second tile reaches farther out of the screen plane, so it may want another resolution;
  // at the same one it is laid down from the first one's picture.
  pictures[1]->setImage(Image::filled(270, 270, Color::fromRGB(0x3366CC)));
  frame = renderer.renderImage(*screen, 2);
  EXPECT_GT(renderer.lastStats().offscreenLayers, 0) << "the tile with its picture is drawn anew";
  EXPECT_EQ(differingPixels(frame, renderView(*screen, 2)), 0);
  pictures[1]->setImage(Image());
  frame = renderer.renderImage(*screen, 2);
  EXPECT_EQ(renderer.lastStats().offscreenLayers, 0) << "a placeholder again, as it was";
  EXPECT_EQ(differingPixels(frame, renderView(*screen, 2)), 0);
  // Turned alike, the two placeholders are one picture drawn once.
  pictures[0]->superview()->setLayerTransform(pictures[1]->superview()->layerTransform());
  Renderer fresh;
  fresh.renderImage(*screen, 2);
  EXPECT_EQ(fresh.lastStats().offscreenLayers, 2) << "one tile's flat picture and its shadowed square";
}

TEST(TiltedPictures, AnAreaIsDrawnFromTheKeptPictureAsAWholeFrameShowsIt) {
  Carousel carousel;
  Renderer renderer;
  const Image whole = renderer.renderImage(*carousel.screen, 2);
  BitmapContext context(carousel.screen->bounds().size, 2, Opacity::Transparent);
  context.drawImage(whole, carousel.screen->bounds());
  context.setBlendMode(BlendMode::Copy);
  RenderOptions options;
  options.area = Rect::make(250, 150, 60, 40);
  renderer.render(*carousel.screen, context, options);
  EXPECT_EQ(renderer.lastStats().offscreenLayers, 0);
  EXPECT_EQ(differingPixels(context.makeImage(), whole), 0);
}

}  // namespace
}  // namespace quorlith
