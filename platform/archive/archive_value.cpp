/*
 * Holds decoded keyed-archive values as one variant: nil, boolean, integer, real, date, string,
 * data, collection (array or set), dictionary or object. Strings, data, collections, dictionaries
 * and objects sit behind shared_ptr, so copies of an ArchiveValue share one payload, and
 * identity() exposes that sharing. Collections and dictionaries carry an ArchiveClass whose name
 * and chain depend on their Mutability. ArchiveDictionary and ArchiveObject offer keyed lookup,
 * where setting an existing key replaces its value in place, and Result-returning readers whose
 * errors name the class, the key and the kind actually found.
 */
#include "platform/archive/archive_value.h"

#include <limits>

namespace quorlith {
namespace {

// A mutable class name is built by replacing the first two characters: "NSArray" becomes
// "NSMutableArray", with chain {"NSArray", "NSObject"}. Immutable classes take
// ArchiveClass::make's default superclasses.
ArchiveClass collectionClass(std::string_view base, Mutability mutability) {
  std::string name(base);
  if (mutability == Mutability::Immutable) return ArchiveClass::make(name);
  return ArchiveClass::make("NSMutable" + name.substr(2), {name, "NSObject"});
}

// Returns a raw pointer into the shared payload, or null when the variant holds a different
// alternative. The caller's ArchiveValue keeps the payload alive.
template <typename T, typename Variant>
const T* pointee(const Variant& v) {
  const auto* p = std::get_if<std::shared_ptr<T>>(&v);
  return p ? p->get() : nullptr;
}

}  // namespace

std::string_view archiveKindName(ArchiveKind kind) {
  switch (kind) {
    case ArchiveKind::Null: return "nil";
    case ArchiveKind::Boolean: return "boolean";
    case ArchiveKind::Integer: return "integer";
    case ArchiveKind::Real: return "real";
    case ArchiveKind::String: return "string";
    case ArchiveKind::Data: return "data";
    case ArchiveKind::Date: return "date";
    case ArchiveKind::Array: return "array";
    case ArchiveKind::Set: return "set";
    case ArchiveKind::Dictionary: return "dictionary";
    case ArchiveKind::Object: return "object";
  }
  return "unknown";
}

// ArchiveValue

ArchiveValue ArchiveValue::boolean(bool value) {
  ArchiveValue v;
  v.value_ = value;
  return v;
}

ArchiveValue ArchiveValue::integer(int64_t value) {
  ArchiveValue v;
  v.value_ = value;
  return v;
}

ArchiveValue ArchiveValue::real(double value) {
  ArchiveValue v;
  v.value_ = value;
  return v;
}

ArchiveValue ArchiveValue::string(std::string value) {
  ArchiveValue v;
  // The string is stored as shared and const, so every copy of this value refers to the same text.
  v.value_ = std::make_shared<const std::string>(std::move(value));
  return v;
}

ArchiveValue ArchiveValue::data(Bytes value) {
  ArchiveValue v;
  v.value_ = std::make_shared<const Bytes>(std::move(value));
  return v;
}

ArchiveValue ArchiveValue::date(double secondsSince2001) {
  ArchiveValue v;
  v.value_ = Date{secondsSince2001};
  return v;
}

ArchiveValue ArchiveValue::array(std::vector<ArchiveValue> elements, Mutability mutability) {
  // Converted to an ArchiveValue through the shared_ptr<ArchiveCollection> constructor below.
  // Arrays and sets share that representation and differ only by the collection's kind field.
  return std::make_shared<ArchiveCollection>(
      ArchiveCollection{ArchiveKind::Array, collectionClass("NSArray", mutability), std::move(elements)});
}

ArchiveValue ArchiveValue::set(std::vector<ArchiveValue> elements, Mutability mutability) {
  return std::make_shared<ArchiveCollection>(
      ArchiveCollection{ArchiveKind::Set, collectionClass("NSSet", mutability), std::move(elements)});
}

ArchiveValue ArchiveValue::dictionary(std::vector<std::pair<ArchiveValue, ArchiveValue>> entries,
                                      Mutability mutability) {
  return std::make_shared<ArchiveDictionary>(
      ArchiveDictionary{collectionClass("NSDictionary", mutability), std::move(entries)});
}

ArchiveValue::ArchiveValue(std::shared_ptr<ArchiveCollection> collection) {
  // A null pointer leaves the variant at its first alternative, so the result reads as nil rather
  // than as an empty collection.
  if (collection) value_ = std::move(collection);
}

ArchiveValue::ArchiveValue(std::shared_ptr<ArchiveDictionary> dictionary) {
  if (dictionary) value_ = std::move(dictionary);
}

ArchiveValue::ArchiveValue(std::shared_ptr<ArchiveObject> object) {
  if (object) value_ = std::move(object);
}

ArchiveKind ArchiveValue::kind() const {
  // The cases follow the order of the alternatives in value_, so reordering that variant changes
  // every kind. Index 7 is the shared collection, split into Set or Array by its own kind field.
  switch (value_.index()) {
    case 0: return ArchiveKind::Null;
    case 1: return ArchiveKind::Boolean;
    case 2: return ArchiveKind::Integer;
    case 3: return ArchiveKind::Real;
    case 4: return ArchiveKind::String;
    case 5: return ArchiveKind::Data;
    case 6: return ArchiveKind::Date;
    case 7: return std::get<7>(value_)->kind == ArchiveKind::Set ? ArchiveKind::Set : ArchiveKind::Array;
    case 8: return ArchiveKind::Dictionary;
    default: return ArchiveKind::Object;
  }
}

std::optional<bool> ArchiveValue::asBool() const {
  if (const bool* b = std::get_if<bool>(&value_)) return *b;
  return std::nullopt;
}

std::optional<int64_t> ArchiveValue::asInteger() const {
  if (const int64_t* i = std::get_if<int64_t>(&value_)) return *i;
  return std::nullopt;
}

// Integers are widened as well, so a real field stored as an integer still reads as a number.
// Integers beyond 2^53 may round.
std::optional<double> ArchiveValue::asNumber() const {
  if (const double* d = std::get_if<double>(&value_)) return *d;
  if (const int64_t* i = std::get_if<int64_t>(&value_)) return static_cast<double>(*i);
  return std::nullopt;
}

std::optional<double> ArchiveValue::asDate() const {
  if (const Date* d = std::get_if<Date>(&value_)) return d->secondsSince2001;
  return std::nullopt;
}

const std::string* ArchiveValue::asString() const { return pointee<const std::string>(value_); }
const ArchiveValue::Bytes* ArchiveValue::asData() const { return pointee<const Bytes>(value_); }

// Arrays and sets hold the same alternative, so the kind check is what keeps a set from reading as
// an array, and the reverse in asSet.
const ArchiveCollection* ArchiveValue::asArray() const {
  return kind() == ArchiveKind::Array ? pointee<ArchiveCollection>(value_) : nullptr;
}

const ArchiveCollection* ArchiveValue::asSet() const {
  return kind() == ArchiveKind::Set ? pointee<ArchiveCollection>(value_) : nullptr;
}

const ArchiveDictionary* ArchiveValue::asDictionary() const { return pointee<ArchiveDictionary>(value_); }
const ArchiveObject* ArchiveValue::asObject() const { return pointee<ArchiveObject>(value_); }

// Unlike asObject, returns an owning pointer, so the caller can keep the object alive past this
// value. It is null for every other kind.
std::shared_ptr<ArchiveObject> ArchiveValue::sharedObject() const {
  const auto* p = std::get_if<std::shared_ptr<ArchiveObject>>(&value_);
  return p ? *p : nullptr;
}

// Null for plain values; only collections, dictionaries and objects have a class.
const ArchiveClass* ArchiveValue::archiveClass() const {
  if (const ArchiveCollection* c = pointee<ArchiveCollection>(value_)) return &c->archiveClass;
  if (const ArchiveDictionary* d = asDictionary()) return &d->archiveClass;
  if (const ArchiveObject* o = asObject()) return &o->archiveClass();
  return nullptr;
}

// The payload's address, so two copies of the same collection, dictionary or object give the same
// identity, while equal but separately built ones do not. Plain values give null.
const void* ArchiveValue::identity() const {
  if (const ArchiveCollection* c = pointee<ArchiveCollection>(value_)) return c;
  if (const ArchiveDictionary* d = asDictionary()) return d;
  if (const ArchiveObject* o = asObject()) return o;
  return nullptr;
}

// ArchiveDictionary

const ArchiveValue* ArchiveDictionary::find(std::string_view key) const {
  // A linear scan that returns the first match. Entries with non-string keys are never found by
  // name.
  for (const auto& [k, v] : entries) {
    if (const std::string* s = k.asString(); s && *s == key) return &v;
  }
  return nullptr;
}

// An existing string key keeps its position and gets the new value; a new key is appended, so the
// entry order stays the order in which keys were first set.
void ArchiveDictionary::set(std::string key, ArchiveValue value) {
  for (auto& [k, v] : entries) {
    if (const std::string* s = k.asString(); s && *s == key) {
      v = std::move(value);
      return;
    }
  }
  entries.emplace_back(ArchiveValue::string(std::move(key)), std::move(value));
}

Result<std::string> ArchiveDictionary::stringForKey(std::string_view key) const {
  const ArchiveValue* v = find(key);
  if (!v) return Error{archiveClass.name + " has no \"" + std::string(key) + "\""};
  if (const std::string* s = v->asString()) return *s;
  return Error{archiveClass.name + " \"" + std::string(key) + "\" is a " +
               std::string(archiveKindName(v->kind())) + ", not a string"};
}

// Like stringForKey, but integers are accepted too and widened to double.
Result<double> ArchiveDictionary::numberForKey(std::string_view key) const {
  const ArchiveValue* v = find(key);
  if (!v) return Error{archiveClass.name + " has no \"" + std::string(key) + "\""};
  if (std::optional<double> n = v->asNumber()) return *n;
  return Error{archiveClass.name + " \"" + std::string(key) + "\" is a " +
               std::string(archiveKindName(v->kind())) + ", not a number"};
}

// ArchiveObject

std::shared_ptr<ArchiveObject> ArchiveObject::make(std::string className, std::vector<std::string> superclasses,
                                                   std::vector<std::string> hints) {
  return std::make_shared<ArchiveObject>(
      ArchiveClass::make(std::move(className), std::move(superclasses), std::move(hints)));
}

// Setting a key that is already present replaces that field at its original position, so an object
// never holds two fields with the same key.
void ArchiveObject::setField(ArchiveField field) {
  for (ArchiveField& existing : fields_) {
    if (existing.key == field.key) {
      existing = std::move(field);
      return;
    }
  }
  fields_.push_back(std::move(field));
}

void ArchiveObject::encodeBool(std::string key, bool value) {
  setField({std::move(key), ArchiveValue::boolean(value), FieldStorage::Inline});
}

void ArchiveObject::encodeInt32(std::string key, int32_t value) {
  setField({std::move(key), ArchiveValue::integer(value), FieldStorage::Inline});
}

void ArchiveObject::encodeInt64(std::string key, int64_t value) {
  setField({std::move(key), ArchiveValue::integer(value), FieldStorage::Inline});
}

void ArchiveObject::encodeFloat(std::string key, float value) {
  // Widened exactly, so the writer stores it back as a 32-bit real.
  setField({std::move(key), ArchiveValue::real(static_cast<double>(value)), FieldStorage::Inline});
}

void ArchiveObject::encodeDouble(std::string key, double value) {
  setField({std::move(key), ArchiveValue::real(value), FieldStorage::Inline});
}

void ArchiveObject::encodeBytes(std::string key, ArchiveValue::Bytes value) {
  setField({std::move(key), ArchiveValue::data(std::move(value)), FieldStorage::Inline});
}

void ArchiveObject::encodeString(std::string key, std::string value) {
  // Strings and objects are marked Reference, while numbers, booleans and bytes are marked Inline.
  setField({std::move(key), ArchiveValue::string(std::move(value)), FieldStorage::Reference});
}

void ArchiveObject::encodeObject(std::string key, ArchiveValue value) {
  setField({std::move(key), std::move(value), FieldStorage::Reference});
}

const ArchiveField* ArchiveObject::field(std::string_view key) const {
  for (const ArchiveField& f : fields_) {
    if (f.key == key) return &f;
  }
  return nullptr;
}

Error ArchiveObject::wrongType(std::string_view key, const ArchiveValue& found, std::string_view expected) const {
  return Error{className() + " \"" + std::string(key) + "\" is a " + std::string(archiveKindName(found.kind())) +
               ", not " + std::string(expected)};
}

// Shared by the typed decoders: a missing key is an error naming the class and the key, and each
// decoder then checks the kind itself.
Result<const ArchiveValue*> ArchiveObject::require(std::string_view key) const {
  const ArchiveField* f = field(key);
  if (!f) return Error{className() + " has no \"" + std::string(key) + "\""};
  return &f->value;
}

Result<bool> ArchiveObject::decodeBool(std::string_view key) const {
  Result<const ArchiveValue*> v = require(key);
  if (!v) return v.error();
  if (std::optional<bool> b = (*v)->asBool()) return *b;
  return wrongType(key, **v, "a boolean");
}

Result<int64_t> ArchiveObject::decodeInt64(std::string_view key) const {
  Result<const ArchiveValue*> v = require(key);
  if (!v) return v.error();
  if (std::optional<int64_t> i = (*v)->asInteger()) return *i;
  return wrongType(key, **v, "an integer");
}

Result<int32_t> ArchiveObject::decodeInt32(std::string_view key) const {
  Result<int64_t> wide = decodeInt64(key);
  if (!wide) return wide.error();
  // Example: a stored 3000000000 passes decodeInt64 but fails here, rather than wrapping to a
  // negative int32_t.
  if (*wide < std::numeric_limits<int32_t>::min() || *wide > std::numeric_limits<int32_t>::max())
    return Error{className() + " \"" + std::string(key) + "\" is " + std::to_string(*wide) +
                 ", too large for a 32-bit integer"};
  return static_cast<int32_t>(*wide);
}

Result<double> ArchiveObject::decodeDouble(std::string_view key) const {
  Result<const ArchiveValue*> v = require(key);
  if (!v) return v.error();
  // asNumber also accepts integers, so decodeDouble succeeds for whole numbers stored as integers.
  if (std::optional<double> d = (*v)->asNumber()) return *d;
  return wrongType(key, **v, "a number");
}

Result<std::string> ArchiveObject::decodeString(std::string_view key) const {
  Result<const ArchiveValue*> v = require(key);
  if (!v) return v.error();
  if (const std::string* s = (*v)->asString()) return *s;
  return wrongType(key, **v, "a string");
}

Result<ArchiveValue::Bytes> ArchiveObject::decodeBytes(std::string_view key) const {
  Result<const ArchiveValue*> v = require(key);
  if (!v) return v.error();
  if (const ArchiveValue::Bytes* b = (*v)->asData()) return *b;
  return wrongType(key, **v, "data");
}

ArchiveValue ArchiveObject::decodeObject(std::string_view key) const {
  // Unlike the typed decoders, a missing key gives a nil value rather than an error, and a present
  // value of any kind is returned as it is.
  const ArchiveField* f = field(key);
  return f ? f->value : ArchiveValue();
}

}  // namespace quorlith
