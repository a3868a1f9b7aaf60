#pragma once
// KeyedArchive: a keyed archive as it is stored, checked for shape but not yet decoded. The
// top dictionary says which archiver wrote it ("$archiver" = "NSKeyedArchiver", "$version" =
// 100000), names its top objects ("$top", usually just "root") and holds the object table
// ("$objects", whose element 0 is the string "$null"). Objects refer to each other by UID,
// an index into that table; UID 0 means nil. An object instance is a dictionary whose "$class"
// points to a class record naming its class and superclasses; records are shared by every
// instance of the class.
//
// fromPropertyList() checks every UID against the table and every "$class" against a class
// record, so code reading a KeyedArchive can follow UIDs without checking them again. It does
// not look for cycles: the object graph may refer back to itself (see KeyedUnarchiver).
//
//   Result<KeyedArchive> archive = KeyedArchive::read(bytes);
//   const ArchiveClass* cls = archive->classOf(1);   // the root's class, if it is an instance

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/archive/plist_value.h"
#include "platform/result/result.h"

namespace quorlith {

// A class as a class record names it: the class, its superclasses up to the root class, and
// the class hints some records carry ("NSColor" for colours, "NSFont" for fonts).
struct ArchiveClass {
  std::string name;
  std::vector<std::string> chain;
  std::vector<std::string> hints;

  // A class whose chain is name followed by superclasses.
  static ArchiveClass make(std::string name, std::vector<std::string> superclasses = {"NSObject"},
                           std::vector<std::string> hints = {});
  bool isKindOf(std::string_view className) const;
  friend bool operator==(const ArchiveClass&, const ArchiveClass&) = default;
};

class KeyedArchive {
 public:
  static constexpr std::string_view kArchiver = "NSKeyedArchiver";
  static constexpr int64_t kVersion = 100000;

  // True when the top dictionary says it is a keyed archive at all (it has "$archiver"),
  // whether or not the rest of it is sound.
  static bool claimsToBeArchive(const PlistValue& top);

  static Result<KeyedArchive> fromPropertyList(PlistValue top);
  static Result<KeyedArchive> read(std::span<const uint8_t> bytes);

  const std::string& archiver() const { return archiver_; }
  int64_t version() const { return version_; }
  const std::vector<PlistValue>& objects() const { return objects_; }
  const PlistValue& object(uint64_t uid) const { return objects_.at(uid); }
  // "$top" in file order.
  const std::vector<std::pair<std::string, uint64_t>>& topObjects() const { return top_; }
  std::optional<uint64_t> topObject(std::string_view name) const;

  // The class of the object at uid when it is an instance; nullptr for plain values.
  const ArchiveClass* classOf(uint64_t uid) const;

 private:
  std::string archiver_;
  int64_t version_ = 0;
  std::vector<PlistValue> objects_;
  std::vector<std::pair<std::string, uint64_t>> top_;
  std::unordered_map<uint64_t, ArchiveClass> classRecords_;
};

}  // namespace quorlith
