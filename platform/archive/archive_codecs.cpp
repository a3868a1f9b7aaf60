/*
 * Converts colours, fonts and shadows to and from keyed-archive objects, and a colour to and from
 * archived bytes. A colour is written twice: as 32-bit components (with a 64-bit twin where
 * needed) and as a short text in "NSRGB" or "NSWhite". Decoding tries the 64-bit twin, then the
 * 32-bit component, then that text, so an archive holding either form gives a colour. Each decoder
 * first checks with objectOfKind that the value is an object of an accepted class, and returns an
 * error naming the expected class if not.
 */
#include "platform/archive/archive_codecs.h"

#include <charconv>
#include <optional>
#include <string>
#include <string_view>

#include "platform/archive/keyed_archiver.h"
#include "platform/archive/keyed_unarchiver.h"

namespace quorlith {
namespace {

constexpr int64_t kColorSpaceRgb = 2;
constexpr int64_t kColorSpaceWhite = 4;

// "%.3g" in the C locale, whatever locale the process runs in.
std::string shortNumber(double v) {
  char buffer[32];
  // Three significant digits, shortest form: 0.33333 gives "0.333", 1.0 gives "1"; a conversion
  // error writes "0".
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::general, 3);
  return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

ArchiveValue::Bytes asciiBytes(const std::string& text) { return ArchiveValue::Bytes(text.begin(), text.end()); }

// A 32-bit component, and its 64-bit twin when the 32 bits do not hold it exactly.
void encodeComponent(ArchiveObject& color, const std::string& key, double value) {
  auto single = static_cast<float>(value);
  color.encodeFloat(key, single);
  // 0.5 is exact as a float, so only "UIRed" is written; 0.1 is not, so "UIRed-Double" also holds
  // the exact 0.1.
  if (static_cast<double>(single) != value) color.encodeDouble(key + "-Double", value);
}

std::optional<double> component(const ArchiveObject& color, const std::string& key) {
  // The "-Double" name is tried first so the exact value wins; a field that is present but not a
  // number falls through to the next name.
  for (const std::string& name : {key + "-Double", key}) {
    if (const ArchiveField* f = color.field(name)) {
      if (std::optional<double> v = f->value.asNumber()) return v;
    }
  }
  return std::nullopt;
}

// The numbers of an "NSRGB" or "NSWhite" text ("0.2 0.4 0.6", alpha fourth or second when not 1).
std::vector<double> numbersIn(const ArchiveValue::Bytes& bytes) {
  std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  std::vector<double> numbers;
  size_t i = 0;
  // At most four numbers are read, and reading stops at the first text that is not a number: "0.2
  // 0.4 x" gives two.
  while (i < text.size() && numbers.size() < 4) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\0')) ++i;
    if (i >= text.size()) break;
    double v = 0;
    // from_chars ignores the locale, so a decimal point is always '.'.
    auto [end, ec] = std::from_chars(text.data() + i, text.data() + text.size(), v);
    if (ec != std::errc()) break;
    numbers.push_back(v);
    i = static_cast<size_t>(end - text.data());
  }
  return numbers;
}

std::optional<Color> colorFromText(const ArchiveObject& color) {
  if (const ArchiveField* f = color.field("NSRGB"); f && f->value.asData()) {
    std::vector<double> n = numbersIn(*f->value.asData());
    // Fewer than three numbers skips the RGB text and tries the white text; a missing fourth
    // number means alpha 1.
    if (n.size() >= 3) return Color::rgba(n[0], n[1], n[2], n.size() >= 4 ? n[3] : 1.0);
  }
  if (const ArchiveField* f = color.field("NSWhite"); f && f->value.asData()) {
    std::vector<double> n = numbersIn(*f->value.asData());
    if (!n.empty()) return Color::white(n[0], n.size() >= 2 ? n[1] : 1.0);
  }
  return std::nullopt;
}

Result<const ArchiveObject*> objectOfKind(const ArchiveValue& value, std::string_view what,
                                          std::initializer_list<std::string_view> classes) {
  const ArchiveObject* object = value.asObject();
  // The list must hold at least one class: the first is read unchecked and named in both error
  // messages.
  std::string expected(*classes.begin());
  if (!object)
    return Error{std::string(what) + " is a " + expected + " object, not a " +
                 std::string(archiveKindName(value.kind()))};
  for (std::string_view cls : classes) {
    // isKindOf is asked for each accepted class, so a colour archived as "NSColor" is taken as
    // readily as a "UIColor".
    if (object->isKindOf(cls)) return object;
  }
  return Error{std::string(what) + " is a " + expected + " object, not a " + object->className()};
}

std::optional<double> numberField(const ArchiveObject& object, std::string_view key) {
  const ArchiveField* f = object.field(key);
  return f ? f->value.asNumber() : std::nullopt;
}

}  // namespace

