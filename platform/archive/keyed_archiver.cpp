/*
 * Flattens an ArchiveValue graph into a keyed archive's object table. GraphWriter starts the table
 * with "$null" and gives each value a UID by appending it. Shared collections and instances are
 * remembered by identity, strings by text and class records by class name, so each of these is
 * written once. archivePropertyList() encodes the top objects through one writer, then wraps the
 * table with the version, archiver name and "$top" UIDs that KeyedArchive::fromPropertyList()
 * requires.
 */
#include "platform/archive/keyed_archiver.h"

#include <unordered_map>

namespace quorlith {
namespace {

// A key starting with "$" gets one more, so a field named "$class" becomes "$$class" and cannot
// clash with the record's own "$class".
std::string escapedKey(const std::string& key) { return !key.empty() && key[0] == '$' ? "$" + key : key; }

PlistValue stringArray(const std::vector<std::string>& names) {
  PlistValue::Array items;
  for (const std::string& name : names) items.push_back(PlistValue::string(name));
  return PlistValue::array(std::move(items));
}

class GraphWriter {
 public:
  GraphWriter() { objects_.push_back(PlistValue::string("$null")); }

  uint64_t encode(const ArchiveValue& value) {
    // A collection or instance already met returns its UID, which was reserved before its
    // contents, so a graph that refers back to itself stops here instead of recursing.
    if (const void* id = value.identity()) {
      if (auto it = shared_.find(id); it != shared_.end()) return it->second;
    }
    switch (value.kind()) {
      case ArchiveKind::Null: return 0;
      case ArchiveKind::String: return encodeString(*value.asString());
      case ArchiveKind::Boolean:
      case ArchiveKind::Integer:
      case ArchiveKind::Real:
      // Booleans, numbers and data are appended anew each time; among plain values only strings
      // are shared by content.
      case ArchiveKind::Data: return append(plain(value));
      case ArchiveKind::Date: return encodeDate(*value.asDate());
      case ArchiveKind::Array:
      case ArchiveKind::Set: return encodeCollection(value);
      case ArchiveKind::Dictionary: return encodeDictionary(value);
      case ArchiveKind::Object: return encodeInstance(value);
    }
    return 0;
  }

  std::vector<PlistValue> take() { return std::move(objects_); }

 private:
  static PlistValue plain(const ArchiveValue& value) {
    switch (value.kind()) {
      case ArchiveKind::Boolean: return PlistValue::boolean(*value.asBool());
      case ArchiveKind::Integer: return PlistValue::integer(*value.asInteger());
      case ArchiveKind::Real: return PlistValue::real(*value.asNumber());
      case ArchiveKind::String: return PlistValue::string(*value.asString());
      case ArchiveKind::Data: return PlistValue::data(*value.asData());
      case ArchiveKind::Date: return PlistValue::date(*value.asDate());
      default: return PlistValue::uid(0);
    }
  }

  // Inline storage needs both the field's request and a plain kind, so a nil or a collection
  // marked Inline is still written as a UID.
  static bool storesInline(const ArchiveField& field) {
    if (field.storage != FieldStorage::Inline) return false;
    switch (field.value.kind()) {
      case ArchiveKind::Boolean:
      case ArchiveKind::Integer:
      case ArchiveKind::Real:
      case ArchiveKind::String:
      case ArchiveKind::Data:
      case ArchiveKind::Date: return true;
      default: return false;  // collections and instances are always objects of their own
    }
  }

  uint64_t append(PlistValue object) {
    objects_.push_back(std::move(object));
    return objects_.size() - 1;
  }

  // Takes the next index for an object whose contents are encoded after it.
  uint64_t reserve(const void* identity) {
    uint64_t uid = append(PlistValue());
    shared_.emplace(identity, uid);
    return uid;
  }

  uint64_t encodeString(const std::string& text) {
    // Equal strings reached from different places share one object; two fields both holding "Text"
    // point to the same UID.
    if (auto it = strings_.find(text); it != strings_.end()) return it->second;
    uint64_t uid = append(PlistValue::string(text));
    strings_.emplace(text, uid);
    return uid;
  }

  uint64_t encodeDate(double seconds) {
    // The date's slot is taken before its class record, so on first use the date sits one index
    // before the NSDate record.
    uint64_t uid = append(PlistValue());
    PlistValue record;
    record.set("NS.time", PlistValue::real(seconds));
    record.set("$class", PlistValue::uid(classRecord(ArchiveClass::make("NSDate"))));
    objects_[uid] = std::move(record);
    return uid;
  }

