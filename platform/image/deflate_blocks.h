#pragma once
// For platform/image implementation files: the block structure of a raw deflate stream, walked
// without producing its data. The PNG writer compresses bands of rows separately, each into a
// stream of its own that ends with a final block; joining them into one stream needs the bit where
// each band's last block starts (to clear its "final" flag) and the bit where it ends.
//
//   std::optional<DeflateEnds> ends = deflateEnds(band);
//   joinable = endWithoutFinalBlock(band, *ends);  // the band now ends on a byte boundary, not final

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace quorlith {

struct DeflateEnds {
  size_t lastBlockBit = 0;  // where the header of the stream's final block starts
  size_t endBit = 0;        // just past the final block's end-of-block code
};

// Nothing when the bytes are not one whole, valid raw deflate stream.
std::optional<DeflateEnds> deflateEnds(std::span<const uint8_t> stream);

// The stream with its final block made an ordinary one and followed by an empty stored block, as
// a flush leaves it: it ends on a byte boundary and another stream's blocks can follow it.
std::vector<uint8_t> endWithoutFinalBlock(std::span<const uint8_t> stream, const DeflateEnds& ends);

}  // namespace quorlith
