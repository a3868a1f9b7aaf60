#pragma once
// Shadow: a text shadow as the toolkit keeps it. The offset is in points with y growing
// downwards on screen; a shadow without a colour draws black at one-third opacity.
//
//   Shadow s{{2, 2}, 3, Color::black()};

#include <optional>

#include "platform/color/color.h"
#include "platform/geometry/geometry.h"

namespace quorlith {

struct Shadow {
  Size offset;
  double blurRadius = 0;
  std::optional<Color> color;

  Color effectiveColor() const { return color.value_or(Color{0, 0, 0, 1.0 / 3.0}); }
  friend bool operator==(const Shadow&, const Shadow&) = default;
};

}  // namespace quorlith
