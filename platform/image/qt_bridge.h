#pragma once
// For platform/ implementation files only: the Qt objects behind Image and BitmapContext, so the
// renderer and the text engine can paint with QPainter without copying pixels. Never include it
// from a header or from outside platform/.

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <functional>
#include <memory>

#include "platform/image/bitmap_context.h"
#include "platform/image/image.h"

namespace quorlith {

// Encodings of a picture's pixels made earlier (image_source.h), shared by the Impls that share
// the pixels; every new Impl starts with an empty one.
struct RememberedEncodings;
std::shared_ptr<RememberedEncodings> rememberedEncodingsForNewPixels();

struct Image::Impl {
  QImage image;  // always QImage::Format_ARGB32_Premultiplied, device pixel ratio 1
  double scale = 1;
  AlphaChannel alpha = AlphaChannel::Present;
  // The file the pixels were decoded from (image_source.h); new pixels get a new Impl without it.
  std::shared_ptr<const std::vector<uint8_t>> source;
  std::shared_ptr<RememberedEncodings> encodings = rememberedEncodingsForNewPixels();
};

// The picture's pixels as a QImage (shared, not copied). A null Image gives a null QImage.
const QImage& qimageOf(const Image& image);
// Wraps a QImage (converted to premultiplied ARGB32 when it is not already); its alpha channel
// is kept from the QImage's format. A QImage still being painted is copied first.
Image imageFromQImage(QImage image, double scale = 1);
// Wraps the pixels of an opaque surface: every pixel made opaque (what was see-through shows
// black), no alpha channel.
Image imageFromOpaqueSurface(QImage image, double scale = 1);
// The same outline as a QPainterPath.
QPainterPath qpathOf(const Path& path);
// The painter of a context, already set up so that one unit is one point: its surface reports
// 72 dots per inch, so a QFont of n points (or n pixels) comes out n points tall, n × scale pixels.
// Painting straight on it ignores the context's shadow; see paintWithContextShadow.
QPainter& painterOf(BitmapContext& context);
// A context that paints on `device` (a PDF page) in points, the device's top left at the origin.
// The device must count 72 dots per inch and outlive the context; pictures keep all their pixels,
// and what has to be made as a picture (a shadow, a faded layer) is made at `rasterScale` pixels a
// point. Null when the device cannot be painted on.
std::unique_ptr<BitmapContext> contextOnDevice(QPaintDevice& device, Size sizeInPoints, double rasterScale);
// Only the shadow that `paint` would cast with the context's current shadow (nothing without one).
void castContextShadow(BitmapContext& context, const Rect& reach, const std::function<void(QPainter&)>& paint);
// Runs `paint` on the context's painter, first casting the context's current shadow (if any) from
// what `paint` draws. `reach` bounds the drawing in the current user space.
void paintWithContextShadow(BitmapContext& context, const Rect& reach,
                            const std::function<void(QPainter&)>& paint);

}  // namespace quorlith
