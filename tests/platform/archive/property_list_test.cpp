/*
 * Tests the property list reader and writer. Binary and XML twins made by the platform must read
 * the same once keys are sorted. Every value kind must round-trip through both formats, and the
 * binary writer must pick compact encodings and store equal strings once. Large lists must read
 * back, and missing files or folders must give telling errors.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/archive/property_list_io.h"
#include "tests/platform/archive/archive_test_helpers.h"

namespace quorlith {
namespace {

using testing::archiveFixture;

// The same value with every dictionary's keys sorted: XML and binary writers order keys
// differently, and readers must not care.
PlistValue sortedKeys(const PlistValue& value) {
  // Rebuilds arrays and dictionaries recursively and returns every other value unchanged, so
  // nested dictionaries are sorted too.
  if (const PlistValue::Array* items = value.asArray()) {
    PlistValue::Array sorted;
    for (const PlistValue& item : *items) sorted.push_back(sortedKeys(item));
    return PlistValue::array(std::move(sorted));
  }
  if (const PlistValue::Dictionary* entries = value.asDictionary()) {
    PlistValue::Dictionary sorted;
    for (const PlistEntry& entry : *entries) sorted.push_back({entry.key, sortedKeys(entry.value)});
    std::sort(sorted.begin(), sorted.end(), [](const PlistEntry& a, const PlistEntry& b) { return a.key < b.key; });
    return PlistValue::dictionary(std::move(sorted));
  }
  return value;
}

TEST(PropertyListTest, BinaryAndXmlTwinsFromThePlatformReadTheSame) {
  for (std::string name : {"arrays", "dict", "nestedarrays", "onevalue", "primitives"}) {
    SCOPED_TRACE(name);
    // Each fixture name is read from a .bin and a .xml file of the same content.
    Result<PlistValue> binary = readPropertyListFile(archiveFixture("danielpaulus-nskeyedarchiver/" + name + ".bin"));
    Result<PlistValue> xml = readPropertyListFile(archiveFixture("danielpaulus-nskeyedarchiver/" + name + ".xml"));
    ASSERT_TRUE(binary.ok()) << binary.error().message;
    ASSERT_TRUE(xml.ok()) << xml.error().message;
    EXPECT_EQ(sortedKeys(*binary), sortedKeys(*xml));
    // XML spells UIDs as {"CF$UID": n}; both must come back as UIDs.
    EXPECT_TRUE(xml->find("$top")->asDictionary()->front().value.asUid());
  }
}

TEST(PropertyListTest, EveryKindSurvivesBothFormats) {
  PlistValue value = PlistValue::dictionary({
      {"yes", PlistValue::boolean(true)},
      {"no", PlistValue::boolean(false)},
      {"small", PlistValue::integer(42)},
      {"negative", PlistValue::integer(-5)},
      {"big", PlistValue::integer(int64_t{1} << 40)},
      {"single", PlistValue::real(1.5)},
      {"double", PlistValue::real(0.1)},
      {"when", PlistValue::date(509523358)},  // XML keeps whole seconds
      {"ascii", PlistValue::string("plain")},
      {"unicode", PlistValue::string("Grüße 東京 🎉")},
      {"empty data", PlistValue::data({})},
      {"data", PlistValue::data({0, 1, 2, 255})},
      {"uid", PlistValue::uid(7)},
      {"nested", PlistValue::array({PlistValue::array({}), PlistValue::dictionary({{"k", PlistValue::string("v")}})})},
  });
  // The written bytes must be recognised as the format they were written in and read back equal to
  // the source value, key order included.
  for (PlistFormat format : {PlistFormat::Binary, PlistFormat::Xml}) {
    std::vector<uint8_t> bytes = writePropertyList(value, format);
    EXPECT_EQ(detectPlistFormat(bytes), format);
    Result<PlistValue> back = readPropertyList(bytes);
    ASSERT_TRUE(back.ok()) << back.error().message;
    EXPECT_EQ(*back, value);
  }
}

TEST(PropertyListTest, BinaryWriterUsesTheCompactFormsThePlatformUses) {
  auto contains = [](const std::vector<uint8_t>& bytes, std::vector<uint8_t> needle) {
    return std::search(bytes.begin(), bytes.end(), needle.begin(), needle.end()) != bytes.end();
  };
  std::vector<uint8_t> bytes = writePropertyList(PlistValue::array(
      {PlistValue::real(0.5), PlistValue::real(0.1), PlistValue::string("é"), PlistValue::string("same"),
       PlistValue::string("same")}));
  EXPECT_TRUE(contains(bytes, {0x22, 0x3F, 0x00, 0x00, 0x00}));  // 0.5 as a 32-bit real
  // 0.1 cannot be held exactly in 32 bits, so it must keep the 64-bit form, unlike 0.5.
  EXPECT_TRUE(contains(bytes, {0x23, 0x3F, 0xB9, 0x99, 0x99}));  // 0.1 needs 64 bits
  EXPECT_TRUE(contains(bytes, {0x61, 0x00, 0xE9}));              // "é" as UTF-16
  std::vector<uint8_t> same = {'s', 'a', 'm', 'e'};
  // Finds the first "same" and then searches after it; finding no second copy proves the two equal
  // strings share one stored object.
  auto first = std::search(bytes.begin(), bytes.end(), same.begin(), same.end());
  ASSERT_NE(first, bytes.end());
  EXPECT_EQ(std::search(first + 1, bytes.end(), same.begin(), same.end()), bytes.end())
      << "equal strings are stored once";
}

// Past 64 KiB the writer needs three-byte offsets; such lists (a long label's record) read back.
TEST(PropertyListTest, ListsOfAnySizeTheWriterMakesReadBack) {
  // The 70000-byte string pushes later offsets past 64 KiB. The 2^24-byte string pushes the
  // integer's offset past what three bytes can hold.
  for (size_t length : {size_t{100}, size_t{70000}, size_t{1} << 24}) {
    SCOPED_TRACE(length);
    const PlistValue list = PlistValue::array({PlistValue::string(std::string(length, 'x')), PlistValue::integer(7)});
    const std::vector<uint8_t> bytes = writePropertyList(list, PlistFormat::Binary);
    Result<PlistValue> back = readPropertyList(bytes);
    ASSERT_TRUE(back) << back.error().message;
    EXPECT_EQ(*back, list);
  }
}

// A path inside an empty temporary directory gives a missing file. The directory itself is passed
// to check that a folder is reported as such.
TEST(PropertyListTest, FilesThatAreNotThereOrTooOddSayWhy) {
  testing::TempDir dir;
  Result<PlistValue> missing = readPropertyListFile(dir.path() / "nothing.plist");
  ASSERT_FALSE(missing.ok());
  EXPECT_NE(missing.error().message.find("no such file"), std::string::npos);
  Result<PlistValue> folder = readPropertyListFile(dir.path());
  ASSERT_FALSE(folder.ok());
  EXPECT_NE(folder.error().message.find("folder"), std::string::npos);
}

}  // namespace
}  // namespace quorlith
