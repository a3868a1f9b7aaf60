#pragma once
// Screen: the device the app is laid out for — bounds in points (portrait), the scale that turns
// points into rendered pixels, the panel's native size in pixels, and the idiom (phone or pad).
// Named profiles stand for the devices the layouts were tuned on; the window and session scripts
// pick one by name. The desktop window's screen is not a profile: it follows the window's size.
//
//   std::optional<Screen> screen = Screen::profile("iphonex");
//   bool tall = screen->bounds.height >= 812;
//
// Native bounds are what the panel has, which is bounds × scale except on "iphone6plus": that
// phone renders at 3× (1242 × 2208) and shows the picture downsampled on a 1080 × 1920 panel, and
// reports the panel, so nativeBounds says 1080 × 1920 there. Pictures are always made at `scale`.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/geometry/geometry.h"

namespace quorlith {

// Unspecified: a device that reports no idiom; every rule treats it as a phone.
enum class Idiom { Phone, Pad, Unspecified };

struct Screen {
  std::string name;
  Size bounds;        // points, portrait
  double scale = 1;   // rendered pixels per point
  Size nativeBounds;  // pixels of the panel, portrait
  Idiom idiom = Idiom::Phone;

  Rect boundsRect() const { return {{0, 0}, bounds}; }
  Size pixelSize() const { return {bounds.width * scale, bounds.height * scale}; }
  // Panel pixels per point: the scale, or less where the picture is downsampled.
  double nativeScale() const {
    return bounds.width > 0 ? nativeBounds.width / bounds.width : scale;
  }

  // The named profile (case does not matter), or nothing.
  static std::optional<Screen> profile(std::string_view name);
  static const std::vector<Screen>& profiles();  // smallest phone first, largest tablet last
  static std::vector<std::string> profileNames();
  // A desktop window opens as "iphone6": 375 × 667 points fit a laptop screen at zoom 1, and it
  // is the mid-size phone that most layout rules treat as the ordinary case.
  static Screen desktopDefault();
  // The resizable desktop window's screen: `points` is the window's size in points, `scale` the
  // display's device pixel ratio. From kDesktopTabletWidth points wide it follows the tablet
  // rules, below them the phone rules. Its name is "desktop", which no named profile takes.
  static constexpr double kDesktopTabletWidth = 768;
  static constexpr const char* kDesktopName = "desktop";
  static Screen desktop(Size points, double scale);
  bool isDesktop() const;

  friend bool operator==(const Screen&, const Screen&) = default;
};

}  // namespace quorlith
