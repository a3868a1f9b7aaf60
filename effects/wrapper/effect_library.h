#pragma once
// The effect library: makes the wrapper of any effect the catalogue uses, by name, with its
// inputs, slider ranges and defaults. Wrappers made with the picture size S place their centres
// at the middle of the picture and their rectangles over the whole picture (in points).
//
//   auto twirl = makeEffect("CITwirlDistortion", picture.size());
//   auto cube = makeColorCube("CIColorCube", identityCubeData());

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "effects/wrapper/effect.h"
#include "platform/geometry/geometry.h"

namespace quorlith {

// Every single effect the library knows, in catalogue order (the blur section first, the two
// automatic corrections last).
const std::vector<std::string>& effectNames();

// Nothing for an unknown name.
std::shared_ptr<EffectWrapper> makeEffect(std::string_view name, Size pictureSize = {});

// "CIColorCube" or "CIColorCubeWithColorSpace" around the given cube: float RGBA entries, red
// varying fastest, `dimension`³ × 16 bytes. Other sizes are accepted here; applying such a cube
// yields no picture. The colour-space variant looks colours up in the device RGB space.
std::shared_ptr<EffectWrapper> makeColorCube(std::string_view name, std::vector<uint8_t> cubeData, int dimension = 2);
// The 2 × 2 × 2 identity cube: 8 entries of four floats, 128 bytes.
std::vector<uint8_t> identityCubeData();

// The names of the automatic corrections.
inline constexpr std::string_view kAutoEnhanceName = "CIAutoEnhance";
inline constexpr std::string_view kAutoRedEyeName = "CIAutoRedEye";

}  // namespace quorlith
