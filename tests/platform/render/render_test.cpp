#include "platform/render/renderer.h"

#include <gtest/gtest.h>

#include <numbers>

#include "platform/runloop/main_queue.h"
#include "platform/view/image_view.h"
#include "platform/view/slider.h"

namespace quorlith {
namespace {

const Color kWhite = Color::white(1);
const Color kRed = Color::rgba(1, 0, 0);
const Color kBlue = Color::rgba(0, 0, 1);

std::shared_ptr<View> box(const Rect& frame, std::optional<Color> background = std::nullopt) {
  auto v = std::make_shared<View>(frame);
  v->setBackgroundColor(background);
  return v;
}

std::shared_ptr<ImageView> picture(const Rect& frame, Color color, int pixels = 8) {
  auto v = std::make_shared<ImageView>(frame);
  v->setImage(Image::filled(pixels, pixels, color));
  return v;
}

// The colour under a point of the root, for a picture rendered at any scale.
Color at(const Image& image, double x, double y) {
  return image.colorAt(static_cast<int>(x * image.scale()), static_cast<int>(y * image.scale()));
}

void expectColor(Color got, Color want, double tolerance = 0.02) {
  EXPECT_NEAR(got.alpha, want.alpha, tolerance);
  if (want.alpha > 0) {
    EXPECT_NEAR(got.red, want.red, tolerance);
    EXPECT_NEAR(got.green, want.green, tolerance);
    EXPECT_NEAR(got.blue, want.blue, tolerance);
  }
}

TEST(Renderer, TurnedFadedPictureInsideAClippingContainer) {
  auto root = box(Rect::make(0, 0, 100, 100), kWhite);
  auto container = box(Rect::make(20, 20, 60, 60));
  container->setClipsToBounds(true);
  auto layer = picture(Rect::make(0, 0, 60, 60), kRed);  // centred on the container's middle
  layer->setTransform(AffineTransform::rotation(std::numbers::pi / 4));
  layer->setAlpha(0.5);
  container->addSubview(layer);
  root->addSubview(container);

  Image image = renderView(*root, 1);
  const Color pink = Color::rgba(1, 0.5, 0.5);
  expectColor(at(image, 50, 50), pink);         // the middle: half red over white
  expectColor(at(image, 50, 22), pink);         // the diamond's upper tip, inside the clip
  expectColor(at(image, 50, 15), kWhite);       // the same tip beyond the container: clipped
  expectColor(at(image, 22.5, 22.5), kWhite);   // where the unturned square's corner would be
  expectColor(at(image, 5, 5), kWhite);
}

// A slider at a quarter: the filled track up to the thumb, the plain track past it, the thumb on
// the value, all in the slider's tints; nothing above or below the track beside the thumb.
TEST(Renderer, ASliderDrawsItsTrackFilledPartAndThumb) {
  auto root = box(Rect::make(0, 0, 218, 40));
  auto slider = std::make_shared<Slider>(Rect::make(0, 10, 218, 20));
  slider->setRange(0, 100);
  slider->setValue(25);
  slider->setMinimumTrackTintColor(kRed);
  slider->setMaximumTrackTintColor(kBlue);
  slider->setThumbTintColor(Color::rgba(0, 1, 0));
  root->addSubview(slider);

  const Image image = renderView(*root, 2);
  // The track runs from x 9 to 209 along y 20; the thumb's centre is at 9 + 0.25 × 200 = 59.
  expectColor(at(image, 20, 20), kRed);
  expectColor(at(image, 150, 20), kBlue);
  expectColor(at(image, 59, 20), Color::rgba(0, 1, 0));
  expectColor(at(image, 59, 13), Color::rgba(0, 1, 0));  // the thumb is 18 points round
  expectColor(at(image, 150, 14), Color::white(0, 0));
  expectColor(at(image, 20, 25), Color::white(0, 0));

  slider->setValue(100);  // the thumb moves to the end and the track is all filled
  const Image full = renderView(*root, 2);
  expectColor(at(full, 150, 20), kRed);
  expectColor(at(full, 209, 20), Color::rgba(0, 1, 0));
  expectColor(at(full, 59, 13), Color::white(0, 0));
}

TEST(Renderer, AlphaFadesASubtreeAsOnePicture) {
  auto root = box(Rect::make(0, 0, 60, 20), kWhite);
  auto group = box(Rect::make(0, 0, 60, 20));
  group->setAlpha(0.5);
  group->addSubview(box(Rect::make(0, 0, 30, 20), kRed));
  group->addSubview(box(Rect::make(20, 0, 30, 20), kBlue));  // overlaps the red one at x 20–30
  auto faded = box(Rect::make(50, 0, 10, 20), Color::black());
  faded->setAlpha(0.5);  // inside the half-faded group: a quarter
  group->addSubview(faded);
  root->addSubview(group);

  Image image = renderView(*root, 1);
  expectColor(at(image, 10, 10), Color::rgba(1, 0.5, 0.5));
  // Only the blue shows through where they overlap, as it covers the red inside the group.
  expectColor(at(image, 25, 10), Color::rgba(0.5, 0.5, 1));
  expectColor(at(image, 55, 10), Color::white(0.75));
}

TEST(Renderer, HiddenAndInvisibleViewsDrawNothing) {
  auto root = box(Rect::make(0, 0, 30, 10), kWhite);
  auto hiddenParent = box(Rect::make(0, 0, 10, 10), kRed);
  hiddenParent->addSubview(box(Rect::make(0, 0, 10, 10), kBlue));
  hiddenParent->setHidden(true);
  auto transparent = box(Rect::make(10, 0, 10, 10), kRed);
  transparent->setAlpha(0);
  auto shown = box(Rect::make(20, 0, 10, 10), kBlue);
  for (auto v : {hiddenParent, transparent, shown}) root->addSubview(v);

  Image image = renderView(*root, 1);
  expectColor(at(image, 5, 5), kWhite);
  expectColor(at(image, 15, 5), kWhite);
  expectColor(at(image, 25, 5), kBlue);

  root->setHidden(true);
  expectColor(at(renderView(*root, 1), 25, 5), Color::clear());
}

TEST(Renderer, BackgroundCornersAndBorderAboveSubviews) {
  auto root = box(Rect::make(0, 0, 40, 40));
  auto card = box(Rect::make(0, 0, 40, 40), kRed);
  card->setCornerRadius(10);
  card->setBorderWidth(2);
  card->setBorderColor(kBlue);
  card->addSubview(box(Rect::make(0, 10, 40, 20), Color::black()));
  root->addSubview(card);

  Image image = renderView(*root, 2);
  expectColor(at(image, 0.5, 0.5), Color::clear());  // rounded away
  expectColor(at(image, 20, 5), kRed);
  expectColor(at(image, 20, 20), Color::black());
  expectColor(at(image, 0.5, 20), kBlue);            // the border covers the subview
  expectColor(at(image, 39.5, 20), kBlue);
}

TEST(Renderer, LayerShadowFallsByTheViewsOwnOffset) {
  struct Case {
    double turn;
    Point shaded, unshaded;
  } cases[] = {
      {0, {33, 33}, {7, 7}},
      {std::numbers::pi, {7, 7}, {33, 33}},  // a view turned upside down casts its shadow up-left
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.turn);
    auto root = box(Rect::make(0, 0, 40, 40), kWhite);
    auto card = box(Rect::make(10, 10, 20, 20));
    card->addSubview(box(Rect::make(0, 0, 20, 20), kRed));  // the shadow comes from what it shows
    card->setShadow({Color::black(), {5, 5}, 0.5, 1});
    card->setTransform(AffineTransform::rotation(c.turn));
    root->addSubview(card);

    Image image = renderView(*root, 2);
    expectColor(at(image, 20, 20), kRed);
    expectColor(at(image, c.shaded.x, c.shaded.y), Color::white(0.5), 0.05);
    expectColor(at(image, c.unshaded.x, c.unshaded.y), kWhite);
  }
}

TEST(Renderer, ScaleMultipliesPixelsNotPoints) {
  auto root = box(Rect::make(0, 0, 30, 20), kWhite);
  root->addSubview(box(Rect::make(10, 0, 1, 20), Color::black()));
  for (double scale : {1.0, 2.0, 3.0}) {
    Image image = renderView(*root, scale);
    EXPECT_EQ(image.pixelWidth(), 30 * scale);
    EXPECT_EQ(image.pixelHeight(), 20 * scale);
    EXPECT_EQ(image.scale(), scale);
    EXPECT_EQ(image.pixel(static_cast<int>(10 * scale), 5), 0xFF000000u);
    EXPECT_EQ(image.pixel(static_cast<int>(11 * scale) - 1, 5), 0xFF000000u);
    EXPECT_EQ(image.pixel(static_cast<int>(11 * scale), 5), 0xFFFFFFFFu);
  }
}

TEST(Renderer, PicturesFollowTheContentMode) {
  // A square picture in a 40 × 20 view at (0, 10).
  struct Case {
    ContentMode mode;
    Point covered, uncovered;
  } cases[] = {
      {ContentMode::ScaleToFill, {1, 11}, {20, 35}},
      {ContentMode::ScaleAspectFit, {20, 20}, {5, 20}},
      {ContentMode::ScaleAspectFill, {20, 2}, {20, 45}},  // spills out of the bounds, unclipped
      {ContentMode::Center, {20, 20}, {13, 20}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    auto root = box(Rect::make(0, 0, 40, 50), kWhite);
    auto layer = picture(Rect::make(0, 10, 40, 20), kRed, 10);
    layer->setContentMode(c.mode);
    root->addSubview(layer);
    Image image = renderView(*root, 1);
    expectColor(at(image, c.covered.x, c.covered.y), kRed);
    expectColor(at(image, c.uncovered.x, c.uncovered.y), kWhite);
  }
}

TEST(Renderer, ScrolledBoundsMoveSubviews) {
  auto root = box(Rect::make(0, 0, 20, 20), kWhite);
  auto scroller = box(Rect::make(0, 0, 20, 20));
  scroller->addSubview(box(Rect::make(10, 0, 10, 20), kRed));
  scroller->setBounds(Rect::make(10, 0, 20, 20));  // scrolled right by 10
  root->addSubview(scroller);
  Image image = renderView(*root, 1);
  expectColor(at(image, 5, 5), kRed);
  expectColor(at(image, 15, 5), kWhite);
}

TEST(Renderer, DrawsAnimationsAsShownAtTheGivenTime) {
  MainQueue queue;
  auto root = box(Rect::make(0, 0, 40, 10), kWhite);
  auto mover = box(Rect::make(0, 0, 10, 10), Color::black());
  root->addSubview(mover);
  mover->animate(queue, AnimationTiming{1, 0}, [&] {
    mover->setCenter({35, 5});
    mover->setAlpha(0.5);
  }, {}, AnimationCurve::Linear);

  Renderer renderer;
  RenderOptions halfway;
  halfway.time = queue.now() + 0.5;
  Image during = renderer.renderImage(*root, 1, Opacity::Transparent, halfway);
  expectColor(at(during, 20, 5), Color::white(0.25));  // centre 20, alpha 0.75
  expectColor(at(during, 5, 5), kWhite);
  Image model = renderer.renderImage(*root, 1);
  expectColor(at(model, 35, 5), Color::white(0.5));
}

}  // namespace
}  // namespace quorlith
