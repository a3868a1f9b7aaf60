/*
 * Builds one-page PDF files in a memory buffer through Qt's PDF writer. Each entry point checks
 * the page size, sets up an exact, margin-free page in points and paints on it. pdfOfView renders
 * the view to a picture and passes it to pdfOfPicture, while pdfOfDrawing hands a context on the
 * writer to the caller's drawing function. Bytes are copied out only after the writer and its
 * painter have gone out of scope.
 */
#include "platform/render/pdf_document.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include "platform/image/qt_bridge.h"
#include "platform/render/renderer.h"

namespace quorlith {
namespace {

Result<void> checkPage(Size page) {
  // Written as !(x > 0) so that NaN, zero and negative sides are all refused.
  if (!(page.width > 0) || !(page.height > 0)) return Error{"a PDF page needs a width and a height"};
  if (page.width > kMaxPdfPageSide || page.height > kMaxPdfPageSide)
    return Error{"a PDF page side cannot be above " + std::to_string(int(kMaxPdfPageSide)) + " points"};
  return {};
}

// One page of `page` points with no margins, one painter unit a point.
void setUpPage(QPdfWriter& writer, Size page) {
  writer.setCreator("Quorlith");
  // An exact size: a page close to a paper size must not snap to it.
  writer.setPageLayout(QPageLayout(
      QPageSize(QSizeF(page.width, page.height), QPageSize::Point, QString(), QPageSize::ExactMatch),
      QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Point));
  // At 72 dots an inch, one painter unit is one point, matching the layout in points.
  writer.setResolution(72);
}

}  // namespace

Result<std::vector<std::uint8_t>> pdfOfDrawing(Size page, double rasterScale,
                                               const std::function<void(BitmapContext&)>& draw) {
  if (auto fits = checkPage(page); !fits) return fits.error();
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  {
    QPdfWriter writer(&buffer);
    setUpPage(writer, page);
    std::unique_ptr<BitmapContext> context = contextOnDevice(writer, page, rasterScale);
    if (!context) return Error{"the PDF page could not be started"};
    draw(*context);
    // Ending the painter finishes the page; a failure here means the PDF is incomplete.
    if (!painterOf(*context).end()) return Error{"the PDF page could not be finished"};
  }
  // An empty buffer means no usable file came out even though painting reported success.
  if (bytes.isEmpty()) return Error{"the PDF writer produced nothing"};
  return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

Result<std::vector<std::uint8_t>> pdfOfPicture(const Image& picture, Size page) {
  if (picture.isNull()) return Error{"there is no picture to put on the PDF page"};
  if (auto fits = checkPage(page); !fits) return fits.error();

  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  {
    QPdfWriter writer(&buffer);
    setUpPage(writer, page);
    QPainter painter;
    if (!painter.begin(&writer)) return Error{"the PDF page could not be started"};
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // A picture without alpha goes in as plain RGB, so the page carries no soft mask.
    const QImage& pixels = qimageOf(picture);
    // Qt converts to RGB32 only when the picture has no alpha, so an opaque picture is written
    // without a soft mask.
    const QImage placed = picture.hasAlphaChannel() ? pixels : pixels.convertToFormat(QImage::Format_RGB32);
    // The picture is stretched over the whole page, so a 1000×1000 picture on a 612×792 page is
    // scaled unevenly, without resampling in the file.
    painter.drawImage(QRectF(0, 0, page.width, page.height), placed);
    if (!painter.end()) return Error{"the PDF page could not be finished"};
  }
  if (bytes.isEmpty()) return Error{"the PDF writer produced nothing"};
  return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

Result<std::vector<std::uint8_t>> pdfOfView(const View& view, double scale) {
  const Size page = view.bounds().size;
  if (auto fits = checkPage(page); !fits) return fits.error();
  // The size is checked before rendering, so a bad page fails without the cost of drawing the
  // view.
  return pdfOfPicture(renderView(view, scale), page);
}

}  // namespace quorlith
