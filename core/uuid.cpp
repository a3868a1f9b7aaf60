/*
 * Makes random version 4 UUID text from two 64-bit draws of a per-thread generator. It checks text
 * against the 36-character upper-case form, with dashes after the 8th, 12th, 16th and 20th digits.
 */
#include "core/uuid.h"

#include <array>
#include <cstdint>
#include <random>

namespace quorlith {
namespace {

// Seeded once from the system's random source; identifiers only need to be unique, not secret.
std::mt19937_64& generator() {
  // thread_local gives each thread its own engine, so no lock is needed; eight random_device words
  // seed it through seed_seq.
  thread_local std::mt19937_64 engine = [] {
    std::random_device device;
    std::seed_seq seed{device(), device(), device(), device(), device(), device(), device(), device()};
    return std::mt19937_64(seed);
  }();
  return engine;
}

bool isUpperHex(char ch) { return (ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'F'); }

}  // namespace

std::string newUuidString() {
  std::array<uint8_t, 16> bytes;
  uint64_t high = generator()(), low = generator()();
  for (int i = 0; i < 8; ++i) {
    // Big-endian: the top byte of `high` becomes bytes[0], the top byte of `low` bytes[8].
    bytes[i] = static_cast<uint8_t>(high >> (56 - 8 * i));
    bytes[8 + i] = static_cast<uint8_t>(low >> (56 - 8 * i));
  }
  bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4: random
  bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3F) | 0x80);  // the standard variant
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text;
  text.reserve(36);
  for (int i = 0; i < 16; ++i) {
    // Dashes go before bytes 4, 6, 8 and 10, giving byte groups of 4, 2, 2, 2 and 6, that is
    // 8-4-4-4-12 digits.
    if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
    text += kDigits[bytes[i] >> 4];
    text += kDigits[bytes[i] & 0x0F];
  }
  return text;
}

bool isCanonicalUuid(std::string_view text) {
  if (text.size() != 36) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    // These are where the dashes land in the 8-4-4-4-12 layout; every other position must be 0-9
    // or A-F, so lower-case text is refused.
    bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    if (dash ? text[i] != '-' : !isUpperHex(text[i])) return false;
  }
  return true;
}

}  // namespace quorlith
