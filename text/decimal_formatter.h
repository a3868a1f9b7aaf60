#pragma once
// DecimalFormatter: a number as the decimal style writes it, with at most a set number of
// fraction digits: "0.35", "100" (no fraction part when none is left), "1,250.5". Rounding is
// half to even on the number's shortest decimal form, so 0.125 gives 0.12 and 0.135 gives 0.14,
// the way a person reading the digits expects, not the way the nearest binary value would fall.
//
//   DecimalFormatter f;                 // at most 2 fraction digits
//   f.text(0.35);   f.rounded(0.125);   // "0.35", 0.12

#include <string>

namespace quorlith {

class DecimalFormatter {
 public:
  int maximumFractionDigits() const { return maximumFractionDigits_; }
  // Clamped to 0–15, the digits a double carries.
  void setMaximumFractionDigits(int digits);

  // Grouped by thousands with ",", "." before the fraction, "-" for negatives; "NaN", "∞", "-∞".
  std::string text(double value) const;
  // The value rounded half to even to maximumFractionDigits; NaN and infinities stay as they are.
  double rounded(double value) const;

 private:
  int maximumFractionDigits_ = 2;
};

}  // namespace quorlith
