// Archives written by the platform's own archiver (and hand-made ones in the same layout)
// decode to the values they hold.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "platform/archive/archive_codecs.h"
#include "platform/archive/keyed_unarchiver.h"
#include "tests/platform/archive/archive_test_helpers.h"

namespace quorlith {
namespace {

using testing::archiveFixture;
using Strings = std::vector<std::string>;

// Returns the string, or the value's kind name in angle brackets, so a non-string shows up
// readably in the failure message.
std::string stringOf(const ArchiveValue& v) { return v.asString() ? *v.asString() : "<" + std::string(archiveKindName(v.kind())) + ">"; }

// A null collection yields an empty list, so a missing array fails the comparison instead of
// crashing.
Strings stringsOf(const ArchiveCollection* c) {
  Strings out;
  if (c)
    for (const ArchiveValue& v : c->elements) out.push_back(stringOf(v));
  return out;
}

// Non-objects map to one static placeholder whose class is named <not an object>. Later field
// lookups on it then fail as ordinary expectations. Because the placeholder is static, the
// returned reference stays valid.
const ArchiveObject& objectOf(const ArchiveValue& v) {
  static const ArchiveObject none(ArchiveClass::make("<not an object>"));
  return v.asObject() ? *v.asObject() : none;
}

// Decodes the key through decodeObject, which reaches strings stored by reference, and shows the
// result as a string.
std::string field(const ArchiveObject& o, const std::string& key) { return stringOf(o.decodeObject(key)); }

// Pairs one fixture with the checks to run on its decoded root.
struct RootCase {
  std::string file;
  std::function<void(const ArchiveValue&)> check;
};

const Strings kFooChain = {"crap.Foo", "NSCoder", "NSObject"};
const std::string kHello = "Hello, World!";

// Each lambda receives the root already decoded by checkRoots. An ASSERT inside a lambda only
// returns from that lambda, so checkRoots still moves on to the next fixture.
std::vector<RootCase> sharedFixtures() {
  return {
      {"bpylist2/complex_archive.plist",
       [](const ArchiveValue& root) {
         const ArchiveObject& foo = objectOf(root);
         EXPECT_EQ(foo.archiveClass().chain, kFooChain);
         EXPECT_EQ(field(foo, "title"), "yo");
         EXPECT_EQ(*foo.decodeInt32("count"), 42);
         // The integer sits inline in the object, unlike title, which is reached through
         // decodeObject.
         EXPECT_EQ(foo.field("count")->storage, FieldStorage::Inline);
         EXPECT_EQ(*foo.decodeBool("active"), true);
         // asArray returns null for anything but an array, so the ASSERT guards the dereference
         // that follows.
         const ArchiveCollection* categories = foo.decodeObject("categories").asArray();
         ASSERT_TRUE(categories);
         EXPECT_EQ(categories->archiveClass.name, "NSArray");
         EXPECT_EQ(stringsOf(categories), (Strings{"banana", "apple"}));
         const ArchiveDictionary* metadata = foo.decodeObject("metadata").asDictionary();
         ASSERT_TRUE(metadata);
         EXPECT_EQ(*metadata->stringForKey("fruit"), "kiwi");
         EXPECT_EQ(*metadata->stringForKey("veg"), "asparagus");
       }},
      {"bpylist2/simple_archive.plist",
       [](const ArchiveValue& root) {
         const ArchiveObject& foo = objectOf(root);
         EXPECT_EQ(foo.fields().size(), 3u);
         EXPECT_EQ(field(foo, "title"), "yo");
         EXPECT_EQ(*foo.decodeInt32("count"), 42);
         EXPECT_EQ(*foo.decodeBool("active"), true);
       }},
      {"bpylist2/null_archive.plist",
       [](const ArchiveValue& root) {
         const ArchiveObject& foo = objectOf(root);
         ASSERT_TRUE(foo.field("empty"));
         // A field that refers to the $null entry is kept as present, with a null value and
         // Reference storage, rather than dropped.
         EXPECT_TRUE(foo.field("empty")->value.isNull());
         EXPECT_EQ(foo.field("empty")->storage, FieldStorage::Reference);
       }},
      {"bpylist2/recursive_archive.plist",
       [](const ArchiveValue& root) {
         const ArchiveObject& outer = objectOf(root);
         EXPECT_EQ(field(outer, "title"), "hello");
         // The nesting ends where the inner object's own recursive field decodes to null.
         const ArchiveObject& inner = objectOf(outer.decodeObject("recursive"));
         EXPECT_EQ(inner.className(), "crap.Foo");
         EXPECT_EQ(field(inner, "title"), "yo");
         EXPECT_TRUE(inner.decodeObject("recursive").isNull());
       }},
      {"bpylist2/date_archive.plist",
       [](const ArchiveValue& root) {
         // The date comes back as seconds from the reference date and is compared exactly.
         EXPECT_EQ(objectOf(root).decodeObject("stamp").asDate(), 509523358.684097);
       }},
      {"bpylist2/data_archive.plist",
       [](const ArchiveValue& root) {
         // An empty data value still decodes as data, not as null.
         const ArchiveValue::Bytes* stamp = objectOf(root).decodeObject("stamp").asData();
         ASSERT_TRUE(stamp);
         EXPECT_TRUE(stamp->empty());
       }},
      {"bpylist2/empty_archive.plist",
       [](const ArchiveValue& root) {
         EXPECT_EQ(objectOf(root).className(), "crap.Foo");
         EXPECT_TRUE(objectOf(root).fields().empty());
       }},
      {"aztec/pasteboard_attributed_string.bplist",
       [](const ArchiveValue& root) {
         const ArchiveObject& text = objectOf(root);
         EXPECT_EQ(text.className(), "NSMutableAttributedString");
         EXPECT_EQ(field(text, "NSString"), "Test") << "a mutable string comes back as its text";
         const ArchiveDictionary* attributes = text.decodeObject("NSAttributes").asDictionary();
         ASSERT_TRUE(attributes);
         // Attribute values are decoded with the same codecs used for the application's own
         // colours and fonts.
         EXPECT_EQ(*decodeColor(*attributes->find("NSColor")), Color::white(0, 1));
         EXPECT_EQ(*decodeFont(*attributes->find("NSFont")), (Font{".SFUI-Regular", 14}));
         const ArchiveObject& style = objectOf(*attributes->find("NSParagraphStyle"));
         EXPECT_EQ(style.archiveClass().chain,
                   (Strings{"Aztec.ParagraphStyle", "NSMutableParagraphStyle", "NSParagraphStyle", "NSObject"}));
         const ArchiveCollection* tabs = style.decodeObject("NSTabStops").asArray();
         ASSERT_TRUE(tabs);
         ASSERT_EQ(tabs->elements.size(), 11u);
         for (size_t i = 0; i < tabs->elements.size(); ++i) {
           const ArchiveObject& tab = objectOf(tabs->elements[i]);
           // Tab i sits at 4*(i+1), so the eleven tabs are at 4, 8, and so on up to 44.
           EXPECT_EQ(*tab.decodeDouble("NSLocation"), 4.0 * (i + 1));
           // identity compares which decoded object a value is, so equal-looking copies would
           // fail. All eleven tabs must share tab 0's options object.
           EXPECT_EQ(tab.decodeObject("NSTabOptions").identity(),
                     objectOf(tabs->elements[0]).decodeObject("NSTabOptions").identity())
               << "every tab shares one options dictionary";
         }
         // Both keys point at one archived object, which is decoded once and shared.
         EXPECT_EQ(style.decodeObject("NSTextBlocks").identity(), style.decodeObject("NSTextLists").identity());
         const ArchiveCollection* properties = style.decodeObject("ParagraphProperty").asArray();
         ASSERT_TRUE(properties && properties->elements.size() == 2);
         EXPECT_EQ(objectOf(properties->elements[0]).className(), "Aztec.TextList");
         // The first paragraph property keeps a start field that decodes to null.
         EXPECT_TRUE(objectOf(properties->elements[0]).decodeObject("start").isNull());
         EXPECT_EQ(objectOf(properties->elements[1]).className(), "Aztec.HTMLLi");
       }},
  };
}

// These cover the colour forms (32-bit, double and white), a font, a shadow without a colour,
// non-ASCII strings, and project files whose names carry no plist extension.
std::vector<RootCase> madeFixtures() {
  return {
      {"made/color_rgba.bplist",
       [](const ArchiveValue& root) {
         // The expected components are given as floats because this archive holds only 32-bit
         // values.
         EXPECT_EQ(*decodeColor(root), Color::rgba(0.2f, 0.4f, 0.6f, 0.8f));
       }},
      {"made/color_rgba_double.bplist",
       [](const ArchiveValue& root) { EXPECT_EQ(*decodeColor(root), Color::rgba(0.1, 0.3, 0.7, 1)); }},
      {"made/color_white.bplist",
       [](const ArchiveValue& root) { EXPECT_EQ(*decodeColor(root), Color::white(0.25, 0.5)); }},
      {"made/font.bplist",
       [](const ArchiveValue& root) { EXPECT_EQ(*decodeFont(root), (Font{"Futura-Medium", 36.5})); }},
      {"made/shadow_without_color.bplist",
       [](const ArchiveValue& root) { EXPECT_EQ(*decodeShadow(root), (Shadow{{3, 4}, 2.5, std::nullopt})); }},
      {"made/utf16_strings.bplist",
       [](const ArchiveValue& root) {
         // The decoded strings are compared with UTF-8 literals, including characters outside the
         // basic plane.
         EXPECT_EQ(stringsOf(root.asArray()), (Strings{"Grüße", "東京 🎉", "plain ascii"}));
       }},
      {"made/project/layers.txt",
       [](const ArchiveValue& root) {
         const ArchiveCollection* layers = root.asArray();
         ASSERT_TRUE(layers);
         EXPECT_EQ(layers->archiveClass.name, "NSMutableArray");
         struct Expected {
           std::string id, name;
           bool visible;
           int32_t transparency;
         };
         const Expected expected[] = {{"6C1F3B2A-8E4D-4F5A-9B7C-1D2E3F4A5B6C", "Text", true, 100},
                                      {"E9D8C7B6-A5F4-4E3D-8C2B-1A0F9E8D7C6B", "Text", false, 45},
                                      {"0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D", "Brand", true, 80},
                                      {"F0E1D2C3-B4A5-4968-8776-655443322110", "Wallpaper", true, 100}};
         // The count is checked first so that the loop cannot index past the decoded array.
         ASSERT_EQ(layers->elements.size(), std::size(expected));
         for (size_t i = 0; i < std::size(expected); ++i) {
           const ArchiveObject& layer = objectOf(layers->elements[i]);
           EXPECT_EQ(layer.archiveClass().chain, (Strings{"MVDrawingLayer", "NSObject"}));
           EXPECT_EQ(*layer.decodeString("layerID"), expected[i].id);
           EXPECT_EQ(*layer.decodeString("layerName"), expected[i].name);
           EXPECT_EQ(*layer.decodeBool("visible"), expected[i].visible);
           EXPECT_EQ(*layer.decodeInt32("transparency"), expected[i].transparency);
         }
       }},
      {"made/project/6C1F3B2A-8E4D-4F5A-9B7C-1D2E3F4A5B6C",
       [](const ArchiveValue& root) {
         // This record is a plain dictionary whose geometry and colour are strings, not archived
         // objects.
         const ArchiveDictionary* record = root.asDictionary();
         ASSERT_TRUE(record);
         EXPECT_EQ(*record->stringForKey("center"), "{150, 260}");
         EXPECT_EQ(*record->stringForKey("bounds"), "{{0, 0}, {300, 120}}");
         EXPECT_EQ(*record->stringForKey("transform"), "[0.866025, 0.5, -0.5, 0.866025, 0, 0]");
         EXPECT_EQ(*record->stringForKey("layerBackgroundColor"), "#FFFFFF");
       }},
      {"made/project/6C1F3B2A-8E4D-4F5A-9B7C-1D2E3F4A5B6CLabel",
       [](const ArchiveValue& root) {
         const ArchiveDictionary* record = root.asDictionary();
         ASSERT_TRUE(record);
         // All 21 entries must decode, not only the ones checked below.
         EXPECT_EQ(record->entries.size(), 21u);
         EXPECT_EQ(*record->stringForKey("labelText"), "Grüße aus Köln");
         EXPECT_EQ(*record->stringForKey("labelTextFontName"), "Futura-Medium");
         // The font and shadow entries are nested archived objects decoded by the codecs, while
         // the other entries are numbers or strings as stored.
         EXPECT_EQ(*decodeFont(*record->find("labelTextFont")), (Font{"Futura-Medium", 48}));
         EXPECT_EQ(*decodeShadow(*record->find("labelTextShadow")),
                   (Shadow{{2, 3}, 1.5, Color::rgba(1, 0.5, 0, 0.75)}));
         EXPECT_EQ(*record->numberForKey("labelTextAlignment"), 1);
         EXPECT_EQ(*record->numberForKey("labelTextFontSize"), 48);
         EXPECT_EQ(*record->numberForKey("labelStrokeTransparency"), 1);
         EXPECT_EQ(*record->numberForKey("labelShadowSize"), 0);
         // Some numeric settings are stored as text and are compared as text.
         EXPECT_EQ(*record->stringForKey("labelShadowOffsetY"), "0.000000");
         EXPECT_EQ(*record->stringForKey("labelShadowColorTransparent"), "YES");
         EXPECT_EQ(*record->stringForKey("labelTextUnderlineStyle"), "0");
       }},
      {"made/layers_xml.plist",
       [](const ArchiveValue& root) {
         const ArchiveCollection* layers = root.asArray();
         // The XML-encoded archive decodes to the same structures as the binary ones.
         ASSERT_TRUE(layers && layers->elements.size() == 2);
         const ArchiveObject& brand = objectOf(layers->elements[0]);
         EXPECT_EQ(*brand.decodeString("layerName"), "Brand");
         EXPECT_EQ(*brand.decodeString("layerID"), "2B7E1516-28AE-4D2A-ABF7-158809CF4F3C");
         EXPECT_EQ(*brand.decodeBool("visible"), true);
         EXPECT_EQ(*brand.decodeInt32("transparency"), 70);
         const ArchiveObject& wallpaper = objectOf(layers->elements[1]);
         EXPECT_EQ(*wallpaper.decodeString("layerName"), "Wallpaper");
         EXPECT_EQ(*wallpaper.decodeBool("visible"), false);
       }},
  };
}

// Unarchives each fixture straight from its file. A failed read hits the ASSERT, which returns
// from checkRoots, so the fixtures after it are not checked in that run.
void checkRoots(const std::vector<RootCase>& cases) {
  for (const RootCase& c : cases) {
    SCOPED_TRACE(c.file);
    Result<ArchiveValue> root = KeyedUnarchiver::unarchiveFile(archiveFixture(c.file));
    ASSERT_TRUE(root.ok()) << root.error().message;
    c.check(*root);
  }
}

TEST(FixturesTest, PlatformArchivesDecodeToTheirValues) { checkRoots(sharedFixtures()); }

TEST(FixturesTest, HandMadeArchivesInThePlatformLayoutDecode) { checkRoots(madeFixtures()); }

// Archives of several unnamed top objects ("$0", "$1", …), each in binary and in XML.
TEST(FixturesTest, TopObjectsOfBinaryAndXmlTwinsDecodeAlike) {
  using Check = std::function<void(const std::map<std::string, ArchiveValue>&)>;
  // Each base name has a .bin and an .xml twin, and the same check runs on both, so the two
  // encodings must decode alike.
  const std::vector<std::pair<std::string, Check>> cases = {
      {"onevalue", [](const auto& top) { EXPECT_EQ(top.at("$0").asBool(), true); }},
      {"primitives",
       [](const auto& top) {
         // There are twelve top objects, and only some are checked. map::at throws on a missing
         // name, and the test then fails.
         EXPECT_EQ(top.size(), 12u);
         EXPECT_EQ(top.at("$1").asInteger(), 1);
         // $2 must decode with the Real kind, not merely as some number.
         EXPECT_EQ(top.at("$2").kind(), ArchiveKind::Real);
         EXPECT_EQ(top.at("$3").asNumber(), 1.5);
         // The data is compared as text by copying its bytes into a string.
         EXPECT_EQ(std::string(top.at("$4").asData()->begin(), top.at("$4").asData()->end()), "asdfasdfadsfadsf");
         EXPECT_EQ(top.at("$5").asBool(), true);
         EXPECT_EQ(stringOf(top.at("$8")), kHello);
         EXPECT_EQ(top.at("$10").asBool(), false);
         EXPECT_EQ(top.at("$11").asInteger(), 42);
       }},
      {"arrays",
       [](const auto& top) {
         const ArchiveCollection* all = top.at("$0").asArray();
         ASSERT_TRUE(all && all->elements.size() == 12);
         EXPECT_EQ(all->elements[2].asNumber(), 1.0);
         // Element 7 is read without dereferencing a null string result.
         EXPECT_EQ(all->elements[7].asString() ? *all->elements[7].asString() : "", kHello);
         const ArchiveCollection* mutableArray = top.at("$1").asArray();
         ASSERT_TRUE(mutableArray);
         EXPECT_EQ(mutableArray->archiveClass.chain, (Strings{"NSMutableArray", "NSArray", "NSObject"}));
         EXPECT_EQ(stringOf(mutableArray->elements[1]), kHello);
         // $2 and $3 decode as sets, with $3 keeping its mutable class name and three elements.
         EXPECT_EQ(top.at("$2").kind(), ArchiveKind::Set);
         ASSERT_TRUE(top.at("$3").asSet());
         EXPECT_EQ(top.at("$3").asSet()->archiveClass.name, "NSMutableSet");
         EXPECT_EQ(top.at("$3").asSet()->elements.size(), 3u);
       }},
      {"dict",
       [](const auto& top) {
         const ArchiveDictionary* dict = top.at("$0").asDictionary();
         ASSERT_TRUE(dict);
         EXPECT_EQ(dict->find("int")->asInteger(), 1);
         EXPECT_EQ(*dict->stringForKey("string"), "string");
         ASSERT_TRUE(dict->find("array")->asArray());
         EXPECT_EQ(dict->find("array")->asArray()->elements.size(), 3u);
       }},
      {"nestedarrays",
       [](const auto& top) {
         const ArchiveCollection* outer = top.at("$0").asArray();
         ASSERT_TRUE(outer && outer->elements.size() == 2);
         EXPECT_EQ(outer->elements[0].asSet()->elements.size(), 1u);
         EXPECT_EQ(outer->elements[1].asSet()->elements.size(), 3u);
       }},
  };
  for (const auto& [name, check] : cases) {
    for (std::string extension : {".bin", ".xml"}) {
      SCOPED_TRACE(name + extension);
      Result<std::vector<uint8_t>> bytes = readFileBytes(archiveFixture("danielpaulus-nskeyedarchiver/" + name + extension));
      ASSERT_TRUE(bytes.ok());
      // KeyedArchive::read takes the raw bytes of either encoding.
      Result<KeyedArchive> archive = KeyedArchive::read(*bytes);
      ASSERT_TRUE(archive.ok()) << archive.error().message;
      // decodeAll decodes every top-level entry together with its name, such as $0 and $1.
      auto all = KeyedUnarchiver::decodeAll(*archive);
      ASSERT_TRUE(all.ok()) << all.error().message;
      // The entries are copied into a std::map so the checks can look them up by name.
      check(std::map<std::string, ArchiveValue>(all->begin(), all->end()));
    }
  }
}

}  // namespace
}  // namespace quorlith
