// Walking a deflate stream's blocks (RFC 1951): every Huffman code is read to find where a block
// ends, but nothing is copied or written. Lookup tables are rebuilt for each compressed block.
#include "platform/image/deflate_blocks.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace quorlith {

namespace {

constexpr int kMaxCodeBits = 15;

// Reads bits from the least significant end of each byte, as deflate stores them.
class BitReader {
 public:
  explicit BitReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  // Whether `count` (≤ 32) more bits are there; fills the buffer with them.
  bool have(int count) {
    while (count_ < count) {
      if (next_ == bytes_.size()) return false;
      buffer_ |= static_cast<uint64_t>(bytes_[next_++]) << count_;
      count_ += 8;
    }
    return true;
  }
  // The next `count` bits without taking them; have(count) must hold, bits past the end read as 0.
  uint32_t peek(int count) const { return static_cast<uint32_t>(buffer_ & ((uint64_t{1} << count) - 1)); }
  void skip(int count) {
    buffer_ >>= count;
    count_ -= count;
  }
  std::optional<uint32_t> take(int count) {
    if (!have(count)) return std::nullopt;
    uint32_t value = peek(count);
    skip(count);
    return value;
  }
  // At least 56 bits, fewer only near the end of the stream. The bits above available() are
  // the stream's next ones (or zeros past its end), so a peek may read beyond them.
  void refill() {
    if (std::endian::native == std::endian::little && bytes_.size() - next_ >= 8) {
      uint64_t word;
      std::memcpy(&word, bytes_.data() + next_, 8);
      buffer_ |= word << count_;
      next_ += static_cast<size_t>((63 - count_) >> 3);
      count_ |= 56;
      return;
    }
    while (count_ <= 56 && next_ < bytes_.size()) {
      buffer_ |= static_cast<uint64_t>(bytes_[next_++]) << count_;
      count_ += 8;
    }
  }
  int available() const { return count_; }
  size_t position() const { return next_ * 8 - count_; }
  void alignToByte() { skip(count_ % 8); }
  // Skips whole bytes after alignToByte().
  bool skipBytes(size_t n) {
    while (n > 0 && count_ >= 8) skip(8), --n;
    if (n > bytes_.size() - next_) return false;
    next_ += n;
    return true;
  }

 private:
  std::span<const uint8_t> bytes_;
  size_t next_ = 0;
  uint64_t buffer_ = 0;
  int count_ = 0;
};

// A canonical Huffman code as a table indexed by the next `bits` bits of the stream: each entry
// holds the symbol and its code length (0 for bit patterns no code starts).
class HuffmanTable {
 public:
  bool build(const uint8_t* lengths, int symbols) {
    std::array<int, kMaxCodeBits + 1> count{};
    bits_ = 0;
    for (int s = 0; s < symbols; ++s) {
      ++count[lengths[s]];
      bits_ = std::max<int>(bits_, lengths[s]);
    }
    count[0] = 0;
    if (bits_ == 0) return false;
    int left = 1;  // an over-full set of lengths is not a code
    for (int len = 1; len <= kMaxCodeBits; ++len) {
      left = 2 * left - count[len];
      if (left < 0) return false;
    }
    std::array<uint32_t, kMaxCodeBits + 2> next{};
    for (int len = 1; len <= kMaxCodeBits; ++len) next[len + 1] = (next[len] + count[len]) << 1;
    entries_.assign(size_t{1} << bits_, 0);  // no symbol of any length: "no code starts here"
    for (int s = 0; s < symbols; ++s) {
      const int len = lengths[s];
      if (len == 0) continue;
      uint32_t code = next[len]++, reversed = 0;
      for (int i = 0; i < len; ++i) reversed |= ((code >> i) & 1) << (len - 1 - i);
      for (uint32_t i = reversed; i < entries_.size(); i += uint32_t{1} << len)
        entries_[i] = static_cast<uint16_t>(s << 4 | len);
    }
    return true;
  }

  // The next symbol, or -1 when the bits start no code.
  int decode(BitReader& in) const {
    (void)in.have(bits_);
    return decodeFilled(in);
  }
  // The same after BitReader::refill().
  int decodeFilled(BitReader& in) const {
    const uint32_t entry = entries_[in.peek(bits_)];  // symbol above, length in the low four bits
    const int len = static_cast<int>(entry & 15);
    if (len == 0 || len > in.available()) return -1;
    in.skip(len);
    return static_cast<int>(entry >> 4);
  }

