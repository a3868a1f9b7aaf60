/*
 * Converts a project's three stored records to and from archive values: the layer list, the
 * layer-state record and the label-state record. Encoders write each field under a fixed key.
 * Decoders first check the root's kind, returning an Error if it is wrong, then read each key
 * through RecordReader. RecordReader rejects missing, mistyped, non-finite or oversized values and
 * appends one line per skipped key to the caller's notes. Layer-list decoding also checks class
 * names and identifiers, and claims file names in order. Label decoding starts from a base record
 * and overwrites only the fields it reads soundly.
 */
#include "core/state_records_codec.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <functional>

#include "core/color_string.h"
#include "core/layer_file_names.h"
#include "core/project_files.h"
#include "platform/archive/archive_codecs.h"

namespace quorlith {
namespace {

// Geometry from elsewhere is taken only within these limits: a picture or label far beyond any
// canvas, or scaled beyond reason, would make the renderer allocate without bound.
constexpr double kMaxCoordinate = 1e7;
constexpr double kMaxScale = 1e4;
constexpr double kMaxFontSize = 5000;
constexpr double kMaxEffectSize = 1000;  // outline widths and shadow radii

// NaN and infinities fail, and the limit is inclusive: with kMaxCoordinate, 1e7 passes and
// 1.00001e7 does not.
bool finiteWithin(double v, double limit) { return std::isfinite(v) && std::fabs(v) <= limit; }

bool isSane(Point p) { return finiteWithin(p.x, kMaxCoordinate) && finiteWithin(p.y, kMaxCoordinate); }
// A negative width or height is refused even when its size is within the limit, so a rect of width
// -5 fails.
bool isSane(const Rect& r) {
  return isSane(r.origin) && finiteWithin(r.size.width, kMaxCoordinate) &&
         finiteWithin(r.size.height, kMaxCoordinate) && r.size.width >= 0 && r.size.height >= 0;
}
// The four linear terms are held to kMaxScale and the two translations to kMaxCoordinate.
bool isSane(const AffineTransform& t) {
  return finiteWithin(t.a, kMaxScale) && finiteWithin(t.b, kMaxScale) && finiteWithin(t.c, kMaxScale) &&
         finiteWithin(t.d, kMaxScale) && finiteWithin(t.tx, kMaxCoordinate) && finiteWithin(t.ty, kMaxCoordinate);
}

// Leading spaces and '+' signs are stripped, in any mix, so " +2 " and "++2" both give 2. The
// whole remaining text must parse, so "1.5x" fails because from_chars stops before the end. Empty
// text and "inf" also give nothing.
std::optional<double> parseDecimal(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '+')) text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  double value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

// Reads one dictionary of a record, saying what it passes over.
class RecordReader {
 public:
  // Holds references to the dictionary and the notes, so the reader must not outlive either.
  // `what` starts every note it writes.
  RecordReader(const ArchiveDictionary& dictionary, std::string what, LoadNotes& notes)
      : dictionary_(dictionary), what_(std::move(what)), notes_(notes) {}

  const ArchiveValue* find(std::string_view key) const { return dictionary_.find(key); }

  // The string under key; a note when it is missing (unless optional) or not a string.
  const std::string* string(std::string_view key, bool optional = false) {
    const ArchiveValue* value = find(key);
    if (!value) {
      if (!optional) note(key, "is missing");
      return nullptr;
    }
    if (const std::string* text = value->asString()) return text;
    note(key, std::string("holds ") + std::string(archiveKindName(value->kind())) + ", not text");
    return nullptr;
  }

  // A number stored as a number object or as decimal text.
  std::optional<double> number(std::string_view key) {
    const ArchiveValue* value = find(key);
    if (!value) {
      note(key, "is missing");
      return std::nullopt;
    }
    // A number object is tried first, and only a value that is not one is parsed as text, so both
    // 12 and "12" are read.
    std::optional<double> number = value->asNumber();
    if (!number)
      if (const std::string* text = value->asString()) number = parseDecimal(*text);
    if (number && std::isfinite(*number)) return number;
    note(key, "is not a number");
    return std::nullopt;
  }

  // A number whose size stays within limit.
  std::optional<double> bounded(std::string_view key, double limit) {
    // A missing or unreadable key is already noted by number(), so each failure adds exactly one
    // note. The limit is inclusive.
    std::optional<double> value = number(key);
    if (!value || std::fabs(*value) <= limit) return value;
    note(key, "is out of range");
    return std::nullopt;
  }

