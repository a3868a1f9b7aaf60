#pragma once
// One-character caret moves over UTF-8 text. A character here is what a reader sees as one: a
// letter with its combining marks, an emoji with its skin tone or its joined family, a flag, a
// CR LF pair. Offsets are byte offsets; an offset inside a character moves to that character's
// edge.
//
//   std::size_t after = nextCharacterOffset(text, caret);     // the caret one character right
//   std::size_t before = previousCharacterOffset(text, caret);

#include <cstddef>
#include <string_view>
#include <vector>

namespace quorlith {

// The offset after the character at `offset`; the text's length at or past the end.
std::size_t nextCharacterOffset(std::string_view utf8, std::size_t offset);
// The offset of the character before `offset`; 0 at the start.
std::size_t previousCharacterOffset(std::string_view utf8, std::size_t offset);
// Every caret offset in order, in one pass: 0, the end of each character, the last being the
// text's length (just 0 for an empty text). Counting characters over a long text goes through this.
std::vector<std::size_t> characterBoundaries(std::string_view utf8);

}  // namespace quorlith
