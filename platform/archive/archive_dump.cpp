/*
 * Renders a property list as indented text or JSON for a developer to read. dumpPropertyList picks
 * a TextEmitter or a JsonEmitter, then drives it either with showPlain, which walks the list as it
 * stands, or with an ArchiveWalker, which follows UIDs through a keyed archive's object table.
 * Both walkers speak to the emitter only through leaf, open and close calls. Every open must be
 * matched by a close that receives the same Opening, because the JSON emitter keeps a stack of
 * levels and picks the closing bracket from the opening's kind. The emitter's buffer is moved out
 * by take() once the walk succeeds.
 */
#include "platform/archive/archive_dump.h"
#include "platform/archive/json_text.h"

#include <charconv>
#include <cmath>
#include <ctime>
#include <memory>
#include <optional>
#include <vector>

#include "platform/archive/keyed_archive.h"
#include "platform/archive/property_list_io.h"
#include "platform/archive/utf8_text.h"

namespace quorlith {
namespace {

using Bytes = PlistValue::Bytes;

// Strings and data longer than this are shown in full once; later uses refer back to them.
constexpr size_t kRepeatableLength = 256;
// Text dumps show this many bytes of a data value.
constexpr size_t kTextDataBytes = 32;

// How a value hangs off its parent: a dictionary key, an array index, or nothing at the top.
struct Label {
  // Key labels print as "key = " or a quoted JSON key; Index labels print "[i] = " in text and
  // nothing in JSON, where position in the array carries the index; None is used for the outermost
  // value.
  enum class Kind { None, Key, Index };
  Kind kind = Kind::None;
  std::string key;
  size_t index = 0;
  static Label none() { return {}; }
  static Label named(std::string k) { return {Kind::Key, std::move(k), 0}; }
  static Label at(size_t i) { return {Kind::Index, {}, i}; }
};

// A flat record of one plain value: only the fields that match kind mean anything. text and data
// borrow pointers into the walked list (or into a caller's local string), so the source must
// outlive each leaf call.
struct Leaf {
  enum class Kind { Nil, Boolean, Integer, Real, String, Data, Date, Uid, Reference };
  Kind kind = Kind::Nil;
  bool boolean = false;
  int64_t integer = 0;
  double real = 0;
  const std::string* text = nullptr;
  const Bytes* data = nullptr;
  uint64_t uid = 0;                     // Uid and Reference
  // Set only by ArchiveWalker::showUid, so inline values and references never carry it; text
  // output prefixes it as "#n ".
  std::optional<uint64_t> storedAt;     // the table index, when reached through a UID

