/*
 * Turns the arguments of quorlith export into an ExportRequest. parseExportRequest walks them,
 * hands each argument starting with '-' to readOption, and takes the single other argument as the
 * project; readOption checks and stores one option and its value. After the loop, a project, a
 * format and an output are required, --vector and --bleed are refused outside PDF, and a positive
 * bleed makes the PDF a vector one. Each refusal prints its reason and the usage text to err.
 */
#include "cli/export_request.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "cli/options.h"

namespace quorlith::cli {

const char* const kExportUsage =
    "Usage: quorlith export PROJECT --format png|jpeg|pdf -o FILE [--size WxH] [--dpi N] [--quality Q]\n"
    "                       [--vector] [--bleed LENGTH] [--device NAME] [--home DIR]\n"
    "Exports a stored project without opening the app and without changing the project.\n"
    "  PROJECT         a project folder, or the identifier of a project in the app home (quorlith list)\n"
    "  --format        png keeps transparency; jpeg and pdf do not\n"
    "  -o FILE         the file to write; an existing file is replaced only when the export succeeds\n"
    "  --size WxH      fit the design into W x H pixels, keeping its proportions (default: its own size)\n"
    "  --dpi N         PDF: the page is the picture's pixels at N dots per inch (default 72, a point a pixel)\n"
    "  --quality Q     JPEG quality from 0 to 1 (default 0.95)\n"
    "  --vector        PDF: text stays text in embedded fonts, pictures keep all their pixels\n"
    "  --bleed LENGTH  PDF: grow the page by LENGTH on each side (3mm, 8.5pt, 0.125in) with crop marks;\n"
    "                  makes a vector PDF\n"
    "  --device NAME   the device whose screen scale the project was laid out on (default iphone6)\n"
    "  --home DIR      the app home to find PROJECT in (default: the app's own)\n";

namespace {

// The largest width or height --size accepts, in pixels.
constexpr int kLargestSide = 16384;

// Reads a leading finite number and sets used to the count of characters it took. Callers can then
// require the whole text (--dpi, --quality) or read a unit after it: "8.5pt" gives 8.5 with used
// 3.
std::optional<double> parseNumber(const std::string& text, std::size_t& used) {
  double value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || !std::isfinite(value)) return std::nullopt;
  used = static_cast<std::size_t>(end - text.data());
  return value;
}

std::optional<Size> parsePixelSize(const std::string& text) {
  int w = 0, h = 0;
  char x = 0, extra = 0;
  // Exactly three fields: "1920x1080" passes, and any trailing character fills the fourth field
  // and is refused.
  if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 || (x != 'x' && x != 'X')) return std::nullopt;
  if (w < 1 || h < 1 || w > kLargestSide || h > kLargestSide) return std::nullopt;
  return Size{double(w), double(h)};
}

std::optional<ExportFormat> parseFormat(const std::string& text) {
  if (text == "png") return ExportFormat::Png;
  if (text == "jpeg" || text == "jpg") return ExportFormat::Jpeg;
  if (text == "pdf") return ExportFormat::Pdf;
  return std::nullopt;
}

// Returns false so readOption can end with return bad(...).
bool bad(std::ostream& err, const std::string& why) {
  err << "quorlith export: " << why << "\n" << kExportUsage;
  return false;
}

// The same as bad, but returns nothing, so parseExportRequest can return it as its empty result.
std::nullopt_t refused(std::ostream& err, const std::string& why) {
  bad(err, why);
  return std::nullopt;
}

