#include "platform/text/font_book.h"

#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <set>

#include "platform/text/face_listing.h"
#include "platform/text/font_substitutes.h"

namespace quorlith {
namespace {

bool installed(const std::string& family) {
  auto families = FontBook::familyNames();
  return std::find(families.begin(), families.end(), family) != families.end();
}

// The set-up script installs these; every expectation below about substitutes assumes them.
TEST(FontBook, BaseFontsAreInstalled) {
  for (const char* family : {"TeX Gyre Heros", "Liberation Sans", "DejaVu Sans"})
    EXPECT_TRUE(installed(family)) << family << " is missing: run scripts/setup.sh";
}

struct Resolution {
  const char* name;
  const char* family;
  const char* style;
  FontMatch match;
};

void expectResolution(const Resolution& c) {
  ResolvedFace r = FontBook::resolve(c.name);
  EXPECT_EQ(r.face.family, c.family) << c.name;
  EXPECT_EQ(r.face.style, c.style) << c.name;
  EXPECT_EQ(r.match, c.match) << c.name;
}

TEST(FontBook, ResolvesPhoneFaceNamesToLookAlikes) {
  const Resolution cases[] = {
      {"Helvetica", "TeX Gyre Heros", "Regular", FontMatch::Substitute},
      {"Helvetica-BoldOblique", "TeX Gyre Heros", "Bold Italic", FontMatch::Substitute},
      {"HelveticaNeue", "TeX Gyre Heros", "Regular", FontMatch::Substitute},
      {"HelveticaNeue-Light", "TeX Gyre Heros", "Regular", FontMatch::Substitute},  // no light face: nearest
      {"HelveticaNeue-CondensedBold", "TeX Gyre Heros Cn", "Bold", FontMatch::Substitute},
      {"ArialMT", "Liberation Sans", "Regular", FontMatch::Substitute},
      {"Arial-BoldItalicMT", "Liberation Sans", "Bold Italic", FontMatch::Substitute},
      {"Times New Roman", "Liberation Serif", "Regular", FontMatch::Substitute},
      {"TimesNewRomanPS-ItalicMT", "Liberation Serif", "Italic", FontMatch::Substitute},
      {"Times-Roman", "TeX Gyre Termes", "Regular", FontMatch::Substitute},
      {"CourierNewPS-BoldMT", "Liberation Mono", "Bold", FontMatch::Substitute},
      {"Georgia-Italic", "TeX Gyre Schola", "Italic", FontMatch::Substitute},
      {"Verdana-Bold", "DejaVu Sans", "Bold", FontMatch::Substitute},
      {"Menlo-Regular", "DejaVu Sans Mono", "Book", FontMatch::Substitute},
      {"Palatino-BoldItalic", "TeX Gyre Pagella", "Bold Italic", FontMatch::Substitute},
      {"Zapfino", "TeX Gyre Chorus", "Regular", FontMatch::Substitute},
      // Installed faces answer to their own family and face names, in any case and spacing.
      {"Liberation Sans", "Liberation Sans", "Regular", FontMatch::Installed},
      {"LiberationSerif-BoldItalic", "Liberation Serif", "Bold Italic", FontMatch::Installed},
      {"texgyreheros-bold", "TeX Gyre Heros", "Bold", FontMatch::Installed},
      {"DejaVu Sans-Bold", "DejaVu Sans", "Bold", FontMatch::Installed},
      {"DejaVuSans-ExtraLight", "DejaVu Sans", "ExtraLight", FontMatch::Installed},
  };
  for (const Resolution& c : cases) expectResolution(c);
}

// Look-alikes from the optional font packages, checked where the system has the family. The
// system's own listing decides, so a family the font book fails to recognise still counts.
TEST(FontBook, ResolvesToOptionalLookAlikesWhenInstalled) {
  const Resolution cases[] = {
      {"Courier-Bold", "Nimbus Mono PS", "Bold", FontMatch::Substitute},
      {"Nimbus Sans", "Nimbus Sans", "Regular", FontMatch::Installed},
      {"NimbusSans-Italic", "Nimbus Sans", "Italic", FontMatch::Installed},
      {"Avenir-Light", "Lato", "Light", FontMatch::Substitute},
      {"ChalkboardSE-Light", "Comic Neue", "Light", FontMatch::Substitute},
      {"Optima-Italic", "Linux Biolinum O", "Italic", FontMatch::Substitute},
      {"HoeflerText-Regular", "Linux Libertine O", "Regular", FontMatch::Substitute},
      {"TrebuchetMS-Bold", "Cabin", "Bold", FontMatch::Substitute},
  };
  const QStringList families = QFontDatabase::families();
  for (const Resolution& c : cases) {
    const QString family = QString::fromUtf8(c.family);
    if (std::none_of(families.begin(), families.end(),
                     [&](const QString& f) { return f == family || f.startsWith(family + " ["); }))
      continue;
    expectResolution(c);
  }
}

// A look-alike named slightly off its database name ("EB Garamond" for "EB Garamond 12") is never
// chosen, however many packages are installed: every family the table names is installed under
// exactly that name or not at all.
TEST(FontBook, TableFamiliesAreNamedAsTheDatabaseNamesThem) {
  std::set<std::string> named;
  for (const FontSubstitute& row : fontSubstitutes()) {
    named.insert(row.families.begin(), row.families.end());
    named.insert(row.condensedFamilies.begin(), row.condensedFamilies.end());
  }
  for (FontClass c : {FontClass::Sans, FontClass::Serif, FontClass::Mono})
    named.insert(classFamilies(c).begin(), classFamilies(c).end());
  for (const std::string& family : named) {
    if (installed(family)) continue;
    for (const std::string& other : FontBook::familyNames())
      EXPECT_FALSE(other.starts_with(family + " ")) << family << " is installed as " << other;
  }
}

TEST(FontBook, UnknownNamesFallBackToTheDefaultFace) {
  const FontFace helvetica = FontBook::resolve("Helvetica").face;
  for (const char* name : {"", "NoSuchFace", "NoSuchFace-Bold", "-", "font00-Regular"}) {
    ResolvedFace r = FontBook::resolve(name);
    EXPECT_EQ(r.match, FontMatch::Fallback) << name;
    EXPECT_EQ(r.face, helvetica) << name;
    EXPECT_FALSE(FontBook::hasFace(name)) << name;
  }
  EXPECT_TRUE(FontBook::hasFace("HelveticaNeue"));
  EXPECT_TRUE(FontBook::hasFace("Liberation Mono"));
}

TEST(FontBook, ListsEveryInstalledFaceOnceAndLeavesAliasesOut) {
  const auto& faces = FontBook::installedFaces();
  ASSERT_FALSE(faces.empty());
  std::set<std::string> names, styles;
  for (const FontFace& face : faces) {
    EXPECT_TRUE(names.insert(face.name).second) << "twice: " << face.name;
    // Copies from several foundries or in several formats are one family, one face per style.
    EXPECT_TRUE(styles.insert(face.family + "/" + face.style).second) << "twice: " << face.family << " " << face.style;
    EXPECT_EQ(face.family, plainFamilyName(face.systemFamily));
  }
  for (const char* alias : {"Sans Serif", "Serif", "Monospace"}) EXPECT_FALSE(installed(alias)) << alias;
  // A condensed style belongs to its own family, not to the upright one.
  for (const FontFace& face : faces) {
    if (face.family == "DejaVu Sans") {
      EXPECT_FALSE(face.condensed) << face.style;
    }
  }
}

TEST(FontBook, PickerOffersPhoneNamesWithLookAlikesAndInstalledFaces) {
  const std::vector<std::string> names = FontBook::faceNames();
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
  auto offers = [&](const std::string& n) { return std::binary_search(names.begin(), names.end(), n); };
  EXPECT_TRUE(offers("Helvetica"));
  EXPECT_TRUE(offers("HelveticaNeue-Bold"));
  EXPECT_TRUE(offers("Georgia"));
  EXPECT_TRUE(offers(FontBook::resolve(FontBook::kDefaultFaceName).face.name));
  EXPECT_TRUE(offers("LiberationMono"));
  // Without a look-alike the phone's name would only show the default face: not offered.
  EXPECT_EQ(offers("Chalkduster"), installed("Comic Neue"));
  for (const std::string& name : names) EXPECT_TRUE(FontBook::hasFace(name)) << name;
}

TEST(FontBook, ReadsPhoneStyleSuffixes) {
  struct Case {
    const char* name;
    FaceRequest request;
  };
  const Case cases[] = {
      {"TimesNewRomanPS-BoldItalicMT", {"timesnewroman", 700, true, false}},
      {"TimesNewRomanPSMT", {"timesnewroman", 400, false, false}},
      {"HelveticaNeue-CondensedBlack", {"helveticaneue", 900, false, true}},
      {"AvenirNextCondensed-UltraLight", {"avenirnext", 200, false, true}},
      {"Futura-MediumItalic", {"futura", 500, true, false}},
      {"GillSans-SemiBoldItalic", {"gillsans", 600, true, false}},
      {"Courier-BoldOblique", {"courier", 700, true, false}},
      {"BodoniSvtyTwoITCTT-BookIta", {"bodonisvtytwoitctt", 400, true, false}},
      {"ArialRoundedMTBold", {"arialroundedmtbold", 700, false, false}},
      {"Gill Sans", {"gillsans", 400, false, false}},
  };
  for (const Case& c : cases) EXPECT_EQ(parseFaceName(c.name), c.request) << c.name;
}

TEST(FontBook, MetricsScaleWithThePointSizeAndKeepAPhoneLikeLine) {
  const FontMetrics m = FontBook::metrics(Font{"Helvetica", 100});
  EXPECT_DOUBLE_EQ(m.pointSize, 100);
  EXPECT_GT(m.ascender, 0);
  EXPECT_LT(m.descender, 0);
  EXPECT_NEAR(m.lineHeight, m.ascender - m.descender + m.leading, 1e-9);
  EXPECT_NEAR(m.capHeight, 72, 3);
  // TeX Gyre Heros widens its hhea line to 1.43 em for stacked accents; the phone's Helvetica line
  // is about 1.2 em, and so is ours.
  EXPECT_GT(m.lineHeight, 110);
  EXPECT_LT(m.lineHeight, 125);
  EXPECT_LT(m.underlinePosition, 0);
  EXPECT_GT(m.underlineThickness, 0);

  const FontMetrics half = FontBook::metrics(Font{"Helvetica", 50});
  EXPECT_NEAR(half.lineHeight * 2, m.lineHeight, 1e-9);
  // Liberation Sans keeps its own (Arial's) line.
  EXPECT_NEAR(FontBook::metrics(Font{"ArialMT", 100}).ascender, 90.5, 0.1);

  // Sizes that cannot be drawn read as the toolkit's default of 12 points; huge ones are capped.
  EXPECT_EQ(FontBook::metrics(Font{"Helvetica", std::nan("")}).pointSize, 12);
  EXPECT_EQ(FontBook::metrics(Font{"Helvetica", -3}).pointSize, 12);
  EXPECT_EQ(FontBook::metrics(Font{"Helvetica", 1e9}).pointSize, 4000);
}

}  // namespace
}  // namespace quorlith
