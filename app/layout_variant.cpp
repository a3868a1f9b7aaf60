/*
 * Builds a device check from the screen and returns a layout name: large tablets and phones get
 * fixed variants, other tablets the caller's default.
 */
#include "app/layout_variant.h"

#include "core/device_check.h"

namespace quorlith {

std::string layoutVariantForScreen(const Screen& screen, std::string_view defaultMainInterface) {
  const CurrentDeviceCheck device(screen);
  if (device.isTablet())
    return std::string(device.isLargeTablet() ? LayoutVariant::kLargeTablet : defaultMainInterface);
  return std::string(device.isWidePhone() ? LayoutVariant::kWidePhone : LayoutVariant::kNarrowPhone);
}

}  // namespace quorlith
