#pragma once
// Reading PDFs back with the poppler tools in tests; tests skip when the tools are missing.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/geometry/geometry.h"

namespace quorlith::testing {

// What a command printed on its standard output.
inline std::string readCommand(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe)) out += buffer;
    pclose(pipe);
  }
  return out;
}

inline bool havePoppler() {
  return std::system("command -v pdfinfo >/dev/null 2>&1 && command -v pdftoppm >/dev/null 2>&1") == 0;
}

// pdfinfo's "Page size: W x H pts" line, or 0 × 0.
inline Size pdfinfoPageSize(const std::string& info) {
  double w = 0, h = 0;
  if (auto at = info.find("Page size:"); at != std::string::npos) std::sscanf(info.c_str() + at, "Page size: %lf x %lf", &w, &h);
  return {w, h};
}

}  // namespace quorlith::testing
