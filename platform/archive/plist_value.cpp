/*
 * Implements PlistValue over a std::variant: each factory wraps one alternative, kind() relies on
 * the variant's order matching PlistKind, and dictionaries are vectors of entries searched
 * linearly, so key order is kept and duplicate keys can exist.
 */
#include "platform/archive/plist_value.h"

#include <stdexcept>

namespace quorlith {

// Falls back to "unknown" for a value outside the enumerators.
std::string_view plistKindName(PlistKind kind) {
  switch (kind) {
    case PlistKind::Boolean: return "boolean";
    case PlistKind::Integer: return "integer";
    case PlistKind::Real: return "real";
    case PlistKind::Date: return "date";
    case PlistKind::String: return "string";
    case PlistKind::Data: return "data";
    case PlistKind::Array: return "array";
    case PlistKind::Dictionary: return "dictionary";
    case PlistKind::Uid: return "UID";
  }
  return "unknown";
}

PlistValue::PlistValue() : value_(Dictionary{}) {}
PlistValue::PlistValue(Storage value) : value_(std::move(value)) {}

PlistValue PlistValue::boolean(bool value) { return PlistValue(Storage(value)); }
PlistValue PlistValue::integer(int64_t value) { return PlistValue(Storage(value)); }
PlistValue PlistValue::real(double value) { return PlistValue(Storage(value)); }
PlistValue PlistValue::date(double secondsSince2001) { return PlistValue(Storage(PlistDate{secondsSince2001})); }
PlistValue PlistValue::string(std::string value) { return PlistValue(Storage(std::move(value))); }
PlistValue PlistValue::data(Bytes value) { return PlistValue(Storage(std::move(value))); }
PlistValue PlistValue::array(Array items) { return PlistValue(Storage(std::move(items))); }
PlistValue PlistValue::dictionary(Dictionary entries) { return PlistValue(Storage(std::move(entries))); }
PlistValue PlistValue::uid(uint64_t index) { return PlistValue(Storage(PlistUid{index})); }

PlistKind PlistValue::kind() const {
  // The variant's alternatives are listed in PlistKind's order.
  return static_cast<PlistKind>(value_.index());
}

// Linear scan returning the first matching entry; a non-dictionary also yields nullptr, so callers
// cannot tell the two cases apart.
const PlistValue* PlistValue::find(std::string_view key) const {
  const Dictionary* entries = asDictionary();
  if (!entries) return nullptr;
  for (const PlistEntry& entry : *entries) {
    if (entry.key == key) return &entry.value;
  }
  return nullptr;
}

// Throws std::logic_error on a non-dictionary. Replaces only the first entry with the key; an
// absent key is appended at the end.
void PlistValue::set(std::string key, PlistValue value) {
  Dictionary* entries = asDictionary();
  if (!entries) throw std::logic_error("PlistValue::set on a " + std::string(plistKindName(kind())));
  for (PlistEntry& entry : *entries) {
    if (entry.key == key) {
      entry.value = std::move(value);
      return;
    }
  }
  entries->push_back({std::move(key), std::move(value)});
}

// Compares the variants: kinds must match and contents be equal, so dictionaries with the same
// entries in another order are unequal.
bool operator==(const PlistValue& a, const PlistValue& b) { return a.value_ == b.value_; }

}  // namespace quorlith
