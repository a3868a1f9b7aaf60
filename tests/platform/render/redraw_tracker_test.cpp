#include "platform/render/redraw_tracker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>

#include "platform/render/renderer.h"
#include "platform/runloop/main_queue.h"
#include "platform/view/image_view.h"
#include "platform/view/label.h"
#include "platform/view/view.h"

namespace quorlith {
namespace {

// A small screen with the kinds of views the window shows: plain boxes, a picture, a label, a
// clipping box with a child reaching out of it, and a box casting a shadow.
struct Scene {
  Scene() {
    root->setBackgroundColor(Color::white(1));
    box->setBackgroundColor(Color::fromRGB(0x1565C0));
    root->addSubview(box);
    picture->setImage(Image::filled(30, 20, Color::fromRGB(0x2E7D32)));
    picture->setContentMode(ContentMode::Center);  // the picture reaches past its 20-point box
    root->addSubview(picture);
    label->setTextColor(Color::black());
    root->addSubview(label);
    clip->setClipsToBounds(true);
    clip->setBackgroundColor(Color::fromRGB(0xFFF59D));
    inner->setBackgroundColor(Color::fromRGB(0xC62828));
    clip->addSubview(inner);
    root->addSubview(clip);
    shadowed->setBackgroundColor(Color::fromRGB(0x6A1B9A));
    shadowed->setShadow(LayerShadow{Color::black(), Size{3, 3}, 0.5, 2});
    root->addSubview(shadowed);
  }

  std::shared_ptr<View> root = std::make_shared<View>(Rect::make(0, 0, 200, 200));
  std::shared_ptr<View> box = std::make_shared<View>(Rect::make(10, 10, 40, 30));
  std::shared_ptr<ImageView> picture = std::make_shared<ImageView>(Rect::make(140, 20, 20, 20));
  std::shared_ptr<Label> label = std::make_shared<Label>(Rect::make(10, 60, 90, 24), "Sale");
  std::shared_ptr<View> clip = std::make_shared<View>(Rect::make(110, 110, 60, 60));
  std::shared_ptr<View> inner = std::make_shared<View>(Rect::make(40, 40, 40, 40));
  std::shared_ptr<View> shadowed = std::make_shared<View>(Rect::make(20, 130, 40, 40));
};

Rect unionOf(const std::vector<Rect>& areas) {
  Rect all = areas.front();
  for (const Rect& r : areas) all = all.unionWith(r);
  return all;
}

// The largest difference of any channel between two pictures of one size, in 1/255 steps.
int largestDifference(const Image& a, const Image& b) {
  int worst = 0;
  for (int y = 0; y < a.pixelHeight(); ++y) {
    for (int x = 0; x < a.pixelWidth(); ++x) {
      Color p = a.colorAt(x, y), q = b.colorAt(x, y);
      for (double d : {p.red - q.red, p.green - q.green, p.blue - q.blue, p.alpha - q.alpha})
        worst = std::max(worst, static_cast<int>(std::lround(std::fabs(d) * 255)));
    }
  }
  return worst;
}

TEST(RedrawTracker, TheFirstLookIsTheWholeScreenThenNothingUntilSomethingChanges) {
  Scene scene;
  RedrawTracker tracker;
  auto first = tracker.changedAreas(*scene.root, 0);
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0], Rect::make(0, 0, 200, 200));
  EXPECT_TRUE(tracker.changedAreas(*scene.root, 0).empty());
  EXPECT_TRUE(tracker.changedAreas(*scene.root, 5).empty()) << "time alone changes nothing";

  scene.root->setNeedsDisplay();  // the root's own change: only its own box
  EXPECT_EQ(tracker.changedAreas(*scene.root, 0).size(), 1u);
  tracker.forget();
  EXPECT_EQ(tracker.changedAreas(*scene.root, 0), std::vector<Rect>{Rect::make(0, 0, 200, 200)});
}

