/*
 * Builds the fixed table of named device screens once and looks them up by name, ignoring ASCII
 * case. The desktop window's screen is made on demand from its point size and display scale, and
 * is a pad or a phone by width. The local make helper sets nativeBounds to bounds × scale unless a
 * panel size is passed, as for "iphone6plus".
 */
#include "platform/device/screen.h"

#include <algorithm>
#include <cctype>

namespace quorlith {
namespace {

Screen make(const char* name, double w, double h, double scale, Idiom idiom,
            std::optional<Size> native = std::nullopt) {
  // Native pixels default to bounds × scale: "iphone6" gives 375×2 by 667×2 = 750 × 1334.
  return Screen{name, {w, h}, scale, native.value_or(Size{w * scale, h * scale}), idiom};
}

bool sameName(std::string_view a, std::string_view b) {
  // The four-iterator std::equal is false when the lengths differ, so "ipad" does not match
  // "ipadpro11"; each char goes through unsigned char so tolower gets a valid value.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) ==
           std::tolower(static_cast<unsigned char>(y));
  });
}

}  // namespace

const std::vector<Screen>& Screen::profiles() {
  // A function-local static is built once, on the first call, and the returned reference stays
  // valid for the rest of the program.
  static const std::vector<Screen> all = {
      make("iphone5", 320, 568, 2, Idiom::Phone),
      make("iphone6", 375, 667, 2, Idiom::Phone),
      make("linuxphone", 360, 720, 2, Idiom::Phone),  // the common Linux phone panel, 720 × 1440
      make("iphone6plus", 414, 736, 3, Idiom::Phone, Size{1080, 1920}),
      make("iphonex", 375, 812, 3, Idiom::Phone),
      make("iphone11", 414, 896, 2, Idiom::Phone),
      make("ipad", 768, 1024, 2, Idiom::Pad),
      make("ipadpro105", 834, 1112, 2, Idiom::Pad),
      make("ipadpro11", 834, 1194, 2, Idiom::Pad),
      make("ipadpro129", 1024, 1366, 2, Idiom::Pad),
  };
  return all;
}

std::optional<Screen> Screen::profile(std::string_view name) {
  // The first match in table order is returned; the table's names differ from one another.
  for (const Screen& s : profiles())
    if (sameName(s.name, name)) return s;
  return std::nullopt;
}

std::vector<std::string> Screen::profileNames() {
  std::vector<std::string> names;
  for (const Screen& s : profiles()) names.push_back(s.name);
  return names;
}

// Dereferenced unchecked, so this needs "iphone6" to stay in the table.
Screen Screen::desktopDefault() { return *profile("iphone6"); }

Screen Screen::desktop(Size points, double scale) {
  // Tablet rules from 768 points wide: a narrower window is laid out as a phone.
  const Idiom idiom = points.width >= kDesktopTabletWidth ? Idiom::Pad : Idiom::Phone;
  // A 1024 × 700 window at scale 2 gets native 2048 × 1400 and Pad, since 1024 ≥ 768.
  return make(kDesktopName, points.width, points.height, scale, idiom);
}

bool Screen::isDesktop() const { return name == kDesktopName; }

}  // namespace quorlith
