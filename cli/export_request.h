#pragma once
// What `quorlith export` is asked for, read from its command line: the project, the output file
// and format, the size in pixels, the PDF's dots per inch, vectors, bleed and JPEG quality.
//
//   std::optional<ExportRequest> request = parseExportRequest(args, err);
//   if (!request) return kExitUsage;

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "cli/commands.h"
#include "platform/device/screen.h"
#include "platform/geometry/geometry.h"

namespace quorlith::cli {

enum class ExportFormat { Png, Jpeg, Pdf };
enum class PdfKind { Raster, Vector };

struct ExportRequest {
  std::string project;  // a project folder, or a project's identifier in the app home
  std::filesystem::path output;
  ExportFormat format = ExportFormat::Png;
  std::optional<Size> fitInto;  // pixels; the design keeps its proportions inside
  double dpi = 72;              // PDF only: the page is pixels × 72 / dpi points
  double jpegQuality = 0.95;
  PdfKind pdfKind = PdfKind::Raster;
  double bleed = 0;  // points on each side; a vector PDF with crop marks when above 0
  Screen screen = Screen::desktopDefault();  // its scale is the one the project was laid out at
  std::optional<std::filesystem::path> home;
  bool helpAsked = false;
};

extern const char* const kExportUsage;

// Prints what is wrong and returns nothing for a bad command line.
std::optional<ExportRequest> parseExportRequest(const Args& args, std::ostream& err);

// "3mm", "8.5pt", "0.125in", "0.3cm" (a bare number is points) in points; nothing for anything else.
std::optional<double> parseLength(const std::string& text);

}  // namespace quorlith::cli
