/*
 * Holds the substitution table that maps phone font family keys to installed look-alike families,
 * the fallback chain for each font class, and the parsing that turns a face name into a family
 * key, weight, slant and width. FontBook normalizes a name, parses it here, looks the key up with
 * findSubstitute and tries the row's family lists in order; a row's face names only feed the font
 * picker. The table must stay sorted by key, which a compile-time check enforces.
 */
#include "platform/text/font_substitutes.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace quorlith {

namespace {

using Names = std::span<const std::string_view>;

// Look-alikes, best first. The first row of each list is what a fresh install has (fonts-texgyre,
// fonts-liberation2, fonts-dejavu); the others come with the packages named in docs/fonts.md.
constexpr std::string_view kSansChain[] = {"TeX Gyre Heros", "Nimbus Sans", "Liberation Sans", "DejaVu Sans"};
// classFamilies hands this or another chain, by the row's class, to a row whose own lists have
// nothing installed; the sans chain also picks the default face.
constexpr std::string_view kSerifChain[] = {"TeX Gyre Termes", "Nimbus Roman", "Liberation Serif", "DejaVu Serif"};
// Mono rows, American Typewriter's among them, fall back to this chain, which puts Liberation Mono
// first.
constexpr std::string_view kMonoChain[] = {"Liberation Mono", "TeX Gyre Cursor", "Nimbus Mono PS", "DejaVu Sans Mono"};

// Shared by the Helvetica, Helvetica Neue, SF and System rows. firstInstalled takes the first
// family with any face installed, so order decides: with all three installed every Helvetica name
// lands on TeX Gyre Heros.
constexpr std::string_view kHelvetica[] = {"TeX Gyre Heros", "Nimbus Sans", "Liberation Sans"};
// Consulted only for condensed requests; if neither is installed the regular list is used and
// closestFace settles for a regular-width face. "HelveticaNeue-CondensedBold" asks for condensed
// weight 700 and gets TeX Gyre Heros Cn's closest face.
constexpr std::string_view kHelveticaCondensed[] = {"TeX Gyre Heros Cn", "Nimbus Sans Narrow"};
// The same families as kHelvetica in another order, so with all installed Arial names land on
// Liberation Sans instead.
constexpr std::string_view kArial[] = {"Liberation Sans", "Nimbus Sans", "TeX Gyre Heros"};
constexpr std::string_view kArialCondensed[] = {"Liberation Sans Narrow", "Nimbus Sans Narrow", "TeX Gyre Heros Cn"};
constexpr std::string_view kTimesNewRoman[] = {"Liberation Serif", "TeX Gyre Termes", "Nimbus Roman"};
constexpr std::string_view kTimes[] = {"TeX Gyre Termes", "Nimbus Roman", "Liberation Serif"};
constexpr std::string_view kCourier[] = {"Nimbus Mono PS", "TeX Gyre Cursor", "Liberation Mono"};
constexpr std::string_view kCourierNew[] = {"Liberation Mono", "Nimbus Mono PS", "TeX Gyre Cursor"};
constexpr std::string_view kGeorgia[] = {"Gelasio", "TeX Gyre Schola", "C059"};
constexpr std::string_view kVerdana[] = {"DejaVu Sans"};
constexpr std::string_view kVerdanaCondensed[] = {"DejaVu Sans Condensed"};
constexpr std::string_view kTrebuchet[] = {"Cabin"};
constexpr std::string_view kFutura[] = {"BetecknaGS", "URW Gothic", "TeX Gyre Adventor"};
constexpr std::string_view kFuturaCondensed[] = {"BetecknaGSCondensed"};
constexpr std::string_view kAvenir[] = {"Lato", "TeX Gyre Adventor"};
constexpr std::string_view kBaskerville[] = {"Baskervald ADF Std", "Libre Baskerville"};
constexpr std::string_view kCasualHand[] = {"Comic Neue"};
constexpr std::string_view kCalligraphy[] = {"TeX Gyre Chorus", "Z003", "Dancing Script"};
constexpr std::string_view kRoundhand[] = {"Dancing Script", "TeX Gyre Chorus", "Z003"};
constexpr std::string_view kDidone[] = {"GFS Didot", "Old Standard TT"};
constexpr std::string_view kBodoni[] = {"Old Standard TT", "GFS Didot"};
constexpr std::string_view kOptima[] = {"Linux Biolinum O"};
constexpr std::string_view kPalatino[] = {"TeX Gyre Pagella", "P052"};
constexpr std::string_view kGillSans[] = {"Gillius ADF", "Cabin"};
constexpr std::string_view kGillSansCondensed[] = {"Gillius ADF Cond"};
// Used by the American Typewriter row, whose class is Mono, so with none of these installed it
// falls to the mono chain.
constexpr std::string_view kTypewriter[] = {"GNUTypewriter", "Courier Prime", "TeX Gyre Cursor"};
constexpr std::string_view kMenlo[] = {"DejaVu Sans Mono"};
constexpr std::string_view kOldStyle[] = {"Linux Libertine O", "EB Garamond 12"};
constexpr std::string_view kSlab[] = {"Roboto Slab"};
constexpr std::string_view kBookman[] = {"TeX Gyre Bonum", "URW Bookman"};
constexpr std::string_view kSchoolbook[] = {"TeX Gyre Schola", "C059"};
constexpr std::string_view kChancery[] = {"TeX Gyre Chorus", "Z003"};

// Face-name lists are what FontBook::faceNames offers; resolution never reads them, so an unlisted
// name such as "Helvetica-Black" still resolves through parsing, as weight 900.
constexpr std::string_view kHelveticaFaces[] = {"Helvetica", "Helvetica-Bold", "Helvetica-BoldOblique",
                                                "Helvetica-Light", "Helvetica-LightOblique", "Helvetica-Oblique"};
constexpr std::string_view kHelveticaNeueFaces[] = {
    "HelveticaNeue", "HelveticaNeue-Bold", "HelveticaNeue-BoldItalic", "HelveticaNeue-CondensedBlack",
    "HelveticaNeue-CondensedBold", "HelveticaNeue-Italic", "HelveticaNeue-Light", "HelveticaNeue-LightItalic",
    "HelveticaNeue-Medium", "HelveticaNeue-MediumItalic", "HelveticaNeue-Thin", "HelveticaNeue-ThinItalic",
    "HelveticaNeue-UltraLight", "HelveticaNeue-UltraLightItalic"};
// parseFaceName strips a trailing "mt" from key and style, so "ArialMT" becomes key "arial" and
// "Arial-BoldItalicMT" style "bolditalic", weight 700, italic.
constexpr std::string_view kArialFaces[] = {"Arial-BoldItalicMT", "Arial-BoldMT", "Arial-ItalicMT", "ArialMT"};
// "TimesNewRomanPSMT" loses "psmt" and "TimesNewRomanPS-BoldMT" loses "ps" from its key, so both
// reach row "timesnewroman".
constexpr std::string_view kTimesNewRomanFaces[] = {"TimesNewRomanPS-BoldItalicMT", "TimesNewRomanPS-BoldMT",
                                                    "TimesNewRomanPS-ItalicMT", "TimesNewRomanPSMT"};
constexpr std::string_view kTimesFaces[] = {"Times-Bold", "Times-BoldItalic", "Times-Italic", "Times-Roman"};
constexpr std::string_view kCourierFaces[] = {"Courier", "Courier-Bold", "Courier-BoldOblique", "Courier-Oblique"};
constexpr std::string_view kCourierNewFaces[] = {"CourierNewPS-BoldItalicMT", "CourierNewPS-BoldMT",
                                                 "CourierNewPS-ItalicMT", "CourierNewPSMT"};
constexpr std::string_view kGeorgiaFaces[] = {"Georgia", "Georgia-Bold", "Georgia-BoldItalic", "Georgia-Italic"};
constexpr std::string_view kVerdanaFaces[] = {"Verdana", "Verdana-Bold", "Verdana-BoldItalic", "Verdana-Italic"};
constexpr std::string_view kTrebuchetFaces[] = {"Trebuchet-BoldItalic", "TrebuchetMS", "TrebuchetMS-Bold",
                                                "TrebuchetMS-Italic"};
// "Futura-CondensedExtraBold" parses as condensed weight 800, so BetecknaGSCondensed is tried
// before the regular Futura list.
constexpr std::string_view kFuturaFaces[] = {"Futura-Bold", "Futura-CondensedExtraBold", "Futura-CondensedMedium",
                                             "Futura-Medium", "Futura-MediumItalic"};
constexpr std::string_view kAvenirFaces[] = {"Avenir-Black", "Avenir-Book", "Avenir-Heavy", "Avenir-Light",
                                             "Avenir-Medium", "Avenir-Oblique", "Avenir-Roman"};
constexpr std::string_view kAvenirNextFaces[] = {"AvenirNext-Bold", "AvenirNext-DemiBold", "AvenirNext-Heavy",
                                                 "AvenirNext-Italic", "AvenirNext-Medium", "AvenirNext-Regular",
                                                 "AvenirNext-UltraLight"};
constexpr std::string_view kBaskervilleFaces[] = {"Baskerville", "Baskerville-Bold", "Baskerville-BoldItalic",
                                                  "Baskerville-Italic", "Baskerville-SemiBold"};
constexpr std::string_view kChalkdusterFaces[] = {"Chalkduster"};
constexpr std::string_view kChalkboardFaces[] = {"ChalkboardSE-Bold", "ChalkboardSE-Light", "ChalkboardSE-Regular"};
constexpr std::string_view kMarkerFeltFaces[] = {"MarkerFelt-Thin", "MarkerFelt-Wide"};
constexpr std::string_view kNoteworthyFaces[] = {"Noteworthy-Bold", "Noteworthy-Light"};
constexpr std::string_view kBradleyFaces[] = {"BradleyHandITCTT-Bold"};
constexpr std::string_view kZapfinoFaces[] = {"Zapfino"};
constexpr std::string_view kSnellFaces[] = {"SnellRoundhand", "SnellRoundhand-Black", "SnellRoundhand-Bold"};
constexpr std::string_view kDidotFaces[] = {"Didot", "Didot-Bold", "Didot-Italic"};
// "BodoniSvtyTwoITCTT-BookIta" parses as weight 400, italic through the "ita" in its style.
constexpr std::string_view kBodoniFaces[] = {"BodoniSvtyTwoITCTT-Bold", "BodoniSvtyTwoITCTT-Book",
                                             "BodoniSvtyTwoITCTT-BookIta"};
constexpr std::string_view kOptimaFaces[] = {"Optima-Bold", "Optima-BoldItalic", "Optima-ExtraBlack",
                                             "Optima-Italic", "Optima-Regular"};
constexpr std::string_view kPalatinoFaces[] = {"Palatino-Bold", "Palatino-BoldItalic", "Palatino-Italic",
                                               "Palatino-Roman"};
constexpr std::string_view kGillSansFaces[] = {"GillSans", "GillSans-Bold", "GillSans-BoldItalic",
                                               "GillSans-Italic", "GillSans-Light", "GillSans-LightItalic",
                                               "GillSans-SemiBold", "GillSans-SemiBoldItalic", "GillSans-UltraBold"};
// The typewriter row has no condensed list, so its condensed names go to the regular families,
// where closestFace prefers a condensed member when there is one.
constexpr std::string_view kTypewriterFaces[] = {"AmericanTypewriter", "AmericanTypewriter-Bold",
                                                 "AmericanTypewriter-Condensed", "AmericanTypewriter-CondensedBold",
                                                 "AmericanTypewriter-CondensedLight", "AmericanTypewriter-Light",
                                                 "AmericanTypewriter-Semibold"};
constexpr std::string_view kMenloFaces[] = {"Menlo-Bold", "Menlo-BoldItalic", "Menlo-Italic", "Menlo-Regular"};
constexpr std::string_view kHoeflerFaces[] = {"HoeflerText-Black", "HoeflerText-BlackItalic", "HoeflerText-Italic",
                                              "HoeflerText-Regular"};
constexpr std::string_view kCochinFaces[] = {"Cochin", "Cochin-Bold", "Cochin-BoldItalic", "Cochin-Italic"};
constexpr std::string_view kRockwellFaces[] = {"Rockwell-Bold", "Rockwell-BoldItalic", "Rockwell-Italic",
                                               "Rockwell-Regular"};
constexpr std::string_view kBookmanFaces[] = {"BookmanOldStyle", "BookmanOldStyle-Bold"};
constexpr std::string_view kCenturyFaces[] = {"CenturySchoolbook", "CenturySchoolbook-Bold"};
constexpr std::string_view kChanceryFaces[] = {"ZapfChancery-MediumItalic"};

// Sorted by key (findSubstitute searches it).
constexpr FontSubstitute kTable[] = {
    {"americantypewriter", kTypewriter, {}, FontClass::Mono, kTypewriterFaces},
    {"arial", kArial, kArialCondensed, FontClass::Sans, kArialFaces},
    {"arialroundedmtbold", {}, {}, FontClass::Sans, {}, 700},
    {"avenir", kAvenir, {}, FontClass::Sans, kAvenirFaces},
    {"avenirnext", kAvenir, {}, FontClass::Sans, kAvenirNextFaces},
    {"baskerville", kBaskerville, {}, FontClass::Serif, kBaskervilleFaces},
    {"bodonisvtytwoitctt", kBodoni, {}, FontClass::Serif, kBodoniFaces},
    {"bookmanoldstyle", kBookman, {}, FontClass::Serif, kBookmanFaces},
    {"bradleyhand", kCasualHand, {}, FontClass::Sans, {}},
    {"bradleyhanditctt", kCasualHand, {}, FontClass::Sans, kBradleyFaces},
    {"centuryschoolbook", kSchoolbook, {}, FontClass::Serif, kCenturyFaces},
    {"chalkboardse", kCasualHand, {}, FontClass::Sans, kChalkboardFaces},
    {"chalkduster", kCasualHand, {}, FontClass::Sans, kChalkdusterFaces},
    {"cochin", kOldStyle, {}, FontClass::Serif, kCochinFaces},
    {"courier", kCourier, {}, FontClass::Mono, kCourierFaces},
    {"couriernew", kCourierNew, {}, FontClass::Mono, kCourierNewFaces},
    {"didot", kDidone, {}, FontClass::Serif, kDidotFaces},
    {"futura", kFutura, kFuturaCondensed, FontClass::Sans, kFuturaFaces},
    {"georgia", kGeorgia, {}, FontClass::Serif, kGeorgiaFaces},
    {"gillsans", kGillSans, kGillSansCondensed, FontClass::Sans, kGillSansFaces},
    {"helvetica", kHelvetica, kHelveticaCondensed, FontClass::Sans, kHelveticaFaces},
    {"helveticaneue", kHelvetica, kHelveticaCondensed, FontClass::Sans, kHelveticaNeueFaces},
    {"hoeflertext", kOldStyle, {}, FontClass::Serif, kHoeflerFaces},
    {"markerfelt", kCasualHand, {}, FontClass::Sans, kMarkerFeltFaces},
    {"menlo", kMenlo, {}, FontClass::Mono, kMenloFaces},
    {"noteworthy", kCasualHand, {}, FontClass::Sans, kNoteworthyFaces},
    {"optima", kOptima, {}, FontClass::Sans, kOptimaFaces},
    {"palatino", kPalatino, {}, FontClass::Serif, kPalatinoFaces},
    {"rockwell", kSlab, {}, FontClass::Serif, kRockwellFaces},
    {"sfprodisplay", kHelvetica, kHelveticaCondensed, FontClass::Sans, {}},
    {"sfprotext", kHelvetica, kHelveticaCondensed, FontClass::Sans, {}},
    {"sfui", kHelvetica, kHelveticaCondensed, FontClass::Sans, {}},
    {"sfuidisplay", kHelvetica, kHelveticaCondensed, FontClass::Sans, {}},
    {"sfuitext", kHelvetica, kHelveticaCondensed, FontClass::Sans, {}},
    {"snellroundhand", kRoundhand, {}, FontClass::Serif, kSnellFaces},
    {"system", kHelvetica, kHelveticaCondensed, FontClass::Sans, {}},
    {"times", kTimes, {}, FontClass::Serif, kTimesFaces},
    {"timesnewroman", kTimesNewRoman, {}, FontClass::Serif, kTimesNewRomanFaces},
    {"trebuchet", kTrebuchet, {}, FontClass::Sans, {}},
    {"trebuchetms", kTrebuchet, {}, FontClass::Sans, kTrebuchetFaces},
    {"verdana", kVerdana, kVerdanaCondensed, FontClass::Sans, kVerdanaFaces},
    {"zapfchancery", kChancery, {}, FontClass::Serif, kChanceryFaces},
    {"zapfino", kCalligraphy, {}, FontClass::Serif, kZapfinoFaces},
};

// Checks the ordering at compile time, since findSubstitute's binary search needs it: an
// out-of-order row fails the build. Rows may leave lists empty: "arialroundedmtbold" has no
// families and resolves through the sans chain with weight 700, and rows without face names, such
// as the SF and System ones, resolve but are never offered in the picker.
static_assert(std::is_sorted(std::begin(kTable), std::end(kTable),
                             [](const FontSubstitute& a, const FontSubstitute& b) { return a.key < b.key; }));

bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// Strips only from a longer string, so a key that is just the suffix is never emptied; the result
// tells parseFaceName whether the tail was there.
bool removeSuffix(std::string& text, std::string_view suffix) {
  if (text.size() <= suffix.size() || !text.ends_with(suffix)) return false;
  text.erase(text.size() - suffix.size());
  return true;
}

// The first listed word found anywhere in the style wins: "semibolditalic" gives 600,
// "condensedblack" 900, "bookita" and an empty style 400, and "wide" makes "MarkerFelt-Wide" 700.
int weightOf(std::string_view style) {
  // Longer names first: "semibold" and "ultralight" hold "bold" and "light".
  static constexpr std::pair<std::string_view, int> kWeights[] = {
      {"ultralight", 200}, {"extralight", 200}, {"hairline", 100}, {"thin", 100},     {"light", 300},
      {"semibold", 600},   {"demibold", 600},   {"extrabold", 800}, {"ultrabold", 800}, {"heavy", 800},
      {"black", 900},      {"bold", 700},       {"medium", 500},    {"demi", 600},      {"wide", 700}};
  for (auto [name, weight] : kWeights)
    if (contains(style, name)) return weight;
  return 400;
}

}  // namespace

