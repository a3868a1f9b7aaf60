/*
 * Converts property-list bytes to and from PlistValue trees through libplist. Reading screens the
 * input first (size cap, format sniffing, a check on the raw bytes), lets libplist parse it into a
 * node tree, then walks that tree recursively with a depth counter and copies each node into a
 * PlistValue, so the libplist tree can be freed as soon as the walk ends. Writing goes the other
 * way: toNode builds a libplist tree, which is serialised as binary or XML and copied into a byte
 * vector.
 */
#include "platform/archive/property_list_io.h"

#include <plist/plist.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "platform/archive/plist_checks.h"
#include "platform/archive/utf8_text.h"

namespace quorlith {
namespace {

// Only this exact header counts as binary; other "bplist" versions are reported separately by
// readPropertyList.
constexpr std::string_view kBinaryMagic = "bplist00";

// Owns a whole libplist tree: freeing the root frees every node below it.
struct NodeDeleter {
  void operator()(void* node) const { plist_free(static_cast<plist_t>(node)); }
};
using Node = std::unique_ptr<void, NodeDeleter>;

// Frees what libplist's iterators and getters hand back with malloc.
struct FreeDeleter {
  void operator()(void* p) const { std::free(p); }
};

Error tooDeep() {
  return Error{"property list nests arrays and dictionaries more than " + std::to_string(PlistLimits::kMaxDepth) +
               " levels deep"};
}

// Declared ahead because the array and dictionary readers call back into it.
Result<PlistValue> fromNode(plist_t node, PlistFormat format, int depth);

// Children are read at depth + 1, so fromNode can refuse a list that nests too deep before walking
// further. The first failing child ends the walk and its error is returned, with the iterator
// still freed by its owner.
Result<PlistValue> fromArrayNode(plist_t node, PlistFormat format, int depth) {
  PlistValue::Array items;
  items.reserve(plist_array_get_size(node));
  plist_array_iter raw = nullptr;
  plist_array_new_iter(node, &raw);
  std::unique_ptr<void, FreeDeleter> iter(raw);
  for (;;) {
    plist_t item = nullptr;
    plist_array_next_item(node, raw, &item);
    if (!item) break;
    Result<PlistValue> value = fromNode(item, format, depth + 1);
    if (!value) return value;
    items.push_back(std::move(*value));
  }
  return PlistValue::array(std::move(items));
}

Result<PlistValue> fromDictionaryNode(plist_t node, PlistFormat format, int depth) {
  PlistValue::Dictionary entries;
  entries.reserve(plist_dict_get_size(node));
  plist_dict_iter raw = nullptr;
  plist_dict_new_iter(node, &raw);
  std::unique_ptr<void, FreeDeleter> iter(raw);
  for (;;) {
    char* rawKey = nullptr;
    plist_t item = nullptr;
    plist_dict_next_item(node, raw, &rawKey, &item);
    // Taken over before the end check so the key is freed on every pass, including the last one
    // where it may be null.
    std::unique_ptr<char, FreeDeleter> key(rawKey);
    if (!item) break;
    Result<PlistValue> value = fromNode(item, format, depth + 1);
    if (!value) return value;
    entries.push_back({key ? std::string(key.get()) : std::string(), std::move(*value)});
  }
  // XML has no UID element: the writer spells one as a dictionary holding only "CF$UID".
  if (format == PlistFormat::Xml && entries.size() == 1 && entries[0].key == "CF$UID") {
    // For example a dictionary whose only key is CF$UID with integer 3 becomes uid 3; with -1, or
    // with any second key, it stays a dictionary. Binary lists carry UIDs natively, so only XML is
    // mapped.
    if (const int64_t* index = entries[0].value.asInteger(); index && *index >= 0)
      return PlistValue::uid(static_cast<uint64_t>(*index));
  }
  return PlistValue::dictionary(std::move(entries));
}

Result<PlistValue> fromNode(plist_t node, PlistFormat format, int depth) {
  // The root is depth 0, so with a limit of 512 a value inside 513 nested arrays is refused,
  // whether it is a scalar or a container.
  if (depth > PlistLimits::kMaxDepth) return tooDeep();
  switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
      uint8_t value = 0;
      plist_get_bool_val(node, &value);
      return PlistValue::boolean(value != 0);
    }
    case PLIST_UINT: {
      // libplist keeps every integer as 64 unsigned bits; negative ones come back in two's complement.
      uint64_t value = 0;
      plist_get_uint_val(node, &value);
      // The cast restores the sign, so a stored 0xFFFFFFFFFFFFFFFF reads as -1; toNode casts back
      // the same way.
      return PlistValue::integer(static_cast<int64_t>(value));
    }
    case PLIST_REAL: {
      double value = 0;
      plist_get_real_val(node, &value);
      return PlistValue::real(value);
    }
    case PLIST_DATE: {
      int32_t seconds = 0;
      int32_t micros = 0;
      plist_get_date_val(node, &seconds, &micros);
      // Whole seconds plus microseconds: 10 and 250000 give 10.25.
      return PlistValue::date(seconds + micros / 1e6);
    }
    case PLIST_STRING:
    case PLIST_KEY: {
      uint64_t length = 0;
      const char* text = plist_get_string_ptr(node, &length);
      return PlistValue::string(text ? std::string(text, length) : std::string());
    }
    case PLIST_DATA: {
      uint64_t length = 0;
      const char* bytes = plist_get_data_ptr(node, &length);
      const auto* begin = reinterpret_cast<const uint8_t*>(bytes);
      return PlistValue::data(bytes ? PlistValue::Bytes(begin, begin + length) : PlistValue::Bytes());
    }
    case PLIST_UID: {
      uint64_t value = 0;
      plist_get_uid_val(node, &value);
      return PlistValue::uid(value);
    }
    case PLIST_ARRAY:
      return fromArrayNode(node, format, depth);
    case PLIST_DICT:
      return fromDictionaryNode(node, format, depth);
    case PLIST_NONE:
      break;
  }
  return Error{"property list holds a value of an unknown type"};
}

