#pragma once
// StrokePicture: the picture of one brush stroke, as large as the layer it goes into, kept in
// square tiles that exist only where something was drawn. A stamp is drawn into the tiles under
// it and nowhere else, so its cost follows the stamp's size, never the canvas's; the pixels are
// the ones a full-size surface would get from the same drawing (normal blending, the same
// resampling), because the stamp is drawn into a surface over its own pixel box with the box's
// old pixels under it.
//
// StrokeView shows a StrokePicture: one picture view per tile, each remade when a stamp touches
// its tile. Its opacity is the stroke's; overlapping stamps never build it up because they meet
// in the picture, which is drawn opaque.
//
//   StrokePicture stroke(2160, 2160);
//   PixelRect changed = stroke.drawStamp(stamp, Rect::make(100.5, 80.25, 160, 160));
//   Image merged = stroke.composite(stroke.drawnBox(), 0.5);

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/geometry/geometry.h"
#include "platform/image/bitmap_context.h"
#include "platform/image/image.h"
#include "platform/view/image_view.h"
#include "platform/view/view.h"

namespace quorlith {

class StrokePicture {
 public:
  static constexpr int kTileSide = 256;

  // A transparent picture of `width` × `height` pixels (at least 1 × 1).
  StrokePicture(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }
  PixelRect bounds() const { return {0, 0, width_, height_}; }

  // Draws `stamp` stretched over `destination` (pixels, may be fractional and reach outside)
  // with normal blending. Returns the pixel box whose pixels may have changed, clipped to the
  // picture (empty when the stamp lies outside it).
  PixelRect drawStamp(const Image& stamp, const Rect& destination);
  // Draws what `paint` draws, in the picture's pixels, where it can reach no further than
  // `reach` (pixels): only the pixels of that box are touched. Returns the changed box.
  PixelRect drawWithin(const Rect& reach, const std::function<void(BitmapContext&)>& paint);

  // The union of every box drawStamp changed; empty before the first stamp.
  PixelRect drawnBox() const { return drawn_; }
  bool isEmpty() const { return drawn_.width <= 0 || drawn_.height <= 0; }

  // The pixels of `box` (clipped to the picture), transparent where nothing was drawn.
  Image region(PixelRect box) const;
  // The pixels of `box` drawn over transparency at `opacity` (0–1), as a surface over the whole
  // picture would have them there.
  Image composite(PixelRect box, double opacity) const;

  // The tiles `box` touches, as column and row numbers.
  struct TileIndex {
    int column = 0, row = 0;
  };
  std::vector<TileIndex> tilesIn(PixelRect box) const;
  PixelRect tileRect(TileIndex tile) const;
  // A tile's pixels as a picture; null for a tile nothing was drawn in.
  Image tileImage(TileIndex tile) const;

 private:
  using Tile = std::vector<uint32_t>;
  Tile* tileAt(TileIndex tile, bool make);
  const Tile* tileAt(TileIndex tile) const;
  void store(const Image& pixels, PixelRect box);

  int width_, height_;
  int columns_, rows_;
  std::vector<std::unique_ptr<Tile>> tiles_;
  PixelRect drawn_{};
};

// Two boxes' union; an empty box adds nothing.
PixelRect unionOf(PixelRect a, PixelRect b);
PixelRect intersectionOf(PixelRect a, PixelRect b);

// The stroke view: shows a StrokePicture over `frame` (points), the picture's pixels spread over
// it at `scale` pixels a point.
class StrokeView : public View {
 public:
  StrokeView(const Rect& frame, double scale);

  StrokePicture& picture() { return picture_; }
  const StrokePicture& picture() const { return picture_; }
  double scale() const { return scale_; }
  // Draws a stamp (destination in points of this view) and shows the tiles it changed.
  void drawStamp(const Image& stamp, const Rect& destinationInPoints);
  // Draws what `paint` draws in this view's points, reaching no further than `reach` (points).
  void drawWithin(const Rect& reach, const std::function<void(BitmapContext&)>& paint);
  // The whole picture as one image at the view's scale (for tests and the general merge).
  Image wholePicture() const;

 private:
  void showTiles(PixelRect changed);

  double scale_;
  StrokePicture picture_;
  std::vector<std::shared_ptr<ImageView>> tileViews_;  // by row, then column; null until drawn
};

}  // namespace quorlith
