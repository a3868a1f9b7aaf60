#pragma once
// The value of one non-slider input of an effect: a number without a slider, a position or a
// rectangle (in points, origin at the bottom left with y pointing up, the way the platform's
// filters measure), a vector of numbers, a colour, an affine transform, a block of bytes, a flag or a
// name (a colour space).
// Slider inputs live in their FilterSlider objects instead.

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "platform/color/color.h"
#include "platform/geometry/geometry.h"

namespace quorlith {

using InputValue =
    std::variant<double, Point, Rect, std::vector<double>, Color, AffineTransform, std::vector<uint8_t>, bool,
                 std::string>;

// "number", "point", "rectangle", "vector", "colour", "transform", "data", "flag", "name".
const char* inputKindName(const InputValue& value);
// The value as text, for the log and the command line: "12.5", "[150 150]", "[0 0 300 300]",
// "[1 0 0 0]", "(0.6 0.45 0.3 1)", "[1 0 0 1 0 0]", "<128 bytes>", "true",
// "deviceRGB".
std::string describeInput(const InputValue& value);

}  // namespace quorlith
