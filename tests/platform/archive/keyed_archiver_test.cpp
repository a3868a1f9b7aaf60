/*
 * Tests the keyed archiver and unarchiver from both ends. Object graphs are archived, and the raw
 * plist is checked for where each object, UID and class record lands. The bytes are then
 * unarchived to show that values, sharing, nil fields and class chains come back as written. Typed
 * decoding errors must name the class and key. A cycle can be written but must be refused when
 * read.
 */
#include <gtest/gtest.h>

#include "platform/archive/archive_codecs.h"
#include "platform/archive/keyed_archiver.h"
#include "platform/archive/keyed_unarchiver.h"
#include "tests/platform/archive/archive_test_helpers.h"

namespace quorlith {
namespace {

// Plain values for one MVDrawingLayer, kept apart from archive types so the expected values can be
// compared field by field after decoding.
struct Layer {
  std::string id;
  std::string name;
  bool visible;
  int32_t transparency;
};

// Encodes each layer as an MVDrawingLayer object with its four fields in a fixed order. The layout
// test relies on that order, since the stored dictionary keeps encoding order and appends "$class"
// last. The objects are wrapped in a mutable array.
ArchiveValue layerList(const std::vector<Layer>& layers) {
  std::vector<ArchiveValue> objects;
  for (const Layer& layer : layers) {
    auto object = ArchiveObject::make("MVDrawingLayer");
    object->encodeString("layerID", layer.id);
    object->encodeString("layerName", layer.name);
    object->encodeBool("visible", layer.visible);
    object->encodeInt32("transparency", layer.transparency);
    objects.push_back(object);
  }
  return ArchiveValue::array(std::move(objects), Mutability::Mutable);
}

// Lists a plist dictionary's keys in stored order. The caller must pass a dictionary, because the
// pointer from asDictionary is dereferenced unchecked.
std::vector<std::string> keysOf(const PlistValue& dictionary) {
  std::vector<std::string> keys;
  for (const PlistEntry& entry : *dictionary.asDictionary()) keys.push_back(entry.key);
  return keys;
}

// The first two layers share the name "Text", so the archiver's string sharing shows up as one
// UID. The last layer covers a false-free case with transparency 0.
const std::vector<Layer> kLayers = {
    {"6C1F3B2A-8E4D-4F5A-9B7C-1D2E3F4A5B6C", "Text", true, 100},
    {"E9D8C7B6-A5F4-4E3D-8C2B-1A0F9E8D7C6B", "Text", false, 45},
    {"F0E1D2C3-B4A5-4968-8776-655443322110", "Wallpaper", true, 0},
};

// Checks the bplist00 magic, then walks the object table by UID. The root array is at 1. The first
// layer is at 2, followed by its two strings at 3 and 4 and its class record at 5. The second
// layer therefore starts at 6.
TEST(KeyedArchiverTest, LayerListIsLaidOutAsThePhoneAppWritesIt) {
  std::vector<uint8_t> bytes = KeyedArchiver::archive(layerList(kLayers));
  ASSERT_GE(bytes.size(), 8u);
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 8), "bplist00");
  Result<KeyedArchive> archive = KeyedArchive::read(bytes);
  ASSERT_TRUE(archive.ok()) << archive.error().message;

  EXPECT_EQ(archive->topObject("root"), 1u);
  EXPECT_EQ(archive->classOf(1)->chain, (std::vector<std::string>{"NSMutableArray", "NSArray", "NSObject"}));
  // Depth-first: the first layer, its two strings, then the class record of the first layer.
  const PlistValue& first = archive->object(2);
  EXPECT_EQ(keysOf(first), (std::vector<std::string>{"layerID", "layerName", "visible", "transparency", "$class"}));
  EXPECT_EQ(*first.find("layerID")->asUid(), PlistUid{3});
  EXPECT_EQ(*first.find("layerName")->asUid(), PlistUid{4});
  // Booleans and integers are stored inline in the object's dictionary, not as UIDs, unlike the
  // strings above.
  EXPECT_EQ(*first.find("visible")->asBool(), true);
  EXPECT_EQ(*first.find("transparency")->asInteger(), 100);
  EXPECT_EQ(*first.find("$class")->asUid(), PlistUid{5});
  EXPECT_EQ(archive->classOf(2)->chain, (std::vector<std::string>{"MVDrawingLayer", "NSObject"}));
  // The second layer shares the class record and the equal name string.
  const PlistValue& second = archive->object(6);
  EXPECT_EQ(*second.find("$class")->asUid(), PlistUid{5});
  EXPECT_EQ(*second.find("layerName")->asUid(), PlistUid{4});

