/*
 * Tests for CustomSizeRules. The rules take the texts typed into the width and height fields and
 * return the texts to show. The side not being edited is derived in proportion to the reference
 * size times the scale. The cap falls on the height on a phone and on the width on a tablet. The
 * derived helper and leadingNumber are also checked directly. The main test is table-driven: each
 * case builds fresh rules and is labelled with SCOPED_TRACE.
 */
#include "export/custom_size_rules.h"

#include <gtest/gtest.h>

namespace quorlith {
namespace {

// A 1200 × 1600 project (portrait) or 1600 × 1200 (landscape) shown at zoom 1 on a scale-2 screen.
constexpr Size kPortrait{600, 800};
constexpr Size kLandscape{800, 600};

// The scale is fixed at 2, so kPortrait's 600 × 800 points is 1200 × 1600 pixels. The cap's text
// is its decimal string.
CustomSizeRules rules(SizeFieldDevice device, Size reference, unsigned cap = kEditorExportSizeCap) {
  return {.reference = reference, .scale = 2, .cap = cap, .capText = std::to_string(cap), .device = device};
}

TEST(CustomSizeRules, FieldsFollowTheTypedSideAndTheCapLandsByDevice) {
  using D = SizeFieldDevice;
  using F = SizeField;
  // typed holds the field texts after the keystroke, edited names the field just changed, and
  // shown is what both fields must read afterwards. For example, a phone width of 4000 on
  // kPortrait gives a height of 4000 × 1600 ÷ 1200 = 5333. That passes 4800, so the height becomes
  // 4800 and the width 4800 × 1200 ÷ 1600 = 3600.
  struct Case {
    const char* what;
    D device;
    Size reference;
    unsigned cap;
    F edited;
    SizeFieldTexts typed;
    SizeFieldTexts shown;
  } cases[] = {
      // Five digits: too long. A phone caps the height, a tablet the width.
      {"phone 48000", D::Phone, kPortrait, 4800, F::Width, {"48000", ""}, {"3600", "4800"}},
      {"tablet 48000", D::Tablet, kPortrait, 4800, F::Width, {"48000", ""}, {"4800", "6400"}},
      {"phone width in proportion", D::Phone, kPortrait, 4800, F::Width, {"300", ""}, {"300", "400"}},
      {"phone width whose height passes the cap", D::Phone, kPortrait, 4800, F::Width, {"4000", ""}, {"3600", "4800"}},
      {"phone width itself is not capped", D::Phone, kLandscape, 4800, F::Width, {"4900", ""}, {"4900", "3675"}},
      {"phone height at the cap", D::Phone, kPortrait, 4800, F::Height, {"", "4800"}, {"3600", "4800"}},
      {"phone height takes its leading digits", D::Phone, kPortrait, 4800, F::Height, {"1", "12ab"}, {"9", "12ab"}},
      {"phone height emptied", D::Phone, kPortrait, 4800, F::Height, {"300", ""}, {"0", ""}},
      {"phone width of no digits", D::Phone, kPortrait, 4800, F::Width, {"x", "1"}, {"x", "0"}},
      {"tablet width at the cap", D::Tablet, kLandscape, 4800, F::Width, {"4800", ""}, {"4800", "3600"}},
      {"tablet width whose height passes the cap", D::Tablet, kPortrait, 4800, F::Width, {"4000", ""}, {"4800", "6400"}},
      {"tablet height in proportion", D::Tablet, kPortrait, 4800, F::Height, {"", "2000"}, {"1500", "2000"}},
      {"tablet height whose width passes the cap", D::Tablet, kLandscape, 4800, F::Height, {"", "4000"}, {"4800", "3600"}},
      {"tablet height too long", D::Tablet, kPortrait, 4800, F::Height, {"", "99999"}, {"4800", "6400"}},
      {"gallery phone height over 3500", D::Phone, kPortrait, 3500, F::Height, {"", "3600"}, {"2625", "3500"}},
      {"gallery tablet width over 3500", D::Tablet, kLandscape, 3500, F::Width, {"3501", ""}, {"3500", "2625"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Only the texts are compared. In the cases, the edited field keeps its typed text ("12ab",
    // "x") while the other side is rewritten from the leading digits (12 → 9, none → 0).
    SizeFieldTexts shown = rules(c.device, c.reference, c.cap).edited(c.typed, c.edited);
    EXPECT_EQ(shown.width, c.shown.width);
    EXPECT_EQ(shown.height, c.shown.height);
  }
}

TEST(CustomSizeRules, DerivedValuesTruncateBothTheOtherSideAndTheResult) {
  // 333.5 × 500 points at scale 3: 1000.5 × 1500 pixels, so 1000 wide makes 1499.25 → 1499 high,
  // and 1000 high makes 1000 ÷ 1500 × trunc(1000.5) = 666.67 → 666 wide.
  CustomSizeRules r{.reference = {333.5, 500}, .scale = 3, .device = SizeFieldDevice::Phone};
  // With no cap given, these checks exercise proportion and truncation alone.
  EXPECT_EQ(r.derived(1000, SizeField::Width), 1499u);
  EXPECT_EQ(r.derived(1000, SizeField::Height), 666u);
  EXPECT_EQ(CustomSizeRules{}.derived(1000, SizeField::Width), 0u);  // no reference, no proportion
}

TEST(CustomSizeRules, LeadingNumberReadsDigitsUntilTheFirstOtherCharacter) {
  EXPECT_EQ(leadingNumber("600"), 600u);
  EXPECT_EQ(leadingNumber("60x0"), 60u);
  // Parsing stops at the first non-digit, so a leading space yields 0, the same as an empty
  // string.
  EXPECT_EQ(leadingNumber(" 600"), 0u);
  EXPECT_EQ(leadingNumber(""), 0u);
  // A digit run too large for unsigned long comes back as its maximum rather than wrapping.
  EXPECT_EQ(leadingNumber("99999999999999999999999999"), std::numeric_limits<unsigned long>::max());
}

}  // namespace
}  // namespace quorlith
