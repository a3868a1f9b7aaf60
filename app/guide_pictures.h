#pragma once
// The onboarding's pictures from the resources folder, by name (".png" when no extension is
// given). A missing or unreadable picture is none: the guides show without it.
//
//   std::optional<Image> hand = guidePicture("handIcon");

#include <optional>
#include <string_view>

#include "platform/image/image.h"

namespace quorlith {

std::optional<Image> guidePicture(std::string_view name);

}  // namespace quorlith