  Result<ArchiveValue> back = KeyedUnarchiver::unarchive(bytes);
  ASSERT_TRUE(back.ok()) << back.error().message;
  ASSERT_TRUE(back->asArray());
  ASSERT_EQ(back->asArray()->elements.size(), kLayers.size());
  // Round trip: each decoded element must be an MVDrawingLayer whose typed fields equal the source
  // layer at the same index.
  for (size_t i = 0; i < kLayers.size(); ++i) {
    const ArchiveObject* layer = back->asArray()->elements[i].asObject();
    ASSERT_TRUE(layer && layer->isKindOf("MVDrawingLayer"));
    EXPECT_EQ(*layer->decodeString("layerID"), kLayers[i].id);
    EXPECT_EQ(*layer->decodeString("layerName"), kLayers[i].name);
    EXPECT_EQ(*layer->decodeBool("visible"), kLayers[i].visible);
    EXPECT_EQ(*layer->decodeInt32("transparency"), kLayers[i].transparency);
  }
}

// One graph covers every value kind and is checked after both binary and XML archiving. It
// includes a mutable dictionary nesting an array, one object reached twice, a nil field, a set, a
// date, data, and a key that begins with "$".
TEST(KeyedArchiverTest, NestedGraphKeepsSharingNilAndEveryKind) {
  // The explicit superclass list makes the stored chain Sticker, Shape, NSObject rather than the
  // default one-level chain.
  auto shared = ArchiveObject::make("Sticker", {"Shape", "NSObject"});
  shared->encodeDouble("scale", 1.25);
  auto root = ArchiveObject::make("Board");
  root->encodeObject("settings",
                     ArchiveValue::dictionary({{ArchiveValue::string("sizes"),
                                                ArchiveValue::array({ArchiveValue::integer(1), ArchiveValue::real(2.5)})},
                                               {ArchiveValue::string("first"), ArchiveValue(shared)}},
                                              Mutability::Mutable));
  root->encodeObject("again", ArchiveValue(shared));
  root->encodeObject("nothing", ArchiveValue());
  root->encodeObject("tags", ArchiveValue::set({ArchiveValue::string("a")}));
  root->encodeObject("when", ArchiveValue::date(1000.5));
  root->encodeObject("blob", ArchiveValue::data({1, 2, 3}));
  // A key starting with "$" would clash with reserved archive keys such as "$class", so the writer
  // stores it as "$$weird" and the reader must undo that.
  root->encodeInt64("$weird", -7);

  // Object 1 in "$objects" is the root Board, which is where the escaped key is looked for.
  PlistValue plist = KeyedArchiver::archivePropertyList(ArchiveValue(root));
  EXPECT_TRUE(plist.find("$objects")->asArray()->at(1).find("$$weird")) << "keys starting with $ are escaped";

  for (PlistFormat format : {PlistFormat::Binary, PlistFormat::Xml}) {
    Result<ArchiveValue> back = KeyedUnarchiver::unarchive(KeyedArchiver::archive(ArchiveValue(root), format));
    ASSERT_TRUE(back.ok()) << back.error().message;
    const ArchiveObject* board = back->asObject();
    ASSERT_TRUE(board);
    const ArchiveDictionary* settings = board->decodeObject("settings").asDictionary();
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->archiveClass.name, "NSMutableDictionary");
    const ArchiveCollection* sizes = settings->find("sizes")->asArray();
    ASSERT_TRUE(sizes && sizes->elements.size() == 2);
    EXPECT_EQ(sizes->elements[0].asInteger(), 1);
    EXPECT_EQ(sizes->elements[1].asNumber(), 2.5);
    // Comparing identity, not value, shows that the reader rebuilds one shared object instead of
    // two equal copies.
    EXPECT_EQ(settings->find("first")->identity(), board->decodeObject("again").identity())
        << "one object reached twice stays one object";
    EXPECT_EQ(settings->find("first")->asObject()->archiveClass().chain,
              (std::vector<std::string>{"Sticker", "Shape", "NSObject"}));
    EXPECT_EQ(*settings->find("first")->asObject()->decodeDouble("scale"), 1.25);
    // A nil value must still appear as a field holding null, which tells it apart from a key that
    // was never encoded.
    ASSERT_TRUE(board->field("nothing"));
    EXPECT_TRUE(board->field("nothing")->value.isNull());
    EXPECT_EQ(board->decodeObject("tags").kind(), ArchiveKind::Set);
    EXPECT_EQ(board->decodeObject("when").asDate(), 1000.5);
    EXPECT_EQ(*board->decodeObject("blob").asData(), (ArchiveValue::Bytes{1, 2, 3}));
    EXPECT_EQ(*board->decodeInt64("$weird"), -7);
  }
}

