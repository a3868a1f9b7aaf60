/*
 * Keeps a stroke's pixels in a grid of square tiles allocated only where something is drawn, and
 * shows it through StrokeView. A drawing call works only on the pixel box its reach covers:
 * region() gathers the box's pixels from the tiles, with absent tiles reading as transparent; a
 * bitmap surface starts with them; the caller paints in whole-picture pixel coordinates; store()
 * writes the box back and the drawn box grows to include it. StrokeView converts points to pixels
 * at its scale and, after each change, gives every touched tile an image view of its own holding a
 * picture of that tile.
 */
#include "drawing/stroke_picture.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/image/bitmap_context.h"

namespace quorlith {
namespace {

bool isEmptyBox(PixelRect r) { return r.width <= 0 || r.height <= 0; }

// A surface over `box` of the picture with the box's pixels already in it.
std::unique_ptr<BitmapContext> surfaceOver(const Image& pixels) {
  auto surface = std::make_unique<BitmapContext>(Size{double(pixels.pixelWidth()), double(pixels.pixelHeight())}, 1,
                                                 Opacity::Transparent);
  // Copy mode sets the surface's pixels to the stored ones exactly, half-transparent ones
  // included, rather than blending them; save and restore keep that mode from reaching the paint
  // callback.
  surface->save();
  surface->setBlendMode(BlendMode::Copy);
  surface->drawImage(pixels, Rect::make(0, 0, pixels.pixelWidth(), pixels.pixelHeight()));
  surface->restore();
  return surface;
}

}  // namespace

// An empty operand is ignored, so the first drawn box starts the union. Example: (0, 0, 10, 10)
// and (20, 5, 5, 5) give (0, 0, 25, 10).
PixelRect unionOf(PixelRect a, PixelRect b) {
  if (isEmptyBox(a)) return b;
  if (isEmptyBox(b)) return a;
  const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  const int x1 = std::max(a.x + a.width, b.x + b.width), y1 = std::max(a.y + a.height, b.y + b.height);
  return {x0, y0, x1 - x0, y1 - y0};
}

PixelRect intersectionOf(PixelRect a, PixelRect b) {
  const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const int x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
  // Boxes that only touch at an edge count as not overlapping and give an empty box.
  if (x1 <= x0 || y1 <= y0) return {};
  return {x0, y0, x1 - x0, y1 - y0};
}

// Both sides are at least one pixel; the last column and row of tiles may be narrower, since
// tileRect clips them to the picture. Example: a width of kTileSide + 1 gives 2 columns, the
// second one pixel wide.
StrokePicture::StrokePicture(int width, int height)
    : width_(std::max(1, width)),
      height_(std::max(1, height)),
      columns_((width_ + kTileSide - 1) / kTileSide),
      rows_((height_ + kTileSide - 1) / kTileSide),
      tiles_(static_cast<size_t>(columns_) * static_cast<size_t>(rows_)) {}

PixelRect StrokePicture::tileRect(TileIndex tile) const {
  const int x = tile.column * kTileSide, y = tile.row * kTileSide;
  return {x, y, std::min(kTileSide, width_ - x), std::min(kTileSide, height_ - y)};
}

StrokePicture::Tile* StrokePicture::tileAt(TileIndex tile, bool make) {
  auto& slot = tiles_[static_cast<size_t>(tile.row) * static_cast<size_t>(columns_) + static_cast<size_t>(tile.column)];
  // A tile is allocated, zeroed and so transparent, only when written with make set; reads get
  // null for untouched tiles.
  if (!slot && make) {
    const PixelRect r = tileRect(tile);
    slot = std::make_unique<Tile>(static_cast<size_t>(r.width) * static_cast<size_t>(r.height), 0u);
  }
  return slot.get();
}

const StrokePicture::Tile* StrokePicture::tileAt(TileIndex tile) const {
  return tiles_[static_cast<size_t>(tile.row) * static_cast<size_t>(columns_) + static_cast<size_t>(tile.column)].get();
}

std::vector<StrokePicture::TileIndex> StrokePicture::tilesIn(PixelRect box) const {
  std::vector<TileIndex> found;
  box = intersectionOf(box, bounds());
  if (isEmptyBox(box)) return found;
  // The last tile uses the box's last pixel (start + size − 1). Example: a box from x = kTileSide
  // − 1, two pixels wide, spans columns 0 and 1.
  for (int row = box.y / kTileSide; row <= (box.y + box.height - 1) / kTileSide; ++row)
    for (int column = box.x / kTileSide; column <= (box.x + box.width - 1) / kTileSide; ++column)
      found.push_back({column, row});
  return found;
}

Image StrokePicture::region(PixelRect box) const {
  box = intersectionOf(box, bounds());
  if (isEmptyBox(box)) return {};
  std::vector<uint32_t> pixels(static_cast<size_t>(box.width) * static_cast<size_t>(box.height), 0u);
  for (TileIndex tile : tilesIn(box)) {
    const Tile* data = tileAt(tile);
    // Untouched tiles are skipped, leaving their part of the result transparent.
    if (!data) continue;
    const PixelRect r = tileRect(tile);
    const PixelRect part = intersectionOf(r, box);
    for (int y = part.y; y < part.y + part.height; ++y) {
      const uint32_t* from = data->data() + static_cast<size_t>(y - r.y) * static_cast<size_t>(r.width) + (part.x - r.x);
      uint32_t* to = pixels.data() + static_cast<size_t>(y - box.y) * static_cast<size_t>(box.width) + (part.x - box.x);
      std::memcpy(to, from, static_cast<size_t>(part.width) * sizeof(uint32_t));
    }
  }
  return Image::fromPixels(box.width, box.height, std::move(pixels));
}

// `pixels` must be box.width × box.height with its origin at the box's corner; tiles the box
// touches are created as they are written.
void StrokePicture::store(const Image& pixels, PixelRect box) {
  for (TileIndex tile : tilesIn(box)) {
    Tile* data = tileAt(tile, true);
    const PixelRect r = tileRect(tile);
    const PixelRect part = intersectionOf(r, box);
    for (int y = part.y; y < part.y + part.height; ++y) {
      const uint32_t* from = pixels.scanLine(y - box.y) + (part.x - box.x);
      uint32_t* to = data->data() + static_cast<size_t>(y - r.y) * static_cast<size_t>(r.width) + (part.x - r.x);
      std::memcpy(to, from, static_cast<size_t>(part.width) * sizeof(uint32_t));
    }
  }
}

PixelRect StrokePicture::drawWithin(const Rect& reach, const std::function<void(BitmapContext&)>& paint) {
  // The negated comparisons also turn away NaN sizes.
  if (!(reach.size.width > 0) || !(reach.size.height > 0)) return {};
  // Whole pixels with one to spare on every side for antialiasing and the resampling filter's
  // spread, so what is drawn lands in the box exactly as in the whole picture.
  const double x0 = std::floor(reach.minX()) - 1, y0 = std::floor(reach.minY()) - 1;
  const double x1 = std::ceil(reach.maxX()) + 1, y1 = std::ceil(reach.maxY()) + 1;
  // A reach lying wholly outside the picture draws nothing and returns an empty box.
  if (!(x1 > 0 && y1 > 0 && x0 < width_ && y0 < height_)) return {};
  const int bx0 = static_cast<int>(std::max(0.0, x0)), by0 = static_cast<int>(std::max(0.0, y0));
  const int bx1 = static_cast<int>(std::min<double>(width_, x1)), by1 = static_cast<int>(std::min<double>(height_, y1));
  const PixelRect box{bx0, by0, bx1 - bx0, by1 - by0};
  if (isEmptyBox(box)) return {};

  auto surface = surfaceOver(region(box));
  // The surface covers only the box; the shift lets the callback paint in whole-picture pixel
  // coordinates.
  surface->concatenate(AffineTransform::translation(-box.x, -box.y));
  paint(*surface);
  store(surface->takeImage(), box);
  drawn_ = unionOf(drawn_, box);
  return box;
}

PixelRect StrokePicture::drawStamp(const Image& stamp, const Rect& destination) {
  if (stamp.isNull() || !(destination.width() > 0) || !(destination.height() > 0)) return {};
  // The stamp is drawn over the pixels already in the box, inside a box grown from the destination
  // rectangle.
  return drawWithin(destination, [&](BitmapContext& surface) { surface.drawImage(stamp, destination); });
}

Image StrokePicture::composite(PixelRect box, double opacity) const {
  box = intersectionOf(box, bounds());
  if (isEmptyBox(box)) return {};
  BitmapContext surface(Size{double(box.width), double(box.height)}, 1, Opacity::Transparent);
  // The box's pixels are drawn onto a transparent surface at the clamped opacity, so an opacity of
  // 0.5 halves every pixel's alpha.
  surface.setAlpha(std::clamp(opacity, 0.0, 1.0));
  surface.drawImage(region(box), Rect::make(0, 0, box.width, box.height));
  return surface.takeImage();
}

// Null for a tile never drawn; otherwise a picture made from that tile's stored pixels.
Image StrokePicture::tileImage(TileIndex tile) const {
  const Tile* data = tileAt(tile);
  if (!data) return {};
  const PixelRect r = tileRect(tile);
  return Image::fromPixels(r.width, r.height, *data);
}

// --- StrokeView ---

StrokeView::StrokeView(const Rect& frame, double scale)
    : View(frame),
      scale_(scale > 0 ? scale : 1),
      picture_(static_cast<int>(std::ceil(frame.width() * scale_ - 1e-6)),
               static_cast<int>(std::ceil(frame.height() * scale_ - 1e-6))) {
  // The picture is frame × scale pixels rounded up, the 1e-6 keeping a product such as 200.0000001
  // from adding a pixel; the stroke view itself takes no touches.
  setName("strokeView");
  setUserInteractionEnabled(false);
  // One view slot per tile, in the picture's own row-major grid, filled lazily by showTiles.
  const int columns = (picture_.width() + StrokePicture::kTileSide - 1) / StrokePicture::kTileSide;
  const int rows = (picture_.height() + StrokePicture::kTileSide - 1) / StrokePicture::kTileSide;
  tileViews_.resize(static_cast<size_t>(columns) * static_cast<size_t>(rows));
}

void StrokeView::drawStamp(const Image& stamp, const Rect& destinationInPoints) {
  // Points become pixels at the view's scale; only the tiles the stamp changed get new pictures.
  const Rect pixels = Rect::make(destinationInPoints.minX() * scale_, destinationInPoints.minY() * scale_,
                                 destinationInPoints.width() * scale_, destinationInPoints.height() * scale_);
  showTiles(picture_.drawStamp(stamp, pixels));
}

void StrokeView::showTiles(PixelRect changed) {
  const int columns = (picture_.width() + StrokePicture::kTileSide - 1) / StrokePicture::kTileSide;
  for (StrokePicture::TileIndex tile : picture_.tilesIn(changed)) {
    auto& view = tileViews_[static_cast<size_t>(tile.row) * static_cast<size_t>(columns) + static_cast<size_t>(tile.column)];
    // A tile's view is made on its first change, placed at the tile's rectangle in points, and
    // later changes only replace its picture.
    if (!view) {
      const PixelRect r = picture_.tileRect(tile);
      view = std::make_shared<ImageView>(Rect::make(r.x / scale_, r.y / scale_, r.width / scale_, r.height / scale_));
      view->setUserInteractionEnabled(false);
      addSubview(view);
    }
    view->setImage(picture_.tileImage(tile).withScale(scale_));
  }
}

void StrokeView::drawWithin(const Rect& reach, const std::function<void(BitmapContext&)>& paint) {
  const double s = scale_;
  const Rect pixels = Rect::make(reach.minX() * s, reach.minY() * s, reach.width() * s, reach.height() * s);
  showTiles(picture_.drawWithin(pixels, [&](BitmapContext& surface) {
    // Added after the picture's shift to the box, so the callback paints in points: a point p
    // lands on pixel p × scale within the whole picture.
    surface.concatenate(AffineTransform::scale(s, s));
    paint(surface);
  }));
}

// Every pixel, untouched tiles reading as transparent, given the view's scale so its point size
// matches the frame.
Image StrokeView::wholePicture() const { return picture_.region(picture_.bounds()).withScale(scale_); }

}  // namespace quorlith
