#pragma once
// FontBook: turns a face name (the phone's "HelveticaNeue-Light", an installed face's own name, a
// family name) into an installed face, lists the installed faces for the font picker, and gives
// a font's metrics in points.
//
// Resolution is fixed, not left to the system's font matcher: a name that is an installed face
// or family is that face; a phone face name goes through our substitution table to the first
// installed look-alike (weight, slant and width taken from the name); anything else is the
// default face, the one "Helvetica" resolves to (the first installed of TeX Gyre Heros, Nimbus
// Sans, Liberation Sans and DejaVu Sans). docs/fonts.md lists the table. The same name gives the same face every time.
//
// The installed faces are read once, on first use, which must come after the application object
// exists (every program of ours makes one at start-up, the headless ones on Qt's offscreen
// platform).
//
//   ResolvedFace face = FontBook::resolve("Georgia-Bold");   // TeX Gyre Schola Bold, Substitute
//   FontMetrics m = FontBook::metrics(Font{"Helvetica", 20});

#include <string>
#include <string_view>
#include <vector>

#include "platform/text/font.h"

namespace quorlith {

// An installed face.
struct FontFace {
  std::string family;  // "TeX Gyre Heros"
  std::string style;   // "Bold Italic"
  std::string name;    // its PostScript name, "TeXGyreHeros-BoldItalic"
  // The font database's name for the family, with its foundry tag when several foundries make
  // it ("Nimbus Sans [UKWN]"): what the text engine asks the database for.
  std::string systemFamily;
  int weight = 400;    // 100 thin … 400 regular … 700 bold … 900 black
  bool italic = false;  // italic or oblique
  bool condensed = false;
  friend bool operator==(const FontFace&, const FontFace&) = default;
};

enum class FontMatch {
  Installed,   // the name is an installed face or family
  Substitute,  // a phone face name stood in for by a look-alike
  Fallback,    // an unknown name: the default face
};

struct ResolvedFace {
  FontFace face;
  FontMatch match = FontMatch::Fallback;
};

// In points for the font's size. Ascender above the baseline is positive, descender below it is
// negative, as on the phone; lineHeight = ascender − descender + leading.
struct FontMetrics {
  double pointSize = 0;
  double ascender = 0;
  double descender = 0;
  double leading = 0;
  double lineHeight = 0;
  double capHeight = 0;
  double xHeight = 0;
  double underlinePosition = 0;  // centre of the underline, negative below the baseline
  double underlineThickness = 0;
};

class FontBook {
 public:
  static constexpr std::string_view kDefaultFaceName = "Helvetica";

  // Never fails: with no fonts installed at all the face has an empty family and the text
  // engine draws with whatever the system gives.
  static ResolvedFace resolve(std::string_view faceName);
  // Whether the name stands for a face of its own (installed or substituted), as opposed to
  // falling back to the default face.
  static bool hasFace(std::string_view faceName) { return resolve(faceName).match != FontMatch::Fallback; }

  // Every installed face, by family then style; the system's alias families are left out.
  static const std::vector<FontFace>& installedFaces();
  static std::vector<std::string> familyNames();
  // The names a font picker offers, sorted: the phone's face names whose look-alike is installed,
  // and every installed face by its own name.
  static std::vector<std::string> faceNames();

  static FontMetrics metrics(const Font& font);

  // Point sizes the text engine works with: NaN, zero and negative sizes mean 12 points, and
  // sizes are kept at most 4000 points.
  static double usablePointSize(double pointSize);
};

}  // namespace quorlith