// One option and its value; false (with the reason printed) for a bad one.
bool readOption(const Args& args, std::size_t& i, ExportRequest& r, bool& formatGiven, std::ostream& err) {
  const std::string& arg = args[i];
  // --vector is the only option without a value, so it is handled before optionValue would consume
  // the next argument.
  if (arg == "--vector") {
    r.pdfKind = PdfKind::Vector;
    return true;
  }
  auto value = optionValue(args, i, err);
  if (!value) return false;  // optionValue said what is missing
  std::size_t used = 0;
  if (arg == "--format") {
    auto format = parseFormat(*value);
    if (!format) return bad(err, "--format takes png, jpeg or pdf, not '" + *value + "'");
    r.format = *format;
    formatGiven = true;
  } else if (arg == "-o" || arg == "--output") {
    r.output = *value;
  } else if (arg == "--size") {
    r.fitInto = parsePixelSize(*value);
    if (!r.fitInto) return bad(err, "--size takes WIDTHxHEIGHT in pixels, 1 to 16384 each, not '" + *value + "'");
  } else if (arg == "--dpi") {
    auto dpi = parseNumber(*value, used);
    if (!dpi || used != value->size() || *dpi < 1 || *dpi > 9600) return bad(err, "--dpi takes a number from 1 to 9600, not '" + *value + "'");
    r.dpi = *dpi;
  } else if (arg == "--quality") {
    auto quality = parseNumber(*value, used);
    if (!quality || used != value->size() || *quality < 0 || *quality > 1) return bad(err, "--quality takes a number from 0 to 1, not '" + *value + "'");
    r.jpegQuality = *quality;
  } else if (arg == "--bleed") {
    auto bleed = parseLength(*value);
    // 72 points is one inch. "3mm" gives 3 × 72 / 25.4 ≈ 8.5 points.
    if (!bleed || *bleed < 0 || *bleed > 72) return bad(err, "--bleed takes a length up to 1in such as 3mm, 8.5pt or 0.125in, not '" + *value + "'");
    r.bleed = *bleed;
  } else if (arg == "--device") {
    auto screen = Screen::profile(*value);
    if (!screen) return bad(err, "unknown device '" + *value + "' (see quorlith --list-devices)");
    r.screen = *screen;
  } else if (arg == "--home") {
    if (value->empty()) return bad(err, "--home needs a folder");
    r.home = *value;
  } else {
    return bad(err, "unknown option '" + arg + "'");
  }
  return true;
}

}  // namespace

// A bare number is taken as points, and a unit must follow the number directly: "0.125in" gives 9,
// and "3 mm" is refused. Negative lengths pass here and are refused by the caller.
std::optional<double> parseLength(const std::string& text) {
  std::size_t used = 0;
  auto value = parseNumber(text, used);
  if (!value) return std::nullopt;
  const std::string unit = text.substr(used);
  if (unit.empty() || unit == "pt") return *value;
  if (unit == "mm") return *value * 72 / 25.4;
  if (unit == "cm") return *value * 72 / 2.54;
  if (unit == "in") return *value * 72;
  return std::nullopt;
}

std::optional<ExportRequest> parseExportRequest(const Args& args, std::ostream& err) {
  ExportRequest r;
  bool formatGiven = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Help ends parsing where it stands. Options before it have already been checked, so a bad one
    // there still fails first.
    if (arg == "--help" || arg == "-h") {
      r.helpAsked = true;
      return r;
    }
    // A lone "-" is treated as an option here too, and readOption refuses it.
    if (!arg.empty() && arg[0] == '-') {
      if (!readOption(args, i, r, formatGiven, err)) return std::nullopt;
    } else if (r.project.empty()) {
      r.project = arg;
    } else {
      return refused(err, "one project at a time ('" + arg + "' is one too many)");
    }
  }
  if (r.project.empty()) return refused(err, "which project? Name a project folder or identifier");
  if (!formatGiven) return refused(err, "--format is needed (png, jpeg or pdf)");
  if (r.output.empty()) return refused(err, "-o FILE is needed");
  const bool pdf = r.format == ExportFormat::Pdf;
  if (!pdf && (r.pdfKind == PdfKind::Vector || r.bleed > 0))
    return refused(err, "--vector and --bleed are for --format pdf");
  // Runs after the format check above, so only a PDF request with a bleed is switched to vector.
  if (r.bleed > 0) r.pdfKind = PdfKind::Vector;
  return r;
}

}  // namespace quorlith::cli
