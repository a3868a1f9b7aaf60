#pragma once
// Checks run on untrusted bytes before libplist sees them. libplist decodes a binary list by
// recursion and copies a shared value each time it is used, so deep nesting overflows its
// stack and a few hundred bytes of shared arrays can expand into gigabytes; these checks turn
// such input into an error first. Internal to platform/archive.
//
//   if (Result<void> ok = checkBinaryPlist(bytes); !ok) return ok.error();

#include <cstdint>
#include <span>

#include "platform/result/result.h"

namespace quorlith {

// The trailer, the offset table and every object reachable from the top one: sizes within
// the buffer, known markers, references in range, string keys, no cycles, nesting and
// expansion within PlistLimits.
Result<void> checkBinaryPlist(std::span<const uint8_t> bytes);

// Nesting of <array> and <dict> elements within PlistLimits::kMaxDepth (comments, CDATA and
// declarations are skipped; anything else that opens an array or dictionary counts).
Result<void> checkXmlPlistNesting(std::span<const uint8_t> bytes);

}  // namespace quorlith
