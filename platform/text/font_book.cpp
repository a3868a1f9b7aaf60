/*
 * Builds a catalogue of installed faces once, from Qt's font database, with each face's vertical
 * metrics stored as fractions of its em, and answers lookups against it. Scanning opens each
 * non-private family and style as a QRawFont, reads its PostScript name and metrics through a
 * per-face table cache, and reduces the listing with distinctFaces. A lookup normalizes the name
 * and tries an exact face name, then a family, then the substitution table, then the default face;
 * metrics scale the chosen face's fractions by the usable point size.
 */
#include "platform/text/font_book.h"

#include <QFontDatabase>
#include <QRawFont>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <tuple>
#include <unordered_map>

#include "platform/text/face_listing.h"
#include "platform/text/font_substitutes.h"

namespace quorlith {

namespace {

// Vertical metrics of a face as fractions of its em.
struct EmMetrics {
  // Used as is when no face resolves and partly overwritten by emMetricsOf; descender is a
  // positive depth below the baseline and is negated only when scaled to points.
  double ascender = 0.77, descender = 0.23, leading = 0, capHeight = 0.72, xHeight = 0.52;
  double underlinePosition = -0.1, underlineThickness = 0.05;
};

// faces and metrics are parallel: index i in either, and every index in byName, byFamily and
// defaultFace, names the same face.
struct Catalogue {
  std::vector<FontFace> faces;  // by family, then style
  std::vector<EmMetrics> metrics;
  std::unordered_map<std::string, std::size_t> byName;                // normalized face names
  std::unordered_map<std::string, std::vector<std::size_t>> byFamily;  // normalized family names
  std::optional<std::size_t> defaultFace;
};

// Caches each table by tag so a face's tables are read once; it holds the QRawFont by reference
// and must not outlive it. Reads past a table's end, including any read from an absent and so
// empty table, give nullopt.
class FontTables {
 public:
  explicit FontTables(const QRawFont& raw) : raw_(raw) {}
  std::optional<int> int16(const char* tag, int offset) {
    const QByteArray& t = table(tag);
    if (offset + 2 > t.size()) return std::nullopt;
    return static_cast<int>(qFromBigEndian<qint16>(t.constData() + offset));
  }
  std::optional<int> uint16(const char* tag, int offset) {
    const QByteArray& t = table(tag);
    if (offset + 2 > t.size()) return std::nullopt;
    return static_cast<int>(qFromBigEndian<quint16>(t.constData() + offset));
  }
  const QByteArray& table(const char* tag) {
    auto [it, fresh] = tables_.try_emplace(tag);
    if (fresh) it->second = raw_.fontTable(tag);
    return it->second;
  }

