#pragma once
// The parts of one view the renderer draws itself, each in the view's bounds coordinates at the
// bounds it shows now: background colour and pattern, the picture of image views and buttons,
// and the border.
//
//   drawBackground(view, bounds, view.backgroundColor(), ctx);
//   drawPicture(view, bounds, ctx, cache);

#include <optional>

#include "platform/color/color.h"
#include "platform/geometry/geometry.h"
#include "platform/image/bitmap_context.h"
#include "platform/render/picture_cache.h"
#include "platform/view/view.h"

namespace quorlith {

// Colour first, then the pattern repeated from the bounds' origin; both follow the corner radius.
void drawBackground(const View& view, const Rect& bounds, const std::optional<Color>& background,
                    BitmapContext& ctx);
// How a picture meets the size it covers: resampled for that size (kept for the next frame), or,
// while a zoom is under way, the nearest copy at hand stretched by the painter on the fly.
enum class PictureFit { Resampled, Stretched };

// An image view's picture placed by its content mode; a button's picture at its own size,
// centred and shrunk to fit, in its tint colour when it has one.
void drawPicture(const View& view, const Rect& bounds, BitmapContext& ctx, PictureCache& cache,
                 PictureFit fit = PictureFit::Resampled);
// Drawn inside the bounds, above the subviews.
void drawBorder(const View& view, const Rect& bounds, BitmapContext& ctx);
// How many of those parts (and text) the view draws, for deciding whether fading it needs a layer.
int contentParts(const View& view, const std::optional<Color>& background);

}  // namespace quorlith
