/*
 * Checks TextLayout, measureText and the fitting helpers against FontBook metrics. The helpers
 * build Helvetica strings of a given size and alignment, and lineHeight() gives the expected
 * height of one line. Expected widths come from measureText on shorter strings, so the tests hold
 * for whichever face Helvetica resolves to. Each test lays out text, with or without a width, and
 * checks line counts, line rects, baselines, caret rects, hit tests or the truncated text. The
 * later tests check that degenerate input still yields finite results, that fittingPointSize
 * searches the range correctly, and that truncating a huge text matches truncating a short
 * beginning of it.
 */
#include "platform/text/text_layout.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/text/font_book.h"
#include "platform/text/text_fitting.h"

namespace quorlith {
namespace {

// Natural is the default alignment; the test at 345 shows it places a line like Left.
AttributedString styled(std::string_view text, double size = 20, TextAlignment alignment = TextAlignment::Natural) {
  TextAttributes a;
  a.font = Font{"Helvetica", size};
  a.paragraphStyle = ParagraphStyle{alignment};
  return AttributedString(text, a);
}

double lineHeight(double size = 20) { return FontBook::metrics(Font{"Helvetica", size}).lineHeight; }

TEST(TextLayout, WidthGrowsWithTheTextAndWithThePointSize) {
  const Size hello = measureText(styled("Hello"));
  const Size helloWorld = measureText(styled("Hello world"));
  // Requiring more than 20 points for "Hello" at 20 points rules out an empty or zero-width
  // layout.
  EXPECT_GT(hello.width, 20);
  EXPECT_GT(helloWorld.width, hello.width);
  EXPECT_DOUBLE_EQ(hello.height, lineHeight());
  EXPECT_DOUBLE_EQ(helloWorld.height, hello.height);
  // Unhinted layout: twice the size is twice as wide, so a layout made once draws at any scale.
  EXPECT_NEAR(measureText(styled("Hello world", 40)).width, 2 * helloWorld.width, 1e-3 * helloWorld.width);

  // The face a name resolves to is the face laid out.
  AttributedString bold = styled("Hello world");
  bold.setFont(Font{"Helvetica-Bold", 20});
  // The +1 makes the bold face measurably wider, rather than wider by rounding.
  EXPECT_GT(measureText(bold).width, helloWorld.width + 1);
}

TEST(TextLayout, TheTallestRunSetsItsLineHeight) {
  AttributedString text = styled("small BIG small\nsmall");
  // Range {6, 3} covers "BIG" (offsets 6 to 8) in "small BIG small".
  text.updateAttributes({6, 3}, [](TextAttributes& a) { a.font = Font{"Georgia", 40}; });
  const TextLayout layout(text);
  ASSERT_EQ(layout.lineCount(), 2u);
  const FontMetrics big = FontBook::metrics(Font{"Georgia", 40});
  // The first line takes Georgia 40's line height and puts its baseline at Georgia's ascender; the
  // second line holds only Helvetica 20 and keeps that line height.
  EXPECT_NEAR(layout.lines()[0].rect.size.height, big.lineHeight, 1e-6);
  EXPECT_NEAR(layout.lines()[0].baseline, big.ascender, 1e-6);
  EXPECT_NEAR(layout.lines()[1].rect.size.height, lineHeight(), 1e-6);
}

TEST(TextLayout, WrapsAtTheWidthAndBreaksLongWords) {
  const AttributedString text = styled("one two three four five six");
  const TextLayout unbounded(text);
  EXPECT_EQ(unbounded.lineCount(), 1u);

  // A width of 1/2.5 of the single-line width forces at least three lines.
  const double width = unbounded.size().width / 2.5;
  const TextLayout wrapped(text, width);
  EXPECT_GE(wrapped.lineCount(), 3u);
  EXPECT_NEAR(wrapped.size().height, wrapped.lineCount() * lineHeight(), 1e-6);
  std::size_t next = 0;
  for (const LineFragment& line : wrapped.lines()) {
    EXPECT_LE(line.rect.size.width, width);
    // Each line starts where the previous one ended, and the last one ends at the text's length,
    // so no character is skipped or repeated.
    EXPECT_EQ(line.range.location, next);  // lines cover the text in order, without gaps
    next = line.range.end();
  }
  EXPECT_EQ(next, text.length());

  // With no space to break at, a 30-point width has to split the word itself, and each piece must
  // still fit.
  const TextLayout word(styled("Supercalifragilistic"), 30);
  EXPECT_GT(word.lineCount(), 3u);
  for (const LineFragment& line : word.lines()) EXPECT_LE(line.rect.size.width, 30);
}

TEST(TextLayout, BreaksParagraphsAndSpacesThem) {
  struct Case {
    const char* text;
    std::size_t lines;
  };
  // Empty text still has one line. "\r\n" counts as a single break, not two. A trailing newline
  // opens an empty second line. U+2029 and U+2028 break lines as well.
  for (Case c : {Case{"", 1}, Case{"a", 1}, Case{"a\nb", 2}, Case{"a\r\nb", 2}, Case{"a\rb", 2},
                 Case{"a\n", 2}, Case{"a\n\nb", 3}, Case{"a\u2029b", 2}, Case{"a\u2028b", 2}}) {
    const TextLayout layout(styled(c.text));
    EXPECT_EQ(layout.lineCount(), c.lines) << c.text;
    EXPECT_NEAR(layout.size().height, c.lines * lineHeight(), 1e-6) << c.text;
  }

  AttributedString spaced = styled("one two three\nfour");
  // The checks show the 3 goes between lines wrapped inside a paragraph, and 10 + 5 goes at a
  // paragraph break. With a line height of 23, the origins step by 26 and then 38, for a total
  // height of 3 × 23 + 18.
  spaced.setParagraphStyle(ParagraphStyle{TextAlignment::Left, 3, 10, 5});
  // The width is one point more than "one two", so "three" must wrap onto its own line.
  const TextLayout layout(spaced, measureText(styled("one two")).width + 1);
  ASSERT_EQ(layout.lineCount(), 3u);  // "one two ", "three", "four"
  const auto& lines = layout.lines();
  EXPECT_NEAR(lines[1].rect.origin.y - lines[0].rect.origin.y, lineHeight() + 3, 1e-6);
  EXPECT_NEAR(lines[2].rect.origin.y - lines[1].rect.origin.y, lineHeight() + 10 + 5, 1e-6);
  EXPECT_NEAR(layout.size().height, 3 * lineHeight() + 3 + 15, 1e-6);
}

TEST(TextLayout, AlignsAShortLineInTheWidth) {
  const double textWidth = measureText(styled("Hi")).width;
  struct Case {
    TextAlignment alignment;
    double x;
  };
  // Center puts the slack on both sides: if "Hi" is 20 wide, x is (200 - 20) / 2 = 90; Right puts
  // all of it on the left, at 180.
  for (Case c : {Case{TextAlignment::Left, 0}, Case{TextAlignment::Natural, 0},
                 Case{TextAlignment::Center, (200 - textWidth) / 2}, Case{TextAlignment::Right, 200 - textWidth}}) {
    const TextLayout layout(styled("Hi", 20, c.alignment), 200);
    EXPECT_NEAR(layout.lines()[0].rect.origin.x, c.x, 0.05) << static_cast<int>(c.alignment);
    EXPECT_NEAR(layout.caretRect(0).origin.x, c.x, 0.05) << static_cast<int>(c.alignment);
  }
  // Without a width, lines align within the widest one.
  const TextLayout unbounded(styled("Hi\nHello there", 20, TextAlignment::Right));
  // With no width given, the layout's width is that of its widest line, so right-aligned lines end
  // at that line's right edge.
  EXPECT_NEAR(unbounded.width(), unbounded.size().width, 1e-9);
  EXPECT_NEAR(unbounded.lines()[0].rect.origin.x + unbounded.lines()[0].rect.size.width, unbounded.width(), 0.05);
}

TEST(TextLayout, CaretRectsAndHitTestsAgree) {
  const AttributedString text = styled("ab cd\nab");
  // Two points of slack let "ab" fit with its trailing space, while "cd" wraps.
  const TextLayout layout(text, measureText(styled("ab")).width + 2);  // "ab ", "cd", "ab"
  ASSERT_EQ(layout.lineCount(), 3u);
  // Every offset, end included, must round-trip: a hit test at the caret's left edge and vertical
  // middle returns the same offset.
  for (std::size_t offset = 0; offset <= text.length(); ++offset) {
    const Rect caret = layout.caretRect(offset);
    EXPECT_EQ(caret.size.width, 2);
    EXPECT_NEAR(caret.size.height, lineHeight(), 1e-6);
    // The wrap point and the break belong to the line they start.
    EXPECT_EQ(layout.offsetAt({caret.origin.x, caret.midY()}), offset) << offset;
  }
  // Offset 3 is the wrap point; its caret starts the "cd" line rather than ending the "ab " line.
  EXPECT_EQ(layout.caretRect(3).origin.y, layout.lines()[1].rect.origin.y);  // before "cd"
  EXPECT_GT(layout.caretRect(2).origin.x, layout.caretRect(1).origin.x);
  // Points outside the text clamp to offset 0 or to the length, and an offset past the end clamps
  // to the end caret.
  EXPECT_EQ(layout.offsetAt({-50, -50}), 0u);
  EXPECT_EQ(layout.offsetAt({1000, 1000}), text.length());
  EXPECT_EQ(layout.caretRect(1000), layout.caretRect(text.length()));

  // Up and down keep the column; off the first or last line they go to the ends.
  EXPECT_EQ(layout.offsetBelow(1), 4u);  // "a|b " → "c|d"
  EXPECT_EQ(layout.offsetAbove(4), 1u);
  EXPECT_EQ(layout.offsetAbove(1), 0u);
  EXPECT_EQ(layout.offsetBelow(7), text.length());
}

TEST(TextLayout, EmptyTextHasACaretOfItsFont) {
  // Empty text still has one line of its font, so a centred caret in a 100-point width sits at x
  // 50 and is one 40-point line tall.
  const TextLayout layout(styled("", 40, TextAlignment::Center), 100);
  EXPECT_EQ(layout.lineCount(), 1u);
  EXPECT_EQ(layout.size().width, 0);
  const Rect caret = layout.caretRect(0);
  EXPECT_NEAR(caret.size.height, lineHeight(40), 1e-6);
  EXPECT_NEAR(caret.origin.x, 50, 0.05);
}

TEST(TextLayout, TruncatesToALineLimitWithAnEllipsis) {
  const AttributedString text = styled("one two three four five six seven eight");
  const double width = measureText(styled("one two three")).width + 1;
  ASSERT_GT(TextLayout(text, width).lineCount(), 2u);

  // truncated() returns a layout whose text() is the shortened string with the ellipsis appended.
  const TextLayout cut = TextLayout::truncated(text, width, 2);
  EXPECT_TRUE(cut.isTruncated());
  EXPECT_EQ(cut.lineCount(), 2u);
  const std::string& shown = cut.text().string();
  ASSERT_TRUE(shown.ends_with("\u2026"));
  // U+2026 takes 3 bytes in UTF-8, so dropping 3 bytes leaves what was kept of the original text.
  const std::string kept = shown.substr(0, shown.size() - 3);
  EXPECT_TRUE(text.string().starts_with(kept)) << shown;
  // A space left at the cut is trimmed before the ellipsis is added.
  EXPECT_FALSE(kept.ends_with(" "));
  // As much as fits: the last line is more than half full.
  EXPECT_GT(cut.lines()[1].rect.size.width, width / 2);

  // A paragraph break ends a line too: with a limit of 1, only "first" is kept, followed by the
  // ellipsis.
  EXPECT_EQ(TextLayout::truncated(styled("first\nsecond"), kUnboundedWidth, 1).text().string(), "first\u2026");
  const TextLayout fits = TextLayout::truncated(text, kUnboundedWidth, 1);
  EXPECT_FALSE(fits.isTruncated());
  // When the text fits, it comes back unchanged and is not marked truncated.
  EXPECT_EQ(fits.text(), text);
}

TEST(TextLayout, OddTextAndWidthsAreSafe) {
  const std::string texts[] = {"", "\n", "\r\n\r\n", "\t x", std::string("\xED\xA0\x80", 3), "e\u0301\u0301",
                               "\U0001F469\u200D\U0001F467 ok"};
  for (const std::string& s : texts) {
    // Each text is tried with NaN, negative, zero, huge and unbounded widths, and with a font that
    // has an empty name and a NaN size.
    for (double width : {std::nan(""), -5.0, 0.0, 1e300, kUnboundedWidth}) {
      AttributedString text = styled(s);
      text.setFont(Font{"", std::nan("")});
      const TextLayout layout(text, width);
      EXPECT_GE(layout.lineCount(), 1u);
      EXPECT_TRUE(std::isfinite(layout.size().width) && std::isfinite(layout.size().height));
      // Offsets run one past the length to exercise the clamping of out-of-range offsets.
      for (std::size_t offset = 0; offset <= text.length() + 1; ++offset) {
        const Rect caret = layout.caretRect(offset);
        EXPECT_TRUE(std::isfinite(caret.origin.x) && std::isfinite(caret.origin.y));
        EXPECT_LE(layout.offsetAt(caret.center()), text.length());
      }
      BitmapContext context({40, 40}, 2, Opacity::Transparent);
      // A NaN origin is drawn before a normal one; the test only requires that neither draw fails.
      layout.draw(context, {std::nan(""), 5});
      layout.draw(context, {0, 0});
    }
  }
}

TEST(TextFitting, FindsTheLargestSizeThatFits) {
  const AttributedString text = styled("New Text");
  const Size box{253, 277};
  // The answer is searched between the bounds 15 and 200, at the width of the box.
  const double size = fittingPointSize(text, box, 15, 200);
  auto fits = [&](double s) {
    Size used = measureText(withPointSize(text, s), box.width);
    return used.width <= box.width && used.height <= box.height;
  };
  EXPECT_GT(size, 15);
  EXPECT_LT(size, 200);
  EXPECT_TRUE(fits(size));
  // One more 1/32 point must overflow, so the result is the largest fitting size at that step.
  EXPECT_FALSE(fits(size + 1.0 / 32));

  // The bounds cap the result: a huge box gives the maximum, and a tiny box gives the minimum even
  // though 15 points does not fit it.
  EXPECT_EQ(fittingPointSize(text, {10000, 10000}, 15, 200), 200);
  EXPECT_EQ(fittingPointSize(text, {5, 5}, 15, 200), 15);
}

}  // namespace
}  // namespace quorlith

