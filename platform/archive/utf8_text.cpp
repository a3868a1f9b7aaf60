/*
 * Validates UTF-8 and repairs it: sequenceLength measures one well-formed sequence or reports 0,
 * isValidUtf8 walks the text with it, and validUtf8 reuses it to copy good sequences while
 * replacing bad bytes.
 */
#include "platform/archive/utf8_text.h"

#include <cstdint>

namespace quorlith {
namespace {

// Length of the well-formed sequence at text[i], or 0 when it is malformed (overlong forms,
// surrogates and code points beyond U+10FFFF included).
size_t sequenceLength(std::string_view text, size_t i) {
  auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
  uint8_t lead = byte(i);
  if (lead < 0x80) return 1;
  size_t length = 0;
  uint8_t low = 0x80;
  uint8_t high = 0xBF;
  // Narrowed second-byte ranges reject overlong forms (E0, F0), surrogates (ED) and code points
  // past U+10FFFF (F4); C0, C1, F5 and above, and stray continuation bytes, fail as leads.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (i + length > text.size()) return 0;
  if (byte(i + 1) < low || byte(i + 1) > high) return 0;
  for (size_t k = 2; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
  }
  return length;
}

}  // namespace

bool isValidUtf8(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    size_t n = sequenceLength(text, i);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

std::string validUtf8(std::string_view text) {
  if (isValidUtf8(text)) return std::string(text);
  std::string out;
  out.reserve(text.size() + 8);
  for (size_t i = 0; i < text.size();) {
    size_t n = sequenceLength(text, i);
    if (n == 0) {
      out += "\xEF\xBF\xBD";
      // Each bad byte is replaced on its own, so a truncated pair E2 82 at the end becomes two
      // U+FFFD.
      ++i;
    } else {
      out.append(text.substr(i, n));
      i += n;
    }
  }
  return out;
}

}  // namespace quorlith
