// Bad input of every sort ends in an error that says what is wrong: never a crash, a hang or a
// runaway allocation. Each case is also handed to the dumper, which must cope as well.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/archive/archive_dump.h"
#include "platform/archive/keyed_unarchiver.h"
#include "tests/platform/archive/archive_test_helpers.h"

namespace quorlith {
namespace {

using testing::classRecord;
using testing::keyedArchive;
using testing::rawBplist;
using testing::str;
using testing::uid;
using Bytes = std::vector<uint8_t>;

// One malformed input, the bytes to feed the unarchiver, and text that must appear in its error.
struct Case {
  std::string name;
  Bytes bytes;
  std::string reason;  // a fragment the error message must contain
};

Bytes text(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Keeps the first length bytes; a length of 8 on a binary plist leaves just the "bplist00" header.
Bytes truncated(Bytes bytes, size_t length) {
  bytes.resize(length);
  return bytes;
}

// Overwrites eight bytes, most significant first, starting fromEnd bytes before the end. With the
// binary plist trailer, 24, 16 and 8 from the end hit the object count, the top object index and
// the offset table offset.
Bytes patched(Bytes bytes, size_t fromEnd, uint64_t value) {
  for (int i = 0; i < 8; ++i) bytes[bytes.size() - fromEnd + i] = static_cast<uint8_t>(value >> (8 * (7 - i)));
  return bytes;
}

// Builds a valid one-object keyed archive, then replaces or adds one top-level entry, so each case
// breaks exactly one archive rule.
Bytes withArchiveEntry(const std::string& key, PlistValue value) {
  PlistValue top = keyedArchive({str("x")});
  top.set(key, std::move(value));
  return testing::bytesOf(top);
}

// Turns fields into an archived instance by appending "$class" as a UID to the class record at
// index cls.
PlistValue instance(std::vector<PlistEntry> fields, uint64_t cls) {
  fields.push_back({"$class", uid(cls)});
  return PlistValue::dictionary(std::move(fields));
}

// Arrays each holding the next one twice: a few hundred bytes that expand to 2^30 values for a
// reader that copies shared parts.
Bytes sharedArrayBomb() {
  // Object i refers to object i + 1 twice, so 30 levels double to 2^30 leaf visits for a reader
  // that expands shared parts instead of reusing them.
  std::vector<Bytes> objects;
  for (uint8_t i = 0; i < 30; ++i) objects.push_back({0xA2, static_cast<uint8_t>(i + 1), static_cast<uint8_t>(i + 1)});
  objects.push_back({0x10, 1});
  return rawBplist(objects);
}

// Object i refers to object i + 1. The reference is written as four bytes, most significant first,
// so chains longer than 255 can be built.
Bytes deeplyNestedBinary(uint32_t depth) {
  std::vector<Bytes> objects;
  for (uint32_t i = 1; i <= depth; ++i)
    objects.push_back({0xA1, static_cast<uint8_t>(i >> 24), static_cast<uint8_t>(i >> 16),
                       static_cast<uint8_t>(i >> 8), static_cast<uint8_t>(i)});
  objects.push_back({0x10, 1});
  return rawBplist(objects, 4);
}

// Opens and closes depth nested arrays, giving well-formed XML whose nesting alone must be
// refused.
Bytes deeplyNestedXml(int depth) {
  std::string xml = "<?xml version=\"1.0\"?><plist version=\"1.0\">";
  for (int i = 0; i < depth; ++i) xml += "<array>";
  for (int i = 0; i < depth; ++i) xml += "</array>";
  return text(xml + "</plist>");
}

// A chain of arrays, each holding the next: fine as a property list, too deep as objects.
Bytes deeplyNestedObjects(uint64_t depth) {
  // Object i holds UID i + 1 in "NS.objects", and the last holds an empty list. Every object
  // points at the class record placed after them at UID depth + 1, because the archive's own
  // objects start at UID 1.
  std::vector<PlistValue> objects;
  for (uint64_t i = 1; i <= depth; ++i) {
    PlistValue::Array next;
    if (i < depth) next.push_back(uid(i + 1));
    objects.push_back(instance({{"NS.objects", PlistValue::array(next)}}, depth + 1));
  }
  objects.push_back(classRecord("NSArray", {"NSArray", "NSObject"}));
  return testing::bytesOf(keyedArchive(objects));
}

std::vector<Case> cases() {
  // A real archive serves as the base for truncation and trailer patches, so each of those cases
  // damages exactly one part of otherwise valid bytes.
  Bytes good = testing::archiveFixtureBytes("bpylist2/simple_archive.plist");
  size_t n = good.size();
  PlistValue arrayClass = classRecord("NSArray", {"NSArray", "NSObject"});
  PlistValue fooClass = classRecord("Foo", {"Foo", "NSObject"});
  // An unused duplicate of fooClass.
  PlistValue deepXmlClassRecord = classRecord("Foo", {"Foo", "NSObject"});
  return {
      {"empty", {}, "not a property list"},
      {"garbage", text("hello, world"), "not a property list"},
      {"wrong magic", [&] { Bytes b = good; b[6] = '1'; b[7] = '5'; return b; }(), "unsupported binary"},
      {"header only", truncated(good, 8), "too short"},
      {"truncated in the objects", truncated(good, 40), "malformed binary"},
      {"truncated in half", truncated(good, n / 2), "malformed binary"},
      {"truncated in the trailer", truncated(good, n - 1), "malformed binary"},
      {"absurd object count", patched(good, 24, uint64_t{1} << 40), "claims"},
      {"offset table past the end", patched(good, 8, uint64_t{1} << 50), "offset table"},
      {"top object out of range", patched(good, 16, 1000), "top object"},
      {"unknown marker", rawBplist({{0x70}}), "unknown marker"},
      {"null marker", rawBplist({{0x00}}), "unsupported marker"},
      {"string longer than the file", rawBplist({{0x5F, 0x13, 0x7F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}}),
       "runs past"},
      {"reference out of range", rawBplist({{0xA1, 0x07}}), "beyond"},
      {"dictionary key not a string", rawBplist({{0xD1, 0x01, 0x01}, {0x10, 0x05}}), "not a string"},
      {"key with a NUL character", rawBplist({{0xD1, 0x01, 0x02}, {0x62, 0x00, 0x41, 0x00, 0x00}, {0x10, 0x05}}),
       "NUL character"},
      {"container contains itself", rawBplist({{0xA1, 0x00}}), "cycle"},
      {"shared arrays expanding", sharedArrayBomb(), "expands"},
      {"binary nesting", deeplyNestedBinary(100000), "nested more than 512"},
      {"XML nesting", deeplyNestedXml(100000), "nested more than 512"},
      {"unterminated XML", text("<?xml version=\"1.0\"?><plist><dict><key>a</key>"), "malformed XML"},
      {"top is an array", testing::bytesOf(PlistValue::array({})), "not a dictionary"},
      {"no $archiver", testing::bytesOf(PlistValue::dictionary({{"a", str("b")}})), "$archiver"},
      {"other archiver", withArchiveEntry("$archiver", str("NSArchiver")), "unsupported archiver"},
      {"other version", withArchiveEntry("$version", PlistValue::integer(99999)), "version 99999"},
      {"no object table", withArchiveEntry("$objects", PlistValue::integer(3)), "$objects"},
      {"table without $null", withArchiveEntry("$objects", PlistValue::array({str("x")})), "$null"},
      {"top UID out of range", testing::bytesOf(keyedArchive({str("x")}, 9)), "out of range"},
      {"field UID out of range", testing::bytesOf(keyedArchive({instance({{"f", uid(99)}}, 2), fooClass})),
       "out of range"},
      {"class record missing", testing::bytesOf(keyedArchive({instance({}, 2), str("not a record")})),
       "no class record"},
      {"class not a UID", testing::bytesOf(keyedArchive({PlistValue::dictionary({{"$class", PlistValue::integer(2)}}),
                                                        fooClass})),
       "no class record"},
      {"dictionary without $class", testing::bytesOf(keyedArchive({PlistValue::dictionary({{"a", str("b")}})})),
       "without \"$class\""},
      {"array contains itself", testing::bytesOf(keyedArchive({instance({{"NS.objects", PlistValue::array({uid(1)})}}, 2),
                                                               arrayClass})),
       "cycle"},
      {"objects refer to each other",
       testing::bytesOf(keyedArchive({instance({{"next", uid(2)}}, 3), instance({{"next", uid(1)}}, 3), fooClass})),
       "cycle"},
      {"object nesting", deeplyNestedObjects(600), "nested more than 512"},
      {"dictionary keys and values differ",
       testing::bytesOf(keyedArchive({instance({{"NS.keys", PlistValue::array({uid(2)})},
                                                {"NS.objects", PlistValue::array({})}},
                                               3),
                                      str("k"), classRecord("NSDictionary", {"NSDictionary", "NSObject"})})),
       "1 keys but 0 values"},
      {"array without its objects", testing::bytesOf(keyedArchive({instance({}, 2), arrayClass})), "NS.objects"},
      {"class chain not names",
       testing::bytesOf(keyedArchive({instance({}, 2),
                                      PlistValue::dictionary({{"$classname", str("Foo")},
                                                              {"$classes", PlistValue::array({uid(1)})}})})),
       "not a class name"},
  };
}

// Every case must fail with its reason in the message. When the bytes still parse as a plain
// property list, both dump formats are run on it too. Their output is discarded, so only crashes
// and hangs are being checked.
TEST(MalformedInputTest, EveryCaseFailsWithItsReason) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    Result<ArchiveValue> value = KeyedUnarchiver::unarchive(c.bytes);
    ASSERT_FALSE(value.ok());
    EXPECT_NE(value.error().message.find(c.reason), std::string::npos) << value.error().message;

    Result<PlistValue> plist = readPropertyList(c.bytes);
    if (plist) {
      for (DumpFormat format : {DumpFormat::Text, DumpFormat::Json}) (void)dumpPropertyList(*plist, format);
    }
  }
}

// Every proper prefix of a real archive, from zero bytes up to one short of the full length, must
// be rejected without crashing.
TEST(MalformedInputTest, EveryTruncationOfARealArchiveFailsCleanly) {
  Bytes good = testing::archiveFixtureBytes("aztec/pasteboard_attributed_string.bplist");
  for (size_t length = 0; length < good.size(); ++length) {
    Result<ArchiveValue> value = KeyedUnarchiver::unarchive(Bytes(good.begin(), good.begin() + length));
    EXPECT_FALSE(value.ok()) << "length " << length;
  }
}

}  // namespace
}  // namespace quorlith