  static Leaf of(Kind k) {
    Leaf leaf;
    leaf.kind = k;
    return leaf;
  }
};

// cls must be non-null when kind is Instance, since both emitters dereference it. count appears
// only in text headers for arrays and dictionaries.
struct Opening {
  enum class Kind { Array, Dictionary, Instance };
  Kind kind = Kind::Dictionary;
  size_t count = 0;
  std::string title;                    // replaces the text header when set
  const ArchiveClass* cls = nullptr;    // instances
  std::optional<uint64_t> storedAt;
  // Only JsonEmitter reads this, to emit "$uid" so that {"$ref": n} entries elsewhere can be
  // matched to the object.
  bool shared = false;                  // referred to from more than one place
};


// Shortest text that reads back as the same double, always with a decimal point or exponent.
std::string realText(double v) {
  // JSON output never reaches these two branches, because JsonEmitter::render turns NaN and
  // infinities into quoted strings first.
  if (std::isnan(v)) return "nan";
  if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
  char buffer[64];
  // std::to_chars without a precision gives the shortest text that parses back to the same double.
  // On failure the text starts empty, and the check below turns it into ".0".
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
  std::string text(buffer, ec == std::errc() ? end : buffer);
  // Keeps reals visibly distinct from integers: 48 becomes "48.0", while "0.5" and "1e+20" are
  // kept as they are.
  if (text.find_first_of(".e") == std::string::npos) text += ".0";
  return text;
}

// Standard base64 with '=' padding. Example: two bytes give one group of four characters ending in
// a single '='; one byte gives two '='.
std::string base64(const Bytes& bytes) {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (size_t i = 0; i < bytes.size(); i += 3) {
    // Missing bytes of the last group stay zero, so the padded positions are computed from zero
    // bits and then replaced with '='.
    uint32_t n = bytes[i] << 16;
    if (i + 1 < bytes.size()) n |= bytes[i + 1] << 8;
    if (i + 2 < bytes.size()) n |= bytes[i + 2];
    out += kAlphabet[(n >> 18) & 63];
    out += kAlphabet[(n >> 12) & 63];
    out += i + 1 < bytes.size() ? kAlphabet[(n >> 6) & 63] : '=';
    out += i + 2 < bytes.size() ? kAlphabet[n & 63] : '=';
  }
  return out;
}

// ISO 8601 in UTC; dates too far out for the calendar functions stay a number of seconds.
std::string isoDate(double secondsSince2001) {
  // 978307200 is the number of seconds from 1970-01-01 to 2001-01-01 UTC, the base that
  // property-list dates count from.
  constexpr double kUnixAt2001 = 978307200.0;
  double unix = secondsSince2001 + kUnixAt2001;
  // Written as a negated range test so that NaN also fails it and falls back to plain seconds
  // instead of reaching gmtime_r.
  if (!(unix > -6e10 && unix < 2.5e11)) return realText(secondsSince2001) + " s after 2001-01-01";
  // floor rather than truncation keeps the fraction non-negative before 1970: -0.25 gives whole -1
  // and fraction 0.75, which prints as "…:59.75Z".
  double whole = std::floor(unix);
  auto t = static_cast<time_t>(whole);
  std::tm parts{};
  gmtime_r(&t, &parts);
  char buffer[64];
  std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%S", &parts);
  std::string text(buffer);
  auto micros = static_cast<long>(std::lround((unix - whole) * 1e6));
  // A fraction that rounds to zero, or up to a whole second, adds no suffix at all.
  if (micros > 0 && micros < 1000000) {
    std::string digits = std::to_string(micros);
    // Pads to six digits and then strips trailing zeros: 5000 µs becomes "005000", then "005",
    // then ".005".
    digits.insert(0, 6 - digits.size(), '0');
    digits.erase(digits.find_last_not_of('0') + 1);
    text += "." + digits;
  }
  return text + "Z";
}

// The output interface the walkers drive. take() moves the accumulated text out, so it is meant to
// be called once, after the walk.
class Emitter {
 public:
  virtual ~Emitter() = default;
  virtual void leaf(const Label& label, const Leaf& leaf) = 0;
  virtual void open(const Label& label, const Opening& opening) = 0;
  virtual void close(const Opening& opening) = 0;
  std::string take() { return std::move(out_); }

 protected:
  std::string out_;
};

class TextEmitter : public Emitter {
 public:
  void leaf(const Label& label, const Leaf& leaf) override {
    startLine(label);
    // References print their own "#n", so only stored leaves get the prefix here.
    if (leaf.storedAt && leaf.kind != Leaf::Kind::Reference) out_ += "#" + std::to_string(*leaf.storedAt) + " ";
    out_ += render(leaf) + "\n";
  }

  void open(const Label& label, const Opening& opening) override {
    startLine(label);
    out_ += header(opening) + "\n";
    // Raised after the header is written, so the children of this container indent two spaces
    // deeper than its own line.
    ++depth_;
  }

  // The text form has no closing marks; closing only restores the indent.
  void close(const Opening&) override { --depth_; }

 private:
  void startLine(const Label& label) {
    out_.append(static_cast<size_t>(2 * depth_), ' ');
    if (label.kind == Label::Kind::Key) out_ += label.key + " = ";
    if (label.kind == Label::Kind::Index) out_ += "[" + std::to_string(label.index) + "] = ";
  }

