#pragma once
// The font database can list one face several times: one family made by several foundries shows
// as "Nimbus Sans [UKWN]", "Nimbus Sans [URW ]" and "Nimbus Sans [urw]", an OpenType file can
// sit next to its Type 1 copy, and one file can show under two families ("DejaVu Sans" style
// "Condensed" and "DejaVu Sans Condensed" style "Book"). These rules reduce such a listing to one
// face per family and style, chosen by what the faces are, never by the order they were listed
// in, so the same installed fonts always give the same faces.
//
//   std::string family = plainFamilyName("Nimbus Sans [UKWN]");   // "Nimbus Sans"
//   std::vector<std::size_t> kept = distinctFaces(listed);         // indices into listed

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/font_book.h"

namespace quorlith {

// OpenType (and TrueType) files carry the line metrics and PostScript name we read; Type 1 and
// other formats do not.
enum class FaceFormat { OpenType, Other };

struct ListedFace {
  FontFace face;  // family already plain, systemFamily as the database lists it
  FaceFormat format = FaceFormat::OpenType;
};

// The family without the database's foundry tag: "Nimbus Sans [URW ]" → "Nimbus Sans".
std::string plainFamilyName(std::string_view listedFamily);

// The faces to keep, by family then style: of the faces sharing a family and style, an OpenType
// one, then the lowest database family name; of the faces sharing a PostScript name, the one
// with the shortest style (the file under the family that names it best).
std::vector<std::size_t> distinctFaces(std::span<const ListedFace> listed);

}  // namespace quorlith
