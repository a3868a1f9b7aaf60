/*
 * Turns a keyed archive's object table into ArchiveValue trees. GraphReader starts at one UID and
 * follows UIDs depth-first. Entries with a class become built-in values (arrays, sets,
 * dictionaries, strings, data, dates) or ArchiveObject instances with their fields, and plain
 * property-list entries are converted directly. Each UID's state is tracked as unseen, in progress
 * or done: a done entry is returned from its cache, and one met while still in progress is
 * reported as a cycle. The KeyedUnarchiver calls find a top object or UID, run a reader and pass
 * its errors back; decodeAll shares one reader across all top objects.
 */
#include "platform/archive/keyed_unarchiver.h"

#include "platform/archive/property_list_io.h"

namespace quorlith {
namespace {

// The built-in class families that decode to plain values; None keeps the instance as an
// ArchiveObject.
enum class Builtin { None, Array, Set, Dictionary, String, Data, Date };

// Matches exact names only, so a subclass with another name falls to None; the mutable and
// immutable names map to the same family.
Builtin builtinFor(const std::string& className) {
  if (className == "NSArray" || className == "NSMutableArray") return Builtin::Array;
  if (className == "NSSet" || className == "NSMutableSet") return Builtin::Set;
  if (className == "NSDictionary" || className == "NSMutableDictionary") return Builtin::Dictionary;
  if (className == "NSString" || className == "NSMutableString") return Builtin::String;
  if (className == "NSData" || className == "NSMutableData") return Builtin::Data;
  if (className == "NSDate") return Builtin::Date;
  return Builtin::None;
}

// Drops one leading "$" from keys beginning with "$$": "$$class" becomes "$class", while "$foo"
// and "name" are left as they are.
std::string unescapedKey(const std::string& key) { return key.rfind("$$", 0) == 0 ? key.substr(1) : key; }

class GraphReader {
 public:
  // Both vectors are indexed by UID and sized to the object table, so each entry has one state and
  // one cached result.
  explicit GraphReader(const KeyedArchive& archive)
      : archive_(archive), state_(archive.objects().size(), kUnseen), decoded_(archive.objects().size()) {}

  // UID 0 yields an empty ArchiveValue without reading the table. An entry is marked in progress
  // before its contents are decoded and marked done only after success, so meeting it again while
  // in progress means it contains itself.
  Result<ArchiveValue> decodeUid(uint64_t uid, int depth) {
    if (uid == 0) return ArchiveValue();
    if (state_[uid] == kDone) return decoded_[uid];
    if (state_[uid] == kInProgress)
      return Error{"object " + std::to_string(uid) + " contains itself (a reference cycle)"};
    // depth grows by one per UID followed and per container level, so this limit bounds both this
    // reader's recursion and the nesting of the result.
    if (depth > PlistLimits::kMaxDepth)
      return Error{"objects are nested more than " + std::to_string(PlistLimits::kMaxDepth) + " levels deep"};
    state_[uid] = kInProgress;
    Result<ArchiveValue> value = decodeTableEntry(uid, depth);
    if (!value) return value;
    decoded_[uid] = *value;
    state_[uid] = kDone;
    return value;
  }

 private:
  // Builds messages like "object 7 (Foo) has no …", naming the class only when the entry is an
  // instance.
  Error where(uint64_t uid, const std::string& why) const {
    const ArchiveClass* cls = archive_.classOf(uid);
    return Error{"object " + std::to_string(uid) + (cls ? " (" + cls->name + ")" : std::string()) + " " + why};
  }

  // An entry with a class is an instance; one without a class but with "$classname" is itself a
  // class record; anything else is a plain value stored in the table.
  Result<ArchiveValue> decodeTableEntry(uint64_t uid, int depth) {
    const PlistValue& stored = archive_.object(uid);
    if (const ArchiveClass* cls = archive_.classOf(uid)) return decodeInstance(uid, *cls, depth);
    if (stored.find("$classname")) return where(uid, "is a class record, not a value");
    return decodeStored(stored, depth);
  }

