// PNG writing and reading of 3500 × 3500 pictures (the largest canvas) against floors measured in
// the same iteration:
//   encode/NAME  ours (Image::encode) over the floor: the same filtered rows compressed by zlib at
//                level 4 in one stream on one core, which any writer at that level has to do
//                ("x_floor"); the sizes, ours over that stream's ("bytes_vs_floor") and over what Qt's
//                writer (libpng) made at the app's former setting, quality 50 = zlib level 4
//                ("bytes_vs_before"), and that writer's time ("before_x_floor").
//   decode/NAME  ours (Image::decode, premultiplied pixels in an Image) over a bare libspng decode
//                to RGBA bytes ("x_floor"); Qt's reader, the former path, as "before_x_floor".
// Pictures: "photo" (the file $QUORLITH_BENCH_PICTURE when set, else smooth waves with grain),
// "artwork" (flat colours, ramps and soft-edged shapes, opaque) and "layer" (a soft disc and
// stripes on a transparent ground).
#include <benchmark/benchmark.h>
#include <spng.h>
#include <zlib.h>

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/image/image.h"

namespace quorlith {
namespace {

constexpr int kSide = 3500;

double millisecondsOf(const std::function<void()>& work) {
  auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

Image generated(const std::string& name) {
  std::vector<uint32_t> pixels(static_cast<size_t>(kSide) * kSide);
  uint32_t grain = 17;
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      double u = x / double(kSide), v = y / double(kSide);
      grain = grain * 1664525u + 1013904223u;
      Color c;
      if (name == "photo") {
        double g = ((grain >> 24) % 9 - 4) / 255.0;
        c = Color::rgba(0.5 + 0.45 * std::sin(7 * u + 3 * v) + g, 0.5 + 0.45 * std::sin(5 * v - 2 * u) + g,
                        0.5 + 0.45 * std::sin(11 * (u + v)) + g, 1);
      } else if (name == "artwork") {
        double d = std::hypot(u - 0.5, v - 0.45);
        double disc = std::clamp((0.3 - d) * 400, 0.0, 1.0);
        bool band = v > 0.75 && v < 0.88;
        c = Color::rgba(band ? 0.8 : 0.2 + 0.6 * v * (1 - disc) + disc, band ? 0.13 : 0.4 + 0.4 * v * (1 - disc) + disc,
                        band ? 0.27 : 0.8 - 0.3 * v * (1 - disc) + disc, 1);
      } else {
        double d = std::hypot(u - 0.5, v - 0.5);
        double disc = std::clamp((0.38 - d) * 300, 0.0, 1.0);
        bool stripe = (x / 90) % 4 == 0 && v > 0.1 && v < 0.3;
        c = stripe ? Color::rgba(0, 0, 0, 1) : Color::rgba(0.13, 0.67, 0.27, 0.75 * disc);
      }
      pixels[static_cast<size_t>(y) * kSide + x] = c.premultipliedArgb();
    }
  Image image = Image::fromPixels(kSide, kSide, std::move(pixels));
  if (name == "artwork") return *Image::decode(*image.encode(ImageFormat::Jpeg, 1));  // opaque: no alpha channel
  return image;
}

const Image& picture(const std::string& name) {
  static std::map<std::string, Image> made;
  if (auto found = made.find(name); found != made.end()) return found->second;
  Image image;
  if (const char* file = std::getenv("QUORLITH_BENCH_PICTURE"); file && name == "photo") image = *Image::decodeFile(file);
  if (image.isNull()) image = generated(name);
  return made.emplace(name, image).first->second;
}

// The filtered rows inside a PNG file (its IDAT data inflated): what any writer at zlib level 4
// has to compress, whatever it does before.
std::vector<uint8_t> filteredRows(const std::vector<uint8_t>& png, size_t rawSize) {
  std::vector<uint8_t> stream;
  for (size_t at = 8; at + 12 <= png.size();) {
    const size_t length = (size_t(png[at]) << 24) | (size_t(png[at + 1]) << 16) | (size_t(png[at + 2]) << 8) | png[at + 3];
    if (std::memcmp(&png[at + 4], "IDAT", 4) == 0) stream.insert(stream.end(), &png[at + 8], &png[at + 8] + length);
    at += 12 + length;
  }
  std::vector<uint8_t> rows(rawSize);
  uLongf size = rows.size();
  uncompress(rows.data(), &size, stream.data(), stream.size());
  rows.resize(size);
  return rows;
}

// The floor: those rows compressed as one zlib stream at level 4 with the strategy for filtered
// rows (libpng's), on one core.
size_t bareCompress(const std::vector<uint8_t>& rows) {
  z_stream stream{};
  deflateInit2(&stream, 4, Z_DEFLATED, 15, 8, Z_FILTERED);
  std::vector<uint8_t> out(deflateBound(&stream, rows.size()));
  stream.next_in = const_cast<Bytef*>(rows.data());
  stream.avail_in = static_cast<uInt>(rows.size());
  stream.next_out = out.data();
  stream.avail_out = static_cast<uInt>(out.size());
  deflate(&stream, Z_FINISH);
  const size_t size = stream.total_out;
  deflateEnd(&stream);
  return size;
}

QImage qimageView(const Image& image) {
  return QImage(reinterpret_cast<const uchar*>(image.scanLine(0)), image.pixelWidth(), image.pixelHeight(),
                image.pixelWidth() * 4, image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
}

// The app's former writer: Qt's, at quality 50 (zlib level 4).
size_t formerEncode(const Image& image) {
  QImage q = qimageView(image);
  QByteArray data;
  QBuffer buffer(&data);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "png");
  writer.setQuality(50);
  writer.write(q);
  return static_cast<size_t>(data.size());
}

size_t spngDecode(const std::vector<uint8_t>& file) {
  spng_ctx* ctx = spng_ctx_new(0);
  spng_set_png_buffer(ctx, file.data(), file.size());
  size_t size = 0;
  spng_decoded_image_size(ctx, SPNG_FMT_RGBA8, &size);
  std::unique_ptr<uint8_t[]> out(new uint8_t[size]);
  spng_decode_image(ctx, out.get(), size, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS);
  spng_ctx_free(ctx);
  benchmark::DoNotOptimize(out[size / 2]);
  return size;
}

void encode(benchmark::State& state, const std::string& name) {
  const Image& image = picture(name);
  const size_t channels = image.hasAlphaChannel() ? 4 : 3;
  const std::vector<uint8_t> rows = filteredRows(
      *image.encode(ImageFormat::Png), (image.pixelWidth() * channels + 1) * static_cast<size_t>(image.pixelHeight()));
  double ours = 0, floor = 0, former = 0;
  size_t oursBytes = 0, floorBytes = 0, formerBytes = 0;
  for (auto _ : state) {
    double t = millisecondsOf([&] { oursBytes = image.encode(ImageFormat::Png)->size(); });
    double f = millisecondsOf([&] { floorBytes = bareCompress(rows); });
    double b = millisecondsOf([&] { formerBytes = formerEncode(image); });
    state.SetIterationTime(t / 1000);
    ours += t, floor += f, former += b;
  }
  state.counters["x_floor"] = ours / floor;
  state.counters["before_x_floor"] = former / floor;
  state.counters["bytes_vs_floor"] = double(oursBytes) / double(floorBytes);
  state.counters["bytes_vs_before"] = double(oursBytes) / double(formerBytes);
  state.counters["MB"] = oursBytes / 1e6;
}

void decode(benchmark::State& state, const std::string& name) {
  const std::vector<uint8_t> file = *picture(name).encode(ImageFormat::Png);
  double ours = 0, floor = 0, former = 0;
  for (auto _ : state) {
    double t = millisecondsOf([&] { benchmark::DoNotOptimize(Image::decode(file)->pixel(1, 1)); });
    double f = millisecondsOf([&] { spngDecode(file); });
    double b = millisecondsOf([&] {
      QImage q = QImage::fromData(file.data(), static_cast<int>(file.size()), "PNG");
      benchmark::DoNotOptimize(q.convertToFormat(QImage::Format_ARGB32_Premultiplied).constBits());
    });
    state.SetIterationTime(t / 1000);
    ours += t, floor += f, former += b;
  }
  state.counters["x_floor"] = ours / floor;
  state.counters["before_x_floor"] = former / floor;
}

[[maybe_unused]] const bool registered = [] {
  for (const char* name : {"photo", "artwork", "layer"}) {
    benchmark::RegisterBenchmark((std::string("encode/") + name).c_str(), encode, std::string(name))
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(2);
    benchmark::RegisterBenchmark((std::string("decode/") + name).c_str(), decode, std::string(name))
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(3);
  }
  return true;
}();

}  // namespace
}  // namespace quorlith
