/*
 * Tests fixed device screen profiles looked up by name, and the desktop screen built from a window
 * size and a display scale. Each profile has bounds in points, a scale, a native panel size and an
 * idiom. pixelSize is the bounds times the scale, and nativeScale is the panel width divided by
 * the point width.
 */
#include "platform/device/screen.h"

#include <gtest/gtest.h>

namespace quorlith {
namespace {

TEST(Screen, ProfilesHaveTheDevicesSizesScalesPanelsAndIdioms) {
  struct Row {
    const char* name;
    Size points;
    double scale;
    Size panel;
    Idiom idiom;
  };
  const Row rows[] = {
      {"iphone5", {320, 568}, 2, {640, 1136}, Idiom::Phone},
      {"iphone6", {375, 667}, 2, {750, 1334}, Idiom::Phone},
      {"linuxphone", {360, 720}, 2, {720, 1440}, Idiom::Phone},
      {"iphone6plus", {414, 736}, 3, {1080, 1920}, Idiom::Phone},
      {"iphonex", {375, 812}, 3, {1125, 2436}, Idiom::Phone},
      {"iphone11", {414, 896}, 2, {828, 1792}, Idiom::Phone},
      {"ipad", {768, 1024}, 2, {1536, 2048}, Idiom::Pad},
      {"ipadpro105", {834, 1112}, 2, {1668, 2224}, Idiom::Pad},
      {"ipadpro11", {834, 1194}, 2, {1668, 2388}, Idiom::Pad},
      {"ipadpro129", {1024, 1366}, 2, {2048, 2732}, Idiom::Pad},
  };
  std::vector<std::string> names;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    names.push_back(row.name);
    std::optional<Screen> screen = Screen::profile(row.name);
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->bounds, row.points);
    EXPECT_EQ(screen->scale, row.scale);
    EXPECT_EQ(screen->nativeBounds, row.panel);
    EXPECT_EQ(screen->idiom, row.idiom);
  }
  // profileNames must list exactly these names, in the table's order.
  EXPECT_EQ(Screen::profileNames(), names);

  // The downsampled phone renders at 3× but its panel has fewer pixels.
  const Screen plus = *Screen::profile("iphone6plus");
  // 414 × 736 at 3× renders 1242 × 2208 pixels for a 1080 × 1920 panel, so nativeScale is 1080 /
  // 414 ≈ 2.608.
  EXPECT_EQ(plus.pixelSize(), (Size{1242, 2208}));
  EXPECT_NEAR(plus.nativeScale(), 2.608, 0.001);
}

TEST(Screen, LookupIgnoresCaseAndRejectsUnknownNames) {
  // The mixed-case name matches the "ipadpro129" profile.
  EXPECT_EQ(Screen::profile("iPadPro129")->bounds, (Size{1024, 1366}));
  // A prefix of profile names is not a match.
  EXPECT_FALSE(Screen::profile("iphone"));
  EXPECT_FALSE(Screen::profile(""));
  // The default desktop screen's name is itself a profile name, and looking it up gives an equal
  // Screen.
  EXPECT_EQ(Screen::profile(Screen::desktopDefault().name), Screen::desktopDefault());
}

// The desktop window's screen takes the window's size and the display's scale; the tablet rules
// begin at 768 points wide, whatever the height.
TEST(Screen, DesktopScreenFollowsTheWindowAndSwitchesToTabletAt768PointsWide) {
  struct Row {
    Size points;
    double scale;
    Idiom idiom;
  };
  // 767.5 points wide at 1.25 is still a phone: the width is compared with 768 before any
  // rounding.
  const Row rows[] = {
      {{1280, 800}, 1, Idiom::Pad},  {{768, 400}, 2, Idiom::Pad},  {{767, 1000}, 1, Idiom::Phone},
      {{767.5, 900}, 1.25, Idiom::Phone}, {{360, 720}, 2, Idiom::Phone},
  };
  for (const Row& row : rows) {
    const Screen screen = Screen::desktop(row.points, row.scale);
    SCOPED_TRACE(row.points.width);
    EXPECT_EQ(screen.bounds, row.points);
    EXPECT_EQ(screen.scale, row.scale);
    EXPECT_EQ(screen.pixelSize(), (Size{row.points.width * row.scale, row.points.height * row.scale}));
    EXPECT_EQ(screen.idiom, row.idiom);
    EXPECT_TRUE(screen.isDesktop());
  }
  // The desktop name is not a lookup key. Only Screen::desktop marks a screen as desktop, and the
  // profile returned by desktopDefault does not.
  EXPECT_FALSE(Screen::profile(Screen::kDesktopName));
  EXPECT_FALSE(Screen::desktopDefault().isDesktop());
}

}  // namespace
}  // namespace quorlith
