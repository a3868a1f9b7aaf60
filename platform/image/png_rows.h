#pragma once
// For platform/image implementation files: the quick way through the PNG files our writer makes
// and most programs write (8-bit RGB or RGBA, not interlaced, no palette or transparency key).
// Their compressed data is inflated by libdeflate in one call and the rows are unfiltered and
// premultiplied here; anything else is left to libspng.
//
//   if (std::optional<Result<Image>> quick = decodePlainPng(bytes, 2)) return std::move(*quick);

#include <cstdint>
#include <optional>
#include <span>

#include "platform/image/image.h"

namespace quorlith {

// Nothing when the file is not of that kind or not whole and sound (checksums, data size), so that
// the general reader can decode it or say what is wrong; a picture, or an error only when there is
// not enough memory. The size guard must have been checked by the caller.
std::optional<Result<Image>> decodePlainPng(std::span<const uint8_t> bytes, double scale);

}  // namespace quorlith