  PlistValue uidsOf(const std::vector<ArchiveValue>& values) {
    PlistValue::Array uids;
    uids.reserve(values.size());
    for (const ArchiveValue& v : values) uids.push_back(PlistValue::uid(encode(v)));
    return PlistValue::array(std::move(uids));
  }

  uint64_t encodeCollection(const ArchiveValue& value) {
    // Arrays and sets are written the same way; only their class record tells them apart.
    const ArchiveCollection& collection = value.kind() == ArchiveKind::Set ? *value.asSet() : *value.asArray();
    uint64_t uid = reserve(value.identity());
    PlistValue record;
    record.set("NS.objects", uidsOf(collection.elements));
    record.set("$class", PlistValue::uid(classRecord(collection.archiveClass)));
    objects_[uid] = std::move(record);
    return uid;
  }

  uint64_t encodeDictionary(const ArchiveValue& value) {
    const ArchiveDictionary& dictionary = *value.asDictionary();
    uint64_t uid = reserve(value.identity());
    // All keys first, then all values, as the platform's dictionaries encode themselves.
    std::vector<ArchiveValue> keys;
    std::vector<ArchiveValue> values;
    for (const auto& [k, v] : dictionary.entries) {
      keys.push_back(k);
      values.push_back(v);
    }
    PlistValue record;
    // keys[i] and objects[i] form one entry, so both lists must keep the order of the entries.
    record.set("NS.keys", uidsOf(keys));
    record.set("NS.objects", uidsOf(values));
    record.set("$class", PlistValue::uid(classRecord(dictionary.archiveClass)));
    objects_[uid] = std::move(record);
    return uid;
  }

  uint64_t encodeInstance(const ArchiveValue& value) {
    const ArchiveObject& object = *value.asObject();
    uint64_t uid = reserve(value.identity());
    PlistValue record;
    // Fields keep their encoding order and are appended without looking for an existing key.
    // "$class" is added after them.
    for (const ArchiveField& field : object.fields()) {
      PlistValue stored = storesInline(field) ? plain(field.value) : PlistValue::uid(encode(field.value));
      record.asDictionary()->push_back({escapedKey(field.key), std::move(stored)});
    }
    record.set("$class", PlistValue::uid(classRecord(object.archiveClass())));
    objects_[uid] = std::move(record);
    return uid;
  }

  uint64_t classRecord(const ArchiveClass& cls) {
    // Records are shared by name alone, so a later class with the same name but another chain
    // reuses the first record.
    if (auto it = classes_.find(cls.name); it != classes_.end()) return it->second;
    PlistValue record;
    record.set("$classname", PlistValue::string(cls.name));
    // An empty chain falls back to the name alone, as the reader does.
    record.set("$classes", stringArray(cls.chain.empty() ? std::vector<std::string>{cls.name} : cls.chain));
    if (!cls.hints.empty()) record.set("$classhints", stringArray(cls.hints));
    uint64_t uid = append(std::move(record));
    classes_.emplace(cls.name, uid);
    return uid;
  }

  std::vector<PlistValue> objects_;
  std::unordered_map<const void*, uint64_t> shared_;
  std::unordered_map<std::string, uint64_t> strings_;
  std::unordered_map<std::string, uint64_t> classes_;
};

}  // namespace

PlistValue KeyedArchiver::archivePropertyList(const std::vector<std::pair<std::string, ArchiveValue>>& topObjects) {
  GraphWriter writer;
  PlistValue top;
  // All top objects go through one writer, so a value reachable from two top names is written
  // once.
  for (const auto& [name, value] : topObjects) top.set(name, PlistValue::uid(writer.encode(value)));
  PlistValue archive;
  archive.set("$version", PlistValue::integer(100000));
  archive.set("$objects", PlistValue::array(writer.take()));
  archive.set("$archiver", PlistValue::string("NSKeyedArchiver"));
  archive.set("$top", std::move(top));
  return archive;
}

PlistValue KeyedArchiver::archivePropertyList(const ArchiveValue& root) { return archivePropertyList({{"root", root}}); }

std::vector<uint8_t> KeyedArchiver::archive(const ArchiveValue& root, PlistFormat format) {
  return writePropertyList(archivePropertyList(root), format);
}

}  // namespace quorlith
