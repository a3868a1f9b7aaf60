/*
 * Classifies the device from a referenced screen's point bounds, native pixel height and idiom.
 * The two class functions test sides in a fixed order where the first match wins. The rest are
 * single height, width or idiom tests read fresh on each call.
 */
#include "core/device_check.h"

#include <algorithm>
#include <initializer_list>

namespace quorlith {
namespace {

bool aSideIs(const Screen& screen, double side) {
  // Matches either side, so the answer is the same in portrait and landscape.
  return screen.bounds.width == side || screen.bounds.height == side;
}

}  // namespace

DeviceType CurrentDeviceCheck::phoneClass() const {
  if (aSideIs(screen_, 568)) return DeviceType::iPhone5;
  if (aSideIs(screen_, 667)) return DeviceType::iPhone6;
  if (aSideIs(screen_, 736)) return DeviceType::iPhone6Plus;
  // Only reached when no side is 568, 667 or 736; 375 × 812 lands here as iPhoneX.
  if (std::max(screen_.bounds.width, screen_.bounds.height) >= 812) return DeviceType::iPhoneX;
  return DeviceType::Unknown;
}

IPadDeviceType CurrentDeviceCheck::tabletClass() const {
  // The side checks ignore the idiom, so a 1366-point screen is iPadProDevice even without the pad
  // idiom. isLargeTablet, by contrast, also requires the idiom.
  if (aSideIs(screen_, 1366)) return IPadDeviceType::iPadProDevice;
  if (aSideIs(screen_, 1194)) return IPadDeviceType::iPadProDevice11;
  if (aSideIs(screen_, 1112)) return IPadDeviceType::iPadProDevice105;
  if (isTablet()) return IPadDeviceType::iPadSmallDevice;
  return IPadDeviceType::notIpad;
}

bool CurrentDeviceCheck::isTablet() const { return screen_.idiom == Idiom::Pad; }
bool CurrentDeviceCheck::isLargeTablet() const { return isTablet() && aSideIs(screen_, 1366); }
bool CurrentDeviceCheck::is568High() const { return screen_.bounds.height == 568; }
// Unlike is568High, this also counts heights below 568, such as 480.
bool CurrentDeviceCheck::isCompact() const { return screen_.bounds.height <= 568; }
bool CurrentDeviceCheck::is667High() const { return screen_.bounds.height == 667; }
bool CurrentDeviceCheck::is736High() const { return screen_.bounds.height == 736; }
bool CurrentDeviceCheck::isTall() const { return screen_.bounds.height >= 812; }

bool CurrentDeviceCheck::isTallListed() const {
  const double h = screen_.bounds.height;
  // Of the listed heights only 780 changes the result, since the others are already at least 812.
  return isTall() || std::ranges::any_of(std::initializer_list<double>{780, 844, 896, 926},
                                         [h](double listed) { return h == listed; });
}

// A 375-wide screen passes and a 320-wide one does not.
bool CurrentDeviceCheck::isWidePhone() const { return screen_.bounds.width > 370; }
// Compares the native panel in pixels, not points.
bool CurrentDeviceCheck::isXNative() const { return screen_.nativeBounds.height == 2436; }

std::string_view deviceTypeName(DeviceType type) {
  switch (type) {
    case DeviceType::iPhone5: return "iPhone5";
    case DeviceType::iPhone6: return "iPhone6";
    case DeviceType::iPhone6Plus: return "iPhone6Plus";
    case DeviceType::iPhoneX: return "iPhoneX";
    // Unknown falls through to the shared return, which also catches any value outside the listed
    // enumerators.
    case DeviceType::Unknown: break;
  }
  return "Unknown";
}

std::string_view iPadDeviceTypeName(IPadDeviceType type) {
  switch (type) {
    case IPadDeviceType::iPadProDevice: return "iPadProDevice";
    case IPadDeviceType::iPadProDevice11: return "iPadProDevice11";
    case IPadDeviceType::iPadProDevice105: return "iPadProDevice105";
    case IPadDeviceType::iPadSmallDevice: return "iPadSmallDevice";
    // notIpad, and any value outside the listed enumerators, reaches the return below.
    case IPadDeviceType::notIpad: break;
  }
  return "notIpad";
}

}  // namespace quorlith