// Drops spaces, dots and underscores and lowercases each byte, so "TeX Gyre Heros" and
// "texgyreheros" share a key; hyphens stay, so the family-style split still works. The unsigned
// char cast keeps tolower defined for bytes above 127.
std::string normalizedFontKey(std::string_view name) {
  std::string key;
  key.reserve(name.size());
  for (char c : name) {
    if (c == ' ' || c == '.' || c == '_') continue;
    key.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  }
  return key;
}

// Splits the key at its first hyphen into family and style, strips format tails, then reads width,
// weight and slant from the words. The key tries "psmt" before "mt", so "timesnewromanpsmt" loses
// all four letters, and "ps" alone only when neither matched. "TimesNewRomanPS-BoldItalicMT"
// becomes family "timesnewroman", style "bolditalic", weight 700, italic.
FaceRequest parseFaceName(std::string_view faceName) {
  std::string key = normalizedFontKey(faceName);
  std::string style;
  if (auto dash = key.find('-'); dash != std::string::npos) {
    style = key.substr(dash + 1);
    key.erase(dash);
  }
  FaceRequest request;
  // "TimesNewRomanPSMT", "Arial-BoldMT", "CourierNewPS-ItalicMT": the tails name the font format.
  if (!removeSuffix(key, "psmt") && !removeSuffix(key, "mt")) removeSuffix(key, "ps");
  removeSuffix(style, "mt");
  // A family key ending in "condensed" marks the request condensed before the style is read:
  // "helveticacondensed" becomes "helvetica".
  if (removeSuffix(key, "condensed")) request.condensed = true;
  request.familyKey = key;
  request.weight = weightOf(style);
  request.italic = contains(style, "ita") || contains(style, "oblique");
  request.condensed = request.condensed || contains(style, "cond") || contains(style, "narrow");
  // The row's implied weight applies only without a style: "ArialRoundedMTBold" has no hyphen and
  // no stripped tail, so it stays key "arialroundedmtbold" and takes weight 700.
  if (const FontSubstitute* row = findSubstitute(key); row && row->impliedWeight && style.empty())
    request.weight = row->impliedWeight;
  return request;
}

// The key must already be normalized and stripped, as parseFaceName's familyKey is; only an exact
// key match returns a row.
const FontSubstitute* findSubstitute(std::string_view familyKey) {
  auto it = std::lower_bound(std::begin(kTable), std::end(kTable), familyKey,
                             [](const FontSubstitute& row, std::string_view key) { return row.key < key; });
  return it != std::end(kTable) && it->key == familyKey ? &*it : nullptr;
}

std::span<const FontSubstitute> fontSubstitutes() { return kTable; }

// Sans, and any value outside the switch, give the sans chain.
std::span<const std::string_view> classFamilies(FontClass fontClass) {
  switch (fontClass) {
    case FontClass::Serif: return kSerifChain;
    case FontClass::Mono: return kMonoChain;
    case FontClass::Sans: break;
  }
  return kSansChain;
}

}  // namespace quorlith
