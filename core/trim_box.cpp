/*
 * Finds the bounding box of pixels whose alpha byte is non-zero by scanning each row from both
 * ends. It cuts pictures to a box through the image's own cropping, always returning scale 1.
 */
#include "core/trim_box.h"

#include <algorithm>
#include <cmath>

namespace quorlith {

Rect cropRectForImage(const Image& image) {
  if (image.isNull()) return {};
  const int width = image.pixelWidth(), height = image.pixelHeight();
  int minX = width, minY = height, maxX = -1, maxY = -1;
  for (int y = 0; y < height; ++y) {
    const uint32_t* row = image.scanLine(y);
    int first = 0;
    while (first < width && (row[first] >> 24) == 0) ++first;
    if (first == width) continue;
    int last = width - 1;
    while ((row[last] >> 24) == 0) --last;
    minX = std::min(minX, first);
    maxX = std::max(maxX, last);
    minY = std::min(minY, y);
    // Rows go downward, so the last row with a visible pixel is the bottom edge.
    maxY = y;
  }
  // maxX stays -1 only when no row had a visible pixel; a clear 10 by 4 picture gives origin (10,
  // 4) and size (-10, -4).
  if (maxX < 0) return Rect::make(width, height, -width, -height);
  return Rect::make(minX, minY, maxX - minX + 1, maxY - minY + 1);
}

Image cropImage(const Image& image, const Rect& rect) {
  if (image.isNull() || rect.size.width <= 0 || rect.size.height <= 0) return image.withScale(1);
  Rect box = rect.integral();
  PixelRect pixels{static_cast<int>(box.origin.x), static_cast<int>(box.origin.y),
                   static_cast<int>(box.size.width), static_cast<int>(box.size.height)};
  return image.cropped(pixels).withScale(1);
}

std::unique_ptr<BitmapContext> newARGBBitmapContextFromImage(const Image& image) {
  if (image.isNull()) return nullptr;
  Size size{static_cast<double>(image.pixelWidth()), static_cast<double>(image.pixelHeight())};
  // At scale 1 one point is one pixel, so the surface has the picture's pixel dimensions.
  auto context = std::make_unique<BitmapContext>(size, 1, Opacity::Transparent);
  context->drawImage(image, Rect{{0, 0}, size});
  return context;
}

}  // namespace quorlith