  // The key must hold text. It is parsed by the given function and then checked by the isSane
  // overload for T, so T must be Point, Rect or AffineTransform.
  template <typename T>
  std::optional<T> geometry(std::string_view key, std::optional<T> (*parse)(std::string_view)) {
    const std::string* text = string(key);
    if (!text) return std::nullopt;
    std::optional<T> value = parse(*text);
    if (value && isSane(*value)) return value;
    // Only the first 80 characters of the text are quoted, keeping a long stored value out of the
    // log.
    note(key, "\"" + text->substr(0, 80) + "\" is not usable geometry");
    return std::nullopt;
  }

  // For example, what "label record", key "labelText" and problem "is missing" give: label record:
  // "labelText" is missing, skipped.
  void note(std::string_view key, const std::string& problem) {
    notes_.push_back(what_ + ": \"" + std::string(key) + "\" " + problem + ", skipped");
  }

 private:
  const ArchiveDictionary& dictionary_;
  std::string what_;
  LoadNotes& notes_;
};

// An empty optional leaves the field untouched, which is how base values survive in
// decodeLabelStateRecord.
template <typename T>
void assignIf(T& field, const std::optional<T>& value) {
  if (value) field = *value;
}

// "App.MVDrawingLayer" is accepted. "XMVDrawingLayer" is refused because the character before the
// suffix is not a dot.
bool isLayerClass(const ArchiveObject& object) {
  const std::string& name = object.className();
  // Classes of a module-qualified build carry a "Module." prefix.
  return name == kLayerClassName ||
         (name.size() > kLayerClassName.size() && name.ends_with(kLayerClassName) &&
          name[name.size() - kLayerClassName.size() - 1] == '.');
}

}  // namespace

// "%f" always writes six fraction digits, so 0.5 becomes "0.500000".
std::string decimalString(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%f", value);
  return text;
}

std::string integerString(long value) { return std::to_string(value); }

// --- Layer list ---

ArchiveValue encodeLayerList(const std::vector<std::shared_ptr<MVDrawingLayer>>& layers) {
  std::vector<ArchiveValue> objects;
  objects.reserve(layers.size());
  for (const auto& layer : layers) {
    // Objects are written under the bare class name, which isLayerClass accepts when reading.
    auto object = ArchiveObject::make(std::string(kLayerClassName));
    object->encodeString("layerID", layer->layerID);
    object->encodeString("layerName", layer->layerName);
    object->encodeBool("visible", layer->visible);
    object->encodeInt32("transparency", layer->transparency);
    objects.emplace_back(object);
  }
  return ArchiveValue::array(std::move(objects), Mutability::Mutable);
}

Result<std::vector<MVDrawingLayer>> decodeLayerList(const ArchiveValue& root, LoadNotes& notes) {
  const ArchiveCollection* list = root.asArray();
  if (!list) return Error{"the layer list holds " + std::string(archiveKindName(root.kind())) + ", not an array of layers"};
  std::vector<MVDrawingLayer> layers;
  LayerFileNames names;
  for (size_t i = 0; i < list->elements.size(); ++i) {
    // The index counts every stored entry, skipped ones included, so notes point at the entry's
    // place in the archive.
    const std::string where = "layer " + std::to_string(i);
    const ArchiveObject* object = list->elements[i].asObject();
    if (!object || !isLayerClass(*object)) {
      const ArchiveClass* cls = list->elements[i].archiveClass();
      // The note names the entry's archive class when it has one, otherwise its value kind.
      notes.push_back(where + ": not a layer (" + (cls ? cls->name : std::string(archiveKindName(list->elements[i].kind()))) +
                      "), skipped");
      continue;
    }
    Result<std::string> id = object->decodeString("layerID");
    if (!id) {
      notes.push_back(where + ": " + id.error().message + ", skipped");
      continue;
    }
    if (!isUsableLayerID(*id)) {
      notes.push_back(where + ": the identifier \"" + id->substr(0, 80) + "\" cannot name a file, skipped");
      continue;
    }
    MVDrawingLayer layer;
    layer.layerID = *id;
    // A missing or non-text name does not drop the layer; it falls back to the extra-layer kind
    // and leaves a note.
    if (Result<std::string> name = object->decodeString("layerName")) {
      layer.layerName = *name;
    } else {
      layer.layerName = std::string(LayerKind::kExtra);
      notes.push_back(where + ": " + name.error().message + ", taken as \"Extra\"");
    }
    // Visibility may be stored as a bool or as an integer, where any nonzero value is visible.
    // Otherwise the layer's default stays.
    if (const ArchiveField* field = object->field("visible"); field && field->value.asBool()) {
      layer.visible = *field->value.asBool();
    } else if (field && field->value.asInteger()) {
      layer.visible = *field->value.asInteger() != 0;
    } else {
      notes.push_back(where + ": no readable \"visible\", taken as visible");
    }
    // Values of magnitude 1e9 or more are refused, so the int32 cast cannot overflow, since 2^31
    // is about 2.15e9. A fraction is cut toward zero, so 37.9 gives 37.
    if (Result<double> transparency = object->decodeDouble("transparency");
        transparency && std::isfinite(*transparency) && std::fabs(*transparency) < 1e9) {
      layer.transparency = static_cast<int32_t>(*transparency);
    } else {
      notes.push_back(where + ": no readable \"transparency\", taken as opaque");
    }
    // Two layers with one file would read each other's picture or records: the first keeps it.
    if (std::optional<std::string> taken = names.claim(layer)) {
      notes.push_back(where + ": its file \"" + taken->substr(0, 80) + "\" belongs to an earlier layer or the project, skipped");
      continue;
    }
    layers.push_back(std::move(layer));
  }
  return layers;
}