ArchiveValue encodeColor(const Color& color) {
  auto object = ArchiveObject::make("UIColor", {"NSObject"}, {"NSColor"});
  // An alpha of exactly 1 is left out of the text form, which decoding reads back as 1.
  bool hasAlpha = color.alpha != 1.0;
  if (color.isGrey()) {
    object->encodeInt32("UIColorComponentCount", 2);
    // A grey is stored by its red component alone as the white level.
    encodeComponent(*object, "UIWhite", color.red);
    encodeComponent(*object, "UIAlpha", color.alpha);
    std::string text = shortNumber(color.red) + (hasAlpha ? " " + shortNumber(color.alpha) : "");
    object->encodeBytes("NSWhite", asciiBytes(text));
    object->encodeInt32("NSColorSpace", kColorSpaceWhite);
  } else {
    object->encodeInt32("UIColorComponentCount", 4);
    encodeComponent(*object, "UIRed", color.red);
    encodeComponent(*object, "UIGreen", color.green);
    encodeComponent(*object, "UIBlue", color.blue);
    encodeComponent(*object, "UIAlpha", color.alpha);
    std::string text = shortNumber(color.red) + " " + shortNumber(color.green) + " " + shortNumber(color.blue) +
                       (hasAlpha ? " " + shortNumber(color.alpha) : "");
    object->encodeBytes("NSRGB", asciiBytes(text));
    object->encodeInt32("NSColorSpace", kColorSpaceRgb);
  }
  return object;
}

Result<Color> decodeColor(const ArchiveValue& value) {
  Result<const ArchiveObject*> found = objectOfKind(value, "a colour", {"UIColor", "NSColor"});
  if (!found) return found.error();
  const ArchiveObject& color = **found;
  std::optional<double> alpha = component(color, "UIAlpha");
  std::optional<double> red = component(color, "UIRed");
  std::optional<double> green = component(color, "UIGreen");
  std::optional<double> blue = component(color, "UIBlue");
  // All three RGB components are needed; a partial set falls through to the white component or the
  // text form, and a missing alpha is taken as 1.
  if (red && green && blue) return Color::rgba(*red, *green, *blue, alpha.value_or(1.0));
  if (std::optional<double> white = component(color, "UIWhite")) return Color::white(*white, alpha.value_or(1.0));
  if (std::optional<Color> fromText = colorFromText(color)) return *fromText;
  return Error{"the " + color.className() + " object has no colour components"};
}

ArchiveValue encodeFont(const Font& font) {
  auto object = ArchiveObject::make("UIFont", {"NSObject"}, {"NSFont"});
  object->encodeString("UIFontName", font.name);
  object->encodeDouble("UIFontPointSize", font.pointSize);
  // Traits and the system-font flag are always written as 0 and false; decodeFont never reads
  // them.
  object->encodeInt32("UIFontTraits", 0);
  object->encodeBool("UISystemFont", false);
  return object;
}

Result<Font> decodeFont(const ArchiveValue& value) {
  Result<const ArchiveObject*> found = objectOfKind(value, "a font", {"UIFont", "NSFont"});
  if (!found) return found.error();
  const ArchiveObject& font = **found;
  // "UIFontName" is preferred over "NSName"; when neither exists, the error from decodeString is
  // passed on.
  Result<std::string> name = font.decodeString(font.containsKey("UIFontName") ? "UIFontName" : "NSName");
  if (!name) return name.error();
  Result<double> size = font.decodeDouble(font.containsKey("UIFontPointSize") ? "UIFontPointSize" : "NSSize");
  if (!size) return size.error();
  return Font{*name, *size};
}

ArchiveValue encodeShadow(const Shadow& shadow) {
  auto object = ArchiveObject::make("NSShadow");
  if (shadow.offset.width != 0) object->encodeDouble("NSShadowHoriz", shadow.offset.width);
  // The vertical offset is stored negated and negated back by decodeShadow: a height of 2 is
  // written as -2 and read as 2. Zero fields are not written and decode as 0.
  if (shadow.offset.height != 0) object->encodeDouble("NSShadowVert", -shadow.offset.height);
  if (shadow.blurRadius != 0) object->encodeDouble("NSShadowBlurRadius", shadow.blurRadius);
  if (shadow.color) object->encodeObject("NSShadowColor", encodeColor(*shadow.color));
  return object;
}

Result<Shadow> decodeShadow(const ArchiveValue& value) {
  Result<const ArchiveObject*> found = objectOfKind(value, "a text shadow", {"NSShadow"});
  if (!found) return found.error();
  const ArchiveObject& object = **found;
  Shadow shadow;
  shadow.offset.width = numberField(object, "NSShadowHoriz").value_or(0);
  double vertical = numberField(object, "NSShadowVert").value_or(0);
  // Zero is kept as 0 rather than negated, so a missing or zero field never yields -0.
  shadow.offset.height = vertical == 0 ? 0 : -vertical;
  shadow.blurRadius = numberField(object, "NSShadowBlurRadius").value_or(0);
  ArchiveValue color = object.decodeObject("NSShadowColor");
  // A missing colour leaves shadow.color empty; a colour that is present but unreadable fails the
  // whole shadow.
  if (!color.isNull()) {
    Result<Color> decoded = decodeColor(color);
    if (!decoded) return Error{"the shadow's colour: " + decoded.error().message};
    shadow.color = *decoded;
  }
  return shadow;
}

std::vector<uint8_t> archiveColorPreference(const Color& color) { return KeyedArchiver::archive(encodeColor(color)); }

Result<Color> unarchiveColorPreference(std::span<const uint8_t> bytes) {
  Result<ArchiveValue> root = KeyedUnarchiver::unarchive(bytes);
  // An unarchiving error is returned unchanged; otherwise the root must decode as a colour.
  if (!root) return root.error();
  return decodeColor(*root);
}

}  // namespace quorlith
