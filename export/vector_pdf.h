#pragma once
// The print-quality PDF: the design drawn on a page as vectors instead of as one picture. Picture
// layers go in as embedded pictures with every pixel they have, placed by their transforms; text
// layers stay real text in their own faces (embedded as subsets, so a PDF reader can select and
// search them), their outlines and underlines vector strokes and fills at any page size. A
// shadow is the one thing made as a picture: blurred at the design's own resolution and laid
// under the real text (text shadows and label shadows alike), since a PDF has no blur of its own.
//
// A print shop's bleed grows the page on each side: the design keeps its size in the middle (the
// trim), the background colour fills the bleed, and layers that cross the canvas edge run on into
// it rather than being cut at the trim. Crop marks sit in the bleed at each corner, in line with
// the trim's edges, and stop short of it, so the cut takes them away. The page's TrimBox and
// BleedBox say where the trim and the bleed are.
//
//   PrintPdfOptions options{.trimSize = {612, 792}, .bleed = millimetres(3), .cropMarks = CropMarks::AtCorners};
//   Result<std::vector<uint8_t>> pdf = printQualityPdf(stack, options);

#include <cstdint>
#include <optional>
#include <vector>

#include "core/layer_stack.h"
#include "platform/geometry/geometry.h"
#include "platform/result/result.h"
#include "platform/view/view.h"

namespace quorlith {

enum class CropMarks { None, AtCorners };

struct PrintPdfOptions {
  // The design's page in points; empty means the project's size in pixels, a point a pixel.
  Size trimSize;
  // Points added on each side of the trim.
  double bleed = 0;
  CropMarks cropMarks = CropMarks::None;
};

constexpr double millimetres(double mm) { return mm * 72 / 25.4; }

// The canvas of the open project (the stack's layer container and its background colour).
Result<std::vector<uint8_t>> printQualityPdf(LayerStack& stack, const PrintPdfOptions& options);

// Any canvas view: `canvas` is drawn from its bounds over `background` (the page and its bleed),
// shadows made at `pixelsPerCanvasPoint` of its points (the screen scale for a project's canvas);
// views centred on `hiddenCentre` (the parking point of deleted layers) are left out.
Result<std::vector<uint8_t>> printQualityPdfOfCanvas(View& canvas, const std::optional<Color>& background,
                                                     double pixelsPerCanvasPoint, const PrintPdfOptions& options,
                                                     Point hiddenCentre = LayerStack::kParkingPoint);

}  // namespace quorlith
