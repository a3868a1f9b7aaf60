#pragma once
// The table that maps the phone's face names onto Debian faces, and the reading of a face name
// into a family and a style. Pure data and string work: FontBook decides what is installed.
//
//   FaceRequest r = parseFaceName("HelveticaNeue-CondensedBold");   // helveticaneue, 700, condensed
//   const FontSubstitute* row = findSubstitute(r.familyKey);

#include <span>
#include <string>
#include <string_view>

namespace quorlith {

// Lower case without spaces, dots and underscores: "Times New Roman" → "timesnewroman".
std::string normalizedFontKey(std::string_view name);

// What a face name asks for. The family key is normalized, with the phone's PostScript tails
// ("MT", "PSMT", "PS") and a trailing "Condensed" taken off.
struct FaceRequest {
  std::string familyKey;
  int weight = 400;  // 100 thin … 400 regular … 700 bold … 900 black
  bool italic = false;
  bool condensed = false;
  friend bool operator==(const FaceRequest&, const FaceRequest&) = default;
};
FaceRequest parseFaceName(std::string_view faceName);

// The plain class a face falls back to when none of its look-alikes is installed.
enum class FontClass { Sans, Serif, Mono };

struct FontSubstitute {
  std::string_view key;                              // normalized family key
  std::span<const std::string_view> families;        // installed look-alikes, best first
  std::span<const std::string_view> condensedFamilies;
  FontClass fallbackClass = FontClass::Sans;
  std::span<const std::string_view> faceNames;       // the phone's faces of the family, for the picker
  int impliedWeight = 0;                             // for names that carry the weight in the family
};

const FontSubstitute* findSubstitute(std::string_view familyKey);
std::span<const FontSubstitute> fontSubstitutes();
// Debian families for a plain class, best first. The sans chain is also the default face's.
std::span<const std::string_view> classFamilies(FontClass fontClass);

}  // namespace quorlith
