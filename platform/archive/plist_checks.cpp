/*
 * Validates property-list bytes before libplist parses them. BinaryChecker reads the binary
 * trailer, derives value and payload caps from the file size, then walks every object reachable
 * from the top one using an explicit stack. Each object's marker and length are bounded by the
 * object area, dictionary keys must be strings, and references are range-checked. When an object
 * is left, its expanded value count, string and data bytes and nesting height are totalled from
 * its children, and a reference back to an object still on the stack is a cycle.
 * checkXmlPlistNesting only counts <array> and <dict> nesting in the text.
 */
#include "platform/archive/plist_checks.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "platform/archive/property_list_io.h"

namespace quorlith {
namespace {

// A binary list opens with an 8-byte header and ends with a 32-byte trailer holding the offset and
// reference widths, the object count, the top object and where the offset table starts.
constexpr size_t kHeaderSize = 8;
constexpr size_t kTrailerSize = 32;

// Reads n bytes as an unsigned big-endian number; n is at most 8 at every call here.
uint64_t readBigEndian(const uint8_t* p, size_t n) {
  uint64_t v = 0;
  for (size_t i = 0; i < n; ++i) v = (v << 8) | p[i];
  return v;
}

// UID markers store width − 1 in the low nibble, so only 1, 2, 4 or 8 bytes are accepted.
bool isPowerOfTwoUpTo8(uint8_t n) { return n == 1 || n == 2 || n == 4 || n == 8; }

// Offsets and references are 1 to 8 bytes wide; writers pick the fewest bytes that hold the largest
// value, so a list of some 64 KiB or more has three-byte offsets.
bool isIntegerWidth(uint8_t n) { return n >= 1 && n <= 8; }

// Clamps at UINT64_MAX instead of wrapping, so an overflowing total still compares above any cap.
uint64_t saturatingAdd(uint64_t a, uint64_t b) { return a > UINT64_MAX - b ? UINT64_MAX : a + b; }

std::string hexByte(uint8_t b) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  return std::string("0x") + kDigits[b >> 4] + kDigits[b & 0xF];
}

Error malformed(const std::string& why) { return Error{"malformed binary property list: " + why}; }

// What one object's header says about it.
struct ObjectShape {
  uint8_t type = 0;            // high nibble of the marker
  uint64_t refCount = 0;       // references that follow (arrays, sets: count; dictionaries: 2 × count)
  uint64_t refsStart = 0;      // where they start
  uint64_t payload = 0;        // bytes of string or data it turns into
};

class BinaryChecker {
 public:
  explicit BinaryChecker(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  // The trailer comes first because the caps and the walk use its fields. The caps grow with the
  // file: n bytes may expand to n × kValuesPerByte + kValueAllowance values, never more than
  // kMaxValues; payload works the same way.
  Result<void> run() {
    if (Result<void> ok = readTrailer(); !ok) return ok;
    uint64_t size = bytes_.size();
    valueCap_ = std::min(saturatingAdd(size * PlistLimits::kValuesPerByte, PlistLimits::kValueAllowance),
                         PlistLimits::kMaxValues);
    payloadCap_ = std::min(saturatingAdd(size * PlistLimits::kPayloadPerByte, PlistLimits::kPayloadAllowance),
                           PlistLimits::kMaxPayload);
    return walkFrom(top_);
  }

 private:
  Result<void> readTrailer() {
    // Needs the header, the trailer and at least two bytes between them, so anything under 42
    // bytes is refused before the trailer is read.
    if (bytes_.size() < kHeaderSize + kTrailerSize + 2) return malformed("the file is too short");
    const uint8_t* trailer = bytes_.data() + bytes_.size() - kTrailerSize;
    offsetSize_ = trailer[6];
    refSize_ = trailer[7];
    count_ = readBigEndian(trailer + 8, 8);
    top_ = readBigEndian(trailer + 16, 8);
    tableOffset_ = readBigEndian(trailer + 24, 8);
    if (!isIntegerWidth(offsetSize_)) return malformed("offset size " + std::to_string(offsetSize_) + " in the trailer");
    if (!isIntegerWidth(refSize_)) return malformed("reference size " + std::to_string(refSize_) + " in the trailer");
    if (count_ == 0) return malformed("it holds no objects");
    if (count_ > PlistLimits::kMaxValues)
      return malformed("it claims " + std::to_string(count_) + " objects (the limit is " +
                       std::to_string(PlistLimits::kMaxValues) + ")");
    if (top_ >= count_) return malformed("the top object is outside the object table");
    uint64_t tableEnd = bytes_.size() - kTrailerSize;
    // The table must start after the header and at least one object byte, and end at the trailer.
    // The count is compared against the room divided by offsetSize_, so count_ × offsetSize_ is
    // never computed, and every offsetOf(index) with index < count_ reads inside the buffer.
    if (tableOffset_ < kHeaderSize + 1 || tableOffset_ > tableEnd ||
        count_ > (tableEnd - tableOffset_) / offsetSize_)
      return malformed("the offset table does not fit in the file");
    // References n bytes wide name 2^(8n) objects: one-byte references allow at most 256 objects,
    // so 257 is refused. Eight-byte references are exempt, which also keeps the shift below 64.
    if (refSize_ < 8 && count_ > (uint64_t{1} << (8 * refSize_)))
      return malformed("more objects than its references can name");
    return Result<void>::success();
  }

  // Only called with index < count_, which readTrailer has bounded within the buffer.
  uint64_t offsetOf(uint64_t index) const {
    return readBigEndian(bytes_.data() + tableOffset_ + index * offsetSize_, offsetSize_);
  }

  uint64_t refAt(uint64_t position) const { return readBigEndian(bytes_.data() + position, refSize_); }

  // Reads an object's marker and length, and checks that its contents lie in the object area.
  Result<ObjectShape> shapeOf(uint64_t index) const {
    // Offsets must point into the object area between the header and the offset table; available
    // counts the bytes after the marker up to the table.
    uint64_t offset = offsetOf(index);
    std::string where = "object " + std::to_string(index);
    if (offset < kHeaderSize || offset >= tableOffset_) return malformed(where + " lies outside the object area");
    uint8_t marker = bytes_[offset];
    uint8_t type = marker >> 4;
    uint8_t low = marker & 0xF;
    uint64_t pos = offset + 1;
    uint64_t available = tableOffset_ - pos;
    ObjectShape shape;
    shape.type = type;
    auto need = [&](uint64_t n) -> Result<ObjectShape> {
      if (n > available) return malformed(where + " runs past the end of the object area");
      return shape;
    };
    switch (type) {
      // Only the false (0x08) and true (0x09) markers are accepted in this family.
      case 0x0:
        if (low == 0x8 || low == 0x9) return shape;
        return malformed(where + " has the unsupported marker " + hexByte(marker));
      // Integers take 2^low bytes (1 to 16), reals 4 or 8, dates 8, UIDs low + 1; these hold no
      // references or payload, so only their size is checked.
      case 0x1:
        if (low > 4) return malformed(where + " is an integer of unsupported width");
        return need(uint64_t{1} << low);
      case 0x2:
        if (low != 2 && low != 3) return malformed(where + " is a real of unsupported width");
        return need(uint64_t{1} << low);
      case 0x3:
        if (low != 3) return malformed(where + " is a date of unsupported width");
        return need(8);
      case 0x8:
        if (!isPowerOfTwoUpTo8(static_cast<uint8_t>(low + 1))) return malformed(where + " is a UID of unsupported width");
        return need(low + 1u);
      // Data, ASCII strings, UTF-16 strings, arrays, sets and dictionaries carry a count and go on
      // to the length logic below.
      case 0x4: case 0x5: case 0x6: case 0xA: case 0xC: case 0xD:
        break;
      default:
        return malformed(where + " has the unknown marker " + hexByte(marker));
    }
    uint64_t length = low;
    // A low nibble of 0xF means the count follows as an integer object of 1, 2, 4 or 8 bytes: 0x5F
    // 0x11 0x01 0x2C is an ASCII string of 300 bytes, starting after those four.
    if (low == 0xF) {
      if (available < 1) return malformed(where + " runs past the end of the object area");
      uint8_t lengthMarker = bytes_[pos];
      if ((lengthMarker >> 4) != 0x1 || (lengthMarker & 0xF) > 3)
        return malformed(where + " has a bad length marker " + hexByte(lengthMarker));
      uint64_t width = uint64_t{1} << (lengthMarker & 0xF);
      if (1 + width > available) return malformed(where + " runs past the end of the object area");
      length = readBigEndian(bytes_.data() + pos + 1, width);
      pos += 1 + width;
      available -= 1 + width;
    }
    // unit is bytes per counted item. UTF-16 payload counts three bytes per unit, the most one
    // code unit takes in UTF-8, so 10 units count 30; a dictionary of length n holds n key
    // references, then n value references.
    uint64_t unit = 1;
    switch (type) {
      case 0x4: case 0x5: unit = 1; shape.payload = length; break;
      case 0x6: unit = 2; shape.payload = length <= UINT64_MAX / 3 ? length * 3 : UINT64_MAX; break;
      case 0xA: case 0xC: unit = refSize_; shape.refCount = length; break;
      case 0xD: unit = 2 * uint64_t{refSize_}; shape.refCount = length <= UINT64_MAX / 2 ? 2 * length : UINT64_MAX; break;
    }
    // Dividing available by unit, rather than multiplying length, keeps a huge claimed length from
    // wrapping past the check.
    if (length > available / unit) return malformed(where + " runs past the end of the object area");
    shape.refsStart = pos;
    return shape;
  }

  // Only the first half of a dictionary's references are keys. Each key is range-checked and its
  // marker read before shapeOf bounds its contents for the NUL scan.
  Result<void> checkDictionaryKeys(uint64_t index, const ObjectShape& shape) const {
    uint64_t keys = shape.refCount / 2;
    for (uint64_t k = 0; k < keys; ++k) {
      uint64_t key = refAt(shape.refsStart + k * refSize_);
      if (key >= count_) return malformed("object " + std::to_string(index) + " refers to a missing object");
      uint64_t offset = offsetOf(key);
      if (offset < kHeaderSize || offset >= tableOffset_)
        return malformed("object " + std::to_string(key) + " lies outside the object area");
      uint8_t type = bytes_[offset] >> 4;
      if (type != 0x5 && type != 0x6)
        return malformed("dictionary " + std::to_string(index) + " has a key that is not a string");
      // libplist aborts the process on a key with a NUL character in it.
      Result<ObjectShape> keyShape = shapeOf(key);
      if (!keyShape) return keyShape.error();
      if (keyHoldsNul(type, keyShape->refsStart, keyShape->payload))
        return malformed("dictionary " + std::to_string(index) + " has a key with a NUL character");
    }
    return Result<void>::success();
  }

  // Strings' contents start where a container's references would; payload counts UTF-16 code
  // units three times.
  bool keyHoldsNul(uint8_t type, uint64_t start, uint64_t payload) const {
    // UTF-16 units are two bytes, and a unit is NUL only when both are zero.
    const uint8_t* text = bytes_.data() + start;
    if (type == 0x5) return std::find(text, text + payload, uint8_t{0}) != text + payload;
    for (uint64_t unit = 0; unit < payload / 3; ++unit) {
      if (text[2 * unit] == 0 && text[2 * unit + 1] == 0) return true;
    }
    return false;
  }

  // One object on the walk's stack, with how many of its references have been followed.
  struct Frame {
    uint64_t index;
    ObjectShape shape;
    uint64_t next = 0;  // next reference to follow
  };

  // Depth-first over everything reachable from the top object, without recursion, so that the
  // check itself survives the nesting it is looking for.
  Result<void> walkFrom(uint64_t top) {
    // Bookkeeping is sized to the whole table, but only objects reachable from top are visited or
    // checked.
    state_.assign(count_, kUnseen);
    values_.assign(count_, 0);
    payloads_.assign(count_, 0);
    heights_.assign(count_, 0);
    std::vector<Frame> stack;
    if (Result<void> ok = enter(top, stack); !ok) return ok;
    while (!stack.empty()) {
      // frame is re-read every pass because enter() pushes onto stack, which may reallocate; the
      // continue right after enter() keeps the old reference from being used.
      Frame& frame = stack.back();
      if (frame.next < frame.shape.refCount) {
        uint64_t child = refAt(frame.shape.refsStart + frame.next * refSize_);
        ++frame.next;
        if (child >= count_)
          return malformed("object " + std::to_string(frame.index) + " refers to object " + std::to_string(child) +
                           ", beyond the " + std::to_string(count_) + " there are");
        // An object still on the current path is an ancestor, so reaching it again is a cycle.
        if (state_[child] == kOnPath)
          return malformed("object " + std::to_string(child) + " contains itself (a reference cycle)");
        // A finished object is not walked again, but its height is added to the current depth:
        // with the stack 3 deep, a shared child of height 5 makes 8, refused if above kMaxDepth.
        // This catches deep nesting built from shared parts.
        if (state_[child] == kDone) {
          if (stack.size() + heights_[child] > static_cast<uint64_t>(PlistLimits::kMaxDepth))
            return tooDeep();
          continue;
        }
        if (Result<void> ok = enter(child, stack); !ok) return ok;
        continue;
      }
      // leave() runs while frame is still the top of the stack; only then is it popped.
      if (Result<void> ok = leave(frame); !ok) return ok;
      stack.pop_back();
    }
    return Result<void>::success();
  }

  Result<void> enter(uint64_t index, std::vector<Frame>& stack) {
    // Refusing before the push keeps the stack at no more than kMaxDepth frames.
    if (stack.size() >= static_cast<size_t>(PlistLimits::kMaxDepth)) return tooDeep();
    Result<ObjectShape> shape = shapeOf(index);
    if (!shape) return shape.error();
    // Dictionary keys are checked once, when the dictionary is first entered.
    if (shape->type == 0xD) {
      if (Result<void> ok = checkDictionaryKeys(index, *shape); !ok) return ok;
    }
    state_[index] = kOnPath;
    stack.push_back({index, *shape});
    return Result<void>::success();
  }

  // Totals a finished object from its children, which are all done by now.
  Result<void> leave(const Frame& frame) {
    // A value counts itself plus each child's expanded total, and a child referenced twice counts
    // twice: an array holding the same 1000-item array twice totals 1 + 2 × 1001 = 2003. Height is
    // one more than the tallest child.
    uint64_t values = 1;
    uint64_t payload = frame.shape.payload;
    uint32_t height = 1;
    for (uint64_t r = 0; r < frame.shape.refCount; ++r) {
      uint64_t child = refAt(frame.shape.refsStart + r * refSize_);
      values = saturatingAdd(values, values_[child]);
      payload = saturatingAdd(payload, payloads_[child]);
      height = std::max<uint32_t>(height, heights_[child] + 1);
      // Checked inside the loop so an object fails as soon as its running total passes a cap.
      if (values > valueCap_)
        return malformed("it expands to more than " + std::to_string(valueCap_) + " values");
      if (payload > payloadCap_)
        return malformed("its strings and data expand to more than " + std::to_string(payloadCap_) + " bytes");
    }
    // Repeated after the loop for objects with no references, whose own payload, such as one long
    // string, may already pass the cap.
    if (payload > payloadCap_)
      return malformed("its strings and data expand to more than " + std::to_string(payloadCap_) + " bytes");
    values_[frame.index] = values;
    payloads_[frame.index] = payload;
    heights_[frame.index] = height;
    state_[frame.index] = kDone;
    return Result<void>::success();
  }

  static Error tooDeep() {
    return malformed("arrays and dictionaries are nested more than " + std::to_string(PlistLimits::kMaxDepth) +
                     " levels deep");
  }

  // kOnPath marks objects on the current stack; kDone objects have their totals filled in.
  static constexpr uint8_t kUnseen = 0;
  static constexpr uint8_t kOnPath = 1;
  static constexpr uint8_t kDone = 2;

  std::span<const uint8_t> bytes_;
  uint8_t offsetSize_ = 0;
  uint8_t refSize_ = 0;
  uint64_t count_ = 0;
  uint64_t top_ = 0;
  uint64_t tableOffset_ = 0;
  uint64_t valueCap_ = 0;
  uint64_t payloadCap_ = 0;
  std::vector<uint8_t> state_;
  std::vector<uint64_t> values_;
  std::vector<uint64_t> payloads_;
  std::vector<uint32_t> heights_;
};

// substr stops at the end of text, so a prefix running past the end does not match.
bool startsWith(std::string_view text, size_t at, std::string_view prefix) {
  return text.substr(at, prefix.size()) == prefix;
}

// Index just past the first `terminator` at or after `from`, or npos.
size_t skipPast(std::string_view text, size_t from, std::string_view terminator) {
  size_t at = text.find(terminator, from);
  return at == std::string_view::npos ? at : at + terminator.size();
}

}  // namespace

Result<void> checkBinaryPlist(std::span<const uint8_t> bytes) { return BinaryChecker(bytes).run(); }

// A text scan, not a parse: each '<' is classified by its prefix. Comments, CDATA and declarations
// are skipped whole, opening array or dict tags raise the depth, closing ones lower it, and every
// other tag is stepped over.
Result<void> checkXmlPlistNesting(std::span<const uint8_t> bytes) {
  std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  int depth = 0;
  size_t i = 0;
  while ((i = text.find('<', i)) != std::string_view::npos) {
    if (startsWith(text, i, "<!--")) {
      i = skipPast(text, i + 4, "-->");
    } else if (startsWith(text, i, "<![CDATA[")) {
      i = skipPast(text, i + 9, "]]>");
    } else if (startsWith(text, i, "<?") || startsWith(text, i, "<!")) {
      i = skipPast(text, i + 2, ">");
    } else if (startsWith(text, i, "</array") || startsWith(text, i, "</dict")) {
      // A stray closing tag must not buy room for deeper nesting later.
      depth = std::max(0, depth - 1);
      ++i;
    } else if (startsWith(text, i, "<array") || startsWith(text, i, "<dict")) {
      size_t close = text.find('>', i);
      // <array/> and <dict/> open nothing, so they do not count; close lies past the matched
      // prefix, so close - 1 stays inside the text.
      bool selfClosing = close != std::string_view::npos && text[close - 1] == '/';
      // With a limit of kMaxDepth, that many nested opening tags pass and one more is refused.
      if (!selfClosing && ++depth > PlistLimits::kMaxDepth)
        return Error{"malformed XML property list: arrays and dictionaries are nested more than " +
                     std::to_string(PlistLimits::kMaxDepth) + " levels deep"};
      ++i;
    } else {
      ++i;
    }
    // skipPast returns npos for an unterminated comment, CDATA section or declaration, which ends
    // the scan.
    if (i == std::string_view::npos) break;
  }
  return Result<void>::success();
}

}  // namespace quorlith
