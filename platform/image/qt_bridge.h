#pragma once
// For platform/ implementation files only: the Qt objects behind Image and BitmapContext, so the
// renderer and the text engine can paint with QPainter without copying pixels. Never include it
// from a header or from outside platform/.

#include <QImage>
#include <QPainter>

#include "platform/image/bitmap_context.h"
#include "platform/image/image.h"

namespace quorlith {

struct Image::Impl {
  QImage image;  // always QImage::Format_ARGB32_Premultiplied
  double scale = 1;
};

// The picture's pixels as a QImage (shared, not copied). A null Image gives a null QImage.
const QImage& qimageOf(const Image& image);
// Wraps a QImage (converted to premultiplied ARGB32 when it is not already).
Image imageFromQImage(QImage image, double scale = 1);
// The painter of a context, already set up so that one unit is one point.
QPainter& painterOf(BitmapContext& context);

}  // namespace quorlith
