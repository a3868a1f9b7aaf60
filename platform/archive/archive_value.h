#pragma once
// ArchiveValue: the object graph a keyed archive holds, decoded into values. Plain values (nil,
// booleans, integers, reals, strings, data, dates) are copied freely; arrays, sets, dictionaries
// and object instances are shared, and sharing means identity: the same instance reached from
// two places is one object in the archive, two equal instances are two. Strings and data are
// held by a shared buffer, so copying a value never copies its payload.
//
// ArchiveObject is an instance of a class of its own (such as a layer record, a colour or a
// font): its class and its fields, each stored inline (numbers, booleans) or as a reference to
// another object (strings, collections, other instances). The encode/decode helpers are what a
// class's archiving code calls; the decode side checks types and says what was wrong.
//
//   auto layer = ArchiveObject::make("MVDrawingLayer");
//   layer->encodeString("layerName", "Text");  layer->encodeBool("visible", true);
//   Result<std::string> name = layer->decodeString("layerName");

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/archive/keyed_archive.h"
#include "platform/result/result.h"

namespace quorlith {

enum class ArchiveKind { Null, Boolean, Integer, Real, String, Data, Date, Array, Set, Dictionary, Object };
enum class Mutability { Immutable, Mutable };

// "nil", "boolean", … for messages.
std::string_view archiveKindName(ArchiveKind kind);

struct ArchiveCollection;
struct ArchiveDictionary;
class ArchiveObject;

class ArchiveValue {
 public:
  using Bytes = std::vector<uint8_t>;

  ArchiveValue() = default;  // nil
  static ArchiveValue boolean(bool value);
  static ArchiveValue integer(int64_t value);
  static ArchiveValue real(double value);
  static ArchiveValue string(std::string value);
  static ArchiveValue data(Bytes value);
  static ArchiveValue date(double secondsSince2001);
  static ArchiveValue array(std::vector<ArchiveValue> elements, Mutability mutability = Mutability::Immutable);
  static ArchiveValue set(std::vector<ArchiveValue> elements, Mutability mutability = Mutability::Immutable);
  static ArchiveValue dictionary(std::vector<std::pair<ArchiveValue, ArchiveValue>> entries,
                                 Mutability mutability = Mutability::Immutable);
  ArchiveValue(std::shared_ptr<ArchiveCollection> collection);
  ArchiveValue(std::shared_ptr<ArchiveDictionary> dictionary);
  ArchiveValue(std::shared_ptr<ArchiveObject> object);

  ArchiveKind kind() const;
  bool isNull() const { return kind() == ArchiveKind::Null; }

  // Each gives the value when it is of that kind, and nothing otherwise.
  std::optional<bool> asBool() const;
  std::optional<int64_t> asInteger() const;
  std::optional<double> asNumber() const;  // reals and integers
  std::optional<double> asDate() const;    // seconds since 2001-01-01 UTC
  const std::string* asString() const;
  const Bytes* asData() const;
  const ArchiveCollection* asArray() const;
  const ArchiveCollection* asSet() const;
  const ArchiveDictionary* asDictionary() const;
  const ArchiveObject* asObject() const;
  std::shared_ptr<ArchiveObject> sharedObject() const;

  // The class of a collection or instance; nullptr for plain values.
  const ArchiveClass* archiveClass() const;
  // What makes two references the same object: the shared collection or instance, or nullptr
  // for plain values, which have no identity.
  const void* identity() const;

 private:
  struct Date {
    double secondsSince2001;
  };
  using Storage = std::variant<std::monostate, bool, int64_t, double, std::shared_ptr<const std::string>,
                               std::shared_ptr<const Bytes>, Date, std::shared_ptr<ArchiveCollection>,
                               std::shared_ptr<ArchiveDictionary>, std::shared_ptr<ArchiveObject>>;
  Storage value_;
};

// An array or a set and its class (NSArray, NSMutableArray, NSSet, NSMutableSet, or a class
// read from a file).
struct ArchiveCollection {
  ArchiveKind kind = ArchiveKind::Array;
  ArchiveClass archiveClass;
  std::vector<ArchiveValue> elements;
};

// A dictionary and its class. Keys are usually strings; find() looks at those.
struct ArchiveDictionary {
  ArchiveClass archiveClass;
  std::vector<std::pair<ArchiveValue, ArchiveValue>> entries;

  const ArchiveValue* find(std::string_view key) const;
  // Replaces the value of a string key, or appends it.
  void set(std::string key, ArchiveValue value);

  // Typed reading; the error names the key and what was found instead.
  Result<std::string> stringForKey(std::string_view key) const;
  Result<double> numberForKey(std::string_view key) const;
};

enum class FieldStorage { Inline, Reference };

struct ArchiveField {
  std::string key;
  ArchiveValue value;
  FieldStorage storage = FieldStorage::Reference;
};

class ArchiveObject {
 public:
  explicit ArchiveObject(ArchiveClass archiveClass) : class_(std::move(archiveClass)) {}
  static std::shared_ptr<ArchiveObject> make(std::string className, std::vector<std::string> superclasses = {"NSObject"},
                                             std::vector<std::string> hints = {});

  const ArchiveClass& archiveClass() const { return class_; }
  const std::string& className() const { return class_.name; }
  bool isKindOf(std::string_view className) const { return class_.isKindOf(className); }

  // Encoding, in the order the fields should be written. Numbers, booleans and bytes are stored
  // inline; strings and objects as references. Encoding a key again replaces its value.
  void encodeBool(std::string key, bool value);
  void encodeInt32(std::string key, int32_t value);
  void encodeInt64(std::string key, int64_t value);
  void encodeFloat(std::string key, float value);
  void encodeDouble(std::string key, double value);
  void encodeBytes(std::string key, ArchiveValue::Bytes value);
  void encodeString(std::string key, std::string value);
  void encodeObject(std::string key, ArchiveValue value);  // nil allowed
  // Any value, stored as asked (used when copying fields read from a file).
  void setField(ArchiveField field);
  // Adds a field without looking for an earlier one of the same key: readers filling an object
  // from a file, whose keys are already unique, stay linear however many fields it has.
  void appendField(ArchiveField field) { fields_.push_back(std::move(field)); }

  // Decoding. A missing key or a value of another type is an error naming the class and key.
  bool containsKey(std::string_view key) const { return field(key) != nullptr; }
  const ArchiveField* field(std::string_view key) const;
  const std::vector<ArchiveField>& fields() const { return fields_; }
  Result<bool> decodeBool(std::string_view key) const;
  Result<int32_t> decodeInt32(std::string_view key) const;
  Result<int64_t> decodeInt64(std::string_view key) const;
  Result<double> decodeDouble(std::string_view key) const;  // reals and integers, inline or referenced
  Result<std::string> decodeString(std::string_view key) const;
  Result<ArchiveValue::Bytes> decodeBytes(std::string_view key) const;
  // The object stored under key; nil when the key is absent, as the platform has it.
  ArchiveValue decodeObject(std::string_view key) const;

 private:
  Result<const ArchiveValue*> require(std::string_view key) const;
  Error wrongType(std::string_view key, const ArchiveValue& found, std::string_view expected) const;

  ArchiveClass class_;
  std::vector<ArchiveField> fields_;
};

}  // namespace quorlith
