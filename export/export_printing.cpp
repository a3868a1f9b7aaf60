// Printing: the design at its own size as PNG bytes through the print panel. The custom size is
// never applied to a print, and it is cleared once the panel is up.
#include <cstdio>

#include "export/export_tool.h"
#include "platform/log/log.h"

namespace quorlith {

void ExportTool::saveMenuActionAirprint() {
  host_.hideResizeBorder();
  auto source = sourceOrReport(host_.exportSourceImage());
  if (!source) return;
  Result<std::vector<std::uint8_t>> png = source->encode(ImageFormat::Png);
  if (!png) {
    reportFailure(png.error());
    return;
  }
  PrintPanelPresenter& printer = host_.presenters().printPanel;
  if (!printer.canPrint(*png)) {
    diagnostic("export: printing is not available");
    return;
  }
  printer.present({.jobName = "Quorlith",
                   .outputType = PrintOutputType::General,
                   .duplex = DuplexMode::LongEdge,
                   .showsPageRange = true,
                   .item = std::move(*png),
                   .completion = [](PrintOutcome outcome) {
                     if (outcome.printed || !outcome.failure) return;
                     char line[512];
                     std::snprintf(line, sizeof line, "FAILED! due to error in domain %s with error code %ld",
                                   outcome.failure->domain.c_str(), outcome.failure->code);
                     diagnostic(line);
                   }});
  setCustomSize(0, 0);
}

}  // namespace quorlith