  static std::string render(const Leaf& leaf) {
    switch (leaf.kind) {
      case Leaf::Kind::Nil: return "nil";
      case Leaf::Kind::Boolean: return leaf.boolean ? "true" : "false";
      case Leaf::Kind::Integer: return std::to_string(leaf.integer);
      case Leaf::Kind::Real: return realText(leaf.real);
      case Leaf::Kind::String: return jsonQuoted(*leaf.text);
      case Leaf::Kind::Data: {
        static constexpr char kHex[] = "0123456789abcdef";
        // Example: the bytes 01 ab ff render as "<3 bytes: 01abff>"; an empty value renders as "<0
        // bytes>". Only the first kTextDataBytes bytes are shown as hex, followed by "…".
        std::string text = "<" + std::to_string(leaf.data->size()) + " bytes";
        if (!leaf.data->empty()) text += ": ";
        for (size_t i = 0; i < leaf.data->size() && i < kTextDataBytes; ++i) {
          text += kHex[(*leaf.data)[i] >> 4];
          text += kHex[(*leaf.data)[i] & 0xF];
        }
        if (leaf.data->size() > kTextDataBytes) text += "…";
        return text + ">";
      }
      case Leaf::Kind::Date: return "date " + isoDate(leaf.real);
      case Leaf::Kind::Uid: return "UID(" + std::to_string(leaf.uid) + ")";
      case Leaf::Kind::Reference: return "#" + std::to_string(leaf.uid) + " (shown above)";
    }
    return "?";
  }

  static std::string header(const Opening& opening) {
    // A title replaces the whole header, including any "#n" prefix.
    if (!opening.title.empty()) return opening.title;
    std::string text = opening.storedAt ? "#" + std::to_string(*opening.storedAt) + " " : "";
    switch (opening.kind) {
      case Opening::Kind::Array: return text + "array (" + std::to_string(opening.count) + ")";
      case Opening::Kind::Dictionary: return text + "dict (" + std::to_string(opening.count) + ")";
      case Opening::Kind::Instance: break;
    }
    // An instance header is its stored index followed by the class chain joined with " : ", then
    // any hints in brackets. The count is not shown for instances.
    const std::vector<std::string>& chain = opening.cls->chain;
    for (size_t i = 0; i < chain.size(); ++i) text += (i ? " : " : "") + chain[i];
    if (!opening.cls->hints.empty()) {
      text += " [hints:";
      for (const std::string& hint : opening.cls->hints) text += " " + hint;
      text += "]";
    }
    return text;
  }

  int depth_ = 0;
};

class JsonEmitter : public Emitter {
 public:
  void leaf(const Label& label, const Leaf& leaf) override {
    startMember(label);
    out_ += render(leaf);
  }

  void open(const Label& label, const Opening& opening) override {
    startMember(label);
    bool isArray = opening.kind == Opening::Kind::Array;
    out_ += isArray ? "[" : "{";
    // Each level records whether it has printed a member yet, so startMember knows whether to put
    // a comma before the next one.
    levels_.push_back({true});
    if (opening.kind != Opening::Kind::Instance) return;
    // The class members go out through rawMember, so they take part in the same comma and indent
    // handling as the instance's own keys, and they always come first.
    rawMember("$class", jsonQuoted(opening.cls->name));
    rawMember("$classes", stringList(opening.cls->chain));
    if (!opening.cls->hints.empty()) rawMember("$classhints", stringList(opening.cls->hints));
    if (opening.shared && opening.storedAt) rawMember("$uid", std::to_string(*opening.storedAt));
  }

  void close(const Opening& opening) override {
    // A container with no members closes on its own line as "[]" or "{}". Otherwise the bracket
    // goes on a new line, indented to the parent's depth, because the level is popped before
    // indent() runs.
    bool empty = levels_.back().first;
    levels_.pop_back();
    if (!empty) {
      out_ += "\n";
      indent();
    }
    out_ += opening.kind == Opening::Kind::Array ? "]" : "}";
    // Only the outermost close ends the output with a newline.
    if (levels_.empty()) out_ += "\n";
  }

 private:
  struct Level {
    bool first;
  };

  void indent() { out_.append(2 * levels_.size(), ' '); }

