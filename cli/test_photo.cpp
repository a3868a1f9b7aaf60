/*
 * Paints an opaque landscape in layers: a banded sky, then a disc, then two hill paths, each drawn
 * over the one before.
 */
#include "cli/test_photo.h"

#include <algorithm>

#include "platform/image/bitmap_context.h"

namespace quorlith::cli {

Image makeTestPhoto(int width, int height) {
  // Sizes below 1 become 1, so a zero or negative request still gives a 1x1 image.
  const double w = std::max(1, width), h = std::max(1, height);
  BitmapContext ctx({w, h}, 1, Opacity::Opaque);
  const int bands = 24;
  for (int i = 0; i < bands; ++i) {
    const double t = i / double(bands - 1);
    // Each band is one point taller than its share so no gap shows between bands; with h = 240,
    // band 3 spans y 30 to 41.
    ctx.fillRect(Rect::make(0, h * i / bands, w, h / bands + 1),
                 Color::rgba(0.35 + 0.45 * t, 0.6 + 0.3 * t, 0.95, 1));
  }
  Path sun;
  sun.addEllipse(Rect::make(w * 0.68, h * 0.12, std::min(w, h) * 0.2, std::min(w, h) * 0.2));
  ctx.fillPath(sun, Color::fromRGB(0xFFC83D));
  Path farHill;
  farHill.moveTo({0, h * 0.75});
  farHill.quadTo({w * 0.3, h * 0.45}, {w * 0.65, h * 0.7});
  farHill.lineTo({w, h * 0.62});
  farHill.lineTo({w, h});
  farHill.lineTo({0, h});
  farHill.close();
  ctx.fillPath(farHill, Color::fromRGB(0x5E9E4B));
  Path nearHill;
  nearHill.moveTo({0, h * 0.9});
  nearHill.quadTo({w * 0.55, h * 0.62}, {w, h * 0.88});
  nearHill.lineTo({w, h});
  nearHill.lineTo({0, h});
  nearHill.close();
  ctx.fillPath(nearHill, Color::fromRGB(0x3D7A34));
  return ctx.takeImage();
}

}  // namespace quorlith::cli
