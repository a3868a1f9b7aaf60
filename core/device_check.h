#pragma once
// CurrentDeviceCheck: the few questions every screen asks about the device (is it a tablet, is
// it the 12.9-inch tablet, which phone height is it), answered the same way everywhere. It keeps
// no answers: each question reads the screen it was given at that moment, so a screen profile
// changed in place (a session switching devices) is seen at once. The screen must outlive it.
//
//   CurrentDeviceCheck device(screen);
//   double border = device.is568High() ? 1.5 : device.isLargeTablet() ? 4.5 : 3;
//
// Sides are the screen's bounds in points, portrait. A device that reports no idiom counts as a
// phone. The phone classes look at the sides only, so a tablet comes out as iPhoneX (its long
// side is at least 812): ask the tablet questions first.

#include <string_view>

#include "platform/device/screen.h"

namespace quorlith {

// Phone classes, by the first of these that holds: a side is 568, 667, 736, at least 812.
enum class DeviceType { iPhone5, iPhone6, iPhone6Plus, iPhoneX, Unknown };

// Tablet classes, by the first of these that holds: a side is 1366, 1194, 1112; the idiom is pad.
enum class IPadDeviceType { iPadProDevice, iPadProDevice11, iPadProDevice105, iPadSmallDevice, notIpad };

class CurrentDeviceCheck {
 public:
  explicit CurrentDeviceCheck(const Screen& screen) : screen_(screen) {}
  // A temporary screen would be gone before the first question.
  explicit CurrentDeviceCheck(Screen&&) = delete;

  DeviceType phoneClass() const;
  IPadDeviceType tabletClass() const;

  bool isTablet() const;       // the idiom is pad
  bool isLargeTablet() const;  // a tablet with a 1366-point side (the 12.9-inch one)
  bool is568High() const;      // height 568
  bool isCompact() const;      // height 568 or less
  bool is667High() const;      // height 667
  bool is736High() const;      // height 736
  bool isTall() const;         // height 812 or more
  bool isTallListed() const;   // tall, or one of the heights 780, 844, 896, 926 listed by name
  bool isWidePhone() const;    // width over 370
  bool isXNative() const;      // a panel 2436 pixels high

  const Screen& screen() const { return screen_; }

 private:
  const Screen& screen_;
};

// The enumerator's own name ("iPhoneX", "iPadProDevice11"), for dumps and logs.
std::string_view deviceTypeName(DeviceType type);
std::string_view iPadDeviceTypeName(IPadDeviceType type);

}  // namespace quorlith