plist_t toNode(const PlistValue& value) {
  switch (value.kind()) {
    case PlistKind::Boolean: return plist_new_bool(*value.asBool() ? 1 : 0);
    case PlistKind::Integer: return plist_new_uint(static_cast<uint64_t>(*value.asInteger()));
    case PlistKind::Real: return plist_new_real(*value.asReal());
    case PlistKind::Date: {
      double seconds = value.asDate()->secondsSince2001;
      // Flooring keeps the fraction non-negative: -1.25 becomes whole -2 with 750000 microseconds.
      // Whole values outside int32 are pinned to INT32_MIN or INT32_MAX by the sign of the input.
      double whole = std::floor(seconds);
      if (!(whole >= INT32_MIN && whole <= INT32_MAX)) whole = seconds < 0 ? INT32_MIN : INT32_MAX;
      auto micros = static_cast<int32_t>(std::lround((seconds - whole) * 1e6));
      // Keeps microseconds within 0..999999: 10.9999999 rounds to 1000000, which is set to 0,
      // giving 10 seconds.
      if (micros < 0 || micros >= 1000000) micros = 0;
      return plist_new_date(static_cast<int32_t>(whole), micros);
    }
    // Text is repaired to valid UTF-8 before it reaches libplist.
    case PlistKind::String: return plist_new_string(validUtf8(*value.asString()).c_str());
    case PlistKind::Data: {
      const PlistValue::Bytes& bytes = *value.asData();
      return plist_new_data(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    case PlistKind::Array: {
      plist_t array = plist_new_array();
      for (const PlistValue& item : *value.asArray()) plist_array_append_item(array, toNode(item));
      return array;
    }
    case PlistKind::Dictionary: {
      plist_t dict = plist_new_dict();
      // Keys are repaired the same way; libplist replaces an existing key, so two keys that repair
      // to the same text keep the later value.
      for (const PlistEntry& entry : *value.asDictionary())
        plist_dict_set_item(dict, validUtf8(entry.key).c_str(), toNode(entry.value));
      return dict;
    }
    case PlistKind::Uid: return plist_new_uid(value.asUid()->index);
  }
  return plist_new_bool(0);
}

// True when, after an optional UTF-8 byte-order mark and blank space, the text opens with an XML
// declaration, a plist element or a doctype; empty or all-blank text is not XML.
bool isXmlStart(std::string_view text) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return false;
  text.remove_prefix(first);
  return text.substr(0, 5) == "<?xml" || text.substr(0, 6) == "<plist" || text.substr(0, 9) == "<!DOCTYPE";
}

}  // namespace