// --- Layer-state record ---

ArchiveValue encodeLayerStateRecord(const LayerStateRecord& record) {
  // Only fields that hold a value are written, and decoding reads each missing one back as empty.
  auto dictionary = std::make_shared<ArchiveDictionary>();
  dictionary->archiveClass = ArchiveClass::make("NSMutableDictionary", {"NSDictionary", "NSObject"});
  if (record.transform) dictionary->set("transform", ArchiveValue::string(toString(*record.transform)));
  if (record.center) dictionary->set("center", ArchiveValue::string(toString(*record.center)));
  if (record.bounds) dictionary->set("bounds", ArchiveValue::string(toString(*record.bounds)));
  if (record.backgroundColor)
    dictionary->set("layerBackgroundColor", ArchiveValue::string(stringFromColor(*record.backgroundColor)));
  return ArchiveValue(dictionary);
}

// Each geometry key that is missing is noted. The background colour is optional and is left out
// without a note.
Result<LayerStateRecord> decodeLayerStateRecord(const ArchiveValue& root, LoadNotes& notes) {
  const ArchiveDictionary* dictionary = root.asDictionary();
  if (!dictionary) return Error{"the record holds " + std::string(archiveKindName(root.kind())) + ", not a dictionary"};
  RecordReader read(*dictionary, "layer record", notes);
  LayerStateRecord record;
  record.transform = read.geometry<AffineTransform>("transform", transformFromString);
  record.center = read.geometry<Point>("center", pointFromString);
  record.bounds = read.geometry<Rect>("bounds", rectFromString);
  if (const std::string* colour = read.string("layerBackgroundColor", /*optional=*/true))
    record.backgroundColor = getUIColorObjectFromHexString(*colour, 1);
  return record;
}

// --- Label-state record ---

ArchiveValue encodeLabelStateRecord(const LabelStateRecord& r) {
  auto dictionary = std::make_shared<ArchiveDictionary>();
  dictionary->archiveClass = ArchiveClass::make("NSMutableDictionary", {"NSDictionary", "NSObject"});
  // text() stores a string value and number() a real. Alpha and shadow offsets go through
  // decimalString and underline through integerString, while alignment and sizes are reals.
  // number() reads both forms back.
  auto text = [&](const char* key, std::string value) { dictionary->set(key, ArchiveValue::string(std::move(value))); };
  auto number = [&](const char* key, double value) { dictionary->set(key, ArchiveValue::real(value)); };
  text("viewTransformView", toString(r.viewTransform));
  text("viewCenterView", toString(r.viewCenter));
  text("viewFrameView", toString(r.viewBounds));
  text("labelFrameView", toString(r.textViewBounds));
  text("labelText", r.text);
  text("labelTextColor", stringFromColor(r.textColor));
  dictionary->set("labelTextFont", encodeFont(r.font));
  number("labelTextAlignment", r.textAlignment);
  text("labelTextFontName", r.fontName);
  if (r.textShadow) dictionary->set("labelTextShadow", encodeShadow(*r.textShadow));
  text("labelTextAlpha", decimalString(r.textAlpha));
  number("labelTextFontSize", r.fontSize);
  text("labelShadowOffsetX", decimalString(r.shadowOffset.width));
  text("labelShadowOffsetY", decimalString(r.shadowOffset.height));
  if (r.strokeColor) text("labelStrokeColor", stringFromColor(*r.strokeColor));
  // A transparency is written even without a stroke colour, but the decoder reads it only when a
  // colour is present.
  number("labelStrokeTransparency", r.strokeColor ? r.strokeColor->alpha : 0);
  number("labelStrokeSize", r.strokeSize);
  // A fully transparent shadow is stored as a flag rather than a colour, and decoding turns the
  // flag into Color::clear().
  if (r.shadowColor.alpha == 0)
    text("labelShadowColorTransparent", "YES");
  else
    text("labelShadowColor", stringFromColor(r.shadowColor));
  number("labelShadowTransparency", r.shadowOpacity);
  number("labelShadowSize", r.shadowRadius);
  text("labelTextUnderlineStyle", integerString(r.underlineStyle));
  return ArchiveValue(dictionary);
}