// Drawing only the areas the tracker gives over the previous picture must give what drawing
// everything gives, and the areas stay near the change.
TEST(RedrawTracker, RedrawingTheChangedAreasGivesTheWholePicture) {
  const struct Case {
    std::string what;
    std::function<void(Scene&)> change;
    Rect within;  // every area lies inside this
  } cases[] = {
      {"a box moves", [](Scene& s) { s.box->setCenter({60, 40}); }, Rect::make(0, 0, 90, 60)},
      {"a box turns a quarter", [](Scene& s) { s.box->setTransform(AffineTransform::rotation(std::numbers::pi / 2)); },
       Rect::make(0, 0, 70, 70)},
      {"a box changes colour", [](Scene& s) { s.box->setBackgroundColor(Color::fromRGB(0xFF6F00)); },
       Rect::make(0, 0, 60, 50)},
      {"a box is hidden", [](Scene& s) { s.box->setHidden(true); }, Rect::make(0, 0, 60, 50)},
      // The view that comes to lie just above another is drawn again too.
      {"a box is removed", [](Scene& s) { s.box->removeFromSuperview(); }, Rect::make(0, 0, 180, 60)},
      {"a box goes to the front", [](Scene& s) { s.root->bringSubviewToFront(*s.box); }, Rect::make(0, 0, 180, 60)},
      {"a box is added",
       [](Scene& s) {
         auto added = std::make_shared<View>(Rect::make(70, 10, 20, 20));
         added->setBackgroundColor(Color::black());
         s.root->addSubview(added);
       },
       Rect::make(60, 0, 40, 40)},
      {"a picture overhanging its box changes",
       [](Scene& s) { s.picture->setImage(Image::filled(30, 20, Color::fromRGB(0xAD1457))); },
       Rect::make(130, 10, 40, 40)},
      {"a label's text changes", [](Scene& s) { s.label->setText("Sale today"); }, Rect::make(0, 50, 110, 44)},
      {"a clipped child moves inside its clip", [](Scene& s) { s.inner->setCenter({20, 20}); },
       Rect::make(105, 105, 70, 70)},
      {"a clipping box fades", [](Scene& s) { s.clip->setAlpha(0.5); }, Rect::make(105, 105, 70, 70)},
      {"a shadowed box moves", [](Scene& s) { s.shadowed->setCenter({50, 160}); }, Rect::make(0, 110, 90, 90)},
      {"a box tilts in depth",
       [](Scene& s) { s.box->setLayerTransform(Transform3D::perspective(-0.002).rotated(0.5, 0, 1, 0)); },
       Rect::make(0, 0, 70, 60)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scene scene;
    RedrawTracker tracker;
    Renderer renderer;
    BitmapContext kept(Size{200, 200}, 1, Opacity::Opaque);
    (void)tracker.changedAreas(*scene.root, 0);
    renderer.render(*scene.root, kept);

    c.change(scene);
    auto areas = tracker.changedAreas(*scene.root, 0);
    ASSERT_FALSE(areas.empty());
    EXPECT_TRUE(c.within.contains(unionOf(areas))) << "areas reach " << unionOf(areas).width() << " wide";
    for (const Rect& area : areas) {
      RenderOptions options;
      options.area = area;
      renderer.render(*scene.root, kept, options);
    }
    // The whole screen drawn as the window draws it, as an area (Qt lays tilted pictures down a
    // little differently under a clip).
    BitmapContext whole(Size{200, 200}, 1, Opacity::Opaque);
    RenderOptions everything;
    everything.area = scene.root->bounds();
    Renderer().render(*scene.root, whole, everything);
    EXPECT_LE(largestDifference(kept.makeImage(), whole.makeImage()), 1);
  }
}

TEST(RedrawTracker, ChangesNobodyCanSeeGiveNoAreas) {
  Scene scene;
  RedrawTracker tracker;
  auto offScreen = std::make_shared<View>(Rect::make(300, 300, 20, 20));
  offScreen->setBackgroundColor(Color::black());
  scene.root->addSubview(offScreen);
  scene.root->setClipsToBounds(true);
  scene.clip->setHidden(true);
  (void)tracker.changedAreas(*scene.root, 0);

  scene.inner->setBackgroundColor(Color::black());  // inside a hidden view
  scene.inner->setCenter({10, 10});
  offScreen->setCenter({320, 330});  // outside the clipping root
  EXPECT_TRUE(tracker.changedAreas(*scene.root, 0).empty());
}

TEST(RedrawTracker, AnAnimationGivesAreasWhileItRunsAndOneLastLookAtItsEnd) {
  Scene scene;
  MainQueue queue;
  RedrawTracker tracker;
  (void)tracker.changedAreas(*scene.root, 0);
  scene.box->animate(queue, AnimationTiming{1}, [&] { scene.box->setCenter({150, 180}); });
  int looks = 0;
  for (double t = 0.25; t <= 1.5; t += 0.25) {
    auto areas = tracker.changedAreas(*scene.root, t);
    if (areas.empty()) continue;
    ++looks;
    EXPECT_LT(unionOf(areas).width(), 200) << "only the moving box at " << t;
    EXPECT_EQ(tracker.sawMotion(), t < 1) << t;
  }
  EXPECT_EQ(looks, 4) << "0.25, 0.5, 0.75 and the end at 1";
  EXPECT_FALSE(tracker.sawMotion());

  // An animation inside a hidden view moves nothing anyone sees.
  scene.clip->setHidden(true);
  scene.inner->animate(queue, AnimationTiming{1}, [&] { scene.inner->setAlpha(0.2); });
  (void)tracker.changedAreas(*scene.root, 1.5);
  (void)tracker.changedAreas(*scene.root, 1.75);
  EXPECT_FALSE(tracker.sawMotion());
}

}  // namespace
}  // namespace quorlith
