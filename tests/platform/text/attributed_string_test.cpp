/*
 * Tests AttributedString, UTF-8 text with a list of attribute runs addressed by byte offset and
 * length: setting attributes over a range splits runs and equal neighbours merge back, ranges snap
 * to code-point starts and clamp to the end, and edits take the attributes around them. colorRuns
 * flattens runs into (range, 0xRRGGBB) pairs so a whole run layout compares in one expectation.
 */
#include "platform/text/attributed_string.h"

#include <gtest/gtest.h>

namespace quorlith {
namespace {

TextAttributes colored(uint32_t rgb) {
  TextAttributes a;
  a.foregroundColor = Color::fromRGB(rgb);
  return a;
}

std::vector<std::pair<TextRange, uint32_t>> colorRuns(const AttributedString& s) {
  std::vector<std::pair<TextRange, uint32_t>> out;
  for (const auto& run : s.runs()) {
    Color c = run.attributes.effectiveForegroundColor();
    // Each channel in 0..1 is scaled to 0..255, rounded by adding 0.5 and packed as red<<16 |
    // green<<8 | blue; e.g. 17/255 gives 17.5 → 17, 0x11.
    out.push_back({run.range, static_cast<uint32_t>(c.red * 255 + 0.5) << 16 |
                                  static_cast<uint32_t>(c.green * 255 + 0.5) << 8 |
                                  static_cast<uint32_t>(c.blue * 255 + 0.5)});
  }
  return out;
}

TEST(AttributedString, RangesSplitRunsAndEqualNeighboursMergeBack) {
  AttributedString s("abcdef", colored(0x111111));
  // Recolouring bytes 2..3 of six splits one run into {0,2}, {2,2}, {4,2}.
  s.setAttributes(colored(0x222222), TextRange{2, 2});
  EXPECT_EQ(colorRuns(s), (std::vector<std::pair<TextRange, uint32_t>>{
                              {{0, 2}, 0x111111}, {{2, 2}, 0x222222}, {{4, 2}, 0x111111}}));
  // All three runs now carry equal attributes and merge into one over {0,6}.
  s.updateAttributes({2, 2}, [](TextAttributes& a) { a.foregroundColor = Color::fromRGB(0x111111); });
  ASSERT_EQ(s.runs().size(), 1u);
  EXPECT_EQ(s.runs()[0].range, (TextRange{0, 6}));

  // A whole-string setter changes one attribute and keeps the others.
  s.setAttributes(colored(0x222222), TextRange{0, 3});
  s.setUnderline(UnderlineStyle::Double);
  ASSERT_EQ(s.runs().size(), 2u);
  for (const auto& run : s.runs()) EXPECT_EQ(run.attributes.underline, UnderlineStyle::Double);
  s.setUnderline(std::nullopt);
  for (const auto& run : s.runs()) EXPECT_FALSE(run.attributes.underline);
}

TEST(AttributedString, RangesStayOnCodePointBoundaries) {
  AttributedString s("aé😀b", colored(0x111111));  // 1 + 2 + 4 + 1 bytes
  // Both ends fall inside multi-byte characters: they move to those characters' starts.
  s.setAttributes(colored(0x222222), TextRange{2, 3});
  // The range {2,3} spans bytes 2..4: start 2 lies inside é (bytes 1–2) and moves to 1, end 5 lies
  // inside the emoji (bytes 3–6) and moves to 3, leaving {1,2}.
  EXPECT_EQ(colorRuns(s), (std::vector<std::pair<TextRange, uint32_t>>{
                              {{0, 1}, 0x111111}, {{1, 2}, 0x222222}, {{3, 5}, 0x111111}}));
  // Ranges past the end are clamped.
  s.setAttributes(colored(0x333333), TextRange{7, 100});
  // "b" is byte 7 of 8, so {7,100} becomes {7,1}; attributesAt past the end reads the last run.
  EXPECT_EQ(s.runs().back().range, (TextRange{7, 1}));
  EXPECT_EQ(s.attributesAt(99), colored(0x333333));
}

TEST(AttributedString, InvalidUtf8BecomesReplacementCharacters) {
  AttributedString s(std::string("a\xFF" "b\xE2\x82", 5));
  EXPECT_EQ(s.string(), "a\uFFFDb\uFFFD\uFFFD");  // one per byte of the cut-off sequence
  EXPECT_EQ(s.runs().back().range.end(), s.length());
}

TEST(AttributedString, TypedTextTakesTheAttributesAroundIt) {
  AttributedString s("ab", colored(0x111111));
  s.setAttributes(colored(0x222222), TextRange{1, 1});

  AttributedString inserted = s;
  inserted.replaceCharacters({2, 0}, "c");  // after "b"
  EXPECT_EQ(inserted.attributesAt(2), colored(0x222222));

  AttributedString atStart = s;
  // With no run before offset 0, the inserted "z" takes the first run's colour.
  atStart.replaceCharacters({0, 0}, "z");
  EXPECT_EQ(atStart.string(), "zab");
  EXPECT_EQ(atStart.attributesAt(0), colored(0x111111));

  AttributedString replaced = s;
  replaced.replaceCharacters({1, 1}, "xyz");  // replaces "b"
  EXPECT_EQ(replaced.string(), "axyz");
  EXPECT_EQ(colorRuns(replaced), (std::vector<std::pair<TextRange, uint32_t>>{{{0, 1}, 0x111111}, {{1, 3}, 0x222222}}));

  // Emptied text keeps the style of what it held, for the next keystroke.
  AttributedString emptied = s;
  // One run survives for the empty text, holding the colour of its first character, 0x111111
  // rather than 0x222222.
  emptied.replaceCharacters(emptied.fullRange(), "");
  EXPECT_TRUE(emptied.empty());
  ASSERT_EQ(emptied.runs().size(), 1u);
  EXPECT_EQ(emptied.attributesAt(0), colored(0x111111));
  emptied.replaceCharacters({0, 0}, "n");
  EXPECT_EQ(emptied.attributesAt(0), colored(0x111111));
}

TEST(AttributedString, EmptyTextStillCarriesItsAttributes) {
  AttributedString s("", colored(0x111111));
  s.setFont(Font{"Georgia", 30});
  EXPECT_EQ(s.attributesAt(0).font, (Font{"Georgia", 30}));
  EXPECT_EQ(s.attributesAt(0).foregroundColor, Color::fromRGB(0x111111));
}

TEST(AttributedString, SubstringAndAppendKeepRuns) {
  AttributedString s("abcdef", colored(0x111111));
  s.setAttributes(colored(0x222222), TextRange{3, 3});
  // "cd" crosses the run boundary at 3, and its runs are rebased to start at 0.
  AttributedString middle = s.substring({2, 2});
  EXPECT_EQ(middle.string(), "cd");
  EXPECT_EQ(colorRuns(middle), (std::vector<std::pair<TextRange, uint32_t>>{{{0, 1}, 0x111111}, {{1, 1}, 0x222222}}));

  AttributedString joined("xy", colored(0x222222));
  joined.append(AttributedString("z", colored(0x222222)));
  EXPECT_EQ(joined.runs().size(), 1u);
  AttributedString fromEmpty;
  fromEmpty.append(middle);
  EXPECT_EQ(fromEmpty, middle);
}

}  // namespace
}  // namespace quorlith
