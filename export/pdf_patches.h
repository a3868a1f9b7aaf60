#pragma once
// Small corrections to a finished one-page PDF from our writer, made as insertions whose
// cross-reference offsets are moved along, so the file stays valid:
// - page boxes the writer leaves out: a print shop reads the TrimBox (where the sheet is cut) and
//   the BleedBox (how far the printing runs past the cut) from the page. Boxes are in points with
//   the origin at the top left, as everywhere in the app (the PDF's y from the bottom is worked
//   out here);
// - the subset tag of embedded fonts: the writer embeds only the glyphs used and tags the font
//   descriptor's name ("ABCDEF+Lato-Black") but not the font's BaseFont, so readers would list the
//   fonts as embedded whole. The BaseFont takes the descriptor's tagged name.
//
//   Result<std::vector<uint8_t>> boxed = withPageBoxes(pdf, {{"TrimBox", trim}, {"BleedBox", page}});
//   Result<std::vector<uint8_t>> tagged = withSubsetFontNames(pdf);

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/geometry/geometry.h"
#include "platform/result/result.h"

namespace quorlith {

using PageBox = std::pair<std::string, Rect>;

// An error when the PDF is not one page written with a plain cross-reference table.
Result<std::vector<uint8_t>> withPageBoxes(const std::vector<uint8_t>& pdf, const std::vector<PageBox>& boxes);
Result<std::vector<uint8_t>> withSubsetFontNames(const std::vector<uint8_t>& pdf);

}  // namespace quorlith
