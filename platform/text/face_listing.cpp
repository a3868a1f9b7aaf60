/*
 * Reduces a font database listing to one face per family and style by sorting index lists on full
 * keys and dropping equal neighbours, so the outcome depends on the faces and not on their order.
 */
#include "platform/text/face_listing.h"

#include <algorithm>
#include <numeric>
#include <tuple>

namespace quorlith {

std::string plainFamilyName(std::string_view listedFamily) {
  const auto tag = listedFamily.rfind(" [");
  // Only a trailing bracket after a " [" past the first character is a tag: "[x]" and " [x]" stay
  // whole.
  if (!listedFamily.ends_with(']') || tag == std::string_view::npos || tag == 0) return std::string(listedFamily);
  return std::string(listedFamily.substr(0, tag));
}

std::vector<std::size_t> distinctFaces(std::span<const ListedFace> listed) {
  auto byStyle = [&](std::size_t i) { return std::tie(listed[i].face.family, listed[i].face.style); };
  // Every field takes part, so no choice is left to the order of the listing.
  auto preferred = [&](std::size_t i) {
    const FontFace& f = listed[i].face;
    return std::tie(f.family, f.style, listed[i].format, f.systemFamily, f.name, f.weight, f.italic, f.condensed);
  };
  auto byName = [&](std::size_t i) {
    const FontFace& f = listed[i].face;
    return std::tuple(std::string_view(f.name), f.style.size(), std::string_view(f.family), std::string_view(f.style));
  };
  auto sameName = [&](std::size_t a, std::size_t b) { return listed[a].face.name == listed[b].face.name; };
  auto sameStyle = [&](std::size_t a, std::size_t b) { return byStyle(a) == byStyle(b); };

  std::vector<std::size_t> kept(listed.size());
  std::iota(kept.begin(), kept.end(), std::size_t{0});
  std::sort(kept.begin(), kept.end(), [&](std::size_t a, std::size_t b) { return preferred(a) < preferred(b); });
  // unique keeps the first of each group, which the sort makes the OpenType face with the lowest
  // database family name.
  kept.erase(std::unique(kept.begin(), kept.end(), sameStyle), kept.end());
  // Family and style are now unique, so the name order is total too.
  std::sort(kept.begin(), kept.end(), [&](std::size_t a, std::size_t b) { return byName(a) < byName(b); });
  // Of faces sharing a PostScript name the shortest style comes first and stays, so style "Book"
  // beats "Condensed".
  kept.erase(std::unique(kept.begin(), kept.end(), sameName), kept.end());
  std::sort(kept.begin(), kept.end(), [&](std::size_t a, std::size_t b) { return byStyle(a) < byStyle(b); });
  return kept;
}

}  // namespace quorlith
