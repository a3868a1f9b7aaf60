#pragma once
// Colour strings: how state records and preferences keep a colour. Writing gives "#" and three
// upper-case two-digit channels, each truncated from channel × 255; opacity is never written.
// Reading skips any leading "#", takes one hexadecimal number (an optional 0x is allowed,
// reading stops at the first non-hex digit, nothing readable gives 0) and the caller supplies
// the opacity.
//
//   std::string s = stringFromColor(Color::rgba(1, 0.5, 0));      // "#FF7F00"
//   Color c = getUIColorObjectFromHexString("##E2E2E2", 1.0);

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/color/color.h"

namespace quorlith {

std::string stringFromColor(const Color& color);
Color getUIColorObjectFromHexString(std::string_view text, double alpha);
uint32_t intFromHexString(std::string_view text);

}  // namespace quorlith
