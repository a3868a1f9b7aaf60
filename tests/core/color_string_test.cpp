/*
 * Tests writing a colour as a six-digit hex string and reading hex text back into a number or a
 * colour, including clamping, truncation and malformed text.
 */
#include "core/color_string.h"

#include <gtest/gtest.h>

namespace quorlith {
namespace {

// Each channel is scaled to 0–255 and truncated, not rounded: 0.5 gives 127.5, written 7F. Alpha
// is dropped, and channels outside 0–1 clamp first.
TEST(ColorString, WritesTruncatedUpperCaseChannelsWithoutOpacity) {
  struct Case {
    Color color;
    const char* expected;
  } cases[] = {
      {Color::rgba(0, 0, 0, 1), "#000000"},
      {Color::rgba(1, 1, 1, 1), "#FFFFFF"},
      {Color::fromRGB(0xE2E2E2), "#E2E2E2"},
      {Color::rgba(0.5, 0.999, 0.0039, 1), "#7FFE00"},  // 127.5 and 254.7 truncate
      {Color::rgba(1, 0, 0, 0.5), "#FF0000"},           // opacity is not written
      {Color::white(0.5), "#7F7F7F"},                   // a grey writes its level three times
      {Color::rgba(-1, 2, 0, 1), "#00FF00"},            // out-of-range channels clamp
  };
  for (const auto& c : cases) EXPECT_EQ(stringFromColor(c.color), c.expected);
}

// Leading hashes and an optional 0x are skipped. Digits are read up to the first non-hex character
// ("#12zz" gives 0x12), text with no digits gives 0, and too many digits saturate at 0xFFFFFFFF.
TEST(ColorString, ReadsOneHexNumberAfterAnyHashes) {
  struct Case {
    const char* text;
    uint32_t value;
  } cases[] = {
      {"E2E2E2", 0xE2E2E2},    {"#E2E2E2", 0xE2E2E2}, {"##E2E2E2", 0xE2E2E2},
      {"0xE2E2E2", 0xE2E2E2},  {"#0x00FF00", 0x00FF00}, {"#12zz", 0x12},
      {"", 0},                 {"#", 0},               {"xyz", 0},
      {"#ffffffffff", 0xFFFFFFFF},  // too many digits saturates
      {"0x", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(intFromHexString(c.text), c.value) << c.text;

  // The colour reader takes its opacity from the second argument, not from the text.
  Color grey = getUIColorObjectFromHexString("##E2E2E2", 0.5);
  EXPECT_EQ(grey, Color::fromRGB(0xE2E2E2, 0.5));
  EXPECT_EQ(getUIColorObjectFromHexString("no digits", 1), Color::black());
  // Only the low 24 bits become red, green and blue; the byte above them is ignored, and text with
  // no digits falls back to black.
  EXPECT_EQ(getUIColorObjectFromHexString("#80FF0000", 1), Color::fromRGB(0xFF0000));  // top byte ignored
}

}  // namespace
}  // namespace quorlith
