// The carousel's placement, ease, deceleration figures and item loading.
#include <cmath>
#include <numbers>

#include "tests/app/gyrandel_test_fixture.h"

namespace quorlith::testing {
namespace {

constexpr double kPi = std::numbers::pi;

TEST_F(GyrandelTest, CoverFlowPlacementFollowsTheFormula) {
  open(5, "iphone6");  // 667 points tall: spacing 1.25; items 300 wide
  // Worked by hand: x = 300 × (1.25 o + 0.3 c × 0.5), z = −|c| × 150, turn = −c × π/2 × 0.3,
  // the turn applied first, then the move, then the perspective −0.002.
  struct Case {
    double offset;
    double x, z, turn;
  } cases[] = {
      {0, 0, 0, 0},
      {0.5, 210, -75, -0.075 * kPi},
      {-0.5, -210, -75, 0.075 * kPi},
      {1, 420, -150, -0.15 * kPi},
      {-1, -420, -150, 0.15 * kPi},
      {2, 795, -150, -0.15 * kPi},
      {-2, -795, -150, 0.15 * kPi},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.offset);
    Transform3D t = carousel->transformForItemAtOffset(c.offset);
    double cs = std::cos(c.turn), sn = std::sin(c.turn);
    EXPECT_NEAR(t.m11, cs, 1e-12);
    EXPECT_NEAR(t.m13, -sn, 1e-12);
    EXPECT_NEAR(t.m14, 0.002 * sn, 1e-12);
    EXPECT_NEAR(t.m22, 1, 1e-12);
    EXPECT_NEAR(t.m31, sn, 1e-12);
    EXPECT_NEAR(t.m33, cs, 1e-12);
    EXPECT_NEAR(t.m34, -0.002 * cs, 1e-12);
    EXPECT_NEAR(t.m41, c.x, 1e-9);
    EXPECT_NEAR(t.m42, 0, 1e-12);
    EXPECT_NEAR(t.m43, c.z, 1e-9);
    EXPECT_NEAR(t.m44, 1 - 0.002 * c.z, 1e-12);
  }

