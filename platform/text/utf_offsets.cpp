/*
 * Maps between the UTF-8 byte offsets the app stores and the UTF-16 indices of a converted copy of
 * the text. from() decodes the UTF-8 once and records, beside each UTF-16 unit, the byte offset
 * where its code point starts. utf16Index then searches that sorted table, and utf8Offset indexes
 * it directly. sanitizedUtf8 is meant to run first, since from() trusts its input.
 */
#include "platform/text/utf_offsets.h"

#include <QString>
#include <algorithm>

namespace quorlith {

namespace {

// A byte of the form 10xxxxxx, which appears only inside a multi-byte sequence.
bool isContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

std::string sanitizedUtf8(std::string_view utf8) {
  // Qt's decoder already turns every malformed sequence into one U+FFFD.
  QByteArray bytes = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())).toUtf8();
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

std::size_t codePointStart(std::string_view utf8, std::size_t offset) {
  if (offset >= utf8.size()) return utf8.size();
  while (offset > 0 && isContinuation(utf8[offset])) --offset;
  return offset;
}

Utf16Text Utf16Text::from(std::string_view utf8) {
  Utf16Text out;
  out.text.reserve(utf8.size());
  out.utf8Offsets.reserve(utf8.size() + 1);
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const std::size_t width = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    char32_t cp = width == 1 ? lead : width == 2 ? (lead & 0x1F) : width == 3 ? (lead & 0x0F) : (lead & 0x07);
    // The bound on i + k keeps a sequence cut short at the end of the text from reading past it.
    for (std::size_t k = 1; k < width && i + k < utf8.size(); ++k)
      cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    // A code point above U+FFFF becomes a surrogate pair, e.g. U+1F600 gives D83D DE00. Both units
    // record the same byte offset, so either one converts back to the code point's start.
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out.text.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.text.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
      out.utf8Offsets.push_back(i);
      out.utf8Offsets.push_back(i);
    } else {
      out.text.push_back(static_cast<char16_t>(cp));
      out.utf8Offsets.push_back(i);
    }
    i += width;
  }
  // The end entry lets utf16Index(size) and utf8Offset(text.size()) both resolve to the end.
  out.utf8Offsets.push_back(utf8.size());
  return out;
}

std::size_t Utf16Text::utf16Index(std::size_t utf8Offset) const {
  auto it = std::lower_bound(utf8Offsets.begin(), utf8Offsets.end(), utf8Offset);
  if (it == utf8Offsets.end()) return text.size();
  // An offset inside a code point belongs to the code point that holds it.
  if (*it != utf8Offset && it != utf8Offsets.begin()) {
    std::size_t holder = *(it - 1);
    it = std::lower_bound(utf8Offsets.begin(), utf8Offsets.end(), holder);
  }
  return static_cast<std::size_t>(it - utf8Offsets.begin());
}

std::size_t Utf16Text::utf8Offset(std::size_t utf16Index) const {
  // Indices past the end clamp to the end entry, which is the UTF-8 size.
  return utf8Offsets[std::min(utf16Index, utf8Offsets.size() - 1)];
}

}  // namespace quorlith