 private:
  const QRawFont& raw_;
  std::unordered_map<std::string, QByteArray> tables_;
};

// The face's PostScript name from its name table (name 6), if it has one.
std::optional<std::string> postScriptName(FontTables& tables) {
  // Walks the 12-byte name records after the 6-byte header and returns the first usable record
  // with name id 6, stopping early if the record count runs past the table.
  const QByteArray& t = tables.table("name");
  auto u16 = [&](int offset) { return static_cast<int>(qFromBigEndian<quint16>(t.constData() + offset)); };
  if (t.size() < 6) return std::nullopt;
  const int count = u16(2), storage = u16(4);
  for (int i = 0; i < count && 6 + 12 * (i + 1) <= t.size(); ++i) {
    const int record = 6 + 12 * i;
    const int platform = u16(record), nameId = u16(record + 6), length = u16(record + 8);
    const int start = storage + u16(record + 10);
    if (nameId != 6 || length == 0 || start + length > t.size()) continue;
    std::string name;
    const bool wide = platform == 0 || platform == 3;  // UTF-16BE; platform 1 is single bytes
    // For UTF-16BE records only the low byte of each unit is kept, which yields the name when it
    // is ASCII.
    for (int k = wide ? 1 : 0; k < length; k += wide ? 2 : 1) name.push_back(t.at(start + k));
    return name;
  }
  return std::nullopt;
}

bool styleSays(const QString& style, std::initializer_list<const char*> words) {
  return std::any_of(words.begin(), words.end(), [&](const char* w) { return style.contains(w, Qt::CaseInsensitive); });
}

EmMetrics emMetricsOf(const QRawFont& raw, FontTables& tables) {
  EmMetrics m;
  const double px = raw.pixelSize();
  m.capHeight = raw.capHeight() / px;
  m.xHeight = raw.xHeight() / px;
  auto upm = tables.uint16("head", 18);
  auto hAsc = tables.int16("hhea", 4), hDesc = tables.int16("hhea", 6), hGap = tables.int16("hhea", 8);
  // hhea values are used only when upm and all three line values are readable. With upm 1000, hAsc
  // 800, hDesc −200 and hGap 90 the em fractions are 0.8, 0.2 and 0.09.
  if (upm && *upm > 0 && hAsc && hDesc && hGap) {
    const double em = *upm;
    m.ascender = *hAsc / em;
    m.descender = -*hDesc / em;
    m.leading = std::max(0, *hGap) / em;
    // Some faces (the TeX Gyre family among them) widen their hhea line to make room for stacked
    // accents; their typographic line is the one they were drawn for and matches the phone's
    // faces far better.
    auto tAsc = tables.int16("OS/2", 68), tDesc = tables.int16("OS/2", 70), tGap = tables.int16("OS/2", 72);
    if (tAsc && tDesc && tGap) {
      const double hheaLine = m.ascender + m.descender + m.leading;
      const double typoLine = (*tAsc - *tDesc + std::max(0, *tGap)) / em;
      // Example: an hhea line of 1.45 em with typo values 750, −250 and 0 gives a typo line of 1.0
      // em, inside 1.0 to 1.3, so the typo values replace hhea's.
      if (hheaLine > 1.3 && typoLine >= 1.0 && typoLine <= 1.3 && *tAsc > 0) {
        m.ascender = *tAsc / em;
        m.descender = -*tDesc / em;
        m.leading = std::max(0, *tGap) / em;
      }
    }
    auto ulPos = tables.int16("post", 8), ulThick = tables.int16("post", 10);
    // post underline values are taken only with a positive thickness, and then returned at once;
    // otherwise Qt's underline values below are used.
    if (ulPos && ulThick && *ulThick > 0) {
      m.underlinePosition = *ulPos / em;
      m.underlineThickness = *ulThick / em;
      return m;
    }
  } else {
    m.ascender = raw.ascent() / px;
    m.descender = raw.descent() / px;
    m.leading = std::max(0.0, raw.leading() / px);
  }
  // Qt's underline position is negated to match the post path's sign, negative below the baseline,
  // and the thickness is kept at least 0.01 em.
  m.underlinePosition = -raw.underlinePosition() / px;
  m.underlineThickness = std::max(raw.lineThickness() / px, 0.01);
  return m;
}

struct Candidate {
  ListedFace listed;
  EmMetrics metrics;
};

std::vector<Candidate> scanInstalledFaces() {
  std::vector<Candidate> found;
  const QStringList families = QFontDatabase::families();
  for (const QString& family : families) {
    if (QFontDatabase::isPrivateFamily(family)) continue;
    for (const QString& style : QFontDatabase::styles(family)) {
      QFont font;
      font.setFamilies({family});
      font.setStyleName(style);
      // Metrics are divided by the pixel size later, so this size cancels out of them.
      font.setPixelSize(1000);
      QRawFont raw = QRawFont::fromFont(font);
      // Alias families ("Sans Serif", "Monospace") open some other family's face.
      if (!raw.isValid() || raw.familyName() != family) continue;
      FontTables tables(raw);
      Candidate c;
      FontFace& face = c.listed.face;
      face.systemFamily = family.toStdString();
      face.family = plainFamilyName(face.systemFamily);
      const QString plain = QString::fromStdString(face.family);
      face.style = style.toStdString();
      // Without a name table entry the name is built from the plain family and style without
      // spaces: "TeX Gyre Heros" with "Bold Italic" gives "TeXGyreHeros-BoldItalic", and a
      // "Regular" style adds nothing.
      face.name = postScriptName(tables).value_or(
          QString(plain).remove(' ').toStdString() +
          (styleSays(style, {"Regular", "Book", "Roman", "Normal"}) ? "" : "-" + QString(style).remove(' ').toStdString()));
      const int weight = QFontDatabase::weight(family, style);
      face.weight = weight > 0 ? weight : 400;
      face.italic = QFontDatabase::italic(family, style) || styleSays(style, {"Italic", "Oblique"});
      face.condensed = styleSays(style, {"Condensed", "Cond", "Narrow"}) ||
                       styleSays(plain, {"Condensed", "Narrow"}) || plain.endsWith(" Cn");
      // A face with no name table counts as Other, which loses to an OpenType face of the same
      // family and style in distinctFaces.
      c.listed.format = tables.table("name").isEmpty() ? FaceFormat::Other : FaceFormat::OpenType;
      c.metrics = emMetricsOf(raw, tables);
      found.push_back(std::move(c));
    }
  }
  // distinctFaces sees only the listed parts; its indices pick whole candidates, so metrics stay
  // with their faces and come out in family-and-style order.
  std::vector<ListedFace> listed;
  for (const Candidate& c : found) listed.push_back(c.listed);
  std::vector<Candidate> distinct;
  for (std::size_t i : distinctFaces(listed)) distinct.push_back(std::move(found[i]));
  return distinct;
}

// The face of the family closest to the request: width first, then slant, then weight (ties go
// lighter for light requests and heavier for bold ones).
std::size_t closestFace(const Catalogue& c, const std::vector<std::size_t>& members, const FaceRequest& request) {
  // Tuples compare in order, so width outranks slant and slant outranks weight; a shorter, then
  // alphabetically lower, style settles the rest. With request 300 and faces at 200 and 400, both
  // differ by 100 but 400 is on the wrong side, so 200 wins; a 700 request between 600 and 800
  // takes 800. members must be non-empty; every list passed here comes from byFamily, whose lists
  // each hold at least one face.
  auto cost = [&](std::size_t i) {
    const FontFace& f = c.faces[i];
    const int difference = std::abs(f.weight - request.weight);
    const bool wrongSide = request.weight <= 450 ? f.weight > request.weight : f.weight < request.weight;
    return std::tuple(f.condensed != request.condensed, f.italic != request.italic, difference, wrongSide,
                      f.style.size(), f.style);
  };
  return *std::min_element(members.begin(), members.end(),
                           [&](std::size_t a, std::size_t b) { return cost(a) < cost(b); });
}

const std::vector<std::size_t>* familyMembers(const Catalogue& c, std::string_view family) {
  auto it = c.byFamily.find(normalizedFontKey(family));
  return it == c.byFamily.end() ? nullptr : &it->second;
}

// The first installed family of the list, as its members.
const std::vector<std::size_t>* firstInstalled(const Catalogue& c, std::span<const std::string_view> families) {
  for (std::string_view family : families)
    if (auto* members = familyMembers(c, family)) return members;
  return nullptr;
}

Catalogue buildCatalogue() {
  Catalogue c;
  for (Candidate& candidate : scanInstalledFaces()) {
    const std::size_t i = c.faces.size();
    const FontFace& face = candidate.listed.face;
    // try_emplace keeps the first face for a key, so when two faces share a name or family-style
    // key the one earliest in family-and-style order wins.
    c.byName.try_emplace(normalizedFontKey(face.name), i);
    c.byName.try_emplace(normalizedFontKey(face.family + "-" + face.style), i);
    c.byFamily[normalizedFontKey(face.family)].push_back(i);
    c.faces.push_back(face);
    c.metrics.push_back(candidate.metrics);
  }
  // The default is the face closest to a plain request in the first installed sans-chain family,
  // else the first face, else none when nothing is installed.
  if (auto* members = firstInstalled(c, classFamilies(FontClass::Sans))) {
    c.defaultFace = closestFace(c, *members, FaceRequest{});
  } else if (!c.faces.empty()) {
    c.defaultFace = 0;
  }
  return c;
}

const Catalogue& catalogue() {
  static const Catalogue instance = buildCatalogue();
  return instance;
}

ResolvedFace resolved(const Catalogue& c, std::optional<std::size_t> index, FontMatch match) {
  // An empty index happens only with no installed faces, and gives an empty FontFace.
  if (!index) return {FontFace{}, FontMatch::Fallback};
  return {c.faces[*index], match};
}

std::optional<std::size_t> resolveIndex(const Catalogue& c, std::string_view faceName, FontMatch& match) {
  const std::string key = normalizedFontKey(faceName);
  match = FontMatch::Installed;
  if (auto it = c.byName.find(key); it != c.byName.end()) return it->second;

  const FaceRequest request = parseFaceName(faceName);
  // The text before the first hyphen is tried as a family before the parsed key, so "TeX Gyre
  // Heros-Black" with no such face takes that family's face closest to weight 900, while "ArialMT"
  // reaches "arial" only through parsing.
  const std::string wholeFamily = key.substr(0, key.find('-'));
  for (const std::string& family : {wholeFamily, request.familyKey}) {
    if (auto it = c.byFamily.find(family); it != c.byFamily.end()) return closestFace(c, it->second, request);
  }

  match = FontMatch::Substitute;
  if (const FontSubstitute* row = findSubstitute(request.familyKey)) {
    const std::vector<std::size_t>* members = nullptr;
    // Condensed requests try the row's condensed families first, then its regular ones, then the
    // row's class chain.
    if (request.condensed) members = firstInstalled(c, row->condensedFamilies);
    if (!members) members = firstInstalled(c, row->families);
    if (!members) members = firstInstalled(c, classFamilies(row->fallbackClass));
    if (members) return closestFace(c, *members, request);
  }
  match = FontMatch::Fallback;
  return c.defaultFace;
}

}  // namespace

ResolvedFace FontBook::resolve(std::string_view faceName) {
  const Catalogue& c = catalogue();
  FontMatch match = FontMatch::Fallback;
  std::optional<std::size_t> index = resolveIndex(c, faceName, match);
  return resolved(c, index, match);
}

const std::vector<FontFace>& FontBook::installedFaces() { return catalogue().faces; }

std::vector<std::string> FontBook::familyNames() {
  std::vector<std::string> names;
  // faces are sorted by family, so skipping repeats of the previous name lists each family once.
  for (const FontFace& face : catalogue().faces)
    if (names.empty() || names.back() != face.family) names.push_back(face.family);
  return names;
}

std::vector<std::string> FontBook::faceNames() {
  const Catalogue& c = catalogue();
  std::set<std::string> names;
  for (const FontFace& face : c.faces) names.insert(face.name);
  for (const FontSubstitute& row : fontSubstitutes()) {
    // A row's phone names are offered only when one of its own families is installed; its class
    // chain does not count.
    if (!firstInstalled(c, row.families) && !firstInstalled(c, row.condensedFamilies)) continue;
    for (std::string_view name : row.faceNames) names.emplace(name);
  }
  return {names.begin(), names.end()};
}

double FontBook::usablePointSize(double pointSize) {
  if (!(pointSize > 0)) return 12;
  return std::min(pointSize, 4000.0);
}

FontMetrics FontBook::metrics(const Font& font) {
  const Catalogue& c = catalogue();
  FontMatch match = FontMatch::Fallback;
  std::optional<std::size_t> index = resolveIndex(c, font.name, match);
  const EmMetrics em = index ? c.metrics[*index] : EmMetrics{};
  const double size = usablePointSize(font.pointSize);
  FontMetrics m;
  m.pointSize = size;
  m.ascender = em.ascender * size;
  // Negating puts the descender below the baseline as a negative value. Size 20 with 0.8, 0.2 and
  // 0.09 em gives 16, −4 and 1.8, so lineHeight is 21.8.
  m.descender = -em.descender * size;
  m.leading = em.leading * size;
  m.lineHeight = m.ascender - m.descender + m.leading;
  m.capHeight = em.capHeight * size;
  m.xHeight = em.xHeight * size;
  m.underlinePosition = em.underlinePosition * size;
  m.underlineThickness = em.underlineThickness * size;
  return m;
}

}  // namespace quorlith
