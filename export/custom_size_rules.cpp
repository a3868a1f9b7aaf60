/*
 * Keeps the custom-size fields in proportion: edited reads the edited field's leading digits
 * through leadingNumber, writes the other field from derived, and switches to a cap lambda when
 * the text is too long or a side reaches the cap, so both fields come back rewritten as a pair.
 */
#include "export/custom_size_rules.h"

#include <cmath>
#include <limits>

namespace quorlith {
namespace {

constexpr std::size_t kLongestFieldText = 4;

// Characters, not bytes: a field may hold anything the keyboard typed.
std::size_t characterCount(std::string_view text) {
  std::size_t count = 0;
  // A UTF-8 continuation byte (10xxxxxx) adds nothing, so "é", two bytes, counts as one character.
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++count;
  return count;
}

}  // namespace

unsigned long leadingNumber(std::string_view text) {
  constexpr unsigned long kMax = std::numeric_limits<unsigned long>::max();
  unsigned long value = 0;
  for (char c : text) {
    // Stops at the first non-digit: "12a3" gives 12, while "" and "a1" give 0.
    if (c < '0' || c > '9') break;
    const unsigned long digit = static_cast<unsigned long>(c - '0');
    // Saturates: once value × 10 + digit would pass the maximum, the value stays at the maximum
    // for the remaining digits.
    value = value > (kMax - digit) / 10 ? kMax : value * 10 + digit;
  }
  return value;
}

unsigned long CustomSizeRules::derived(unsigned long value, SizeField from) const {
  // Only the other side is truncated: with reference 540 × 720 and scale 2, derived(4800, Height)
  // is trunc(4800 ÷ 1440 × 1080) = 3600.
  const double thisSide = (from == SizeField::Width ? reference.width : reference.height) * scale;
  const double otherSide = std::trunc((from == SizeField::Width ? reference.height : reference.width) * scale);
  // Also catches NaN and negative sides.
  if (!(thisSide > 0)) return 0;
  const double result = std::trunc(static_cast<double>(value) / thisSide * otherSide);
  if (!(result > 0)) return 0;
  return result >= 1e18 ? static_cast<unsigned long>(1e18) : static_cast<unsigned long>(result);
}

SizeFieldTexts CustomSizeRules::edited(SizeFieldTexts texts, SizeField field) const {
  const std::string& typed = field == SizeField::Width ? texts.width : texts.height;
  const bool tooLong = characterCount(typed) > kLongestFieldText;
  const unsigned long v = leadingNumber(typed);
  auto number = [](unsigned long n) { return std::to_string(n); };
  // The width at the cap and the height in proportion to it.
  auto capWidth = [&] {
    texts.width = capText;
    texts.height = number(derived(cap, SizeField::Width));
  };
  auto capHeight = [&] {
    texts.height = capText;
    texts.width = number(derived(cap, SizeField::Height));
  };

  if (device == SizeFieldDevice::Tablet && field == SizeField::Width) {
    // The comma returns the texts after capWidth has rewritten them; on a tablet a height edit
    // caps the width as well.
    if (tooLong || v >= cap) return capWidth(), texts;
    const unsigned long height = derived(v, SizeField::Width);
    texts.height = number(height);
    if (height > cap) capWidth();
  } else if (device == SizeFieldDevice::Tablet) {
    if (tooLong || v >= cap) return capWidth(), texts;
    const unsigned long width = derived(v, SizeField::Height);
    texts.width = number(width);
    if (width > cap) capWidth();
  } else if (field == SizeField::Width) {
    // A phone's width is capped only through the height it makes.
    if (tooLong) return capHeight(), texts;
    const unsigned long height = derived(v, SizeField::Width);
    texts.height = number(height);
    if (height > cap) capHeight();
  } else {
    if (tooLong || v >= cap) return capHeight(), texts;
    texts.width = number(derived(v, SizeField::Height));
  }
  return texts;
}

}  // namespace quorlith
