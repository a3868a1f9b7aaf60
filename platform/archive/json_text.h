#pragma once
// JSON string literals for every JSON the program writes (archive dumps, project listings,
// session dumps): quotes, backslashes and control characters escaped, bad UTF-8 replaced.
//
//   out += jsonQuoted("Caf\xC3\xA9 \"flyer\"");   // "Café \"flyer\""

#include <string>
#include <string_view>

namespace quorlith {

std::string jsonQuoted(std::string_view text);

}  // namespace quorlith
