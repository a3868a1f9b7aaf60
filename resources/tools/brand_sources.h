#pragma once
// The sources the brand designs are made from, in a fixed order (the order is the designs'):
// bootstrap-icons file names, Material Icons code points, and clip-art files from the
// openclipart collection chosen for flyers and invitations (no logos, flags, trademarks, real
// people, religious or political symbols).
//
//   for (std::string_view name : bootstrapGlyphNames()) render(folder / (std::string(name) + ".svg"));

#include <string_view>
#include <vector>

namespace quorlith::art {

const std::vector<std::string_view>& bootstrapGlyphNames();
const std::vector<char32_t>& materialGlyphs();
// Paths relative to the openclipart SVG folder.
const std::vector<std::string_view>& clipArtFiles();

}  // namespace quorlith::art
