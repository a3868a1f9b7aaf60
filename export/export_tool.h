#pragma once
// ExportTool: the export operations of one screen (the editor or the gallery) and its export
// state, the custom size. The design comes from the host: the editor's canvas flattened live, or
// the gallery's stored flat picture. Every export ends in one sink of the host's presenters: the
// share sheet (PNG, JPEG), the document menu (a PDF written to "name.pdf" in the documents
// folder, replacing the last one), the print panel, or the photo album.
//
// The custom size (0 × 0 when none) resamples PNG, JPEG and PDF exports with the source's aspect
// ratio kept; it returns to 0 once a sheet, a document menu or a print panel has been presented,
// and printing, the album and the social targets never use it. A size under 200 pixels is refused
// with a warning and forgotten. A source that cannot be had (a gallery project without its flat
// picture) is told in the HUD and nothing is presented.
//
//   ExportTool exports(editor);                       // editor implements ExportHost
//   exports.customSizeAction();  …  exports.pngShareDrawingTapped();

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/export_tools.h"
#include "export/custom_size_rules.h"
#include "export/image_scaling.h"
#include "platform/ui/alert.h"

namespace quorlith {

// The exported PDF's place: the documents folder, one file that each PDF export replaces.
inline constexpr std::string_view kExportedPdfName = "name.pdf";
// The smallest side the custom-size dialog accepts.
inline constexpr unsigned kSmallestExportSide = 200;
inline constexpr double kHudLookRestoreDelay = 1.0;
inline constexpr double kPrintOptionDelay = 0.1;

class ExportTool final : public ExportTools {
 public:
  explicit ExportTool(ExportHost& host);
  ~ExportTool() override;
  ExportTool(const ExportTool&) = delete;
  ExportTool& operator=(const ExportTool&) = delete;

  unsigned customWidth() const override { return customWidth_; }
  unsigned customHeight() const override { return customHeight_; }
  void setCustomSize(unsigned width, unsigned height) override;
  void prepareShareChoice() override;

  // The host's design as one picture (the editor's flattened canvas).
  Result<Image> imagForBubbleShare();
  // The design through JPEG at quality 1.0 and back: no transparency, scale 1.
  Result<Image> jpegImagForBubbleShare();

  void pngShareDrawingTapped() override;
  void shareJPGDrawingTapped() override;
  void PdfSave() override;
  // The print shop's PDF, drawn as vectors from the host's live canvas (export_print_quality_pdf.cpp):
  // a page of the design's pixels in points, or of the custom size's, written and offered as PdfSave's.
  void printQualityPdfSave();
  void customSizeAction() override;
  void exportWithNewSize() override;
  void saveMenuActionAirprint() override;
  void saveToPhotoAlbum(const Image& picture) override;
  std::vector<ExportToolAction> actions() override;

  // The custom-size dialog's fields while it shows, and their proportion rules.
  void widthTextFieldDidChange();
  void heighTextFieldDidChange();
  CustomSizeRules sizeRules() const;
  const std::shared_ptr<TextField>& widthField() const { return widthField_; }
  const std::shared_ptr<TextField>& heightField() const { return heightField_; }
  // Where the last PDF went (the documents folder's "name.pdf").
  static std::filesystem::path pdfPath();

 private:
  bool isTablet() const;
  bool isEditor() const { return host_.exportScreenKind() == ExportScreenKind::Editor; }
  // The source, or nothing after telling the user why not.
  std::optional<Image> sourceOrReport(Result<Image> source);
  void reportFailure(const Error& error);
  // The picture at the custom size, when one is set.
  Image atCustomSize(const Image& picture) const;
  void shareDrawingWithActivityView(const Image& picture);
  // Writes the PDF over the last one, offers it in the document menu and clears the custom size.
  void offerPdf(const std::vector<std::uint8_t>& pdf);
  void showHudResult(HudMessage message);
  void placeGalleryHud();
  void exportInThisSize();
  void later(double delay, std::function<void()> work);

  ExportHost& host_;
  unsigned customWidth_ = 0;
  unsigned customHeight_ = 0;
  std::shared_ptr<TextField> widthField_;
  std::shared_ptr<TextField> heightField_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace quorlith
