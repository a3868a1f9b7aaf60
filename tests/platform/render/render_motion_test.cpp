// Frames during a zoom and during a drag take shortcuts (stretched copies, kept pictures of the
// still layers); what they show must stay what a fresh render shows, and the shortcuts must end
// the moment something they rely on changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "platform/render/motion_hints.h"
#include "platform/render/redraw_tracker.h"
#include "platform/render/renderer.h"
#include "platform/view/image_view.h"

namespace quorlith {
namespace {

Image busyPicture(int size) {
  std::vector<uint32_t> pixels;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) pixels.push_back(0xFF000000u | static_cast<uint32_t>(x * 7 + y * 13 + size));
  }
  return Image::fromPixels(size, size, std::move(pixels));
}

// A screen frame: drawn at the queue's time, as the window draws it.
Image frame(Renderer& renderer, const View& root, std::optional<Rect> area = std::nullopt) {
  RenderOptions options;
  options.time = 0;
  options.area = area;
  return renderer.renderImage(root, 2, Opacity::Opaque, options);
}

Image freshFrame(const View& root) {
  Renderer fresh;
  return frame(fresh, root);
}

// The largest difference of any channel over the pixels inside `area` (points, at 2 pixels a point).
int largestDifference(const Image& a, const Image& b, Rect area) {
  int largest = 0;
  for (int y = static_cast<int>(area.minY() * 2); y < static_cast<int>(area.maxY() * 2); ++y) {
    for (int x = static_cast<int>(area.minX() * 2); x < static_cast<int>(area.maxX() * 2); ++x) {
      for (int shift : {0, 8, 16, 24}) {
        largest = std::max(largest, std::abs(int((a.pixel(x, y) >> shift) & 0xFF) - int((b.pixel(x, y) >> shift) & 0xFF)));
      }
    }
  }
  return largest;
}

struct Canvas {
  std::shared_ptr<View> root = std::make_shared<View>(Rect::make(0, 0, 120, 120));
  std::shared_ptr<View> layers = std::make_shared<View>(Rect::make(0, 0, 100, 100));
  std::vector<std::shared_ptr<ImageView>> pictures;
  Canvas() {
    root->setBackgroundColor(Color::white(1));
    layers->setCenter({60, 60});
    layers->setClipsToBounds(true);
    layers->setBackgroundColor(Color::rgba(0.9, 0.9, 0.6));
    root->addSubview(layers);
    for (int i = 0; i < 5; ++i) {
      auto picture = std::make_shared<ImageView>(Rect::make(5 + i * 12, 10 + i * 9, 45, 45));
      picture->setImage(busyPicture(500 + 20 * i));  // about 90 pixels across: kept as a copy
      if (i % 2) picture->setAlpha(0.7);
      if (i == 3) picture->setTransform(AffineTransform::rotation(0.4));
      layers->addSubview(picture);
      pictures.push_back(picture);
    }
  }
};

TEST(RenderMotion, ZoomFramesStretchKeptCopiesAndTheRestingFrameIsAFreshRender) {
  Canvas canvas;
  Renderer renderer;
  frame(renderer, *canvas.root);
  EXPECT_EQ(renderer.lastStats().picturesResampled, 5);

  setScaleMotion(*canvas.layers, ScaleMotion::Ongoing);
  for (double zoom : {1.05, 1.1, 1.6, 0.8}) {
    canvas.layers->setTransform(AffineTransform::scale(zoom, zoom));
    frame(renderer, *canvas.root);
    EXPECT_EQ(renderer.lastStats().picturesResampled, 0) << zoom;
  }
  // Exports draw model values with every pixel they deserve, whatever the screen is doing.
  renderView(*canvas.root, 2);

  // Resting marks the pictures changed, so the window paints them again.
  RedrawTracker tracker;
  tracker.changedAreas(*canvas.root, 0);
  setScaleMotion(*canvas.layers, ScaleMotion::Resting);
  const auto areas = tracker.changedAreas(*canvas.root, 0);
  Rect repainted;
  for (const Rect& area : areas) repainted = repainted.isEmpty() ? area : repainted.unionWith(area);
  EXPECT_TRUE(repainted.contains(canvas.layers->frame().insetBy(10, 10)));

  const Image resting = frame(renderer, *canvas.root);
  EXPECT_EQ(renderer.lastStats().picturesResampled, 5);
  EXPECT_EQ(largestDifference(resting, freshFrame(*canvas.root), canvas.root->bounds()), 0);
}

TEST(RenderMotion, ADraggedLayersSiblingsAreKeptUntilOneOfThemChanges) {
  Canvas canvas;
  Renderer renderer;
  frame(renderer, *canvas.root);
  const auto dragged = canvas.pictures[2];
  setMovingSubviews(*canvas.layers, {dragged});

  struct Step {
    const char* what;
    std::function<void()> change;
    int made, drawn;  // kept pictures made anew and laid down in that frame
  };
  const Step steps[] = {
      {"first frame of the drag draws everything", [] {}, 0, 0},
      {"still siblings are kept", [] {}, 2, 2},
      {"and laid down again", [] {}, 0, 2},
      {"a layer behind gets a new picture", [&] { canvas.pictures[0]->setImage(busyPicture(300)); }, 0, 1},
      {"kept again once it holds still", [] {}, 1, 2},
      {"a layer in front fades", [&] { canvas.pictures[4]->setAlpha(0.2); }, 0, 1},
      {"a layer in front is hidden", [&] { canvas.pictures[3]->setHidden(true); }, 0, 1},
      {"kept again", [] {}, 1, 2},
      {"a layer added in front", [&] { canvas.layers->addSubview(std::make_shared<View>(Rect::make(0, 0, 30, 30))); }, 0, 1},
      {"the container recoloured", [&] { canvas.layers->setBackgroundColor(Color::rgba(0.2, 0.5, 0.9)); }, 1, 2},
  };
  for (const Step& step : steps) {
    step.change();
    dragged->setCenter(dragged->center() + Point{1.5, 0.5});
    const Image shown = frame(renderer, *canvas.root);
    EXPECT_EQ(renderer.lastStats().keptPicturesMade, step.made) << step.what;
    EXPECT_EQ(renderer.lastStats().keptPicturesDrawn, step.drawn) << step.what;
    EXPECT_LE(largestDifference(shown, freshFrame(*canvas.root), canvas.root->bounds()), 2) << step.what;
  }

  // An area redraw lays down the part of the kept pictures inside it.
  dragged->setCenter(dragged->center() + Point{-4, 3});
  const Rect area = Rect::make(30, 30, 40, 30);
  BitmapContext screen({120, 120}, 2, Opacity::Opaque);
  RenderOptions options;
  options.time = 0;
  options.area = area;
  renderer.render(*canvas.root, screen, options);
  EXPECT_EQ(renderer.lastStats().keptPicturesDrawn, 2);
  EXPECT_LE(largestDifference(screen.makeImage(), freshFrame(*canvas.root), area), 2);

  // Once the finger lifts, the layers are drawn from the copies kept all along: nothing is resampled.
  setMovingSubviews(*canvas.layers, {});
  frame(renderer, *canvas.root);
  EXPECT_EQ(renderer.lastStats().keptPicturesDrawn, 0);
  EXPECT_EQ(renderer.lastStats().picturesResampled, 0);
}

}  // namespace
}  // namespace quorlith