  // A value as it sits in the table or in a field: a UID to follow, or a value in place.
  Result<ArchiveValue> decodeStored(const PlistValue& stored, int depth) {
    switch (stored.kind()) {
      // Following a UID costs one level, so chains of references count toward the limit like
      // nested containers.
      case PlistKind::Uid: return decodeUid(stored.asUid()->index, depth + 1);
      case PlistKind::Boolean: return ArchiveValue::boolean(*stored.asBool());
      case PlistKind::Integer: return ArchiveValue::integer(*stored.asInteger());
      case PlistKind::Real: return ArchiveValue::real(*stored.asReal());
      case PlistKind::String: return ArchiveValue::string(*stored.asString());
      case PlistKind::Data: return ArchiveValue::data(*stored.asData());
      case PlistKind::Date: return ArchiveValue::date(stored.asDate()->secondsSince2001);
      case PlistKind::Array: {
        Result<std::vector<ArchiveValue>> items = decodeList(*stored.asArray(), depth);
        if (!items) return items.error();
        return ArchiveValue::array(std::move(*items));
      }
      // A dictionary without a class is read as-is: its keys become string values and its entries
      // keep their stored order.
      case PlistKind::Dictionary: {
        std::vector<std::pair<ArchiveValue, ArchiveValue>> entries;
        for (const PlistEntry& entry : *stored.asDictionary()) {
          Result<ArchiveValue> v = decodeStored(entry.value, depth + 1);
          if (!v) return v;
          entries.emplace_back(ArchiveValue::string(entry.key), std::move(*v));
        }
        return ArchiveValue::dictionary(std::move(entries));
      }
    }
    return ArchiveValue();
  }

  // Items are decoded one level deeper than the list; the first failing item ends the loop with
  // its error.
  Result<std::vector<ArchiveValue>> decodeList(const PlistValue::Array& list, int depth) {
    std::vector<ArchiveValue> items;
    items.reserve(list.size());
    for (const PlistValue& item : list) {
      Result<ArchiveValue> v = decodeStored(item, depth + 1);
      if (!v) return v.error();
      items.push_back(std::move(*v));
    }
    return items;
  }

  // A missing key or a value that is not an array is an error naming the object and the key.
  Result<std::vector<ArchiveValue>> decodeListField(uint64_t uid, const PlistValue& stored, const char* key,
                                                    int depth) {
    const PlistValue* list = stored.find(key);
    if (!list || !list->asArray()) return where(uid, std::string("has no \"") + key + "\" array");
    return decodeList(*list->asArray(), depth);
  }

  Result<ArchiveValue> decodeInstance(uint64_t uid, const ArchiveClass& cls, int depth) {
    const PlistValue& stored = archive_.object(uid);
    switch (builtinFor(cls.name)) {
      case Builtin::Array:
      case Builtin::Set: {
        Result<std::vector<ArchiveValue>> items = decodeListField(uid, stored, "NS.objects", depth);
        if (!items) return items.error();
        // Arrays and sets share the "NS.objects" layout; only the kind differs, and the class is
        // kept on the collection.
        ArchiveKind kind = builtinFor(cls.name) == Builtin::Set ? ArchiveKind::Set : ArchiveKind::Array;
        return ArchiveValue(std::make_shared<ArchiveCollection>(ArchiveCollection{kind, cls, std::move(*items)}));
      }
      case Builtin::Dictionary: return decodeDictionary(uid, cls, depth);
      case Builtin::String: return decodeWrapped(uid, "NS.string", ArchiveKind::String, depth);
      case Builtin::Data: return decodeWrapped(uid, "NS.data", ArchiveKind::Data, depth);
      // NS.time may be a real or an integer; an integer 5 becomes the date 5.0. Any other kind, or
      // no key, is an error.
      case Builtin::Date: {
        const PlistValue* time = stored.find("NS.time");
        if (time && time->asReal()) return ArchiveValue::date(*time->asReal());
        if (time && time->asInteger()) return ArchiveValue::date(static_cast<double>(*time->asInteger()));
        return where(uid, "has no \"NS.time\" number");
      }
      case Builtin::None: break;
    }
    // Any other class becomes an ArchiveObject whose fields follow the stored key order, skipping
    // "$class".
    auto object = std::make_shared<ArchiveObject>(cls);
    for (const PlistEntry& entry : *stored.asDictionary()) {
      if (entry.key == "$class") continue;
      Result<ArchiveValue> value = decodeStored(entry.value, depth);
      if (!value) return value;
      // Records whether the field was stored as a UID or in place.
      FieldStorage storage = entry.value.asUid() ? FieldStorage::Reference : FieldStorage::Inline;
      object->appendField({unescapedKey(entry.key), std::move(*value), storage});
    }
    return ArchiveValue(std::move(object));
  }

