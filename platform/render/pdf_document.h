#pragma once
// One-page PDF documents made in memory: the page is a size in points (1/72 inch), and what it
// shows is stretched over the whole page. A picture keeps its own pixels (the page does not
// resample it); a view is first drawn into a picture of its bounds at the scale asked for. A
// picture without an alpha channel is written opaque, one with alpha keeps it (soft mask).
// The bytes are a complete PDF file; writing them to disk is the caller's (writeFileAtomically).
//
//   Result<std::vector<uint8_t>> pdf = pdfOfPicture(jpeg, {1500, 2100});
//   Result<std::vector<uint8_t>> page = pdfOfView(*canvas, 2);   // page = canvas bounds
//   pdfOfDrawing({612, 792}, 4, [&](BitmapContext& page) { renderer.render(*canvas, page); });

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/geometry/geometry.h"
#include "platform/image/bitmap_context.h"
#include "platform/image/image.h"
#include "platform/result/result.h"
#include "platform/view/view.h"

namespace quorlith {

// The largest page side a PDF reader accepts (200 inches).
inline constexpr double kMaxPdfPageSide = 14400;

// Refuses an empty page, a page side above kMaxPdfPageSide, and a null picture.
Result<std::vector<std::uint8_t>> pdfOfPicture(const Image& picture, Size pageInPoints);
// The page is the view's bounds size; the view is drawn at `scale` pixels a point.
Result<std::vector<std::uint8_t>> pdfOfView(const View& view, double scale);
// A page drawn as vectors: `draw` paints on a context in page points, the top left at the origin,
// where text stays text (its fonts embedded as subsets) and pictures keep all their pixels; what
// must be made as a picture (a shadow) is made at `rasterScale` pixels a point.
Result<std::vector<std::uint8_t>> pdfOfDrawing(Size pageInPoints, double rasterScale,
                                               const std::function<void(BitmapContext&)>& draw);

}  // namespace quorlith
