/*
 * Converts colours to "#RRGGBB" text and back; reading yields a 32-bit number whose low 24 bits
 * become red, green and blue.
 */
#include "core/color_string.h"

#include <cstdio>

namespace quorlith {
namespace {

int channelByte(double value) {
  // Zero, negatives and NaN give 0; for example 0.5 gives 127.5, truncated to 127 ("7F").
  if (!(value > 0)) return 0;  // also catches NaN
  if (value >= 1) return 255;
  return static_cast<int>(value * 255.0);  // truncation towards zero, as stored files expect
}

int hexDigit(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  return -1;
}

}  // namespace

std::string stringFromColor(const Color& color) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", channelByte(color.red), channelByte(color.green),
                channelByte(color.blue));
  return text;
}

uint32_t intFromHexString(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && text[i] == '#') ++i;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n')) ++i;
  // A prefix counts only if a hex digit follows it, so "0x" alone reads the "0" and stops at "x",
  // giving 0.
  bool hasHexPrefix = text.size() - i >= 3 && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X') &&
                      hexDigit(text[i + 2]) >= 0;
  if (hasHexPrefix) i += 2;
  uint64_t value = 0;
  for (; i < text.size(); ++i) {
    int digit = hexDigit(text[i]);
    if (digit < 0) break;
    value = value * 16 + static_cast<uint64_t>(digit);
    // Clamping to one past the maximum keeps further digits from overflowing; a ninth digit makes
    // the result 0xFFFFFFFF.
    if (value > 0xFFFFFFFFull) value = 0x100000000ull;  // too many digits saturate
  }
  return value > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(value);
}

Color getUIColorObjectFromHexString(std::string_view text, double alpha) {
  uint32_t v = intFromHexString(text);
  // Only the low 24 bits are used, so "##E2E2E2" gives E2 for each channel.
  return Color::fromRGB(v & 0xFFFFFF, alpha);
}

}  // namespace quorlith
