/*
 * Turns text into a JSON string literal: bad UTF-8 is replaced first, then quotes, backslashes and
 * control characters are escaped, and every other byte is copied unchanged.
 */
#include "platform/archive/json_text.h"

#include "platform/archive/utf8_text.h"

namespace quorlith {

std::string jsonQuoted(std::string_view raw) {
  std::string text = validUtf8(raw);
  std::string out = "\"";
  for (char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          static constexpr char kHex[] = "0123456789abcdef";
          out += "\\u00";
          out += kHex[(c >> 4) & 0xF];
          out += kHex[c & 0xF];
        } else {
          out += c;
        }
    }
  }
  return out + "\"";
}

}  // namespace quorlith
