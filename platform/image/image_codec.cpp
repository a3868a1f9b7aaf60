// Reading and writing picture files: PNG through our own codec (png_codec.h), JPEG and whatever
// else the system's image readers know through Qt, with a size guard so a hostile header cannot
// make us allocate gigabytes.
#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <algorithm>
#include <cmath>
#include <mutex>
#include <optional>
#include <string>

#include "platform/files/file_writer.h"
#include "platform/image/image.h"
#include "platform/image/image_source.h"
#include "platform/image/png_codec.h"
#include "platform/image/qt_bridge.h"

namespace quorlith {

namespace {

constexpr int kMaxSide = 16384;
// The largest picture we accept (kMaxSide²) in 32-bit pixels, in megabytes, so the reader's own
// guard agrees with ours instead of refusing photos we would take.
constexpr int kAllocationLimitMb = kMaxSide / 1024 * kMaxSide / 1024 * 4;

bool rotatesQuarterTurn(QImageIOHandler::Transformations t) {
  return t.testFlag(QImageIOHandler::TransformationRotate90);
}

// The size the header declares, after the orientation the file asks for.
QSize declaredSize(QImageReader& reader) {
  QSize size = reader.size();
  if (size.isValid() && rotatesQuarterTurn(reader.transformation())) size.transpose();
  return size;
}

std::optional<Error> refuseOversized(QSize size) {
  if (!size.isValid()) return std::nullopt;
  return refuseOversizedPicture(size.width(), size.height());
}

void prepareReader(QImageReader& reader) {
  static std::once_flag once;
  std::call_once(once, [] { QImageReader::setAllocationLimit(kAllocationLimitMb); });
  reader.setAutoTransform(true);  // photos taken sideways come out upright, as the camera meant
  reader.setDecideFormatFromContent(true);
}

// The JPEG reader shows a file cut short as a picture greyed out from where the data ends. A whole
// file ends its last scan (marker FFDA) with the end-of-image marker FFD9; an embedded thumbnail
// has its own pair earlier on, so only the order of the last ones tells.
bool jpegLooksCutShort(std::span<const uint8_t> bytes) {
  std::ptrdiff_t lastScan = -1, lastEnd = -1;
  for (size_t i = 0; i + 1 < bytes.size(); ++i) {
    if (bytes[i] != 0xFF) continue;
    if (bytes[i + 1] == 0xDA) lastScan = static_cast<std::ptrdiff_t>(i);
    if (bytes[i + 1] == 0xD9) lastEnd = static_cast<std::ptrdiff_t>(i);
  }
  return lastEnd < lastScan || lastEnd < 0;
}

Result<Image> decodeFrom(QIODevice& device, std::span<const uint8_t> bytes, double scale) {
  QImageReader reader(&device);
  prepareReader(reader);
  if (!reader.canRead()) return Error{"not a picture the app can read (PNG or JPEG expected)"};
  if (auto refusal = refuseOversized(declaredSize(reader))) return *refusal;
  if (reader.format() == "jpeg" && jpegLooksCutShort(bytes)) return Error{"the picture data is cut short"};
  QImage image;
  if (!reader.read(&image) || image.isNull()) {
    return Error{"the picture data is damaged (" + reader.errorString().toStdString() + ")"};
  }
  if (auto refusal = refuseOversized(image.size())) return *refusal;
  return imageFromQImage(std::move(image), scale);
}

Result<PixelRect> headerSize(QIODevice& device) {
  QImageReader reader(&device);
  prepareReader(reader);
  QSize size = reader.canRead() ? declaredSize(reader) : QSize();
  if (!size.isValid() || size.isEmpty()) return Error{"not a picture the app can read"};
  return PixelRect{0, 0, size.width(), size.height()};
}

// What goes into a JPEG file: no alpha, every pixel as it shows over black.
QImage jpegEncodable(const Image& image) {
  const QImage& source = qimageOf(image);
  QImage rgb(source.size(), QImage::Format_RGB32);
  for (int y = 0; y < source.height(); ++y) {
    auto* in = reinterpret_cast<const uint32_t*>(source.constScanLine(y));
    auto* out = reinterpret_cast<uint32_t*>(rgb.scanLine(y));
    for (int x = 0; x < source.width(); ++x) out[x] = in[x] | 0xFF000000u;  // over black
  }
  return rgb;
}

}  // namespace

std::optional<Error> refuseOversizedPicture(int64_t width, int64_t height) {
  // Both sides within kMaxSide keeps the pixel count within kMaxSide² as well.
  if (width > kMaxSide || height > kMaxSide) {
    return Error{"the picture is too large (" + std::to_string(width) + " × " + std::to_string(height) +
                 " pixels; at most " + std::to_string(kMaxSide) + " on a side)"};
  }
  return std::nullopt;
}

Result<Image> Image::decode(std::span<const uint8_t> bytes, double scale) {
  if (bytes.empty()) return Error{"the picture data is empty"};
  if (encodedFormatOf(bytes) == ImageFormat::Png) return decodePng(bytes, scale);
  QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()),
                                            static_cast<qsizetype>(bytes.size()));
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  return decodeFrom(buffer, bytes, scale);
}

