/*
 * Works out where the picture sits in the bounds for the content mode. The picture is either
 * stretched to fill, scaled to fit or fill around the centre, or kept at its own size and pinned
 * by place.
 */
#include "platform/view/image_view.h"

#include <algorithm>

namespace quorlith {

// Picture views take no touches until someone enables them, as on the phone.
ImageView::ImageView() { setUserInteractionEnabled(false); }

ImageView::ImageView(const Rect& frame) : View(frame) { setUserInteractionEnabled(false); }

// A null image gives a zero-size frame.
ImageView::ImageView(Image image) : View(Rect{{0, 0}, image.isNull() ? Size{} : image.size()}) {
  setUserInteractionEnabled(false);
  image_ = std::move(image);
}

void ImageView::setImage(Image image) {
  image_ = std::move(image);
  setNeedsDisplay();
}

Rect ImageView::imageRect() const {
  const Rect& b = bounds();
  if (image_.isNull()) return b;
  Size picture = image_.size();
  ContentMode mode = contentMode();
  if (mode == ContentMode::ScaleToFill || mode == ContentMode::Redraw) return b;
  if (mode == ContentMode::ScaleAspectFit || mode == ContentMode::ScaleAspectFill) {
    // A picture with no area would divide by zero, so it becomes an empty rect at the centre
    // point.
    if (picture.width <= 0 || picture.height <= 0) return {b.center(), {0, 0}};
    double sx = b.width() / picture.width, sy = b.height() / picture.height;
    // E.g. bounds 200×100 and picture 400×100: fit uses scale 0.5 for a 200×50 rect at y 25; fill
    // uses scale 1 for a 400×100 rect at x −100.
    double s = mode == ContentMode::ScaleAspectFit ? std::min(sx, sy) : std::max(sx, sy);
    Size fitted{picture.width * s, picture.height * s};
    return {{b.midX() - fitted.width / 2, b.midY() - fitted.height / 2}, fitted};
  }
  // The remaining modes keep the picture's size and pin it to an edge, a corner or the centre.
  auto place = [](double start, double length, double size, int side) {
    // Side −1 keeps the start, +1 puts the picture's end at the far edge, and 0 centres it: a
    // width of 100 with a 40-wide picture gives 0, 60 or 30.
    return side < 0 ? start : side > 0 ? start + length - size : start + (length - size) / 2;
  };
  int h = 0, v = 0;
  switch (mode) {
    case ContentMode::Top: v = -1; break;
    case ContentMode::Bottom: v = 1; break;
    case ContentMode::Left: h = -1; break;
    case ContentMode::Right: h = 1; break;
    case ContentMode::TopLeft: h = -1; v = -1; break;
    case ContentMode::TopRight: h = 1; v = -1; break;
    case ContentMode::BottomLeft: h = -1; v = 1; break;
    case ContentMode::BottomRight: h = 1; v = 1; break;
    // Center and every mode not listed leave both sides at 0, which centres the picture.
    default: break;
  }
  return {{place(b.minX(), b.width(), picture.width, h), place(b.minY(), b.height(), picture.height, v)}, picture};
}

}  // namespace quorlith
