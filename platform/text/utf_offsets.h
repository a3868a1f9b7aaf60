#pragma once
// Offsets between the UTF-8 text the app keeps and the UTF-16 text the layout engine works on.
// For platform/ implementation files.
//
//   Utf16Text t = Utf16Text::from("café");
//   std::size_t i = t.utf16Index(5);   // 4: the end of the text

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quorlith {

// The text with every invalid UTF-8 sequence replaced by U+FFFD.
std::string sanitizedUtf8(std::string_view utf8);

// The start of the code point that holds `offset` (the end of the text when past it).
std::size_t codePointStart(std::string_view utf8, std::size_t offset);

struct Utf16Text {
  std::u16string text;
  // For every UTF-16 index, and one past the end, the UTF-8 offset of the code point it belongs to.
  std::vector<std::size_t> utf8Offsets;

  // `utf8` must be valid UTF-8 (see sanitizedUtf8).
  static Utf16Text from(std::string_view utf8);
  // The UTF-16 index where the code point at (or holding) `utf8Offset` starts.
  std::size_t utf16Index(std::size_t utf8Offset) const;
  std::size_t utf8Offset(std::size_t utf16Index) const;
};

}  // namespace quorlith