  void startMember(const Label& label) {
    // The outermost value has no enclosing level, so it gets no newline, comma or key.
    if (levels_.empty()) return;
    out_ += levels_.back().first ? "\n" : ",\n";
    levels_.back().first = false;
    indent();
    if (label.kind == Label::Kind::Key) out_ += jsonQuoted(label.key) + ": ";
  }

  void rawMember(const std::string& key, const std::string& json) {
    startMember(Label::named(key));
    out_ += json;
  }

  static std::string stringList(const std::vector<std::string>& names) {
    std::string text = "[";
    for (size_t i = 0; i < names.size(); ++i) text += (i ? ", " : "") + jsonQuoted(names[i]);
    return text + "]";
  }

  static std::string render(const Leaf& leaf) {
    switch (leaf.kind) {
      case Leaf::Kind::Nil: return "null";
      case Leaf::Kind::Boolean: return leaf.boolean ? "true" : "false";
      case Leaf::Kind::Integer: return std::to_string(leaf.integer);
      case Leaf::Kind::Real:
        // JSON has no literals for NaN or infinities, so they are written as quoted strings.
        if (std::isnan(leaf.real)) return "\"NaN\"";
        if (std::isinf(leaf.real)) return leaf.real > 0 ? "\"Infinity\"" : "\"-Infinity\"";
        return realText(leaf.real);
      case Leaf::Kind::String: return jsonQuoted(*leaf.text);
      case Leaf::Kind::Data:
        // Data becomes an object holding the base64 text and the original byte count, e.g.
        // {"$data": "AQI=", "$length": 2}.
        return "{\"$data\": \"" + base64(*leaf.data) + "\", \"$length\": " + std::to_string(leaf.data->size()) + "}";
      case Leaf::Kind::Date: return "{\"$date\": " + jsonQuoted(isoDate(leaf.real)) + "}";
      case Leaf::Kind::Uid: return "{\"CF$UID\": " + std::to_string(leaf.uid) + "}";
      case Leaf::Kind::Reference: return "{\"$ref\": " + std::to_string(leaf.uid) + "}";
    }
    return "null";
  }

  std::vector<Level> levels_;
};

// A plain value as a leaf; nothing for arrays and dictionaries.
std::optional<Leaf> leafOf(const PlistValue& value) {
  // The accessors are dereferenced on the strength of kind(), so each case reads only the accessor
  // that matches its own kind. String and data leaves keep the returned pointers instead of
  // copying the values.
  Leaf leaf;
  switch (value.kind()) {
    case PlistKind::Boolean: leaf.kind = Leaf::Kind::Boolean; leaf.boolean = *value.asBool(); return leaf;
    case PlistKind::Integer: leaf.kind = Leaf::Kind::Integer; leaf.integer = *value.asInteger(); return leaf;
    case PlistKind::Real: leaf.kind = Leaf::Kind::Real; leaf.real = *value.asReal(); return leaf;
    case PlistKind::Date: leaf.kind = Leaf::Kind::Date; leaf.real = value.asDate()->secondsSince2001; return leaf;
    case PlistKind::String: leaf.kind = Leaf::Kind::String; leaf.text = value.asString(); return leaf;
    case PlistKind::Data: leaf.kind = Leaf::Kind::Data; leaf.data = value.asData(); return leaf;
    case PlistKind::Uid: leaf.kind = Leaf::Kind::Uid; leaf.uid = value.asUid()->index; return leaf;
    case PlistKind::Array:
    case PlistKind::Dictionary: return std::nullopt;
  }
  return std::nullopt;
}

Error tooDeep() {
  return Error{"objects are nested more than " + std::to_string(PlistLimits::kMaxDepth) + " levels deep"};
}

// The depth is checked before each value, so a list nested deeper than PlistLimits::kMaxDepth
// fails instead of recursing without limit. The first error stops the walk and is returned as it
// is; output already written is then dropped by dumpPropertyList.
Result<void> showPlain(Emitter& out, const Label& label, const PlistValue& value, int depth) {
  if (depth > PlistLimits::kMaxDepth) return tooDeep();
  if (std::optional<Leaf> leaf = leafOf(value)) {
    out.leaf(label, *leaf);
    return Result<void>::success();
  }
  Opening opening;
  if (const PlistValue::Array* items = value.asArray()) {
    opening.kind = Opening::Kind::Array;
    opening.count = items->size();
    out.open(label, opening);
    for (size_t i = 0; i < items->size(); ++i) {
      if (Result<void> ok = showPlain(out, Label::at(i), (*items)[i], depth + 1); !ok) return ok;
    }
  } else {
    // leafOf returns nothing only for arrays and dictionaries, so a value that is not an array
    // here must be a dictionary. The Opening kind is left at its default, Dictionary.
    const PlistValue::Dictionary& entries = *value.asDictionary();
    opening.count = entries.size();
    out.open(label, opening);
    for (const PlistEntry& entry : entries) {
      if (Result<void> ok = showPlain(out, Label::named(entry.key), entry.value, depth + 1); !ok) return ok;
    }
  }
  out.close(opening);
  return Result<void>::success();
}

// Walks a keyed archive from its top objects. shown_ marks table entries already printed and uses_
// counts how many places refer to each entry. Both are indexed by UID and sized to the object
// table.
class ArchiveWalker {
 public:
  ArchiveWalker(const KeyedArchive& archive, Emitter& out)
      : archive_(archive), out_(out), shown_(archive.objects().size(), false),
        uses_(archive.objects().size(), 0) {
    // Each top-object entry counts as one use of its UID.
    for (const auto& [name, uid] : archive.topObjects()) ++uses_[uid];
    // Scanning starts at 1 because UID 0 stands for nil (see showUid). Passing whether the entry
    // is an instance lets countUses skip that instance's own "$class" UID, since a class is not
    // shown as a shared object.
    for (uint64_t i = 1; i < archive.objects().size(); ++i) countUses(archive.object(i), archive.classOf(i) != nullptr);
  }

