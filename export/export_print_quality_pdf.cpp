// The print shop's PDF from the export options: the live canvas drawn as vectors, on a page of the
// design's pixels taken as points, or of the custom size's (the design keeps its proportions).
#include "export/export_tool.h"
#include "export/vector_pdf.h"

namespace quorlith {

void ExportTool::printQualityPdfSave() {
  std::optional<PrintableCanvas> printable = host_.printableCanvas();
  if (!printable || !printable->canvas) return;
  host_.hideResizeBorder();
  const Size canvas = printable->canvas->bounds().size;
  Size page{canvas.width * printable->pixelsPerPoint, canvas.height * printable->pixelsPerPoint};
  // Vectors draw sharp at any size, so the custom size is the page itself.
  if (customWidth_ != 0) page = aspectFitSize(page, {double(customWidth_), double(customHeight_)});
  Result<std::vector<uint8_t>> pdf = printQualityPdfOfCanvas(*printable->canvas, printable->background,
                                                             printable->pixelsPerPoint, {.trimSize = page});
  if (!pdf) {
    reportFailure(pdf.error());
    return;
  }
  offerPdf(*pdf);
}

}  // namespace quorlith