  // The item views carry it: at offset 1.5, items 1 and 2 are half an item off either side.
  carousel->scrollToOffset(1.5, 0);
  EXPECT_EQ(carousel->itemViewAtIndex(1)->layerTransform(), carousel->transformForItemAtOffset(-0.5));
  EXPECT_EQ(carousel->itemViewAtIndex(2)->layerTransform(), carousel->transformForItemAtOffset(0.5));
  EXPECT_EQ(carousel->itemViewAtIndex(4)->layerTransform(), carousel->transformForItemAtOffset(2.5));
  // All centred on the items' line, which sits at height / 1.85.
  EXPECT_DOUBLE_EQ(carousel->contentYPoint(), 667 / 1.85);
  EXPECT_EQ(carousel->itemViewAtIndex(2)->center(), (Point{375 / 2.0, 667 / 1.85}));
}

TEST_F(GyrandelTest, SpacingDependsOnTheScreen) {
  struct Case {
    const char* screen;
    double spacing;
  } cases[] = {{"iphone5", 1.14}, {"iphone6", 1.25}, {"iphone6plus", 1.36}, {"iphonex", 1.36},
               {"ipad", 1.25},    {"ipadpro129", 1.25}};
  for (const auto& c : cases) {
    open(1, c.screen);
    EXPECT_DOUBLE_EQ(carousel->spacing(), c.spacing) << c.screen;
  }
}

TEST(GyrandelEase, CubicEaseInAndOut) {
  struct Case {
    double p, f;
  } cases[] = {{0, 0}, {0.25, 0.0625}, {0.5, 0.5}, {0.75, 0.9375}, {1, 1}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(Gyrandel::easeInOut(c.p), c.f) << c.p;
}

TEST(GyrandelDecelerationFigures, EndItemDurationAndPath) {
  // d = v / 3 items; the end rounds away from the start to a whole item and stays within one
  // item beyond either end; D = |(end − start) / (v / 2)|.
  struct Case {
    const char* name;
    double start, velocity;
    int items;
    double end, duration;
  } cases[] = {
      {"forward", 1.2, 6, 10, 4, 2.8 / 3},
      {"backward", 2.4, -4.5, 10, 0, 2.4 / 2.25},
      {"past the last item", 8.5, 9, 10, 10, 1.5 / 4.5},
      {"past the first item", 0.5, -12, 10, -1, 1.5 / 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GyrandelDeceleration d = Gyrandel::decelerationFor(c.start, c.velocity, c.items);
    EXPECT_DOUBLE_EQ(d.end, c.end);
    EXPECT_NEAR(d.duration, c.duration, 1e-12);
    // s(t) = start + v t − (v / D) t² / 2: half the way in time covers three quarters of the way.
    EXPECT_NEAR(Gyrandel::offsetDuringDeceleration(d, d.duration / 2), c.start + 0.75 * (c.end - c.start), 1e-12);
    EXPECT_NEAR(Gyrandel::offsetDuringDeceleration(d, d.duration), c.end, 1e-12);
  }
  GyrandelDeceleration d = Gyrandel::decelerationFor(1.2, 6, 10);
  EXPECT_NEAR(Gyrandel::offsetDuringDeceleration(d, 0.25), 1.2 + 6 * 0.25 - (6 / d.duration) * 0.0625 / 2, 1e-12);
}

TEST_F(GyrandelTest, LoadsTheItemsOnScreenAndTwoNeighboursNearestInFront) {
  struct Case {
    const char* screen;
    std::vector<int> loaded;  // at offset 20 of 50 items
  } cases[] = {
      {"iphone6", {18, 19, 20, 21, 22}},              // only the centred item shows on a phone
      {"ipad", {17, 18, 19, 20, 21, 22, 23}},         // its neighbours show as well on a tablet
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.screen);
    open(50, c.screen);
    settleAt(20);
    EXPECT_EQ(carousel->indexesForVisibleItems(), c.loaded);
    // Back to front by distance from the centre: the centred item is frontmost.
    const auto& stack = carousel->contentView()->subviews();
    ASSERT_GE(stack.size(), 3u);
    EXPECT_EQ(stack.back(), carousel->itemViewAtIndex(20));
    double last = 100;
    for (const auto& item : stack) {
      int index = carousel->indexOfItemViewOrSubview(*item);
      double distance = std::fabs(index - 20.0);
      EXPECT_LE(distance, last);
      last = distance;
    }
  }
  // Views that leave are handed back for reuse rather than made anew.
  int made = gallery.viewsMade;
  settleAt(30);
  settleAt(10);
  EXPECT_EQ(gallery.viewsMade, made);
}

TEST_F(GyrandelTest, FirstAppearanceSlidesTheItemsInFromTheRight) {
  screen = *Screen::profile("iphone6");
  defaults = std::make_unique<UserDefaults>(Paths::appHome() / "slide.plist");
  defaults->setBool(Gyrandel::kShowSwipeInfoOnce, true);
  carousel = std::make_unique<Gyrandel>(queue, screen, screen.boundsRect(), recording.presenters(), *defaults,
                                        GyrandelLinks{});
  gallery.count = 3;
  carousel->setDataSource(&gallery);
  carousel->reloadData();
  auto content = carousel->contentView();
  const double rest = 375 / 2.0;
  EXPECT_EQ(content->alpha(), 0);
  queue.advance(0.5);
  EXPECT_EQ(content->alpha(), 1);
  struct Step {
    double after;  // seconds since it became visible
    double shownX;
  } steps[] = {{0, rest + 1.8 * 375}, {1.3, rest - 200}, {1.9, rest + 60}, {2.3, rest}};
  double start = queue.now();
  for (const auto& s : steps) {
    queue.advance(start + s.after - queue.now());
    EXPECT_NEAR(content->presentation(queue.now()).center.x, s.shownX, 1e-6) << s.after;
  }
}

}  // namespace
}  // namespace quorlith::testing
