// The PDF export: one page the size of the design in pixels taken as points, showing the design
// at the custom size's resolution or at the screen's, written over the last exported PDF and
// offered through the document menu.
#include "export/export_tool.h"
#include "platform/files/file_writer.h"
#include "platform/log/log.h"
#include "platform/render/pdf_document.h"

namespace quorlith {

void ExportTool::PdfSave() {
  auto jpeg = sourceOrReport(jpegImagForBubbleShare());
  if (!jpeg) return;
  // Decoded at scale 1, the JPEG's size in points is the source's size in pixels: that is the page.
  const Size page = jpeg->size();
  const Size resolution = customWidth_ != 0
                              ? Size{double(customWidth_), double(customHeight_)}
                              : Size{host_.displayedSourceFrame().width() * host_.screen().scale,
                                     host_.displayedSourceFrame().height() * host_.screen().scale};
  const auto resampled = imageWithImageScaledToSize(*jpeg, resolution, AspectRatio::Keep);
  Result<std::vector<std::uint8_t>> pdf = pdfOfPicture(resampled ? *resampled : *jpeg, page);
  if (!pdf) {
    reportFailure(pdf.error());
    return;
  }
  offerPdf(*pdf);
}

void ExportTool::offerPdf(const std::vector<std::uint8_t>& pdf) {
  const std::filesystem::path file = pdfPath();
  std::error_code made;
  std::filesystem::create_directories(file.parent_path(), made);
  if (Result<void> written = writeFileAtomically(file, pdf); !written) {
    reportFailure(Error{"the PDF could not be written: " + written.error().message});
    return;
  }
  const PopoverAnchor anchor = isTablet() ? host_.documentMenuAnchor() : PopoverAnchor{host_.hostView()->bounds()};
  host_.presenters().documentMenu.present({.file = file, .anchor = anchor, .onDismiss = [](const std::string& app) {
                                             diagnostic(app.empty() ? "PDF menu closed" : "PDF handed to " + app);
                                           }});
  setCustomSize(0, 0);
}

}  // namespace quorlith
