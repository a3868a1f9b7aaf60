/*
 * Patches a finished PDF as text: each change becomes an insertion, and insert() moves every
 * in-use cross-reference entry and the startxref value by the bytes placed before it. Only then
 * are the insertions applied, from the end of the file backwards. withPageBoxes adds boxes after
 * the single MediaBox, with y flipped from the app's top-left origin. withSubsetFontNames copies
 * each FontName's six-letter subset tag onto the BaseFont entries that carry the untagged name.
 */
#include "export/pdf_patches.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <optional>
#include <string_view>

namespace quorlith {

namespace {

struct Insertion {
  std::size_t at;
  std::string text;
};

std::string number(double value) {
  char text[32];
  // Box coordinates are written with three decimals.
  std::snprintf(text, sizeof text, "%.3f", value);
  return text;
}

// How far a byte at `offset` moves when the insertions go in.
std::size_t movedBy(const std::vector<Insertion>& insertions, std::size_t offset) {
  // An insertion exactly at the offset counts, because the byte there ends up after the inserted
  // text. For insertions at 100 (5 bytes) and 300 (3 bytes), offset 200 moves by 5.
  std::size_t by = 0;
  for (const Insertion& insertion : insertions)
    if (insertion.at <= offset) by += insertion.text.size();
  return by;
}

// Puts the insertions in and moves every in-use cross-reference entry and the startxref offset
// by what went in before it. The table must come after every insertion.
Result<void> insert(std::string& pdf, std::vector<Insertion> insertions) {
  // The last table and the last startxref are used. Insertions must come before the table so that
  // its fixed 20-byte entries can be rewritten in place.
  const std::size_t table = pdf.rfind("\nxref\n");
  const std::size_t start = pdf.rfind("startxref\n");
  if (table == std::string::npos || start == std::string::npos) return Error{"the PDF has no cross-reference table"};
  for (const Insertion& insertion : insertions)
    if (insertion.at > table) return Error{"the PDF has objects after its cross-reference table"};
  std::size_t line = pdf.find('\n', pdf.find('\n', table + 1) + 1) + 1;  // past "xref" and "0 N"
  // Each entry is 20 bytes: a 10-digit offset, a space, a 5-digit generation, a space, the type at
  // index 17 ('n' in use, 'f' free), then a 2-byte end of line.
  while (line + 20 <= pdf.size() && pdf.compare(line, 7, "trailer") != 0) {
    std::size_t offset = 0;
    auto [end, error] = std::from_chars(pdf.data() + line, pdf.data() + line + 10, offset);
    if (error != std::errc() || end != pdf.data() + line + 10) return Error{"the PDF's cross-reference table is unreadable"};
    if (pdf[line + 17] == 'n') {
      char moved[11];
      // The new offset is zero-padded to 10 digits, so the entry stays 20 bytes and the walk stays
      // aligned.
      std::snprintf(moved, sizeof moved, "%010zu", offset + movedBy(insertions, offset));
      pdf.replace(line, 10, moved);
    }
    line += 20;
  }
  const std::size_t digits = start + std::string_view("startxref\n").size();
  std::size_t offset = 0;
  auto [end, error] = std::from_chars(pdf.data() + digits, pdf.data() + pdf.size(), offset);
  if (error != std::errc()) return Error{"the PDF's startxref is unreadable"};
  // The startxref number may change its length; this is harmless because it lies after every
  // insertion.
  pdf.replace(digits, static_cast<std::size_t>(end - (pdf.data() + digits)),
              std::to_string(offset + movedBy(insertions, offset)));
  // Inserting from the highest position down keeps each remaining `at` valid in the text that has
  // not changed yet.
  std::sort(insertions.begin(), insertions.end(), [](const auto& a, const auto& b) { return a.at > b.at; });
  for (const Insertion& insertion : insertions) pdf.insert(insertion.at, insertion.text);
  return {};
}

// The page height from the values of "/MediaBox [x0 y0 x1 y1]".
std::optional<double> mediaHeight(std::string_view text) {
  double values[4];
  const char* p = text.data();
  const char* end = text.data() + text.size();
  for (double& value : values) {
    while (p < end && (*p == ' ' || *p == '\n' || *p == '\r')) ++p;
    auto [next, error] = std::from_chars(p, end, value);
    if (error != std::errc()) return std::nullopt;
    p = next;
  }
  // For [0 0 612 792] this gives 792 - 0 = 792.
  return values[3] - values[1];
}

std::vector<uint8_t> bytesOf(const std::string& pdf) { return {pdf.begin(), pdf.end()}; }

// The name after `key` ("/FontName /ABCDEF+Lato") at `at`, up to the next delimiter.
std::string_view nameAfter(std::string_view pdf, std::size_t at, std::string_view key) {
  // The key is given without its trailing " /", so the search starts at the slash that begins the
  // name.
  std::size_t from = pdf.find('/', at + key.size());
  if (from == std::string_view::npos) return {};
  std::size_t to = pdf.find_first_of(" \n\r/<>[]()", from + 1);
  return pdf.substr(from + 1, (to == std::string_view::npos ? pdf.size() : to) - from - 1);
}

}  // namespace

Result<std::vector<uint8_t>> withPageBoxes(const std::vector<uint8_t>& bytes, const std::vector<PageBox>& boxes) {
  std::string pdf(bytes.begin(), bytes.end());
  constexpr std::string_view kMedia = "/MediaBox [";
  const std::size_t media = pdf.find(kMedia);
  // Exactly one MediaBox is required, since each box is placed on the only page.
  if (media == std::string::npos || pdf.find(kMedia, media + 1) != std::string::npos)
    return Error{"the PDF does not have exactly one page"};
  const std::size_t close = pdf.find(']', media);
  const std::size_t values = media + kMedia.size();
  std::optional<double> height =
      close == std::string::npos ? std::nullopt : mediaHeight(std::string_view(pdf).substr(values, close - values));
  if (!height) return Error{"the PDF page's MediaBox is unreadable"};
  std::string added;
  for (const auto& [name, box] : boxes) {
    const Rect r = box.standardized();
    // The y axis is flipped: with height 792, a box from y 10 to 100 becomes 692 to 782.
    added += "\n/" + name + " [" + number(r.minX()) + " " + number(*height - r.maxY()) + " " + number(r.maxX()) +
             " " + number(*height - r.minY()) + "]";
  }
  // The boxes go in just after the MediaBox's ']', inside the same page dictionary.
  if (Result<void> done = insert(pdf, {{close + 1, added}}); !done) return done.error();
  return bytesOf(pdf);
}

Result<std::vector<uint8_t>> withSubsetFontNames(const std::vector<uint8_t>& bytes) {
  std::string pdf(bytes.begin(), bytes.end());
  const std::string_view text(pdf);
  constexpr std::string_view kFontName = "/FontName /", kBaseFont = "/BaseFont /";
  std::vector<Insertion> insertions;
  for (std::size_t at = text.find(kFontName); at != std::string_view::npos; at = text.find(kFontName, at + 1)) {
    const std::string_view tagged = nameAfter(text, at, "/FontName");
    const std::size_t plus = tagged.find('+');
    // A subset tag is six characters followed by '+', so the '+' must be at index 6.
    if (plus != 6) continue;  // not a subset tag
    const std::string_view name = tagged.substr(plus + 1);
    const std::string tag(tagged.substr(0, plus + 1));
    for (std::size_t base = text.find(kBaseFont); base != std::string_view::npos; base = text.find(kBaseFont, base + 1)) {
      // Inserting at the name's first character turns "/BaseFont /Lato" into "/BaseFont
      // /ABCDEF+Lato". A BaseFont that is already tagged does not match the untagged name and is
      // left alone.
      if (nameAfter(text, base, "/BaseFont") == name) insertions.push_back({base + kBaseFont.size(), tag});
    }
  }
  // With no subset fonts, the input bytes are returned untouched.
  if (insertions.empty()) return bytes;
  if (Result<void> done = insert(pdf, std::move(insertions)); !done) return done.error();
  return bytesOf(pdf);
}

}  // namespace quorlith
