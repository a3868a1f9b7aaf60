#include "platform/text/caret_moves.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorlith {
namespace {

// Each case is one character as a reader sees it, between "a" and "b".
TEST(CaretMoves, StepOverWholeCharacters) {
  const char* clusters[] = {
      "e\u0301",                                             // e + combining acute
      "\U0001F44D\U0001F3FD",                                // thumbs up, medium skin tone
      "\U0001F469\u200D\U0001F469\u200D\U0001F467",          // family joined by zero-width joiners
      "\U0001F1EB\U0001F1F7",                                // a flag: two regional indicators
      "\r\n",
      "\u00E9",                                              // é as one code point
      "x",
  };
  for (const char* cluster : clusters) {
    const std::string text = std::string("a") + cluster + "b";
    const std::size_t start = 1, end = text.size() - 1;
    EXPECT_EQ(nextCharacterOffset(text, start), end) << cluster;
    EXPECT_EQ(previousCharacterOffset(text, end), start) << cluster;
    EXPECT_EQ(nextCharacterOffset(text, 0), start) << cluster;
    EXPECT_EQ(previousCharacterOffset(text, text.size()), end) << cluster;
    EXPECT_EQ(characterBoundaries(text), (std::vector<std::size_t>{0, start, end, text.size()})) << cluster;
  }
  EXPECT_EQ(characterBoundaries(""), std::vector<std::size_t>{0});
}

TEST(CaretMoves, StayPutAtTheEnds) {
  EXPECT_EQ(previousCharacterOffset("abc", 0), 0u);
  EXPECT_EQ(nextCharacterOffset("abc", 3), 3u);
  EXPECT_EQ(nextCharacterOffset("abc", 99), 3u);
  EXPECT_EQ(nextCharacterOffset("", 0), 0u);
  EXPECT_EQ(previousCharacterOffset("", 0), 0u);
}

}  // namespace
}  // namespace quorlith
