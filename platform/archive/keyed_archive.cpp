/*
 * Checks that a parsed property list has the shape of a keyed archive and keeps its parts for
 * reading. fromPropertyList() verifies the archiver and version, moves the object table out, and
 * resolves "$top" names to UIDs. It then checks every UID in the table before it parses class
 * records, so the record lookups that follow can index the table directly. Each class record is
 * parsed once and cached by its UID, and classOf() answers from that cache without parsing again.
 */
#include "platform/archive/keyed_archive.h"

#include <algorithm>

#include "platform/archive/property_list_io.h"

namespace quorlith {
namespace {

Error notAnArchive(const std::string& why) { return Error{"not a keyed archive: " + why}; }

std::string kindOf(const PlistValue& value) { return std::string(plistKindName(value.kind())); }

// Every UID anywhere inside value must index the table.
Result<void> checkUids(const PlistValue& value, uint64_t count, uint64_t owner) {
  if (const PlistUid* uid = value.asUid()) {
    if (uid->index >= count)
      return Error{"object " + std::to_string(owner) + " refers to UID " + std::to_string(uid->index) +
                   ", out of range (the archive has " + std::to_string(count) + " objects)"};
  } else if (const PlistValue::Array* items = value.asArray()) {
    for (const PlistValue& item : *items) {
      if (Result<void> ok = checkUids(item, count, owner); !ok) return ok;
    }
  } else if (const PlistValue::Dictionary* entries = value.asDictionary()) {
    for (const PlistEntry& entry : *entries) {
      if (Result<void> ok = checkUids(entry.value, count, owner); !ok) return ok;
    }
  }
  return Result<void>::success();
}

// An absent list (nullptr) is not an error and gives an empty vector, so records without
// "$classes" or "$classhints" still parse.
Result<std::vector<std::string>> stringList(const PlistValue* list, const std::string& what) {
  std::vector<std::string> names;
  if (!list) return names;
  const PlistValue::Array* items = list->asArray();
  if (!items) return Error{what + " is a " + kindOf(*list) + ", not an array"};
  for (const PlistValue& item : *items) {
    const std::string* name = item.asString();
    if (!name) return Error{what + " holds a " + kindOf(item) + ", not a class name"};
    names.push_back(*name);
  }
  return names;
}

Result<ArchiveClass> parseClassRecord(const PlistValue& record, uint64_t uid) {
  std::string where = "class record " + std::to_string(uid);
  const PlistValue* name = record.find("$classname");
  if (!name || !name->asString()) return Error{where + " has no \"$classname\""};
  ArchiveClass cls;
  cls.name = *name->asString();
  Result<std::vector<std::string>> chain = stringList(record.find("$classes"), where + "'s \"$classes\"");
  if (!chain) return chain.error();
  // An empty or absent "$classes" falls back to the name alone, so {"$classname": "Foo"} gives the
  // chain ["Foo"].
  cls.chain = chain->empty() ? std::vector<std::string>{cls.name} : std::move(*chain);
  Result<std::vector<std::string>> hints = stringList(record.find("$classhints"), where + "'s \"$classhints\"");
  if (!hints) return hints.error();
  cls.hints = std::move(*hints);
  return cls;
}

}  // namespace

// The chain starts with the name itself, so make("MVDrawingLayer") gives ["MVDrawingLayer",
// "NSObject"].
ArchiveClass ArchiveClass::make(std::string name, std::vector<std::string> superclasses,
                                std::vector<std::string> hints) {
  ArchiveClass cls;
  cls.chain.push_back(name);
  cls.chain.insert(cls.chain.end(), superclasses.begin(), superclasses.end());
  cls.name = std::move(name);
  cls.hints = std::move(hints);
  return cls;
}

bool ArchiveClass::isKindOf(std::string_view className) const {
  // The name is tested apart from the chain because a chain read from a file need not contain it.
  return name == className || std::find(chain.begin(), chain.end(), className) != chain.end();
}

bool KeyedArchive::claimsToBeArchive(const PlistValue& top) { return top.find("$archiver") != nullptr; }

Result<KeyedArchive> KeyedArchive::fromPropertyList(PlistValue top) {
  if (!top.asDictionary()) return notAnArchive("the property list is a " + kindOf(top) + ", not a dictionary");
  KeyedArchive archive;

  const PlistValue* archiver = top.find("$archiver");
  if (!archiver) return notAnArchive("no \"$archiver\"");
  if (!archiver->asString()) return notAnArchive("\"$archiver\" is a " + kindOf(*archiver) + ", not a string");
  // Only the exact archiver name and version are accepted; anything else is reported as
  // unsupported rather than as not an archive.
  if (*archiver->asString() != kArchiver)
    return Error{"unsupported archiver \"" + *archiver->asString() + "\" (expected NSKeyedArchiver)"};
  archive.archiver_ = *archiver->asString();

  const PlistValue* version = top.find("$version");
  if (!version || !version->asInteger()) return notAnArchive("no \"$version\" number");
  if (*version->asInteger() != kVersion)
    return Error{"unsupported keyed-archive version " + std::to_string(*version->asInteger()) + " (expected 100000)"};
  archive.version_ = *version->asInteger();

  PlistValue* objects = nullptr;
  PlistValue* topNames = nullptr;
  // Scanning the entries by hand gives writable pointers, so the object table can be moved out
  // below. For a repeated key the first entry wins.
  for (PlistEntry& entry : *top.asDictionary()) {
    if (entry.key == "$objects" && !objects) objects = &entry.value;
    if (entry.key == "$top" && !topNames) topNames = &entry.value;
  }
  if (!objects || !objects->asArray()) return notAnArchive("no \"$objects\" array");
  // Element 0 must be the string "$null" because UID 0 stands for nil.
  if (objects->asArray()->empty() || !objects->asArray()->front().asString() ||
      *objects->asArray()->front().asString() != "$null")
    return notAnArchive("\"$objects\" does not start with \"$null\"");
  // Only the array's contents are moved; topNames still points into top, which stays alive to the
  // end of this function.
  archive.objects_ = std::move(*objects->asArray());
  uint64_t count = archive.objects_.size();

  if (!topNames || !topNames->asDictionary()) return notAnArchive("no \"$top\" dictionary");
  for (const PlistEntry& entry : *topNames->asDictionary()) {
    const PlistUid* uid = entry.value.asUid();
    if (!uid) return notAnArchive("\"$top\" entry \"" + entry.key + "\" is a " + kindOf(entry.value) + ", not a UID");
    if (uid->index >= count)
      return Error{"\"$top\" entry \"" + entry.key + "\" refers to UID " + std::to_string(uid->index) +
                   ", out of range (the archive has " + std::to_string(count) + " objects)"};
    archive.top_.emplace_back(entry.key, uid->index);
  }

  // Every UID is checked before class records are looked up, so objects_[recordUid->index] below
  // needs no bounds test.
  for (uint64_t i = 0; i < count; ++i) {
    if (Result<void> ok = checkUids(archive.objects_[i], count, i); !ok) return ok.error();
  }
  for (uint64_t i = 1; i < count; ++i) {
    const PlistValue& object = archive.objects_[i];
    // Index 0 is "$null". Non-dictionaries are plain values, and dictionaries with "$classname"
    // are class records themselves, so neither needs a class.
    if (!object.asDictionary() || object.find("$classname")) continue;
    const PlistValue* classRef = object.find("$class");
    if (!classRef) return Error{"object " + std::to_string(i) + " is a dictionary without \"$class\""};
    const PlistUid* recordUid = classRef->asUid();
    // A "$class" of UID 0 would point at "$null", so it counts as missing.
    if (!recordUid || recordUid->index == 0)
      return Error{"object " + std::to_string(i) + " has no class record (its \"$class\" is not a UID)"};
    // Many instances share one record, and it is parsed only for the first of them.
    if (archive.classRecords_.count(recordUid->index)) continue;
    const PlistValue& record = archive.objects_[recordUid->index];
    if (!record.asDictionary() || !record.find("$classname"))
      return Error{"object " + std::to_string(i) + " has no class record (its \"$class\" points to object " +
                   std::to_string(recordUid->index) + ", a " + kindOf(record) + " that is not one)"};
    Result<ArchiveClass> cls = parseClassRecord(record, recordUid->index);
    if (!cls) return cls.error();
    archive.classRecords_.emplace(recordUid->index, std::move(*cls));
  }
  return archive;
}

Result<KeyedArchive> KeyedArchive::read(std::span<const uint8_t> bytes) {
  Result<PlistValue> plist = readPropertyList(bytes);
  if (!plist) return plist.error();
  return fromPropertyList(std::move(*plist));
}

// Linear search in file order, so a name repeated in "$top" resolves to its first UID.
std::optional<uint64_t> KeyedArchive::topObject(std::string_view name) const {
  for (const auto& [key, uid] : top_) {
    if (key == name) return uid;
  }
  return std::nullopt;
}

const ArchiveClass* KeyedArchive::classOf(uint64_t uid) const {
  // Returns nullptr for out-of-range UIDs, plain values and class records. The pointer refers into
  // this archive's record map.
  if (uid >= objects_.size()) return nullptr;
  const PlistValue& object = objects_[uid];
  if (!object.asDictionary() || object.find("$classname")) return nullptr;
  const PlistValue* classRef = object.find("$class");
  if (!classRef || !classRef->asUid()) return nullptr;
  auto it = classRecords_.find(classRef->asUid()->index);
  return it == classRecords_.end() ? nullptr : &it->second;
}

}  // namespace quorlith
