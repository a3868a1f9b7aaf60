#pragma once
// Identifiers for projects and layers: a random (version 4) UUID in its canonical text form,
// 36 characters, upper-case hexadecimal in groups of 8-4-4-4-12.
//
//   std::string layerID = newUuidString();   // "3F2504E0-4F89-41D3-9A0C-0305E82C3301"
//   bool ok = isCanonicalUuid(layerID);

#include <string>
#include <string_view>

namespace quorlith {

std::string newUuidString();

// True for exactly the form newUuidString() writes (any version digit).
bool isCanonicalUuid(std::string_view text);

}  // namespace quorlith
