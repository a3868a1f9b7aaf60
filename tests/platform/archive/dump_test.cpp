/*
 * Checks dumpPropertyList in its Json and Text formats. Fixtures and hand-built property lists are
 * dumped, the JSON is parsed back with Qt and its fields inspected, and the text is searched for
 * expected lines. For keyed archives the dump resolves UIDs into nested objects with $class,
 * $classes and $classhints entries. An object met a second time is printed as a reference to its
 * UID. Plain property lists come out as plain values, with tagged objects for data, dates and
 * UIDs.
 */
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "platform/archive/archive_dump.h"
#include "tests/platform/archive/archive_test_helpers.h"

namespace quorlith {
namespace {

using testing::classRecord;
using testing::keyedArchive;
using testing::str;
using testing::uid;

// Records a failure but still returns an empty string, so one bad dump does not abort the loop
// that called it.
std::string dump(const PlistValue& plist, DumpFormat format) {
  Result<std::string> out = dumpPropertyList(plist, format);
  EXPECT_TRUE(out.ok()) << (out.ok() ? "" : out.error().message);
  return out.ok() ? *out : std::string();
}

// Falls back to a default PlistValue when the read fails, so the dump and its checks still run and
// report.
PlistValue fixturePlist(const std::string& file) {
  Result<PlistValue> plist = readPropertyListFile(testing::archiveFixture(file));
  EXPECT_TRUE(plist.ok()) << file;
  return plist.ok() ? *plist : PlistValue();
}

// Prints the whole text on a parse error. An invalid document yields an empty object, so the field
// checks that follow fail as well.
QJsonObject parsedJson(const std::string& text) {
  QJsonParseError error;
  QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(text), &error);
  EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString() << "\n" << text;
  return doc.object();
}

// The list mixes binary, XML and files without a plist extension, and every one is expected to
// read as a property list whatever its name.
const char* const kAllFixtures[] = {
    "bpylist2/complex_archive.plist",  "bpylist2/data_archive.plist",
    "bpylist2/date_archive.plist",     "bpylist2/empty_archive.plist",
    "bpylist2/null_archive.plist",     "bpylist2/recursive_archive.plist",
    "bpylist2/simple_archive.plist",   "danielpaulus-nskeyedarchiver/arrays.xml",
    "danielpaulus-nskeyedarchiver/primitives.bin", "aztec/pasteboard_attributed_string.bplist",
    "made/utf16_strings.bplist",       "made/project/layers.txt",
    "made/project/6C1F3B2A-8E4D-4F5A-9B7C-1D2E3F4A5B6CLabel", "made/layers_xml.plist",
};

TEST(DumpTest, JsonOfEveryFixtureIsValidJson) {
  for (const char* file : kAllFixtures) {
    SCOPED_TRACE(file);
    QJsonObject json = parsedJson(dump(fixturePlist(file), DumpFormat::Json));
    EXPECT_EQ(json["archiver"].toString(), "NSKeyedArchiver");
    EXPECT_EQ(json["version"].toInt(), 100000);
  }
}

TEST(DumpTest, JsonShowsClassesKeysAndValues) {
  QJsonObject json = parsedJson(dump(fixturePlist("made/project/layers.txt"), DumpFormat::Json));
  // The archive's top object appears under top.root, resolved from its UID into a nested JSON
  // object.
  QJsonObject root = json["top"].toObject()["root"].toObject();
  EXPECT_EQ(root["$class"].toString(), "NSMutableArray");
  QJsonObject layer = root["NS.objects"].toArray()[1].toObject();
  EXPECT_EQ(layer["$class"].toString(), "MVDrawingLayer");
  EXPECT_EQ(layer["$classes"].toArray(), (QJsonArray{"MVDrawingLayer", "NSObject"}));
  EXPECT_EQ(layer["layerID"].toString(), "E9D8C7B6-A5F4-4E3D-8C2B-1A0F9E8D7C6B");
  EXPECT_EQ(layer["layerName"].toString(), "Text");
  // toBool(true) defaults to true, so a missing key cannot pass as false.
  EXPECT_EQ(layer["visible"].toBool(true), false);
  EXPECT_EQ(layer["transparency"].toInt(), 45);

  QJsonObject label = parsedJson(dump(fixturePlist("made/project/6C1F3B2A-8E4D-4F5A-9B7C-1D2E3F4A5B6CLabel"),
                                      DumpFormat::Json))["top"].toObject()["root"].toObject();
  QJsonObject shadow = label["NS.objects"].toArray()[5].toObject();
  EXPECT_EQ(shadow["$class"].toString(), "NSShadow");
  EXPECT_EQ(shadow["NSShadowVert"].toDouble(), -3.0);
  QJsonObject color = shadow["NSShadowColor"].toObject();
  EXPECT_EQ(color["$classhints"].toArray(), QJsonArray{"NSColor"});
  EXPECT_EQ(color["UIAlpha"].toDouble(), 0.75);
  // Data values are summarised with $length, and the NSRGB bytes here are 13 long.
  EXPECT_EQ(color["NSRGB"].toObject()["$length"].toInt(), 13);
  EXPECT_EQ(label["NS.objects"].toArray()[2].toString(), QString::fromUtf8("Grüße aus Köln"));
}

TEST(DumpTest, SharedObjectsAreShownOnceThenReferenced) {
  std::string text = dump(fixturePlist("aztec/pasteboard_attributed_string.bplist"), DumpFormat::Json);
  QJsonObject root = parsedJson(text)["top"].toObject()["root"].toObject();
  QJsonArray tabs = root["NSAttributes"].toObject()["NS.objects"].toArray()[1].toObject()["NSTabStops"]
                        .toObject()["NS.objects"].toArray();
  ASSERT_EQ(tabs.size(), 11);
  // The first tab prints the options dictionary in full, tagged with UID 14. The last tab, like
  // every later visit, carries only a $ref to it.
  EXPECT_EQ(tabs[0].toObject()["NSTabOptions"].toObject()["$uid"].toInt(), 14);
  EXPECT_EQ(tabs[10].toObject()["NSTabOptions"].toObject(), (QJsonObject{{"$ref", 14}}));
}

TEST(DumpTest, CyclesAndDeepSharingStaySmall) {
  // An object that contains itself, and arrays that each hold the next one twice, 40 deep:
  // printed naively, the second would have 2^40 lines.
  PlistValue cycle = keyedArchive({PlistValue::dictionary({{"$class", uid(2)}, {"next", uid(1)}}),
                                   classRecord("Node", {"Node", "NSObject"})});
  std::string text = dump(cycle, DumpFormat::Text);
  // The second visit to object 1 prints as a back-reference instead of recursing, which keeps the
  // cycle finite.
  EXPECT_NE(text.find("root = #1 Node : NSObject\n      next = #1 (shown above)"), std::string::npos) << text;
  EXPECT_EQ(parsedJson(dump(cycle, DumpFormat::Json))["top"].toObject()["root"].toObject()["next"].toObject(),
            (QJsonObject{{"$ref", 1}}));

  std::vector<PlistValue> objects;
  const uint64_t depth = 40;
  // Object i holds two UIDs of object i+1, and object 40 holds none. The class record lands at
  // index depth+1 because keyedArchive puts $null at index 0.
  for (uint64_t i = 1; i <= depth; ++i) {
    PlistValue::Array next;
    if (i < depth) next = {uid(i + 1), uid(i + 1)};
    objects.push_back(PlistValue::dictionary({{"$class", uid(depth + 1)}, {"NS.objects", PlistValue::array(next)}}));
  }
  objects.push_back(classRecord("NSArray", {"NSArray", "NSObject"}));
  std::string shared = dump(keyedArchive(objects), DumpFormat::Json);
  // The output stays under 100000 bytes only if each shared array is printed once and referenced
  // afterwards.
  EXPECT_LT(shared.size(), 100000u);
  // Parsed only to confirm the shortened output is still valid JSON.
  parsedJson(shared);
}

TEST(DumpTest, TextShowsUidsClassChainsAndInlineValues) {
  std::string text = dump(fixturePlist("bpylist2/complex_archive.plist"), DumpFormat::Text);
  // Indentation grows by two spaces per level. Archived objects show #uid and their class chain,
  // while inline values such as count carry no UID.
  for (const char* line : {"keyed archive\n", "  archiver = \"NSKeyedArchiver\"\n", "  top = dict (1)\n",
                           "    root = #1 crap.Foo : NSCoder : NSObject\n", "      title = #2 \"yo\"\n",
                           "      count = 42\n", "      active = true\n",
                           "      categories = #3 NSArray : NSObject\n", "        NS.objects = array (2)\n",
                           "          [0] = #4 \"banana\"\n"}) {
    EXPECT_NE(text.find(line), std::string::npos) << line << "\nin:\n" << text;
  }
  std::string color = dump(fixturePlist("made/color_white.bplist"), DumpFormat::Text);
  EXPECT_NE(color.find("root = #1 UIColor : NSObject [hints: NSColor]"), std::string::npos) << color;
  EXPECT_NE(color.find("UIWhite = 0.25\n"), std::string::npos) << color;
  // Data in text form shows its byte count and its contents in hex.
  EXPECT_NE(color.find("NSWhite = <8 bytes: 302e323520302e35>"), std::string::npos) << color;
}

TEST(DumpTest, PlainPropertyListsDumpAsPlainValues) {
  // Covers every plain value kind, with a quote and a newline in the string to exercise escaping.
  PlistValue plist = PlistValue::dictionary({
      {"name", str("Quorlith \"beta\"\n")},
      {"size", PlistValue::integer(-3)},
      {"scale", PlistValue::real(2)},
      {"blob", PlistValue::data({'a', 'b', 'c', 'd'})},
      {"when", PlistValue::date(0)},
      {"ref", uid(4)},
      {"list", PlistValue::array({PlistValue::boolean(false)})},
  });
  QJsonObject json = parsedJson(dump(plist, DumpFormat::Json));
  EXPECT_EQ(json["name"].toString(), "Quorlith \"beta\"\n");
  EXPECT_EQ(json["size"].toInt(), -3);
  EXPECT_EQ(json["scale"].toDouble(), 2.0);
  // Data becomes an object holding base64 text and the byte length.
  EXPECT_EQ(json["blob"].toObject(), (QJsonObject{{"$data", "YWJjZA=="}, {"$length", 4}}));
  // Dates are seconds from the property-list reference date, so 0 prints as that reference instant
  // in ISO form.
  EXPECT_EQ(json["when"].toObject()["$date"].toString(), "2001-01-01T00:00:00Z");
  // Outside a keyed archive a UID is not resolved and prints as a CF$UID object.
  EXPECT_EQ(json["ref"].toObject(), (QJsonObject{{"CF$UID", 4}}));
  EXPECT_EQ(json["list"].toArray(), QJsonArray{false});

  std::string text = dump(plist, DumpFormat::Text);
  // The text form begins with the container kind and its entry count.
  EXPECT_EQ(text.substr(0, 9), "dict (7)\n");
  // Reals keep a decimal point in text even when they are whole numbers.
  EXPECT_NE(text.find("  scale = 2.0\n"), std::string::npos) << text;
  EXPECT_NE(text.find("  ref = UID(4)\n"), std::string::npos) << text;
}

}  // namespace
}  // namespace quorlith
