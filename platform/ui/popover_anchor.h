#pragma once
// Where a pop-over points on a tablet: a rectangle in the presenting screen's coordinates (often
// 1 × 1 points) and the directions its arrow may take. On a phone sheets come up full width and
// the anchor is ignored.
//
//   PopoverAnchor anchor{Rect::make(width / 2, height / 3, 1, 1), ArrowDirection::Up};

#include "platform/geometry/geometry.h"

namespace quorlith {

enum class ArrowDirection { Any, Up, Down, Left, Right };

struct PopoverAnchor {
  Rect rect{};
  ArrowDirection arrow = ArrowDirection::Any;
  friend bool operator==(const PopoverAnchor&, const PopoverAnchor&) = default;
};

}  // namespace quorlith
