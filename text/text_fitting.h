#pragma once
// The two fitting rules of a sticker label. fitFontSizeToRect picks the point size at which the
// label's text, wrapped inside a box, fills the box's height: a binary search over 15–200 points
// whose exits are kept exactly as designed (it returns the last size it tried, which need not
// fit). labelSizeForContent turns the measured size of the text into the label's bounds size, so
// that the label hugs its text with room for the text view's inset and line-fragment padding.
//
// Measuring goes through a TextMeasure, so tests can hand in exact sizes.
//
//   double points = fitFontSizeToRect(AttributedString("New Text", attrs), "HelveticaNeue", frame);
//   label->setBounds({label->bounds().origin, labelSizeForContent(measureText(text))});

#include <functional>
#include <string>

#include "platform/geometry/geometry.h"
#include "platform/text/attributed_string.h"

namespace quorlith {

// The size of attributed text wrapped at `width` (kUnboundedWidth: not wrapped).
using TextMeasure = std::function<Size(const AttributedString& text, double width)>;

// The text engine's measure (platform/text's measureText).
TextMeasure engineTextMeasure();

inline constexpr double kSmallestFittedFontSize = 15;
inline constexpr double kLargestFittedFontSize = 200;
// The box is measured this much narrower than it is: the text view's inset and padding.
inline constexpr double kFitWidthAllowance = 24;

// The point size for `text` (whose attributes are kept, with the font `fontName` at each tried
// size) in the box `rect`.
double fitFontSizeToRect(const AttributedString& text, const std::string& fontName, const Rect& rect,
                         const TextMeasure& measure = engineTextMeasure());

// The label's bounds size for text that measures `measured` unwrapped. Text narrower than 26
// points gets a content width of 50, as its height does, so a label of such text keeps one
// width however often it is fitted.
Size labelSizeForContent(Size measured);

}  // namespace quorlith
