#include "export/vector_pdf.h"

#include <algorithm>
#include <cmath>

#include "export/pdf_patches.h"
#include "platform/render/pdf_document.h"
#include "platform/render/renderer.h"

namespace quorlith {

namespace {

// Crop marks: hairlines in registration black, long enough to find, clear of the trim.
constexpr double kMarkLineWidth = 0.25;
constexpr double kMarkGapFraction = 1.0 / 3;  // of the bleed, between a mark and the trim

// For the length of one drawing: the canvas shows what reaches into the bleed, and deleted layers
// (parked far outside the canvas) stay out of it. Everything is put back as it was.
class CanvasForPrint {
 public:
  CanvasForPrint(View& canvas, bool liftClip, Point hiddenCentre) : canvas_(canvas), clipped_(canvas.clipsToBounds()) {
    if (liftClip) canvas_.setClipsToBounds(false);
    for (const auto& view : canvas_.subviews()) {
      if (view->center() == hiddenCentre && !view->isHidden()) {
        view->setHidden(true);
        hidden_.push_back(view);
      }
    }
  }
  ~CanvasForPrint() {
    canvas_.setClipsToBounds(clipped_);
    for (const auto& view : hidden_) view->setHidden(false);
  }
  CanvasForPrint(const CanvasForPrint&) = delete;
  CanvasForPrint& operator=(const CanvasForPrint&) = delete;

 private:
  View& canvas_;
  bool clipped_;
  std::vector<std::shared_ptr<View>> hidden_;
};

// Two hairlines at each corner of the trim, on the lines of its edges, out in the bleed.
void drawCropMarks(BitmapContext& page, const Rect& trim, double bleed) {
  const double gap = bleed * kMarkGapFraction;
  Path marks;
  for (double x : {trim.minX(), trim.maxX()}) {
    for (double y : {trim.minY(), trim.maxY()}) {
      const double outX = x == trim.minX() ? -1 : 1, outY = y == trim.minY() ? -1 : 1;
      marks.moveTo({x + outX * gap, y});
      marks.lineTo({x + outX * bleed, y});
      marks.moveTo({x, y + outY * gap});
      marks.lineTo({x, y + outY * bleed});
    }
  }
  page.strokePath(marks, Color::black(), kMarkLineWidth, LineCap::Butt, LineJoin::Miter);
}

}  // namespace

Result<std::vector<uint8_t>> printQualityPdfOfCanvas(View& canvas, const std::optional<Color>& background,
                                                     double pixelsPerCanvasPoint, const PrintPdfOptions& options,
                                                     Point hiddenCentre) {
  const Size canvasSize = canvas.bounds().size;
  if (!(canvasSize.width > 0) || !(canvasSize.height > 0)) return Error{"the canvas has no size to print"};
  const double pixelScale = std::isfinite(pixelsPerCanvasPoint) && pixelsPerCanvasPoint > 0 ? pixelsPerCanvasPoint : 1;
  const Size trimSize = options.trimSize.width > 0 && options.trimSize.height > 0
                            ? options.trimSize
                            : Size{canvasSize.width * pixelScale, canvasSize.height * pixelScale};
  const double bleed = std::isfinite(options.bleed) ? std::max(0.0, options.bleed) : 0;
  const Size pageSize{trimSize.width + 2 * bleed, trimSize.height + 2 * bleed};
  const Rect trim = Rect::make(bleed, bleed, trimSize.width, trimSize.height);
  const double sx = trimSize.width / canvasSize.width, sy = trimSize.height / canvasSize.height;
  // Shadows are made at the design's own resolution, whatever the page size.
  const double rasterScale = std::max(1.0, pixelScale / std::min(sx, sy));

  CanvasForPrint printing(canvas, bleed > 0, hiddenCentre);
  Result<std::vector<uint8_t>> pdf = pdfOfDrawing(pageSize, rasterScale, [&](BitmapContext& page) {
    if (background && background->alpha > 0) page.fillRect(Rect{{0, 0}, pageSize}, *background);
    page.save();
    page.concatenate(AffineTransform::scale(sx, sy).concatenating(AffineTransform::translation(bleed, bleed)));
    Renderer renderer;
    renderer.render(canvas, page);
    page.restore();
    if (bleed > 0 && options.cropMarks == CropMarks::AtCorners) drawCropMarks(page, trim, bleed);
  });
  if (pdf) pdf = withSubsetFontNames(*pdf);
  if (!pdf || bleed <= 0) return pdf;
  return withPageBoxes(*pdf, {{"TrimBox", trim}, {"BleedBox", Rect{{0, 0}, pageSize}}});
}

Result<std::vector<uint8_t>> printQualityPdf(LayerStack& stack, const PrintPdfOptions& options) {
  return printQualityPdfOfCanvas(*stack.layerContainerView, stack.layerContainerViewMain->backgroundColor(),
                                 stack.screenScale(), options);
}

}  // namespace quorlith
