#pragma once
// KeyedUnarchiver: reads a keyed archive from any source (this app, the phone app, other
// writers; binary or XML) into ArchiveValue objects. The standard classes come back as values:
// NSArray and NSSet (mutable or not) as arrays and sets, NSDictionary as a dictionary,
// NSString and NSData (plain or mutable) as strings and data, NSDate as a date. Every other
// class, NSNull included, comes back as an ArchiveObject with its fields. An object referred to
// from several places is decoded once and shared.
//
// An archive whose objects contain themselves, or nest deeper than PlistLimits::kMaxDepth, is
// refused with an error: values are trees with shared parts, not cycles.
//
//   Result<ArchiveValue> root = KeyedUnarchiver::unarchiveFile(folder / "layers.txt");
//   if (!root) report(root.error().message);

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/archive/archive_value.h"
#include "platform/archive/keyed_archive.h"
#include "platform/result/result.h"

namespace quorlith {

class KeyedUnarchiver {
 public:
  // The top object called topName ("root" for everything this app writes).
  static Result<ArchiveValue> unarchive(std::span<const uint8_t> bytes, std::string_view topName = "root");
  static Result<ArchiveValue> unarchiveFile(const std::filesystem::path& path, std::string_view topName = "root");
  static Result<ArchiveValue> decode(const KeyedArchive& archive, std::string_view topName = "root");
  // Every top object, in file order.
  static Result<std::vector<std::pair<std::string, ArchiveValue>>> decodeAll(const KeyedArchive& archive);
  // The object at one UID of the table.
  static Result<ArchiveValue> decodeObject(const KeyedArchive& archive, uint64_t uid);
};

}  // namespace quorlith