std::optional<PlistFormat> detectPlistFormat(std::span<const uint8_t> bytes) {
  std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (text.substr(0, kBinaryMagic.size()) == kBinaryMagic) return PlistFormat::Binary;
  // Only the first 4096 bytes are examined, so XML preceded by more blank space than that is not
  // recognised.
  if (isXmlStart(text.substr(0, 4096))) return PlistFormat::Xml;
  return std::nullopt;
}

Result<PlistValue> readPropertyList(std::span<const uint8_t> bytes) {
  // Checked before any parsing; keeping input at or below 256 MiB also lets the lengths below fit
  // the uint32 that libplist takes.
  if (bytes.size() > PlistLimits::kMaxBytes)
    return Error{"property list is too large (" + std::to_string(bytes.size()) + " bytes; the limit is " +
                 std::to_string(PlistLimits::kMaxBytes >> 20) + " MiB)"};
  std::optional<PlistFormat> format = detectPlistFormat(bytes);
  if (!format) {
    std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // A "bplist" header with another version, such as "bplist15", gets its own error quoting the
    // first eight bytes, repaired for display.
    if (text.substr(0, 6) == "bplist")
      return Error{"unsupported binary property list version \"" + validUtf8(text.substr(0, 8)) + "\""};
    return Error{bytes.empty() ? "empty file, not a property list" : "not a property list"};
  }
  // libplist wants a length and reads XML as text, so hand it a copy that ends in a NUL.
  std::string copy(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  plist_t raw = nullptr;
  if (*format == PlistFormat::Binary) {
    // The raw bytes are checked before libplist sees them; a failing check's error is returned
    // unchanged and nothing is parsed.
    if (Result<void> ok = checkBinaryPlist(bytes); !ok) return ok.error();
    plist_from_bin(copy.data(), static_cast<uint32_t>(copy.size()), &raw);
  } else {
    if (Result<void> ok = checkXmlPlistNesting(bytes); !ok) return ok.error();
    plist_from_xml(copy.data(), static_cast<uint32_t>(copy.size()), &raw);
  }
  // Frees the tree when root goes out of scope, after fromNode has copied everything out; a null
  // root means libplist rejected the bytes.
  Node root(raw);
  if (!root) {
    return Error{*format == PlistFormat::Binary ? "malformed binary property list"
                                                : "malformed XML property list"};
  }
  return fromNode(root.get(), *format, 0);
}

Result<std::vector<uint8_t>> readFileBytes(const std::filesystem::path& path, LinkPolicy links) {
  return readWholeFile(path, PlistLimits::kMaxBytes, links);
}

Result<PlistValue> readPropertyListFile(const std::filesystem::path& path) {
  Result<std::vector<uint8_t>> bytes = readFileBytes(path);
  if (!bytes) return bytes.error();
  Result<PlistValue> value = readPropertyList(*bytes);
  // Parse errors are prefixed with the path; errors from reading the file are returned unchanged.
  if (!value) return Error{path.string() + ": " + value.error().message};
  return value;
}

std::vector<uint8_t> writePropertyList(const PlistValue& value, PlistFormat format) {
  Node root(toNode(value));
  char* raw = nullptr;
  uint32_t length = 0;
  if (format == PlistFormat::Binary) {
    plist_to_bin(root.get(), &raw, &length);
  } else {
    plist_to_xml(root.get(), &raw, &length);
  }
  std::vector<uint8_t> bytes(raw, raw + (raw ? length : 0));
  // Each buffer goes back through the free function matching the call that produced it; a null
  // buffer gave an empty vector above.
  if (format == PlistFormat::Binary) {
    plist_to_bin_free(raw);
  } else {
    plist_to_xml_free(raw);
  }
  return bytes;
}

}  // namespace quorlith