  // Keys and values are decoded as two parallel lists and paired by position; 3 keys with 2 values
  // is an error, not a shortened dictionary.
  Result<ArchiveValue> decodeDictionary(uint64_t uid, const ArchiveClass& cls, int depth) {
    const PlistValue& stored = archive_.object(uid);
    Result<std::vector<ArchiveValue>> keys = decodeListField(uid, stored, "NS.keys", depth);
    if (!keys) return keys.error();
    Result<std::vector<ArchiveValue>> values = decodeListField(uid, stored, "NS.objects", depth);
    if (!values) return values.error();
    if (keys->size() != values->size())
      return where(uid, "has " + std::to_string(keys->size()) + " keys but " + std::to_string(values->size()) +
                            " values");
    auto dictionary = std::make_shared<ArchiveDictionary>();
    dictionary->archiveClass = cls;
    dictionary->entries.reserve(keys->size());
    for (size_t i = 0; i < keys->size(); ++i) dictionary->entries.emplace_back((*keys)[i], (*values)[i]);
    return ArchiveValue(std::move(dictionary));
  }

  // NSString and NSData subclasses keep their contents under one key, in place or by UID.
  Result<ArchiveValue> decodeWrapped(uint64_t uid, const char* key, ArchiveKind expected, int depth) {
    // The contents are checked after decoding: an NSString whose "NS.string" resolves to data is
    // an error naming both kinds.
    const PlistValue* stored = archive_.object(uid).find(key);
    if (!stored) return where(uid, std::string("has no \"") + key + "\"");
    Result<ArchiveValue> value = decodeStored(*stored, depth);
    if (!value) return value;
    if (value->kind() != expected)
      return where(uid, std::string("has a ") + std::string(archiveKindName(value->kind())) + " for \"" + key +
                            "\", not a " + std::string(archiveKindName(expected)));
    return value;
  }

  // Per-UID markers in state_; kInProgress is what detects a cycle.
  static constexpr uint8_t kUnseen = 0;
  static constexpr uint8_t kInProgress = 1;
  static constexpr uint8_t kDone = 2;

  const KeyedArchive& archive_;
  std::vector<uint8_t> state_;
  std::vector<ArchiveValue> decoded_;
};

}  // namespace

// The UID is checked against the table before it is used as an index; a fresh reader means nothing
// is shared with other calls.
Result<ArchiveValue> KeyedUnarchiver::decodeObject(const KeyedArchive& archive, uint64_t uid) {
  if (uid >= archive.objects().size())
    return Error{"UID " + std::to_string(uid) + " is out of range (the archive has " +
                 std::to_string(archive.objects().size()) + " objects)"};
  return GraphReader(archive).decodeUid(uid, 0);
}

Result<ArchiveValue> KeyedUnarchiver::decode(const KeyedArchive& archive, std::string_view topName) {
  std::optional<uint64_t> uid = archive.topObject(topName);
  if (!uid) return Error{"the archive has no top object \"" + std::string(topName) + "\""};
  return GraphReader(archive).decodeUid(*uid, 0);
}

// One reader serves every top object, so an object reached from two top objects is decoded once;
// the first failure ends the whole call.
Result<std::vector<std::pair<std::string, ArchiveValue>>> KeyedUnarchiver::decodeAll(const KeyedArchive& archive) {
  GraphReader reader(archive);
  std::vector<std::pair<std::string, ArchiveValue>> values;
  for (const auto& [name, uid] : archive.topObjects()) {
    Result<ArchiveValue> value = reader.decodeUid(uid, 0);
    if (!value) return value.error();
    values.emplace_back(name, std::move(*value));
  }
  return values;
}

Result<ArchiveValue> KeyedUnarchiver::unarchive(std::span<const uint8_t> bytes, std::string_view topName) {
  Result<KeyedArchive> archive = KeyedArchive::read(bytes);
  if (!archive) return archive.error();
  return decode(*archive, topName);
}

Result<ArchiveValue> KeyedUnarchiver::unarchiveFile(const std::filesystem::path& path, std::string_view topName) {
  Result<std::vector<uint8_t>> bytes = readFileBytes(path);
  if (!bytes) return bytes.error();
  Result<ArchiveValue> value = unarchive(*bytes, topName);
  // Prefixes the path to decoding errors; errors from reading the file are returned unchanged.
  if (!value) return Error{path.string() + ": " + value.error().message};
  return value;
}

}  // namespace quorlith