  Result<void> run() {
    Opening root;
    root.title = "keyed archive";
    out_.open(Label::none(), root);
    std::string archiver = archive_.archiver();
    Leaf text = Leaf::of(Leaf::Kind::String);
    // The leaf borrows the local archiver string, which lives until the end of run, after the leaf
    // call has returned.
    text.text = &archiver;
    out_.leaf(Label::named("archiver"), text);
    Leaf number = Leaf::of(Leaf::Kind::Integer);
    number.integer = archive_.version();
    out_.leaf(Label::named("version"), number);
    number.integer = static_cast<int64_t>(archive_.objects().size());
    out_.leaf(Label::named("objectCount"), number);
    Opening top;
    top.count = archive_.topObjects().size();
    out_.open(Label::named("top"), top);
    // Top objects start at depth 1, below the root and "top" containers.
    for (const auto& [name, uid] : archive_.topObjects()) {
      if (Result<void> ok = showUid(Label::named(name), uid, 1); !ok) return ok;
    }
    out_.close(top);
    out_.close(root);
    return Result<void>::success();
  }

 private:
  void countUses(const PlistValue& value, bool isInstance) {
    if (const PlistUid* uid = value.asUid()) {
      ++uses_[uid->index];
    } else if (const PlistValue::Array* items = value.asArray()) {
      for (const PlistValue& item : *items) countUses(item, false);
    } else if (const PlistValue::Dictionary* entries = value.asDictionary()) {
      for (const PlistEntry& entry : *entries) {
        // Only the instance's own "$class" key is skipped. Nested arrays and dictionaries are
        // scanned with isInstance false, so a "$class" key inside them still counts.
        if (!(isInstance && entry.key == "$class")) countUses(entry.value, false);
      }
    }
  }

