#pragma once
// Reading and writing property lists: the compact binary form ("bplist00") and the XML form,
// told apart by their first bytes. Files from elsewhere are not trusted: a binary list is
// checked object by object before it is decoded, and whatever the bytes, reading ends in a
// value or an error that says what is wrong, within the limits below.
//
//   Result<PlistValue> plist = readPropertyListFile(folder / "layers.txt");
//   std::vector<uint8_t> bytes = writePropertyList(*plist, PlistFormat::Binary);

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

#include "platform/archive/plist_value.h"
#include "platform/files/file_reader.h"
#include "platform/result/result.h"

namespace quorlith {

enum class PlistFormat { Binary, Xml };

// What a property list may cost before reading gives up on it.
struct PlistLimits {
  // Largest file or buffer read at all.
  static constexpr size_t kMaxBytes = size_t{256} << 20;
  // Deepest nesting of arrays and dictionaries (and, in keyed archives, of objects).
  static constexpr int kMaxDepth = 512;
  // A binary list may share one stored value from many places. Counting a shared value each
  // time it is used, a list may hold at most this many values per byte of input (plus a small
  // allowance) and never more than kMaxValues, and the strings and data it holds may add up to
  // at most kPayloadPerByte bytes per byte of input (plus kPayloadAllowance), never more than
  // kMaxPayload.
  static constexpr uint64_t kValuesPerByte = 16;
  static constexpr uint64_t kValueAllowance = 4096;
  static constexpr uint64_t kMaxValues = uint64_t{1} << 22;
  static constexpr uint64_t kPayloadPerByte = 64;
  static constexpr uint64_t kPayloadAllowance = uint64_t{1} << 20;
  static constexpr uint64_t kMaxPayload = uint64_t{512} << 20;
};

// Binary when the bytes start with "bplist00", XML when they start like an XML document
// (after an optional byte-order mark and white space); nothing otherwise.
std::optional<PlistFormat> detectPlistFormat(std::span<const uint8_t> bytes);

Result<PlistValue> readPropertyList(std::span<const uint8_t> bytes);
Result<PlistValue> readPropertyListFile(const std::filesystem::path& path);
// The file's bytes, read as OpenFile reads them (a regular file, no link unless allowed),
// refusing anything larger than PlistLimits::kMaxBytes.
Result<std::vector<uint8_t>> readFileBytes(const std::filesystem::path& path, LinkPolicy links = LinkPolicy::Refuse);

// Reals that a 32-bit float holds exactly are written as 32-bit floats, others as 64-bit;
// strings with any character beyond ASCII as UTF-16; equal values are stored once.
std::vector<uint8_t> writePropertyList(const PlistValue& value, PlistFormat format = PlistFormat::Binary);

}  // namespace quorlith