Result<Image> Image::decodeFile(const std::filesystem::path& path, double scale, LinkPolicy links) {
  auto bytes = readWholeFile(path, kMaxFileBytes, links);
  if (!bytes) return bytes.error();
  auto image = decode(*bytes, scale);
  if (!image) return Error{path.string() + ": " + image.error().message};
  return image;
}

Result<PixelRect> Image::probe(std::span<const uint8_t> bytes) {
  if (encodedFormatOf(bytes) == ImageFormat::Png) {
    Result<PixelRect> header = probePng(bytes);
    if (!header || header->width == 0 || header->height == 0) return Error{"not a picture the app can read"};
    return header;
  }
  QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()),
                                            static_cast<qsizetype>(bytes.size()));
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  return headerSize(buffer);
}

Result<PixelRect> Image::probeFile(const std::filesystem::path& path, LinkPolicy links) {
  // The header is read through the descriptor that was checked, never by name again.
  Result<OpenFile> opened = OpenFile::open(path, links);
  if (!opened) return opened.error();
  if (opened->size() > kMaxFileBytes) return Error{path.string() + ": too large to be a picture the app reads"};
  QFile file;
  if (!file.open(opened->descriptor(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle)) {
    return Error{"cannot open " + path.string() + ": " + file.errorString().toStdString()};
  }
  Result<PixelRect> header = headerSize(file);
  if (!header) return Error{path.string() + ": " + header.error().message};
  return header;
}

Result<std::vector<uint8_t>> Image::encode(ImageFormat format, double quality) const {
  if (isNull()) return Error{"there is no picture to encode"};
  if (format == ImageFormat::Png) {
    Result<EncodedPng> png = encodePng(*this);
    if (!png) return png.error();
    return std::vector<uint8_t>(png->bytes().begin(), png->bytes().end());
  }
  QByteArray data;
  QBuffer buffer(&data);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "jpeg");
  double q = std::isfinite(quality) ? std::clamp(quality, 0.0, 1.0) : 1.0;
  writer.setQuality(static_cast<int>(std::lround(q * 100)));
  if (!writer.write(jpegEncodable(*this))) {
    return Error{"cannot encode the picture as JPEG: " + writer.errorString().toStdString()};
  }
  return std::vector<uint8_t>(data.begin(), data.end());
}

Result<void> Image::writeFile(const std::filesystem::path& path, ImageFormat format, double quality) const {
  // The file appears whole or not at all: a temporary beside it is renamed over it at the end.
  if (format == ImageFormat::Png) {
    Result<EncodedPng> png = encodePng(*this);  // written from its own buffer, not copied first
    if (!png) return png.error();
    return writeFileAtomically(path, png->bytes());
  }
  auto bytes = encode(format, quality);
  if (!bytes) return bytes.error();
  return writeFileAtomically(path, *bytes);
}

}  // namespace quorlith
