#pragma once
// KeyedArchiver: writes an object graph as a keyed archive the phone app reads. Objects land in
// "$objects" depth-first in the order they are encoded, the root at index 1; an instance's
// class record follows its fields the first time its class appears and is shared after that.
// A collection or instance reached twice (the same shared pointer) is written once and referred
// to by the same UID, so shared parts and even cycles survive; equal strings are stored once.
// Keys starting with "$" are escaped with one more "$".
//
//   auto layers = ArchiveValue::array({layer1, layer2}, Mutability::Mutable);
//   std::vector<uint8_t> bytes = KeyedArchiver::archive(layers);

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/archive/archive_value.h"
#include "platform/archive/plist_value.h"
#include "platform/archive/property_list_io.h"

namespace quorlith {

class KeyedArchiver {
 public:
  // The archive with root as its top object "root", as file bytes.
  static std::vector<uint8_t> archive(const ArchiveValue& root, PlistFormat format = PlistFormat::Binary);
  // The same archive as a property list, before it is written out.
  static PlistValue archivePropertyList(const ArchiveValue& root);
  // An archive of several named top objects ("$0", "$1", … or names of the caller's choosing).
  static PlistValue archivePropertyList(const std::vector<std::pair<std::string, ArchiveValue>>& topObjects);
};

}  // namespace quorlith
