#pragma once
// PlistValue: one value of a property list, the container under keyed archives and preference
// files. Booleans, integers, reals, dates, strings (UTF-8), data, arrays, dictionaries and the
// UIDs that keyed archives use to point into their object table. Dictionaries keep their keys
// in the order they were read or set; lookups take the first match.
//
//   PlistValue top = PlistValue::dictionary({{"$version", PlistValue::integer(100000)}});
//   if (const int64_t* version = top.find("$version")->asInteger()) use(*version);

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace quorlith {

enum class PlistKind { Boolean, Integer, Real, Date, String, Data, Array, Dictionary, Uid };

// "boolean", "integer", … for messages.
std::string_view plistKindName(PlistKind kind);

struct PlistDate {
  double secondsSince2001 = 0;
  friend bool operator==(const PlistDate&, const PlistDate&) = default;
};

struct PlistUid {
  uint64_t index = 0;
  friend bool operator==(const PlistUid&, const PlistUid&) = default;
};

struct PlistEntry;

class PlistValue {
 public:
  using Bytes = std::vector<uint8_t>;
  using Array = std::vector<PlistValue>;
  using Dictionary = std::vector<PlistEntry>;

  // An empty dictionary, the usual root.
  PlistValue();

  static PlistValue boolean(bool value);
  static PlistValue integer(int64_t value);
  static PlistValue real(double value);
  static PlistValue date(double secondsSince2001);
  static PlistValue string(std::string value);
  static PlistValue data(Bytes value);
  static PlistValue array(Array items);
  static PlistValue dictionary(Dictionary entries);
  static PlistValue uid(uint64_t index);

  PlistKind kind() const;
  bool is(PlistKind k) const { return kind() == k; }

  // Each returns the stored value, or nullptr when this value is of another kind.
  const bool* asBool() const { return std::get_if<bool>(&value_); }
  const int64_t* asInteger() const { return std::get_if<int64_t>(&value_); }
  const double* asReal() const { return std::get_if<double>(&value_); }
  const PlistDate* asDate() const { return std::get_if<PlistDate>(&value_); }
  const std::string* asString() const { return std::get_if<std::string>(&value_); }
  const Bytes* asData() const { return std::get_if<Bytes>(&value_); }
  const Array* asArray() const { return std::get_if<Array>(&value_); }
  Array* asArray() { return std::get_if<Array>(&value_); }
  const Dictionary* asDictionary() const { return std::get_if<Dictionary>(&value_); }
  Dictionary* asDictionary() { return std::get_if<Dictionary>(&value_); }
  const PlistUid* asUid() const { return std::get_if<PlistUid>(&value_); }

  // Dictionary lookup; nullptr when this is not a dictionary or has no such key.
  const PlistValue* find(std::string_view key) const;
  // Replaces the value of key, or appends it; this must be a dictionary.
  void set(std::string key, PlistValue value);

  friend bool operator==(const PlistValue&, const PlistValue&);

 private:
  using Storage = std::variant<bool, int64_t, double, PlistDate, std::string, Bytes, Array, Dictionary, PlistUid>;
  explicit PlistValue(Storage value);
  Storage value_;
};

struct PlistEntry {
  std::string key;
  PlistValue value;
  friend bool operator==(const PlistEntry&, const PlistEntry&) = default;
};

}  // namespace quorlith
