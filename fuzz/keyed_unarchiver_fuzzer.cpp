// Feeds arbitrary bytes through everything that reads archives from files: the property-list
// reader, the dump in both forms, the unarchiver, the colour, font and shadow readers on every
// object it yields, and writing each decoded graph back out.
#include <cstddef>
#include <cstdint>
#include <span>
#include <unordered_set>

#include "platform/archive/archive_codecs.h"
#include "platform/archive/archive_dump.h"
#include "platform/archive/keyed_archiver.h"
#include "platform/archive/keyed_unarchiver.h"
#include "platform/archive/property_list_io.h"

namespace {

using namespace quorlith;

// Visits each shared part once, however often the graph refers to it.
void exercise(const ArchiveValue& value, std::unordered_set<const void*>& seen) {
  if (const void* id = value.identity(); id && !seen.insert(id).second) return;
  if (const ArchiveObject* object = value.asObject()) {
    (void)decodeColor(value);
    (void)decodeFont(value);
    (void)decodeShadow(value);
    for (const ArchiveField& field : object->fields()) {
      (void)object->decodeInt32(field.key);
      (void)object->decodeString(field.key);
      exercise(field.value, seen);
    }
  } else if (const ArchiveCollection* items = value.asArray() ? value.asArray() : value.asSet()) {
    for (const ArchiveValue& item : items->elements) exercise(item, seen);
  } else if (const ArchiveDictionary* dict = value.asDictionary()) {
    for (const auto& [key, item] : dict->entries) {
      exercise(key, seen);
      exercise(item, seen);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::span<const uint8_t> bytes(data, size);
  Result<PlistValue> plist = readPropertyList(bytes);
  if (!plist) return 0;
  (void)dumpPropertyList(*plist, DumpFormat::Text);
  (void)dumpPropertyList(*plist, DumpFormat::Json);
  Result<KeyedArchive> archive = KeyedArchive::fromPropertyList(*plist);
  if (!archive) return 0;
  auto all = KeyedUnarchiver::decodeAll(*archive);
  if (!all) return 0;
  std::unordered_set<const void*> seen;
  for (const auto& [name, value] : *all) {
    exercise(value, seen);
    (void)KeyedUnarchiver::unarchive(KeyedArchiver::archive(value));
  }
  return 0;
}
