#pragma once
// Helpers shared by the archive tests: fixture bytes, keyed archives laid out by hand (for
// shapes our archiver never writes), and binary property lists assembled byte by byte.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/archive/archive_dump.h"
#include "platform/archive/plist_value.h"
#include "platform/archive/property_list_io.h"
#include "tests/support/temp_dir.h"

namespace quorlith::testing {

inline std::filesystem::path archiveFixture(const std::string& relative) {
  return fixture("keyed-archives") / relative;
}

inline std::vector<uint8_t> archiveFixtureBytes(const std::string& relative) {
  Result<std::vector<uint8_t>> bytes = readFileBytes(archiveFixture(relative));
  EXPECT_TRUE(bytes.ok()) << relative;
  return bytes.ok() ? *bytes : std::vector<uint8_t>{};
}

inline PlistValue uid(uint64_t index) { return PlistValue::uid(index); }
inline PlistValue str(std::string s) { return PlistValue::string(std::move(s)); }

inline PlistValue classRecord(const std::string& name, std::vector<std::string> chain) {
  PlistValue::Array names;
  for (std::string& n : chain) names.push_back(str(std::move(n)));
  return PlistValue::dictionary({{"$classname", str(name)}, {"$classes", PlistValue::array(std::move(names))}});
}

// A keyed archive around a hand-written object table ("$null" is added in front).
inline PlistValue keyedArchive(std::vector<PlistValue> objects, uint64_t root = 1) {
  objects.insert(objects.begin(), str("$null"));
  return PlistValue::dictionary({{"$version", PlistValue::integer(100000)},
                                 {"$archiver", str("NSKeyedArchiver")},
                                 {"$top", PlistValue::dictionary({{"root", uid(root)}})},
                                 {"$objects", PlistValue::array(std::move(objects))}});
}

inline std::vector<uint8_t> bytesOf(const PlistValue& plist) { return writePropertyList(plist); }

// A binary property list from already-encoded objects, the first being the top object.
inline std::vector<uint8_t> rawBplist(const std::vector<std::vector<uint8_t>>& objects, uint8_t refSize = 1,
                                      uint8_t offsetSize = 4) {
  std::vector<uint8_t> out = {'b', 'p', 'l', 'i', 's', 't', '0', '0'};
  std::vector<uint64_t> offsets;
  for (const auto& object : objects) {
    offsets.push_back(out.size());
    out.insert(out.end(), object.begin(), object.end());
  }
  uint64_t table = out.size();
  auto put = [&](uint64_t v, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  for (uint64_t o : offsets) put(o, offsetSize);
  out.insert(out.end(), 6, 0);
  out.push_back(offsetSize);
  out.push_back(refSize);
  put(objects.size(), 8);
  put(0, 8);
  put(table, 8);
  return out;
}

}  // namespace quorlith::testing

namespace quorlith {
// Lets test failures show property lists readably.
inline void PrintTo(const PlistValue& value, std::ostream* os) {
  Result<std::string> text = dumpPropertyList(value, DumpFormat::Text);
  *os << "\n" << (text ? *text : text.error().message);
}
}  // namespace quorlith
