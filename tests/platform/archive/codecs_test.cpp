/*
 * Checks the colour, font and shadow codecs. Each test builds a value, encodes it into an
 * ArchiveObject, and then either reads back the stored keys or decodes the object and compares the
 * result. Round trips run through KeyedArchiver::archive and KeyedUnarchiver::unarchive, or
 * through the colour-preference pair, so real archive bytes are written and read as well. The
 * decode tests also feed hand-built objects that hold only some keys. They check which stored
 * forms the decoders accept and which inputs they reject.
 */
#include <gtest/gtest.h>

#include "platform/archive/archive_codecs.h"
#include "platform/archive/keyed_archiver.h"
#include "platform/archive/keyed_unarchiver.h"
#include "tests/platform/archive/archive_test_helpers.h"

namespace quorlith {
namespace {

// Reads a data field as text. On failure it returns the error message in angle brackets, so a
// failed decode shows up as a mismatching string instead of dereferencing an empty result.
std::string textOf(const ArchiveObject& object, const std::string& key) {
  Result<ArchiveValue::Bytes> bytes = object.decodeBytes(key);
  return bytes ? std::string(bytes->begin(), bytes->end()) : "<" + bytes.error().message + ">";
}

TEST(ColorCodecTest, ColoursComeBackExactlyThroughAnArchive) {
  const Color colors[] = {Color::rgba(0.5, 0.25, 1, 1), Color::rgba(0.1, 0.2, 0.3, 0.7), Color::white(0.25, 0.5),
                          Color::black(), Color::clear(), Color::fromRGB(0xE2E2E2)};
  for (const Color& color : colors) {
    // Prints the four components so the failing colour in the loop can be identified, since the
    // equality below is exact with no tolerance.
    SCOPED_TRACE(::testing::PrintToString(std::vector<double>{color.red, color.green, color.blue, color.alpha}));
    Result<Color> back = unarchiveColorPreference(archiveColorPreference(color));
    ASSERT_TRUE(back.ok()) << back.error().message;
    EXPECT_EQ(*back, color);
  }
}

TEST(ColorCodecTest, WritesThirtyTwoBitComponentsTextAndDoublesOnlyWhenNeeded) {
  ArchiveValue rgba = encodeColor(Color::rgba(0.1, 0.5, 1, 0.75));
  const ArchiveObject& c = *rgba.asObject();
  EXPECT_EQ(c.archiveClass(), ArchiveClass::make("UIColor", {"NSObject"}, {"NSColor"}));
  EXPECT_EQ(*c.decodeInt32("UIColorComponentCount"), 4);
  // The 32-bit field holds the value rounded to float, so 0.1 reads back as
  // static_cast<double>(0.1f), not 0.1. Because the two differ, the exact value is also written
  // under the -Double key.
  EXPECT_EQ(*c.decodeDouble("UIRed"), static_cast<double>(0.1f));
  EXPECT_EQ(*c.decodeDouble("UIRed-Double"), 0.1);
  EXPECT_FALSE(c.containsKey("UIGreen-Double")) << "0.5 fits in 32 bits";
  EXPECT_EQ(textOf(c, "NSRGB"), "0.1 0.5 1 0.75");
  // The RGB object expects 2 here while the white object below expects 4, so the value follows the
  // colour form.
  EXPECT_EQ(*c.decodeInt32("NSColorSpace"), 2);

  ArchiveValue grey = encodeColor(Color::white(0.25));
  const ArchiveObject& g = *grey.asObject();
  EXPECT_EQ(*g.decodeInt32("UIColorComponentCount"), 2);
  EXPECT_EQ(*g.decodeDouble("UIWhite"), 0.25);
  EXPECT_EQ(textOf(g, "NSWhite"), "0.25") << "alpha 1 is left out of the text";
  EXPECT_EQ(*g.decodeInt32("NSColorSpace"), 4);
}

TEST(ColorCodecTest, ReadsWhateverFormTheColourCameIn) {
  struct Case {
    std::string name;
    std::vector<ArchiveField> fields;
    Color expected;
  };
  // Builds a field stored inline rather than as a reference to another object.
  auto inlineValue = [](std::string key, ArchiveValue v) { return ArchiveField{key, v, FieldStorage::Inline}; };
  // Wraps text as a data value, because the NSRGB and NSWhite keys hold bytes, not strings.
  auto text = [](const std::string& s) { return ArchiveValue::data(ArchiveValue::Bytes(s.begin(), s.end())); };
  // In the first case both UIRed and UIRed-Double are set, and expecting 0.1 rather than the
  // float-rounded value shows the double wins. Cases without an alpha expect 1. The trailing-NUL
  // case passes length 12 so that the NUL survives the std::string constructor.
  const Case cases[] = {
      {"doubles win over 32-bit values",
       {inlineValue("UIRed", ArchiveValue::real(0.1f)), inlineValue("UIRed-Double", ArchiveValue::real(0.1)),
        inlineValue("UIGreen", ArchiveValue::real(0)), inlineValue("UIBlue", ArchiveValue::real(1))},
       Color::rgba(0.1, 0, 1, 1)},
      {"RGB text with a trailing NUL", {inlineValue("NSRGB", text(std::string("0.2 0.4 0.6\0", 12)))},
       Color::rgba(0.2, 0.4, 0.6, 1)},
      {"RGB text with alpha", {inlineValue("NSRGB", text("1 0 0 0.5"))}, Color::rgba(1, 0, 0, 0.5)},
      {"white text", {inlineValue("NSWhite", text("0.5 0.25"))}, Color::white(0.5, 0.25)},
      {"white components", {inlineValue("UIWhite", ArchiveValue::real(0.5))}, Color::white(0.5, 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case builds a fresh object, so fields cannot carry over between cases.
    auto object = ArchiveObject::make("UIColor");
    for (const ArchiveField& f : c.fields) object->setField(f);
    Result<Color> color = decodeColor(ArchiveValue(object));
    ASSERT_TRUE(color.ok()) << color.error().message;
    EXPECT_EQ(*color, c.expected);
  }

  // Decoding is rejected for an object with no colour keys, for an object of another class (with a
  // message naming it), and for a plain string.
  EXPECT_FALSE(decodeColor(ArchiveValue(ArchiveObject::make("UIColor"))).ok()) << "no components at all";
  Result<Color> font = decodeColor(encodeFont(Font{}));
  ASSERT_FALSE(font.ok());
  EXPECT_EQ(font.error().message, "a colour is a UIColor object, not a UIFont");
  EXPECT_FALSE(decodeColor(ArchiveValue::string("#FFFFFF")).ok());
}

TEST(FontCodecTest, WritesTheFourKeysAndReadsEitherNaming) {
  ArchiveValue font = encodeFont(Font{"Futura-Medium", 36.5});
  const ArchiveObject& f = *font.asObject();
  EXPECT_EQ(f.archiveClass().hints, std::vector<std::string>{"NSFont"});
  EXPECT_EQ(f.field("UIFontName")->storage, FieldStorage::Reference);
  EXPECT_EQ(*f.decodeDouble("UIFontPointSize"), 36.5);
  EXPECT_EQ(*f.decodeInt32("UIFontTraits"), 0);
  EXPECT_EQ(*f.decodeBool("UISystemFont"), false);
  // Going through real archive bytes checks that the name, stored as a Reference, survives the
  // object table.
  Result<ArchiveValue> back = KeyedUnarchiver::unarchive(KeyedArchiver::archive(font));
  ASSERT_TRUE(back.ok());
  EXPECT_EQ(*decodeFont(*back), (Font{"Futura-Medium", 36.5}));

  // Fonts written with the NS-prefixed keys decode too, but a size without any name is rejected.
  auto newer = ArchiveObject::make("UIFont");
  newer->encodeString("NSName", "Avenir-Heavy");
  newer->encodeDouble("NSSize", 12);
  EXPECT_EQ(*decodeFont(ArchiveValue(newer)), (Font{"Avenir-Heavy", 12}));
  auto nameless = ArchiveObject::make("UIFont");
  nameless->encodeDouble("UIFontPointSize", 12);
  EXPECT_FALSE(decodeFont(ArchiveValue(nameless)).ok());
}

TEST(ShadowCodecTest, VerticalOffsetIsStoredNegatedAndZeroesAreLeftOut) {
  ArchiveValue shadow = encodeShadow(Shadow{{0, 3}, 0, std::nullopt});
  const ArchiveObject& s = *shadow.asObject();
  // An offset of 3 downward is stored as -3 and is negated back on decode.
  EXPECT_EQ(*s.decodeDouble("NSShadowVert"), -3);
  EXPECT_FALSE(s.containsKey("NSShadowHoriz"));
  EXPECT_FALSE(s.containsKey("NSShadowBlurRadius"));
  EXPECT_FALSE(s.containsKey("NSShadowColor"));

  Result<Shadow> back = decodeShadow(shadow);
  ASSERT_TRUE(back.ok());
  EXPECT_EQ(back->offset, (Size{0, 3}));
  EXPECT_FALSE(back->color.has_value());
  // With no stored colour, effectiveColor supplies black at one-third alpha.
  EXPECT_EQ(back->effectiveColor(), (Color{0, 0, 0, 1.0 / 3.0}));

  const Shadow full{{-2, 5}, 4, Color::rgba(0.1, 0.2, 0.3, 0.4)};
  Result<ArchiveValue> archived = KeyedUnarchiver::unarchive(KeyedArchiver::archive(encodeShadow(full)));
  ASSERT_TRUE(archived.ok());
  EXPECT_EQ(*decodeShadow(*archived), full);
}

TEST(ColorCodecTest, PreferenceDataHoldsTheColourAtTheRoot) {
  // Reading the archive without unarchiving it lets the test inspect the object table layout
  // directly.
  Result<KeyedArchive> archive = KeyedArchive::read(archiveColorPreference(Color::fromRGB(0x336699)));
  ASSERT_TRUE(archive.ok());
  ASSERT_EQ(archive->objects().size(), 3u) << "$null, the colour, its class record";
  EXPECT_EQ(archive->topObject("root"), 1u);
  EXPECT_EQ(archive->classOf(1)->name, "UIColor");
  // Index 2 is the class record that the colour's $class UID points to.
  EXPECT_EQ(*archive->object(2).find("$classname")->asString(), "UIColor");
}

}  // namespace
}  // namespace quorlith
