/*
 * Tests face listing: plainFamilyName strips a trailing bracketed foundry tag from a system family
 * name, and distinctFaces returns the indices of the ListedFace entries to keep so each plain
 * family has one face per style. The second test feeds distinctFaces every permutation of seven
 * faces, 5040 orders, and demands the same survivors in the same order each time.
 */
#include "platform/text/face_listing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

namespace quorlith {
namespace {

TEST(FaceListing, PlainFamilyNamesDropTheFoundryTag) {
  const std::pair<const char*, const char*> cases[] = {
      {"Nimbus Sans [UKWN]", "Nimbus Sans"}, {"Nimbus Sans [URW ]", "Nimbus Sans"},
      {"TeX Gyre Heros Cn", "TeX Gyre Heros Cn"}, {"Foo [bar] Baz", "Foo [bar] Baz"},
      {"[urw]", "[urw]"}, {"", ""},
  };
  // A tag is dropped only when it ends the name after a space; a mid-name bracket, a lone tag and
  // the empty string stay as they are.
  for (auto [listed, plain] : cases) EXPECT_EQ(plainFamilyName(listed), plain) << listed;
}

ListedFace listed(const char* systemFamily, const char* style, const char* name, FaceFormat format) {
  return {FontFace{.family = plainFamilyName(systemFamily), .style = style, .name = name, .systemFamily = systemFamily},
          format};
}

// How the database lists Nimbus Sans with fonts-urw-base35 installed: OpenType files under two
// vendor tags, Type 1 copies (whose names we make up, as they carry none) here under a tag that
// sorts first, and one DejaVu file under two families.
TEST(FaceListing, KeepsOneFacePerStyleWhateverTheListingOrder) {
  const std::vector<ListedFace> faces = {
      listed("Nimbus Sans [UKWN]", "Regular", "NimbusSans-Regular", FaceFormat::OpenType),
      listed("Nimbus Sans [UKWN]", "Bold", "NimbusSans-Bold", FaceFormat::OpenType),
      listed("Nimbus Sans [URW ]", "Italic", "NimbusSans-Italic", FaceFormat::OpenType),
      listed("Nimbus Sans [T1]", "Regular", "NimbusSans", FaceFormat::Other),
      listed("Nimbus Sans [T1]", "Italic", "NimbusSans-Italic", FaceFormat::Other),
      listed("DejaVu Sans", "Condensed", "DejaVuSansCondensed", FaceFormat::OpenType),
      listed("DejaVu Sans Condensed", "Book", "DejaVuSansCondensed", FaceFormat::OpenType),
  };
  // OpenType copies win over the Other ones for Regular and Italic, and DejaVuSansCondensed,
  // listed under two families, survives once, under DejaVu Sans Condensed; survivors come out
  // ordered by plain family, then style.
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"DejaVu Sans Condensed", "Book"},
      {"Nimbus Sans [UKWN]", "Bold"},
      {"Nimbus Sans [URW ]", "Italic"},
      {"Nimbus Sans [UKWN]", "Regular"},
  };
  std::vector<std::size_t> order(faces.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  do {
    std::vector<ListedFace> shuffled;
    for (std::size_t i : order) shuffled.push_back(faces[i]);
    std::vector<std::pair<std::string, std::string>> kept;
    for (std::size_t i : distinctFaces(shuffled))
      kept.emplace_back(shuffled[i].face.systemFamily, shuffled[i].face.style);
    ASSERT_EQ(kept, expected);
  } while (std::next_permutation(order.begin(), order.end()));
}

}  // namespace
}  // namespace quorlith
