#pragma once
// A made-up photo of any size for session scripts and tests: a sky, a sun and two hills, opaque
// like a camera's picture.
//
//   Image photo = makeTestPhoto(4000, 3000);

#include "platform/image/image.h"

namespace quorlith::cli {

Image makeTestPhoto(int width, int height);

}  // namespace quorlith::cli
