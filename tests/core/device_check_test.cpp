/*
 * Tests how CurrentDeviceCheck sorts a Screen into a phone class, a tablet class and a set of size
 * predicates. One table covers every named profile, and a second covers hand-made edge screens. A
 * third test shows that answers follow later changes to the screen the check was built on. Each
 * row compares class names and one space-joined predicate string, so a failure shows the whole
 * classification at once.
 */
#include "core/device_check.h"

#include <gtest/gtest.h>

#include <string>

namespace quorlith {
namespace {

// Builds a screen with an empty name and native pixels of points × scale, unless a native height
// is given: 375 × 812 at scale 3 with 2436 gives native 1125 × 2436.
Screen device(double w, double h, double scale, Idiom idiom, double nativeHeight = 0) {
  return Screen{"", {w, h}, scale, {w * scale, nativeHeight > 0 ? nativeHeight : h * scale}, idiom};
}

// The predicates that hold, in a fixed order, so that a row reads like a sentence.
std::string predicatesOf(const CurrentDeviceCheck& d) {
  std::string out;
  // Joins the names that hold with single spaces, so a screen where none holds gives the empty
  // string.
  auto add = [&out](bool holds, const char* name) {
    if (holds) out += out.empty() ? name : std::string(" ") + name;
  };
  add(d.isTablet(), "tablet");
  add(d.isLargeTablet(), "large");
  add(d.is568High(), "568");
  add(d.isCompact(), "compact");
  add(d.is667High(), "667");
  add(d.is736High(), "736");
  add(d.isTall(), "tall");
  add(d.isTallListed(), "listed");
  add(d.isWidePhone(), "wide");
  add(d.isXNative(), "xnative");
  return out;
}

// One expected classification: a label for traces, the screen, both classes and the predicate
// string in predicatesOf order.
struct Row {
  const char* what;
  Screen screen;
  DeviceType phone;
  IPadDeviceType tablet;
  const char* predicates;
};

// Classes are compared by name, so a mismatch prints readable names; the trace tags each failure
// with its row.
void check(const Row& row) {
  SCOPED_TRACE(row.what);
  CurrentDeviceCheck d(row.screen);
  EXPECT_EQ(deviceTypeName(d.phoneClass()), deviceTypeName(row.phone));
  EXPECT_EQ(iPadDeviceTypeName(d.tabletClass()), iPadDeviceTypeName(row.tablet));
  EXPECT_EQ(predicatesOf(d), row.predicates);
}

TEST(CurrentDeviceCheck, ClassifiesEveryNamedProfile) {
  using D = DeviceType;
  using P = IPadDeviceType;
  const Row rows[] = {
      {"iphone5", *Screen::profile("iphone5"), D::iPhone5, P::notIpad, "568 compact"},
      {"iphone6", *Screen::profile("iphone6"), D::iPhone6, P::notIpad, "667 wide"},
      {"linuxphone", *Screen::profile("linuxphone"), D::Unknown, P::notIpad, ""},
      {"iphone6plus", *Screen::profile("iphone6plus"), D::iPhone6Plus, P::notIpad, "736 wide"},
      {"iphonex", *Screen::profile("iphonex"), D::iPhoneX, P::notIpad, "tall listed wide xnative"},
      {"iphone11", *Screen::profile("iphone11"), D::iPhoneX, P::notIpad, "tall listed wide"},
      // Tablets come out as iPhoneX: their long side is at least 812.
      {"ipad", *Screen::profile("ipad"), D::iPhoneX, P::iPadSmallDevice, "tablet tall listed wide"},
      {"ipadpro105", *Screen::profile("ipadpro105"), D::iPhoneX, P::iPadProDevice105, "tablet tall listed wide"},
      {"ipadpro11", *Screen::profile("ipadpro11"), D::iPhoneX, P::iPadProDevice11, "tablet tall listed wide"},
      {"ipadpro129", *Screen::profile("ipadpro129"), D::iPhoneX, P::iPadProDevice, "tablet large tall listed wide"},
  };
  // The row count must equal the number of named profiles, so adding a profile fails here until it
  // gets a row.
  ASSERT_EQ(std::size(rows), Screen::profiles().size()) << "a new profile needs a row here";
  for (const Row& row : rows) check(row);
}

TEST(CurrentDeviceCheck, EdgeScreensTakeTheFirstTestThatHolds) {
  using D = DeviceType;
  using P = IPadDeviceType;
  // Rows in which several tests could hold show the one the classifier picks. 370 points wide is
  // not wide while 375 is, and a landscape 568 × 320 is still an iPhone5 class.
  const Row rows[] = {
      {"375x812 phone", device(375, 812, 3, Idiom::Phone, 2436), D::iPhoneX, P::notIpad, "tall listed wide xnative"},
      {"414x896 phone", device(414, 896, 2, Idiom::Phone), D::iPhoneX, P::notIpad, "tall listed wide"},
      {"320x480 phone", device(320, 480, 2, Idiom::Phone), D::Unknown, P::notIpad, "compact"},
      {"360x780 phone", device(360, 780, 3, Idiom::Phone), D::Unknown, P::notIpad, "listed"},
      {"390x844 phone", device(390, 844, 3, Idiom::Phone), D::iPhoneX, P::notIpad, "tall listed wide"},
      {"370 wide is not wide", device(370, 700, 2, Idiom::Phone), D::Unknown, P::notIpad, ""},
      // Classes test either side; the height predicates test the height only.
      {"568x320 landscape", device(568, 320, 2, Idiom::Phone), D::iPhone5, P::notIpad, "compact wide"},
      {"1366x1024 landscape pad", device(1366, 1024, 2, Idiom::Pad), D::iPhoneX, P::iPadProDevice,
       "tablet large tall listed wide"},
      // No idiom counts as a phone; the tablet sizes are still tested before the idiom.
      {"no idiom 375x667", device(375, 667, 2, Idiom::Unspecified), D::iPhone6, P::notIpad, "667 wide"},
      {"no idiom 1024x1366", device(1024, 1366, 2, Idiom::Unspecified), D::iPhoneX, P::iPadProDevice,
       "tall listed wide"},
      {"unlisted pad", device(800, 1280, 2, Idiom::Pad), D::iPhoneX, P::iPadSmallDevice, "tablet tall listed wide"},
  };
  for (const Row& row : rows) check(row);
}

// The check is built on this local screen and asked again after the screen is reassigned.
TEST(CurrentDeviceCheck, ReadsTheScreenAtTheMomentOfTheQuestion) {
  Screen screen = *Screen::profile("iphone6");
  CurrentDeviceCheck d(screen);
  EXPECT_TRUE(d.is667High());
  // After reassigning the screen, the same check answers for the new profile, so it reads the
  // screen at each question rather than at construction.
  screen = *Screen::profile("ipadpro129");
  EXPECT_TRUE(d.isLargeTablet());
  EXPECT_FALSE(d.is667High());
}

}  // namespace
}  // namespace quorlith
