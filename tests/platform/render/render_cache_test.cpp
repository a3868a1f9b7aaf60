/*
 * Checks that a Renderer keeps resampled copies of pictures between renders and makes a new one
 * only when the picture or its drawn size changes. It also checks that a render limited to an area
 * draws fewer views, matches a full render inside the area and leaves every pixel outside it as it
 * was. Each check reads lastStats() right after a render, so the counts cover that render alone.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/render/renderer.h"
#include "platform/view/image_view.h"

namespace quorlith {
namespace {

// Builds a size × size picture whose pixel values change with position and whose top byte is set
// on every pixel.
Image busyPicture(int size) {
  std::vector<uint32_t> pixels;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) pixels.push_back(0xFF000000u | static_cast<uint32_t>(x * 7 + y * 13));
  }
  return Image::fromPixels(size, size, std::move(pixels));
}

TEST(RendererCache, ResamplesAPictureOnlyWhenItOrItsSizeChanges) {
  auto canvas = std::make_shared<View>(Rect::make(0, 0, 100, 100));
  auto big = std::make_shared<ImageView>(Rect::make(0, 0, 100, 100));
  big->setImage(busyPicture(1200));  // 200 pixels across at scale 2: shrunk by six
  auto small = std::make_shared<ImageView>(Rect::make(10, 10, 50, 50));
  small->setImage(busyPicture(40));  // drawn as it is, never copied
  canvas->addSubview(big);
  canvas->addSubview(small);

  Renderer renderer;
  // Applies the change, renders the whole canvas at scale 2 and returns the number of resamplings
  // done in that render only.
  auto resampledAfter = [&](const std::function<void()>& change) {
    change();
    renderer.renderImage(*canvas, 2);
    return renderer.lastStats().picturesResampled;
  };
  // Only big needs a copy on the first render; small fits as it is.
  EXPECT_EQ(resampledAfter([] {}), 1);
  EXPECT_EQ(resampledAfter([] {}), 0);
  EXPECT_EQ(resampledAfter([&] { big->setCenter({60, 40}); }), 0);  // moved, same size
  // A rotation leaves the drawn size as it was, so the kept copy still serves.
  EXPECT_EQ(resampledAfter([&] { big->setTransform(AffineTransform::rotation(0.3)); }), 0);
  // Half scale draws big at 50 points, 100 pixels at scale 2, a different size from the kept
  // 200-pixel copy, so a new one is made.
  EXPECT_EQ(resampledAfter([&] { big->setTransform(AffineTransform::scale(0.5, 0.5)); }), 1);
  EXPECT_EQ(resampledAfter([] {}), 0);
  // A freshly set Image counts as a new picture even though its pixels are the same as before.
  EXPECT_EQ(resampledAfter([&] { big->setImage(busyPicture(1200)); }), 1);  // new pixels
  EXPECT_EQ(resampledAfter([&] { small->setImage(busyPicture(40)); }), 0);

  // The copy is drawn where the original would be: same picture as a renderer without history.
  Image cached = renderer.renderImage(*canvas, 2);
  // renderView starts with no kept copies, so it gives the reference picture to compare against.
  Image fresh = renderView(*canvas, 2);
  for (auto [x, y] : {std::pair{100, 80}, {60, 60}, {120, 100}}) EXPECT_EQ(cached.pixel(x, y), fresh.pixel(x, y));
}

// A scene with turned, scaled and faded parts, so that the area has to be carried through
// transforms on the way down.
std::shared_ptr<View> scene() {
  auto root = std::make_shared<View>(Rect::make(0, 0, 120, 120));
  root->setBackgroundColor(Color::white(1));
  auto turned = std::make_shared<View>(Rect::make(10, 10, 100, 100));
  turned->setTransform(AffineTransform::rotation(0.6).scaledBy(1.2, 0.8));
  turned->setBackgroundColor(Color::rgba(0.9, 0.9, 0.5));
  root->addSubview(turned);
  for (int i = 0; i < 5; ++i) {
    auto layer = std::make_shared<ImageView>(Rect::make(i * 20, i * 15, 30, 25));
    layer->setImage(Image::filled(6, 6, Color::rgba(0.2 * i, 0.3, 1 - 0.2 * i)));
    layer->setAlpha(i % 2 ? 0.6 : 1);
    layer->setTransform(AffineTransform::rotation(0.25 * i));
    if (i == 2) layer->setShadow({Color::black(), {3, 4}, 0.7, 2});
    turned->addSubview(layer);
  }
  return root;
}

TEST(RendererArea, RedrawsOnlyTheAreaAndMatchesAFullRender) {
  auto root = scene();
  const Rect area = Rect::make(50, 40, 20, 30);
  Renderer renderer;
  // Scale 1 makes pixels and points the same, so the loops below index the image by point.
  BitmapContext screen({120, 120}, 1, Opacity::Opaque);
  renderer.render(*root, screen);
  // Kept so that the area render below can be shown to draw fewer views.
  const int viewsInFullRender = renderer.lastStats().viewsDrawn;
  Image before = screen.makeImage();

  // Everything changes, but only the area is drawn again.
  auto turned = root->subviews()[0];
  turned->setTransform(turned->transform().rotatedBy(0.1));
  turned->subviews()[2]->setAlpha(0.3);
  RenderOptions options;
  options.area = area;
  // Draws into the same screen again, but only inside area, after the transform and alpha changes.
  renderer.render(*root, screen, options);
  EXPECT_LT(renderer.lastStats().viewsDrawn, viewsInFullRender);
  Image partial = screen.makeImage();
  Image full = renderView(*root, 1, Opacity::Opaque);

  int changedOutside = 0;
  for (int y = 0; y < 120; ++y) {
    for (int x = 0; x < 120; ++x) {
      // A pixel belongs to the area when its centre does, so pixels the area's edge cuts through
      // are decided by their middle.
      if (area.contains(Point{x + 0.5, y + 0.5})) {
        uint32_t a = partial.pixel(x, y), b = full.pixel(x, y);
        // Compares the channels at shifts 0, 8 and 16, leaving out the top byte, and allows each a
        // difference of 1.
        for (int shift : {0, 8, 16}) {
          ASSERT_LE(std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)), 1) << x << "," << y;
        }
      } else {
        // Outside the area the screen must be byte for byte what the full render left there.
        changedOutside += partial.pixel(x, y) != before.pixel(x, y);
      }
    }
  }
  EXPECT_EQ(changedOutside, 0);
}

}  // namespace
}  // namespace quorlith
