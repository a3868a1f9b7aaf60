#pragma once
// Fitting text to a box by its point size, for labels that grow their text to fill the frame
// they are given.
//
//   double size = fittingPointSize(text, {253, 277}, 15, 200);
//   text.setFont(text.attributesAt(0).effectiveFont().withPointSize(size));

#include "platform/geometry/geometry.h"
#include "platform/text/attributed_string.h"

namespace quorlith {

// The largest point size in [minimum, maximum], to 1/64 point, at which the text (every run set
// to that size) wrapped at the box's width fits the box; `minimum` when even that does not fit.
double fittingPointSize(const AttributedString& text, Size box, double minimum, double maximum);

// The text with every run's font at `pointSize`.
AttributedString withPointSize(const AttributedString& text, double pointSize);

}  // namespace quorlith
