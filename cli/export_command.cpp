// `quorlith export`: a stored project to PNG, JPEG or PDF without the app, at its own size or
// fitted into another, the PDF as one picture or as vectors for a print shop.
#include <cmath>
#include <memory>

#include "cli/commands.h"
#include "cli/export_request.h"
#include "cli/headless_application.h"
#include "cli/stored_project.h"
#include "export/vector_pdf.h"
#include "platform/files/file_writer.h"
#include "platform/paths/paths.h"
#include "platform/render/pdf_document.h"
#include "platform/render/renderer.h"

namespace quorlith::cli {

namespace {

// Pictures above this many pixels take long enough to render that progress is shown.
constexpr double kProgressPixels = 8e6;
constexpr int kProgressBands = 10;

// Pixel sizes round up, as a drawing surface's do.
int wholePixels(double pixels) { return std::max(1, static_cast<int>(std::ceil(pixels - 1e-6))); }

// The design's size fitted into `box` with its proportions kept, touching it on one side.
Size fittedInto(Size design, Size box) {
  const double ratio = design.width / design.height;
  if (ratio < box.width / box.height) return {double(wholePixels(box.height * ratio)), box.height};
  return {box.width, double(wholePixels(box.width / ratio))};
}

// The canvas drawn at `pixels`, in horizontal bands with a progress line each when it is large.
Image renderCanvas(View& canvas, Size pixels, std::ostream& err) {
  const Size points = canvas.bounds().size;
  const double scale = pixels.width / points.width;
  const bool showProgress = pixels.width * pixels.height > kProgressPixels;
  Renderer renderer;
  BitmapContext context(points, scale, Opacity::Transparent);
  const int bands = showProgress ? kProgressBands : 1;
  for (int band = 0; band < bands; ++band) {
    const double top = points.height * band / bands, bottom = points.height * (band + 1) / bands;
    RenderOptions part;
    part.area = Rect::make(0, top, points.width, bottom - top);
    renderer.render(canvas, context, part);
    if (showProgress) err << "rendering… " << (band + 1) * 100 / bands << " %\n" << std::flush;
  }
  Image picture = context.takeImage();
  if (picture.pixelWidth() != int(pixels.width) || picture.pixelHeight() != int(pixels.height))
    picture = picture.scaledTo(int(pixels.width), int(pixels.height));
  return picture;
}

Result<std::vector<uint8_t>> encodeRaster(const ExportRequest& request, const Image& picture) {
  switch (request.format) {
    case ExportFormat::Png: return picture.encode(ImageFormat::Png);
    case ExportFormat::Jpeg: return picture.encode(ImageFormat::Jpeg, request.jpegQuality);
    case ExportFormat::Pdf: {
      // As the app's PDF: the picture through JPEG at full quality first, so the page has no
      // transparency, then spread over a page of its pixels at the asked dots per inch.
      Result<std::vector<uint8_t>> jpeg = picture.encode(ImageFormat::Jpeg, 1.0);
      if (!jpeg) return jpeg.error();
      Result<Image> opaque = Image::decode(*jpeg);
      if (!opaque) return opaque.error();
      const double points = 72 / request.dpi;
      return pdfOfPicture(*opaque, {picture.pixelWidth() * points, picture.pixelHeight() * points});
    }
  }
  return Error{"unknown format"};
}

Result<std::vector<uint8_t>> exportBytes(const ExportRequest& request, StoredProject& project, Size pixels,
                                         std::ostream& err) {
  if (request.format == ExportFormat::Pdf && request.pdfKind == PdfKind::Vector) {
    const double points = 72 / request.dpi;
    PrintPdfOptions options{.trimSize = {pixels.width * points, pixels.height * points},
                            .bleed = request.bleed,
                            .cropMarks = request.bleed > 0 ? CropMarks::AtCorners : CropMarks::None};
    return printQualityPdf(project.stack(), options);
  }
  // What flattening does: the canvas takes the project's background colour.
  project.canvas().setBackgroundColor(project.stack().layerContainerViewMain->backgroundColor());
  const Image picture = renderCanvas(project.canvas(), pixels, err);
  if (pixels.width * pixels.height > kProgressPixels) err << "encoding…\n" << std::flush;
  return encodeRaster(request, picture);
}

}  // namespace

int runExportCommand(const Args& args, std::ostream& out, std::ostream& err) {
  std::optional<ExportRequest> request = parseExportRequest(args, err);
  if (!request) return kExitUsage;
  if (request->helpAsked) {
    out << kExportUsage;
    return kExitOk;
  }
  if (request->home) Paths::setAppHome(*request->home);
  const auto application = makeHeadlessApplication(HeadlessNeeds::Rendering);

  const std::filesystem::path folder = StoredProject::folderFor(request->project);
  Result<std::unique_ptr<StoredProject>> project = StoredProject::open(folder, request->screen.scale);
  if (!project) {
    err << "quorlith export: " << project.error().message << "\n";
    return kExitUsage;
  }
  const Size own = (*project)->pixelSize();
  const Size pixels = request->fitInto ? fittedInto(own, *request->fitInto) : own;
  Result<std::vector<uint8_t>> bytes = exportBytes(*request, **project, pixels, err);
  if (!bytes) {
    err << "quorlith export: " << bytes.error().message << "\n";
    return kExitFailure;
  }
  if (Result<void> written = writeFileAtomically(request->output, *bytes); !written) {
    err << "quorlith export: " << written.error().message << "\n";
    return kExitFailure;
  }
  return kExitOk;
}

}  // namespace quorlith::cli