// Encodes a mutable dictionary record mixing a non-ASCII string, numbers, a font and a shadow. In
// the raw archive every "NS.objects" entry must be a UID, numbers included. Decoding then goes
// through the already-parsed archive rather than raw bytes.
TEST(KeyedArchiverTest, StateRecordKeepsNumbersAsObjectsNextToFontAndShadow) {
  ArchiveDictionary record;
  record.archiveClass = ArchiveClass::make("NSMutableDictionary", {"NSDictionary", "NSObject"});
  record.set("labelText", ArchiveValue::string("Grüße"));
  record.set("labelTextFontSize", ArchiveValue::real(48));
  record.set("labelTextAlignment", ArchiveValue::real(1));
  record.set("labelTextFont", encodeFont(Font{"Futura-Medium", 48}));
  record.set("labelTextShadow", encodeShadow(Shadow{{2, 3}, 1.5, Color::rgba(1, 0.5, 0, 0.75)}));
  auto recordPtr = std::make_shared<ArchiveDictionary>(record);
  std::vector<uint8_t> bytes = KeyedArchiver::archive(ArchiveValue(recordPtr));

  Result<KeyedArchive> archive = KeyedArchive::read(bytes);
  ASSERT_TRUE(archive.ok()) << archive.error().message;
  const PlistValue& stored = archive->object(1);
  for (const PlistValue& value : *stored.find("NS.objects")->asArray())
    EXPECT_TRUE(value.asUid()) << "dictionary values are referenced objects, numbers included";

  Result<ArchiveValue> back = KeyedUnarchiver::decode(*archive);
  ASSERT_TRUE(back.ok()) << back.error().message;
  const ArchiveDictionary* dict = back->asDictionary();
  ASSERT_TRUE(dict);
  EXPECT_EQ(*dict->stringForKey("labelText"), "Grüße");
  EXPECT_EQ(*dict->numberForKey("labelTextFontSize"), 48);
  EXPECT_EQ(*dict->numberForKey("labelTextAlignment"), 1);
  EXPECT_EQ(*decodeFont(*dict->find("labelTextFont")), (Font{"Futura-Medium", 48}));
  EXPECT_EQ(*decodeShadow(*dict->find("labelTextShadow")), (Shadow{{2, 3}, 1.5, Color::rgba(1, 0.5, 0, 0.75)}));

  // Asking for a number under a string key must fail, and the message must carry the dictionary's
  // class name and the key.
  Result<double> wrong = dict->numberForKey("labelText");
  ASSERT_FALSE(wrong.ok());
  EXPECT_EQ(wrong.error().message, "NSMutableDictionary \"labelText\" is a string, not a number");
}

// Gives a fixed text for a successful result, so an EXPECT_EQ against an expected message prints
// something readable when decoding unexpectedly succeeds.
template <typename T>
std::string errorOf(const Result<T>& result) {
  return result.ok() ? "<no error>" : result.error().message;
}

TEST(KeyedArchiverTest, TypedDecodingNamesTheClassAndKey) {
  auto layer = ArchiveObject::make("MVDrawingLayer");
  layer->encodeString("layerID", "X");
  // 2^40 = 1099511627776 is above the 32-bit maximum of 2147483647, so decodeInt32 must reject it
  // rather than truncate.
  layer->encodeInt64("transparency", int64_t{1} << 40);
  EXPECT_EQ(errorOf(layer->decodeString("layerName")), "MVDrawingLayer has no \"layerName\"");
  EXPECT_EQ(errorOf(layer->decodeBool("layerID")), "MVDrawingLayer \"layerID\" is a string, not a boolean");
  EXPECT_EQ(errorOf(layer->decodeInt32("transparency")),
            "MVDrawingLayer \"transparency\" is 1099511627776, too large for a 32-bit integer");
  // Unlike the typed decoders, decodeObject gives a null value for a missing key instead of an
  // error.
  EXPECT_TRUE(layer->decodeObject("missing").isNull());
}

// A node that refers to itself is archived with its "self" field pointing back to its own UID 1.
// Decoding that archive must fail with a message mentioning a cycle.
TEST(KeyedArchiverTest, CyclesAreWrittenButRefusedOnReading) {
  auto node = ArchiveObject::make("Node");
  node->encodeObject("self", ArchiveValue(node));
  std::vector<uint8_t> bytes = KeyedArchiver::archive(ArchiveValue(node));
  // The node holds a shared pointer to itself, so the reference is cleared after archiving or the
  // node would never be freed.
  node->encodeObject("self", ArchiveValue());  // break the cycle so the test does not leak it

  Result<KeyedArchive> archive = KeyedArchive::read(bytes);
  ASSERT_TRUE(archive.ok());
  EXPECT_EQ(*archive->object(1).find("self")->asUid(), PlistUid{1});
  Result<ArchiveValue> back = KeyedUnarchiver::decode(*archive);
  ASSERT_FALSE(back.ok());
  EXPECT_NE(back.error().message.find("cycle"), std::string::npos);
}

}  // namespace
}  // namespace quorlith
