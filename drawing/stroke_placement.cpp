/*
 * Cuts a finished stroke's picture down to its visible pixels plus a margin, then places the cut
 * in a picture view. trimStroke finds the visible box, moves it into canvas pixels by the
 * picture's origin, widens and clips it, and copies the covered rows into a zero-filled buffer of
 * the box's size. placeTrimmedStroke takes that result and sets the view's picture and frame from
 * the box.
 */
#include "drawing/stroke_placement.h"

#include <cstring>
#include <vector>

#include "core/trim_box.h"
#include "drawing/stroke_picture.h"

namespace quorlith {

std::optional<TrimmedStroke> trimStroke(const Image& picture, int originX, int originY, PixelRect canvas, int margin) {
  const PixelRect origin{originX, originY, 0, 0};
  if (picture.isNull()) return std::nullopt;
  const Rect visible = cropRectForImage(picture);
  if (!(visible.size.width > 0 && visible.size.height > 0)) return std::nullopt;  // nothing visible
  // The visible box is in the picture's own pixels. Adding the origin moves it to canvas pixels,
  // e.g. a box at (10, 4) in a picture whose origin is (100, 50) becomes (110, 54).
  const PixelRect trimmed{origin.x + static_cast<int>(visible.minX()), origin.y + static_cast<int>(visible.minY()),
                          static_cast<int>(visible.width()), static_cast<int>(visible.height())};
  if (intersectionOf(trimmed, canvas).width <= 0) return std::nullopt;
  const PixelRect box = intersectionOf(
      {trimmed.x - margin, trimmed.y - margin, trimmed.width + 2 * margin, trimmed.height + 2 * margin}, canvas);

  // The margin may reach past the picture (a stroke picture covers only the drawn box): it is
  // transparent there.
  std::vector<uint32_t> pixels(static_cast<size_t>(box.width) * static_cast<size_t>(box.height), 0u);
  // Only the part of the widened box that the picture covers is copied; every other pixel of the
  // buffer stays 0.
  const PixelRect inPicture = intersectionOf(box, {origin.x, origin.y, picture.pixelWidth(), picture.pixelHeight()});
  for (int y = inPicture.y; y < inPicture.y + inPicture.height; ++y) {
    const uint32_t* from = picture.scanLine(y - origin.y) + (inPicture.x - origin.x);
    uint32_t* to = pixels.data() + static_cast<size_t>(y - box.y) * static_cast<size_t>(box.width) + (inPicture.x - box.x);
    std::memcpy(to, from, static_cast<size_t>(inPicture.width) * sizeof(uint32_t));
  }
  return TrimmedStroke{Image::fromPixels(box.width, box.height, std::move(pixels)), box};
}

void placeTrimmedStroke(ImageView& view, const TrimmedStroke& stroke, double scale) {
  const double s = scale > 0 ? scale : 1;
  view.setTransform(AffineTransform::identity());
  view.setImage(stroke.picture.withScale(s));
  // Pixels become points by dividing by s, e.g. a 300-pixel-wide box at x 40 with scale 2 gets a
  // frame at x 20, 150 points wide.
  view.setFrame(Rect::make(stroke.box.x / s, stroke.box.y / s, stroke.box.width / s, stroke.box.height / s));
}

}  // namespace quorlith