Result<LabelStateRecord> decodeLabelStateRecord(const ArchiveValue& root, const LabelStateRecord& base,
                                                LoadNotes& notes) {
  const ArchiveDictionary* dictionary = root.asDictionary();
  if (!dictionary) return Error{"the record holds " + std::string(archiveKindName(root.kind())) + ", not a dictionary"};
  RecordReader read(*dictionary, "label record", notes);
  // Every field starts as the base value, so anything unread keeps it.
  LabelStateRecord r = base;
  assignIf(r.viewTransform, read.geometry<AffineTransform>("viewTransformView", transformFromString));
  assignIf(r.viewCenter, read.geometry<Point>("viewCenterView", pointFromString));
  assignIf(r.viewBounds, read.geometry<Rect>("viewFrameView", rectFromString));
  assignIf(r.textViewBounds, read.geometry<Rect>("labelFrameView", rectFromString));
  if (const std::string* text = read.string("labelText")) r.text = *text;
  if (const std::string* colour = read.string("labelTextColor")) r.textColor = getUIColorObjectFromHexString(*colour, 1);
  if (const ArchiveValue* font = read.find("labelTextFont")) {
    Result<Font> decoded = decodeFont(*font);
    // A font is used only with a point size in (0, kMaxFontSize]. Otherwise the note gives the
    // size problem or the decoder's error.
    if (decoded && decoded->pointSize > 0 && decoded->pointSize <= kMaxFontSize)
      r.font = *decoded;
    else
      read.note("labelTextFont", decoded ? "has an unusable size" : decoded.error().message);
  } else {
    read.note("labelTextFont", "is missing");
  }
  // Bounding to 1e6 keeps the int cast in range, and fractions are truncated.
  if (auto alignment = read.bounded("labelTextAlignment", 1e6)) r.textAlignment = static_cast<int>(*alignment);
  if (const std::string* name = read.string("labelTextFontName")) r.fontName = *name;
  // A null shadow is treated like an absent one: the base shadow stays and nothing is noted.
  if (const ArchiveValue* shadow = read.find("labelTextShadow"); shadow && !shadow->isNull()) {
    Result<Shadow> decoded = decodeShadow(*shadow);
    if (decoded)
      r.textShadow = *decoded;
    else
      read.note("labelTextShadow", decoded.error().message);
  }
  // Text alpha is any finite number, with no range check here.
  assignIf(r.textAlpha, read.number("labelTextAlpha"));
  // A zero or negative size keeps the base size without a note, since bounded() notes only
  // missing, unreadable or oversized values.
  if (auto size = read.bounded("labelTextFontSize", kMaxFontSize); size && *size > 0) r.fontSize = *size;
  assignIf(r.shadowOffset.width, read.bounded("labelShadowOffsetX", kMaxCoordinate));
  assignIf(r.shadowOffset.height, read.bounded("labelShadowOffsetY", kMaxCoordinate));
  if (const std::string* colour = read.string("labelStrokeColor", /*optional=*/true)) {
    double opacity = 1;
    // The key is looked up first so that an absent transparency adds no "missing" note; opacity
    // then stays 1. A present but unreadable one is noted and also leaves 1.
    if (read.find("labelStrokeTransparency")) assignIf(opacity, read.number("labelStrokeTransparency"));
    r.strokeColor = getUIColorObjectFromHexString(*colour, opacity);
  }
  assignIf(r.strokeSize, read.bounded("labelStrokeSize", kMaxEffectSize));
  const std::string* transparent = read.string("labelShadowColorTransparent", /*optional=*/true);
  // Only the exact text "YES" counts as the flag; any other text falls through to reading a
  // colour.
  if (transparent && *transparent == "YES") {
    r.shadowColor = Color::clear();
  } else {
    // Without a readable colour the reading rule gives black.
    const std::string* colour = read.string("labelShadowColor");
    r.shadowColor = getUIColorObjectFromHexString(colour ? *colour : std::string(), 1);
  }
  // Shadow opacity is taken as any finite number, with no range check.
  assignIf(r.shadowOpacity, read.number("labelShadowTransparency"));
  assignIf(r.shadowRadius, read.bounded("labelShadowSize", kMaxEffectSize));
  // The same 1e6 bound and truncation as alignment apply, so the int cast stays in range.
  if (auto underline = read.bounded("labelTextUnderlineStyle", 1e6)) r.underlineStyle = static_cast<int>(*underline);
  return r;
}

}  // namespace quorlith
