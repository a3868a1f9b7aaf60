#pragma once
// UTF-8 checks for strings that came from files: libplist passes the bytes of an ASCII-marked
// string through untouched, so a string read from a file may not be valid UTF-8. Internal to
// platform/archive.
//
//   std::string shown = validUtf8(raw);   // bad sequences become U+FFFD

#include <string>
#include <string_view>

namespace quorlith {

bool isValidUtf8(std::string_view text);

// The text with every malformed sequence replaced by U+FFFD.
std::string validUtf8(std::string_view text);

}  // namespace quorlith
