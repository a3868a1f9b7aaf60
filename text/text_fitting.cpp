#include "text/text_fitting.h"

#include <algorithm>
#include <cmath>

#include "platform/text/text_layout.h"

namespace quorlith {

TextMeasure engineTextMeasure() {
  return [](const AttributedString& text, double width) { return measureText(text, width); };
}

double fitFontSizeToRect(const AttributedString& text, const std::string& fontName, const Rect& rect,
                         const TextMeasure& measure) {
  const double width = rect.size.width - kFitWidthAllowance;
  AttributedString sized = text;
  double lo = kSmallestFittedFontSize, hi = kLargestFittedFontSize;
  double mid = lo;
  while (lo <= hi) {
    mid = lo + (hi - lo) * 0.5;
    sized.setFont(Font{fontName, mid});
    const double d = rect.size.height - measure(sized, width).height;
    // The bounds themselves are never tried: landing on one ends the search there.
    if (mid == lo || mid == hi) return d < 0 ? mid - 1 : mid;
    if (d < 0) {
      hi = mid - 1;
    } else if (d > 0) {
      lo = mid + 1;
    } else {
      return mid;
    }
  }
  return mid;
}

Size labelSizeForContent(Size measured) {
  // Single precision, as the label's geometry is kept in it on the phone.
  const float w = std::ceil(static_cast<float>(measured.width)) + 24.0f;
  const float h = std::ceil(static_cast<float>(measured.height)) + 24.0f;
  const float contentWidth = std::max(w, 50.0f);
  const float contentHeight = std::max(h, 50.0f);
  return {contentWidth + 24.0, contentHeight + 18.0};
}

}  // namespace quorlith