namespace quorlith {
namespace {

// A label holds a few lines: a long text is cut to the same lines as a short beginning of it
// (bench_text measures that the cut costs what the kept lines cost, not the whole text).
TEST(TextLayout, TruncatingALongTextKeepsWhatAShortBeginningKeeps) {
  std::string words;
  while (words.size() < 256 * 1024) words += "lorem ipsum dolor sit amet ";
  // Both texts are 256 KiB long; the words give break opportunities and the run of x's gives none.
  const std::string letters(256 * 1024, 'x');  // no break opportunity: the costliest text to break
  const double width = 200;
  const TextLayout cut = TextLayout::truncated(styled(words), width, 3);
  const TextLayout solid = TextLayout::truncated(styled(letters), width, 2);
  EXPECT_TRUE(cut.isTruncated());
  EXPECT_EQ(cut.lineCount(), 3u);
  EXPECT_EQ(solid.lineCount(), 2u);
  // The same cuts as for short texts that also overflow.
  EXPECT_EQ(cut.text().string(), TextLayout::truncated(styled(words.substr(0, 400)), width, 3).text().string());
  EXPECT_EQ(solid.text().string(), TextLayout::truncated(styled(letters.substr(0, 200)), width, 2).text().string());
  // Beginnings are cut between characters, never inside one.
  std::string accents;
  while (accents.size() < 64 * 1024 + 1) accents += "\xC3\xA9";
  // Each repeat is a two-byte character. Starting at byte 1 leaves a lone byte at the front, and
  // 401 bytes from there end on a character boundary, so both texts must be cut at the same
  // character.
  EXPECT_EQ(TextLayout::truncated(styled(accents.substr(1)), width, 1).text().string(),
            TextLayout::truncated(styled(accents.substr(1, 401)), width, 1).text().string());
}

}  // namespace
}  // namespace quorlith
