/*
 * Finds by bisection the largest point size at which the text, with every run resized, still fits
 * the box when laid out wrapped at the box's width.
 */
#include "platform/text/text_fitting.h"

#include <algorithm>
#include <cmath>

#include "platform/text/text_layout.h"

namespace quorlith {

AttributedString withPointSize(const AttributedString& text, double pointSize) {
  AttributedString sized = text;
  // A run without a font gets the default face at the new size, so every run ends up sized.
  sized.updateAttributes(sized.fullRange(),
                         [&](TextAttributes& a) { a.font = a.effectiveFont().withPointSize(pointSize); });
  return sized;
}

double fittingPointSize(const AttributedString& text, Size box, double minimum, double maximum) {
  auto fits = [&](double size) {
    Size used = measureText(withPointSize(text, size), box.width);
    return used.height <= box.height && used.width <= box.width;
  };
  // Also catches NaN bounds, which fail this comparison.
  if (!(minimum <= maximum)) return minimum;
  if (fits(maximum)) return maximum;
  double lo = minimum, hi = maximum;  // lo fits (or is the floor), hi does not
  // From 15 to 200 this takes 14 halvings, each a full layout of the text.
  while (hi - lo > 1.0 / 64) {
    const double mid = (lo + hi) / 2;
    (fits(mid) ? lo : hi) = mid;
  }
  return lo;
}

}  // namespace quorlith