  Result<void> showUid(const Label& label, uint64_t uid, int depth) {
    // UID 0 prints as nil without touching the object table or the depth limit.
    if (uid == 0) {
      out_.leaf(label, Leaf::of(Leaf::Kind::Nil));
      return Result<void>::success();
    }
    if (depth > PlistLimits::kMaxDepth) return tooDeep();
    const PlistValue& stored = archive_.object(uid);
    std::optional<Leaf> leaf = leafOf(stored);
    // Plain values repeat in place every time they are used, except strings and data longer than
    // kRepeatableLength. Example: a 300-byte string used twice prints in full once, tagged "#n",
    // and then as "#n (shown above)". A short string prints in full both times.
    bool repeatable = leaf && !(leaf->text && leaf->text->size() > kRepeatableLength) &&
                      !(leaf->data && leaf->data->size() > kRepeatableLength);
    if (shown_[uid] && !repeatable) {
      Leaf reference = Leaf::of(Leaf::Kind::Reference);
      reference.uid = uid;
      out_.leaf(label, reference);
      return Result<void>::success();
    }
    // Marking the entry before descending means a cycle back to this object prints as a reference
    // instead of recursing again.
    shown_[uid] = true;
    if (leaf) {
      leaf->storedAt = uid;
      out_.leaf(label, *leaf);
      return Result<void>::success();
    }
    Opening opening;
    opening.storedAt = uid;
    opening.shared = uses_[uid] > 1;
    opening.cls = archive_.classOf(uid);
    // Only entries whose class resolves become instances. Any other container keeps the default
    // Dictionary kind until showContainer sees an array.
    if (opening.cls) opening.kind = Opening::Kind::Instance;
    return showContainer(label, stored, opening, depth);
  }

  // A UID is followed; anything else is shown where it is.
  Result<void> showStored(const Label& label, const PlistValue& value, int depth) {
    // Both branches below add one level, so depth grows with each nested container, whether it is
    // inline or reached through a UID.
    if (const PlistUid* uid = value.asUid()) return showUid(label, uid->index, depth + 1);
    if (std::optional<Leaf> leaf = leafOf(value)) {
      out_.leaf(label, *leaf);
      return Result<void>::success();
    }
    return showContainer(label, value, Opening{}, depth + 1);
  }

  Result<void> showContainer(const Label& label, const PlistValue& value, Opening opening, int depth) {
    if (depth > PlistLimits::kMaxDepth) return tooDeep();
    if (const PlistValue::Array* items = value.asArray()) {
      opening.kind = Opening::Kind::Array;
      opening.count = items->size();
      out_.open(label, opening);
      for (size_t i = 0; i < items->size(); ++i) {
        if (Result<void> ok = showStored(Label::at(i), (*items)[i], depth); !ok) return ok;
      }
    } else {
      const PlistValue::Dictionary& entries = *value.asDictionary();
      opening.count = entries.size();
      out_.open(label, opening);
      for (const PlistEntry& entry : entries) {
        // The class is already shown in the instance's header or its "$class" member, so the key
        // is not printed again as an ordinary entry.
        if (opening.kind == Opening::Kind::Instance && entry.key == "$class") continue;
        if (Result<void> ok = showStored(Label::named(entry.key), entry.value, depth); !ok) return ok;
      }
    }
    out_.close(opening);
    return Result<void>::success();
  }

  const KeyedArchive& archive_;
  Emitter& out_;
  std::vector<bool> shown_;
  std::vector<uint32_t> uses_;
};

}  // namespace

// Any error, from parsing the archive or from walking it, discards the partial output and returns
// only the error.
Result<std::string> dumpPropertyList(const PlistValue& plist, DumpFormat format) {
  std::unique_ptr<Emitter> out;
  if (format == DumpFormat::Json) {
    out = std::make_unique<JsonEmitter>();
  } else {
    out = std::make_unique<TextEmitter>();
  }
  // Only a list that claims to be a keyed archive is walked as an object graph. If that claim
  // fails to parse, the error is returned; the list is not shown as a plain one instead.
  if (KeyedArchive::claimsToBeArchive(plist)) {
    Result<KeyedArchive> archive = KeyedArchive::fromPropertyList(plist);
    if (!archive) return archive.error();
    if (Result<void> ok = ArchiveWalker(*archive, *out).run(); !ok) return ok.error();
  } else {
    if (Result<void> ok = showPlain(*out, Label::none(), plist, 0); !ok) return ok.error();
  }
  return out->take();
}

}  // namespace quorlith
