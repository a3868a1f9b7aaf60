/*
 * Wraps Qt's painting for the generator tools. Each drawing function makes a transparent
 * premultiplied QImage of points × scale pixels, paints into it with a QPainter that works in
 * points, and copies the pixels row by row into a platform Image that carries the same scale.
 * svgIcon fits an SVG drawing into that surface and then repaints its coverage in one tint.
 * writePicture reports failures on standard error. GraphicsSession owns the QGuiApplication that
 * the painting and fonts run under.
 */
#include "resources/tools/paint_kit.h"

#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <QSvgRenderer>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace quorlith::art {
namespace {

// Qt takes float components here, so each platform channel is narrowed from double on the way in.
QColor qcolor(Color c) { return QColor::fromRgbF(float(c.red), float(c.green), float(c.blue), float(c.alpha)); }

QImage surface(Size points, double scale) {
  // Rounds points × scale to whole pixels and never goes below 1 × 1, so a zero size still gives a
  // valid image. For example, 40 points at scale 3 gives 120 pixels.
  QImage image(std::max(1, int(std::lround(points.width * scale))), std::max(1, int(std::lround(points.height * scale))),
               QImage::Format_ARGB32_Premultiplied);
  // A freshly constructed QImage holds uninitialised memory, so it is cleared to transparent
  // before anything is drawn.
  image.fill(Qt::transparent);
  return image;
}

// Copies the pixels into a platform Image: both are premultiplied 0xAARRGGBB in native order.
Image toImage(const QImage& source, double scale) {
  // Converts in case a caller passes another format. Copying one scanline at a time follows Qt's
  // row pointers instead of assuming the rows are contiguous.
  QImage image = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  std::vector<uint32_t> pixels(static_cast<size_t>(image.width()) * image.height());
  for (int y = 0; y < image.height(); ++y)
    std::memcpy(pixels.data() + static_cast<size_t>(y) * image.width(), image.constScanLine(y),
                static_cast<size_t>(image.width()) * 4);
  return Image::fromPixels(image.width(), image.height(), std::move(pixels), scale);
}

// Gradient coordinates are in points, so the painter is scaled. The rectangle is the pixel size
// divided back into points, so it covers every pixel even where rounding in surface() moved the
// size.
void fillWith(QImage& image, double scale, QGradient& gradient, const std::vector<GradientStop>& stops) {
  for (const GradientStop& stop : stops) gradient.setColorAt(stop.at, qcolor(stop.color));
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.scale(scale, scale);
  painter.fillRect(QRectF(0, 0, image.width() / scale, image.height() / scale), gradient);
}

}  // namespace

Image linearGradient(Size points, double scale, Point from, Point to, const std::vector<GradientStop>& stops) {
  QImage image = surface(points, scale);
  QLinearGradient gradient(from.x, from.y, to.x, to.y);
  fillWith(image, scale, gradient, stops);
  return toImage(image, scale);
}

Image radialGradient(Size points, double scale, Point centre, double radius, const std::vector<GradientStop>& stops) {
  QImage image = surface(points, scale);
  QRadialGradient gradient(centre.x, centre.y, radius);
  fillWith(image, scale, gradient, stops);
  return toImage(image, scale);
}

Result<Image> svgIcon(const std::filesystem::path& file, Size points, double scale, Color tint) {
  QSvgRenderer renderer(QString::fromStdString(file.string()));
  if (!renderer.isValid()) return Error{"cannot read the SVG drawing " + file.string()};
  QImage image = surface(points, scale);
  QSizeF art = renderer.defaultSize();
  // The smaller of the two ratios keeps the aspect. For example, a 16 × 24 drawing in a 120 × 120
  // surface gets fit 5, becomes 80 × 120 and is shifted 20 pixels right to centre it.
  double fit = std::min(image.width() / art.width(), image.height() / art.height());
  QRectF box((image.width() - art.width() * fit) / 2, (image.height() - art.height() * fit) / 2, art.width() * fit,
             art.height() * fit);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  renderer.render(&painter, box);
  // Whatever colour the drawing used, keep its coverage and paint it in the tint.
  painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
  // With SourceIn, each pixel becomes the tint scaled by the coverage already painted, so
  // transparent parts stay transparent.
  painter.fillRect(image.rect(), qcolor(tint));
  // The painter must finish before toImage reads the pixels.
  painter.end();
  return toImage(image, scale);
}

struct GraphicsSession::Impl {
  std::optional<QGuiApplication> app;
};

GraphicsSession::GraphicsSession(int& argc, char** argv) : impl_(new Impl) {
  // The last argument 0 leaves an already set QT_QPA_PLATFORM alone. This has to happen before the
  // application is constructed on the next line.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // QGuiApplication keeps the argc reference and argv, so both must stay valid for as long as the
  // session lives.
  impl_->app.emplace(argc, argv);
}

// Deleting Impl destroys the application, which is why the session must outlive all painting.
GraphicsSession::~GraphicsSession() { delete impl_; }

bool writePicture(const std::filesystem::path& file, const Result<Image>& picture, ImageFormat format,
                  double quality) {
  // An image that could not be made is reported with the file name as prefix and nothing is
  // written.
  if (!picture) {
    std::fprintf(stderr, "%s: %s\n", file.string().c_str(), picture.error().message.c_str());
    return false;
  }
  if (auto written = picture->writeFile(file, format, quality); !written) {
    std::fprintf(stderr, "%s: %s\n", file.string().c_str(), written.error().message.c_str());
    return false;
  }
  return true;
}

}  // namespace quorlith::art
