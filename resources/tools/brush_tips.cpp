/*
 * Turns brush-tip files into single-channel coverage masks and fits them into square pictures.
 * readBrushTip reads a file up to a size cap and passes its bytes to decodeBrushTip, which picks a
 * decoder by extension. decodeGbr reads .gbr brushes; decodeGih skips an image hose's two text
 * lines and decodes its first frame as a brush; decodePngTip derives coverage from darkness and
 * alpha. squareMask then crops a mask to its painted area and scales it, centred, into a
 * black-on-transparent square.
 */
#include "resources/tools/brush_tips.h"

#include <QtGui/QPainter>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/files/file_reader.h"

namespace quorlith::art {
namespace {

// Passed as the read limit to readWholeFile: 32 shifted left 20 is 33,554,432 bytes.
constexpr size_t kMaxTipBytes = size_t{32} << 20;
// Capping each side keeps width times height times depth at most 268,435,456 and the int casts for
// QImage in range.
constexpr uint32_t kMaxTipSide = 8192;

uint32_t bigEndian(std::span<const uint8_t> bytes, size_t at) {
  // Reads the four bytes at `at` as a big-endian unsigned value; the caller has already checked
  // the length, so bytes 0 to 19 exist.
  return uint32_t{bytes[at]} << 24 | uint32_t{bytes[at + 1]} << 16 | uint32_t{bytes[at + 2]} << 8 | bytes[at + 3];
}

// One .gbr brush starting at `bytes`; `used` receives how many bytes it took (header and pixels).
Result<QImage> decodeGbr(std::span<const uint8_t> bytes, size_t& used) {
  if (bytes.size() < 20) return Error{"brush header cut short"};
  const uint32_t headerSize = bigEndian(bytes, 0), version = bigEndian(bytes, 4);
  const uint32_t width = bigEndian(bytes, 8), height = bigEndian(bytes, 12), depth = bigEndian(bytes, 16);
  if (version < 1 || version > 3) return Error{"brush version " + std::to_string(version) + " unknown"};
  if (width == 0 || height == 0 || width > kMaxTipSide || height > kMaxTipSide) return Error{"brush size out of range"};
  if (depth != 1 && depth != 4) return Error{"brush depth " + std::to_string(depth) + " not read"};
  // headerSize is checked against the buffer before the next test subtracts it, so the
  // remaining-length comparison cannot wrap.
  if (headerSize < 20 || headerSize > bytes.size()) return Error{"brush header size out of range"};
  // For a 64 by 64 RGBA tip this is 16,384 bytes, which must all fit after the header.
  const size_t pixels = size_t{width} * height * depth;
  if (pixels > bytes.size() - headerSize) return Error{"brush pixels cut short"};
  QImage mask(int(width), int(height), QImage::Format_Alpha8);
  const uint8_t* data = bytes.data() + headerSize;
  for (uint32_t y = 0; y < height; ++y) {
    uchar* row = mask.scanLine(int(y));
    for (uint32_t x = 0; x < width; ++x) {
      const size_t at = (size_t{y} * width + x) * depth;
      row[x] = depth == 1 ? data[at] : data[at + 3];  // greyscale tips store coverage; RGBA ones their alpha
    }
  }
  // `used` covers header plus pixels, so a caller can step to whatever follows; both callers here
  // discard it.
  used = headerSize + pixels;
  return mask;
}

// An image hose: its name line and its parameter line, then its frames; the first frame serves.
Result<QImage> decodeGih(std::span<const uint8_t> bytes) {
  size_t at = 0;
  for (int line = 0; line < 2; ++line) {
    // Each pass skips one newline-terminated line; two passes land on the first frame's brush
    // header.
    const auto end = std::find(bytes.begin() + long(at), bytes.end(), uint8_t{'\n'});
    if (end == bytes.end()) return Error{"image hose header cut short"};
    at = size_t(end - bytes.begin()) + 1;
  }
  size_t used = 0;
  return decodeGbr(bytes.subspan(at), used);
}

// A PNG tip: dark paints on a light ground, and transparency leaves the paper too.
Result<QImage> decodePngTip(std::span<const uint8_t> bytes) {
  QImage image;
  if (!image.loadFromData(bytes.data(), int(bytes.size()), "PNG")) return Error{"not a PNG picture"};
  if (image.width() > int(kMaxTipSide) || image.height() > int(kMaxTipSide)) return Error{"PNG tip too large"};
  image = image.convertToFormat(QImage::Format_ARGB32);
  QImage mask(image.size(), QImage::Format_Alpha8);
  for (int y = 0; y < image.height(); ++y) {
    const auto* in = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    uchar* out = mask.scanLine(y);
    // Coverage is darkness times alpha: opaque black gives 255, white gives 0, and mid grey 128 at
    // alpha 128 gives 127 * 128 / 255 = 63.
    for (int x = 0; x < image.width(); ++x) out[x] = uchar((255 - qGray(in[x])) * qAlpha(in[x]) / 255);
  }
  return mask;
}

}  // namespace

Result<QImage> decodeBrushTip(std::span<const uint8_t> bytes, const std::string& extension) {
  // Matches the extension exactly, dot and case included, as path::extension returns it.
  if (extension == ".gbr") {
    size_t used = 0;
    return decodeGbr(bytes, used);
  }
  if (extension == ".gih") return decodeGih(bytes);
  if (extension == ".png") return decodePngTip(bytes);
  return Error{"brush tips of type " + extension + " are not read"};
}

Result<QImage> readBrushTip(const std::filesystem::path& file) {
  Result<std::vector<uint8_t>> bytes = readWholeFile(file, kMaxTipBytes);
  if (!bytes) return Error{file.string() + ": " + bytes.error().message};
  Result<QImage> tip = decodeBrushTip(*bytes, file.extension().string());
  // Both errors gain the file path as a prefix, so a failing tip among many can be traced to its
  // file.
  if (!tip) return Error{file.string() + ": " + tip.error().message};
  return tip;
}

QImage squareMask(const QImage& mask, int pixels, double margin) {
  QImage alpha = mask.convertToFormat(QImage::Format_Alpha8);
  // The bounding box of what paints, ignoring the faint noise some tips carry near their edges.
  int left = alpha.width(), top = alpha.height(), right = -1, bottom = -1;
  for (int y = 0; y < alpha.height(); ++y) {
    const uchar* row = alpha.constScanLine(y);
    for (int x = 0; x < alpha.width(); ++x) {
      // Values under 8 count as empty; if nothing reaches 8, the function returns a fully
      // transparent square.
      if (row[x] < 8) continue;
      left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
    }
  }
  QImage square(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
  square.fill(Qt::transparent);
  if (right < 0) return square;
  const QRect painted(left, top, right - left + 1, bottom - top + 1);
  // `margin` is a fraction of the side: 256 pixels with margin 0.1 leave 204.8, so a 100 by 50
  // painted box scales by 2.048 to 204.8 by 102.4 and sits 25.6 from the left and 76.8 from the
  // top.
  const double room = pixels * (1 - 2 * margin);
  const double fit = room / std::max(painted.width(), painted.height());
  const QSizeF size(painted.width() * fit, painted.height() * fit);
  QImage black(alpha.size(), QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < alpha.height(); ++y) {
    const uchar* in = alpha.constScanLine(y);
    auto* out = reinterpret_cast<QRgb*>(black.scanLine(y));
    // Each pixel becomes black with the mask value as alpha, so only the tip's shape carries over.
    for (int x = 0; x < alpha.width(); ++x) out[x] = qRgba(0, 0, 0, in[x]);
  }
  QPainter painter(&square);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.setRenderHint(QPainter::Antialiasing);
  // Draws only the painted source rectangle, so cropping and scaling happen in one smoothed draw.
  painter.drawImage(QRectF(QPointF((pixels - size.width()) / 2, (pixels - size.height()) / 2), size), black, painted);
  return square;
}

}  // namespace quorlith::art
