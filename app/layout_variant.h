#pragma once
// The layout variant the window starts with: one per device class, each opening on the gallery.
// The 12.9-inch tablet (a 1366-point side) has its own; phones (and devices that report no idiom)
// get the wide one above 370 points of width, the narrow one otherwise; other tablets keep the
// app's default main interface, which the configuration names.
//
//   std::string name = layoutVariantForScreen(screen, config.defaultMainInterface);
//   screens.showRootScreen(name);

#include <string>
#include <string_view>

#include "platform/device/screen.h"

namespace quorlith {

namespace LayoutVariant {
inline constexpr std::string_view kLargeTablet = "MVMivora_iPadPRO";
inline constexpr std::string_view kWidePhone = "MVMivora_iPhone6+";
inline constexpr std::string_view kNarrowPhone = "MVMivora_iPhone45";
}  // namespace LayoutVariant

std::string layoutVariantForScreen(const Screen& screen, std::string_view defaultMainInterface);

}  // namespace quorlith