 private:
  int bits_ = 0;
  std::vector<uint16_t> entries_;
};

constexpr std::array<uint8_t, 29> kLengthExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                  2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<uint8_t, 30> kDistanceExtra = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                                    6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// Reads a dynamic block's code lengths and builds its two tables.
bool readDynamicTables(BitReader& in, HuffmanTable& literals, HuffmanTable& distances) {
  auto hlit = in.take(5), hdist = in.take(5), hclen = in.take(4);
  if (!hlit || !hdist || !hclen) return false;
  const int literalCount = static_cast<int>(*hlit) + 257, distanceCount = static_cast<int>(*hdist) + 1;
  if (literalCount > 286 || distanceCount > 30) return false;
  static constexpr std::array<uint8_t, 19> kOrder = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
  std::array<uint8_t, 19> codeLengths{};
  for (uint32_t i = 0; i < *hclen + 4; ++i) {
    auto len = in.take(3);
    if (!len) return false;
    codeLengths[kOrder[i]] = static_cast<uint8_t>(*len);
  }
  HuffmanTable lengthCode;
  if (!lengthCode.build(codeLengths.data(), 19)) return false;
  std::array<uint8_t, 286 + 30> lengths{};
  int filled = 0;
  while (filled < literalCount + distanceCount) {
    const int symbol = lengthCode.decode(in);
    if (symbol < 0) return false;
    if (symbol < 16) {
      lengths[filled++] = static_cast<uint8_t>(symbol);
      continue;
    }
    uint8_t value = 0;
    std::optional<uint32_t> repeat;
    if (symbol == 16) {
      if (filled == 0) return false;
      value = lengths[filled - 1];
      repeat = in.take(2);
      if (repeat) *repeat += 3;
    } else {
      repeat = symbol == 17 ? in.take(3) : in.take(7);
      if (repeat) *repeat += symbol == 17 ? 3 : 11;
    }
    if (!repeat || filled + static_cast<int>(*repeat) > literalCount + distanceCount) return false;
    std::fill_n(lengths.begin() + filled, *repeat, value);
    filled += static_cast<int>(*repeat);
  }
  if (lengths[256] == 0) return false;  // a block needs its end code
  if (!literals.build(lengths.data(), literalCount)) return false;
  // A block of literals only may have a single unused distance code of length 0.
  if (!distances.build(lengths.data() + literalCount, distanceCount)) {
    return std::all_of(lengths.begin() + literalCount, lengths.begin() + literalCount + distanceCount,
                       [](uint8_t len) { return len == 0; }) &&
           distances.build(std::array<uint8_t, 1>{1}.data(), 1);
  }
  return true;
}

void buildFixedTables(HuffmanTable& literals, HuffmanTable& distances) {
  std::array<uint8_t, 288> lengths{};
  std::fill(lengths.begin(), lengths.begin() + 144, 8);
  std::fill(lengths.begin() + 144, lengths.begin() + 256, 9);
  std::fill(lengths.begin() + 256, lengths.begin() + 280, 7);
  std::fill(lengths.begin() + 280, lengths.end(), 8);
  literals.build(lengths.data(), 288);
  std::array<uint8_t, 30> five{};
  five.fill(5);
  distances.build(five.data(), 30);
}

// Reads a compressed block's codes up to and including its end code. One refill covers three
// literals, or the longest length-and-distance pair (15 + 5 + 15 + 13 bits).
bool skipCodes(BitReader& in, const HuffmanTable& literals, const HuffmanTable& distances) {
  for (;;) {
    in.refill();
    // Up to three literals fit in one refill.
    int symbol = literals.decodeFilled(in);
    for (int more = 0; more < 2 && symbol >= 0 && symbol < 256; ++more) symbol = literals.decodeFilled(in);
    if (symbol < 0 || symbol > 285) return false;
    if (symbol < 256) continue;
    if (symbol == 256) return true;
    in.refill();
    const int lengthExtra = kLengthExtra[symbol - 257];
    if (lengthExtra > in.available()) return false;
    in.skip(lengthExtra);
    const int distance = distances.decodeFilled(in);
    if (distance < 0 || distance > 29) return false;
    const int distanceExtra = kDistanceExtra[distance];
    if (distanceExtra > in.available()) return false;
    in.skip(distanceExtra);
  }
}

}  // namespace

std::optional<DeflateEnds> deflateEnds(std::span<const uint8_t> stream) {
  BitReader in(stream);
  HuffmanTable literals, distances;
  for (;;) {
    const size_t start = in.position();
    auto header = in.take(3);
    if (!header) return std::nullopt;
    const bool final = *header & 1;
    switch (*header >> 1) {
      case 0: {
        in.alignToByte();
        auto length = in.take(16), check = in.take(16);
        if (!length || !check || (*length ^ 0xFFFF) != *check) return std::nullopt;
        in.alignToByte();
        if (!in.skipBytes(*length)) return std::nullopt;
        break;
      }
      case 1:
        buildFixedTables(literals, distances);
        if (!skipCodes(in, literals, distances)) return std::nullopt;
        break;
      case 2:
        if (!readDynamicTables(in, literals, distances) || !skipCodes(in, literals, distances)) return std::nullopt;
        break;
      default:
        return std::nullopt;
    }
    if (final) return DeflateEnds{start, in.position()};
  }
}

std::vector<uint8_t> endWithoutFinalBlock(std::span<const uint8_t> stream, const DeflateEnds& ends) {
  // Three zero bits after the end code open an empty stored block that is not final; its
  // length and check follow on the next byte boundary.
  const size_t headerEnd = ends.endBit + 3, bytes = (headerEnd + 7) / 8;
  std::vector<uint8_t> out(bytes + 4, 0);
  std::copy_n(stream.begin(), std::min(stream.size(), bytes), out.begin());
  out[ends.lastBlockBit / 8] &= static_cast<uint8_t>(~(1u << (ends.lastBlockBit % 8)));
  for (size_t bit = ends.endBit; bit < bytes * 8; ++bit) out[bit / 8] &= static_cast<uint8_t>(~(1u << (bit % 8)));
  out[bytes + 2] = 0xFF;
  out[bytes + 3] = 0xFF;
  return out;
}

}  // namespace quorlith
