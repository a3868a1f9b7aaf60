/*
 * Formats and rounds doubles through their decimal digits rather than their binary value.
 * roundedDigits takes the shortest fixed-notation form that std::to_chars produces and rounds that
 * digit string half to even. It returns the sign, the whole digits and the trimmed fraction. text
 * groups the whole part with commas and adds the fraction, while rounded parses the same digits
 * back into a double, so both always agree on the rounding.
 */
#include "text/decimal_formatter.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

namespace quorlith {
namespace {

struct Digits {
  bool negative = false;
  std::string whole;     // at least "0"
  std::string fraction;  // at most the kept digits, trailing zeros dropped
};

// Adds one to a digit string, carrying leftwards; "99" becomes "100".
void incrementDigits(std::string& digits) {
  // A trailing run of 9s turns to 0s; the first digit that is not a 9 takes the carry and ends the
  // loop.
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    if (*it != '9') {
      ++*it;
      return;
    }
    *it = '0';
  }
  digits.insert(digits.begin(), '1');
}

// The shortest decimal form that reads back as `value` decides ties, not the binary fraction.
Digits roundedDigits(double value, int fractionDigits) {
  // Fixed notation of any double fits in 400 characters; the longest, near the smallest subnormal,
  // runs to about 330.
  char buffer[400];
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::fixed);
  // On a conversion error the view is empty, and the code below then yields whole "0" with no
  // fraction.
  std::string_view text(buffer, error == std::errc() ? static_cast<std::size_t>(end - buffer) : 0);
  const std::size_t point = text.find('.');
  Digits d;
  d.negative = std::signbit(value);
  d.whole = std::string(text.substr(0, point));
  std::string fraction = point == std::string_view::npos ? std::string() : std::string(text.substr(point + 1));
  if (d.whole.empty()) d.whole = "0";
  const auto keep = static_cast<std::size_t>(fractionDigits);
  if (fraction.size() > keep) {
    const std::string rest = fraction.substr(keep);
    fraction.resize(keep);
    // Past half means the first dropped digit is above 5, or is 5 followed by some nonzero digit;
    // a 5 followed only by zeros is an exact tie.
    const bool pastHalf = rest[0] > '5' || (rest[0] == '5' && rest.find_first_not_of('0', 1) != std::string::npos);
    const bool tie = rest[0] == '5' && !pastHalf;
    const char last = keep > 0 ? fraction.back() : d.whole.back();
    // Ties round to an even last kept digit: 0.125 keeps "12" and stays 0.12, while 0.135 keeps
    // "13" (odd) and becomes 0.14. With no fraction kept, the whole part's last digit decides.
    if (pastHalf || (tie && (last - '0') % 2 == 1)) {
      std::string all = d.whole + fraction;
      // Incrementing the whole and fraction digits together lets a carry cross the decimal point:
      // 9.96 to one digit becomes "99", then "100", then whole "10", fraction "0", and finally 10.
      incrementDigits(all);
      d.whole = all.substr(0, all.size() - keep);
      fraction = all.substr(all.size() - keep);
    }
  }
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  d.fraction = fraction;
  // A value that rounds to nothing has no sign.
  if (d.negative && d.fraction.empty() && d.whole.find_first_not_of('0') == std::string::npos) d.negative = false;
  return d;
}

std::string grouped(const std::string& whole) {
  std::string out;
  const std::size_t n = whole.size();
  for (std::size_t i = 0; i < n; ++i) {
    // A comma goes before each digit whose count of digits from there to the end is a multiple of
    // 3: "1250" has n=4, and at i=1 that count is 3, giving "1,250".
    if (i > 0 && (n - i) % 3 == 0) out += ',';
    out += whole[i];
  }
  return out;
}

}  // namespace

// Clamping also keeps a negative count from turning into a huge size_t in roundedDigits.
void DecimalFormatter::setMaximumFractionDigits(int digits) { maximumFractionDigits_ = std::clamp(digits, 0, 15); }

std::string DecimalFormatter::text(double value) const {
  // Non-finite values are answered before reaching to_chars, whose fixed output would have no
  // digits to round.
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "∞" : "-∞";
  Digits d = roundedDigits(value, maximumFractionDigits_);
  std::string out = d.negative ? "-" : "";
  out += grouped(d.whole);
  if (!d.fraction.empty()) out += "." + d.fraction;
  return out;
}

double DecimalFormatter::rounded(double value) const {
  if (!std::isfinite(value)) return value;
  Digits d = roundedDigits(value, maximumFractionDigits_);
  std::string plain = d.whole + (d.fraction.empty() ? "" : "." + d.fraction);
  double result = 0;
  // The plain string has no grouping and no sign, so from_chars reads it whole; the sign is
  // applied afterwards.
  std::from_chars(plain.data(), plain.data() + plain.size(), result);
  return d.negative ? -result : result;
}

}  // namespace quorlith
