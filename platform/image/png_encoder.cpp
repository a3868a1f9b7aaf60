// Writing PNG files. The rows are unpremultiplied and filtered here (each row with the filter
// that leaves the smallest differences, as common PNG writers choose) and compressed by
// libdeflate. What makes it fast: the picture is cut into bands of rows that are compressed at the
// same time, each into a stream of its own whose final block is then made an ordinary one
// (deflate_blocks.h), so that together they are one zlib stream; and no whole-picture buffer is
// made besides the compressed file. Where the bands are cut and how hard each is compressed depend
// only on the pixels, so the same pixels give the same bytes however many cores there are.
#include <libdeflate.h>
#include <zlib.h>

#include <QRgb>
#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/image/deflate_blocks.h"
#include "platform/image/large_buffer.h"
#include "platform/image/png_codec.h"

namespace quorlith {

namespace {

// Rows with detail (photos, blurs, gradients) go through libdeflate at level 4, which makes them
// 3–5 % smaller than zlib's level 4 in half its time or less; flat rows stay with zlib's level 4,
// which libdeflate matches in size only at slower levels.
constexpr int kDetailLevel = 4;
constexpr int kFlatZlibLevel = 4;
constexpr size_t kBandBytes = size_t{4} << 20;  // filtered bytes in one band
constexpr size_t kWindow = 32768;                // how far back a deflate match reaches
constexpr unsigned kMaxThreads = 4;

constexpr std::array<uint8_t, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// The zlib stream header for a 32 KiB window at a middle level (FLEVEL 1), and its check bits.
constexpr std::array<uint8_t, 2> kZlibHeader = {0x78, 0x5E};

enum class Layout { Rgba, Rgb };

// Straight RGBA for pictures with alpha; RGB for those without, whose premultiplied colour is
// already the colour over black.
void convertRow(const uint32_t* in, int width, Layout layout, uint8_t* out) {
  if (layout == Layout::Rgba) {
    for (int x = 0; x < width; ++x, out += 4) {
      QRgb p = qAlpha(in[x]) == 255 ? in[x] : qUnpremultiply(in[x]);  // most pixels are opaque: no division
      out[0] = static_cast<uint8_t>(qRed(p));
      out[1] = static_cast<uint8_t>(qGreen(p));
      out[2] = static_cast<uint8_t>(qBlue(p));
      out[3] = static_cast<uint8_t>(qAlpha(p));
    }
  } else {
    for (int x = 0; x < width; ++x, out += 3) {
      out[0] = static_cast<uint8_t>(qRed(in[x]));
      out[1] = static_cast<uint8_t>(qGreen(in[x]));
      out[2] = static_cast<uint8_t>(qBlue(in[x]));
    }
  }
}

inline uint32_t magnitude(int difference) {
  int v = static_cast<int8_t>(static_cast<uint8_t>(difference));
  return static_cast<uint32_t>(v < 0 ? -v : v);
}

// The Paeth predictor: of the left, upper and upper-left bytes, the one nearest to left + upper
// - upper-left. Written over 16-bit values without branches, so the compiler can do many at once.
inline int16_t paeth(int16_t a, int16_t b, int16_t c) {
  int16_t pa = static_cast<int16_t>(b - c), pb = static_cast<int16_t>(a - c);
  int16_t pc = static_cast<int16_t>(pa + pb);
  pa = static_cast<int16_t>(pa < 0 ? -pa : pa);
  pb = static_cast<int16_t>(pb < 0 ? -pb : pb);
  pc = static_cast<int16_t>(pc < 0 ? -pc : pc);
  int16_t bOrC = pb <= pc ? b : c;
  return pa <= pb && pa <= pc ? a : bOrC;
}

// The prediction each filter makes for byte x of a row: from the byte to its left (a), the one
// above (b) and the one above-left (c), zeros outside the row and above the first.
template <int kFilter>
inline uint8_t predicted(int a, int b, int c) {
  if constexpr (kFilter == 0) return 0;
  if constexpr (kFilter == 1) return static_cast<uint8_t>(a);
  if constexpr (kFilter == 2) return static_cast<uint8_t>(b);
  if constexpr (kFilter == 3) return static_cast<uint8_t>((a + b) >> 1);
  return static_cast<uint8_t>(paeth(static_cast<int16_t>(a), static_cast<int16_t>(b), static_cast<int16_t>(c)));
}

// The sum of a filter's differences over a row of `n` bytes, read as signed bytes; one simple
// loop per filter, so the compiler can do many bytes at once.
// A row holds at most 16384 × 4 bytes of at most 128 each, so 32 bits hold the sum.
template <int kBpp, int kFilter>
uint32_t differenceSum(const uint8_t* __restrict cur, const uint8_t* __restrict up, size_t n) {
  uint32_t sum = 0;
  for (size_t x = 0; x < kBpp; ++x) sum += magnitude(cur[x] - predicted<kFilter>(0, up[x], 0));
  for (size_t x = kBpp; x < n; ++x) sum += magnitude(cur[x] - predicted<kFilter>(cur[x - kBpp], up[x], up[x - kBpp]));
  return sum;
}

template <int kBpp, int kFilter>
void writeFiltered(const uint8_t* __restrict cur, const uint8_t* __restrict up, size_t n, uint8_t* __restrict out) {
  for (size_t x = 0; x < kBpp; ++x) out[x] = static_cast<uint8_t>(cur[x] - predicted<kFilter>(0, up[x], 0));
  for (size_t x = kBpp; x < n; ++x)
    out[x] = static_cast<uint8_t>(cur[x] - predicted<kFilter>(cur[x - kBpp], up[x], up[x - kBpp]));
}

// Writes the filter type and the filtered bytes of one row; `up` is the row above (zeros for the
// first). The filter kept is the one whose differences, read as signed bytes, add up smallest
// (the first of equals); only that one is written out.
template <int kBpp>
void filterRow(const uint8_t* cur, const uint8_t* up, size_t n, uint8_t* out) {
  const uint32_t sums[5] = {differenceSum<kBpp, 0>(cur, up, n), differenceSum<kBpp, 1>(cur, up, n),
                            differenceSum<kBpp, 2>(cur, up, n), differenceSum<kBpp, 3>(cur, up, n),
                            differenceSum<kBpp, 4>(cur, up, n)};
  int best = 0;
  for (int filter = 1; filter < 5; ++filter)
    if (sums[filter] < sums[best]) best = filter;
  out[0] = static_cast<uint8_t>(best);
  switch (best) {
    case 0: std::memcpy(out + 1, cur, n); break;
    case 1: writeFiltered<kBpp, 1>(cur, up, n, out + 1); break;
    case 2: writeFiltered<kBpp, 2>(cur, up, n, out + 1); break;
    case 3: writeFiltered<kBpp, 3>(cur, up, n, out + 1); break;
    default: writeFiltered<kBpp, 4>(cur, up, n, out + 1); break;
  }
}

// Converts and filters the picture's rows in order, one at a time, from any starting row.
class RowFilter {
 public:
  RowFilter(const Image& image, Layout layout)
      : image_(image), layout_(layout), stride_(static_cast<size_t>(image.pixelWidth()) * (layout == Layout::Rgba ? 4 : 3)),
        rows_(2 * stride_, 0), filtered_(stride_ + 1) {}

  size_t filteredRowBytes() const { return stride_ + 1; }

  void startAt(int y) {
    up_ = rows_.data();
    cur_ = up_ + stride_;
    if (y > 0) {
      convertRow(image_.scanLine(y - 1), image_.pixelWidth(), layout_, up_);
    } else {
      std::fill(up_, up_ + stride_, 0);
    }
    next_ = y;
  }

  // The next row's filter byte and filtered bytes, valid until the next call.
  const uint8_t* next() {
    convertRow(image_.scanLine(next_++), image_.pixelWidth(), layout_, cur_);
    if (layout_ == Layout::Rgba) {
      filterRow<4>(cur_, up_, stride_, filtered_.data());
    } else {
      filterRow<3>(cur_, up_, stride_, filtered_.data());
    }
    std::swap(up_, cur_);
    return filtered_.data();
  }

 private:
  const Image& image_;
  Layout layout_;
  size_t stride_;
  std::vector<uint8_t> rows_, filtered_;
  uint8_t* up_ = nullptr;
  uint8_t* cur_ = nullptr;
  int next_ = 0;
};

// One band of rows compressed: raw deflate data that ends on a byte boundary without a final
// block (as a flush leaves it), or with the final block for the last band, and the Adler-32 of
// its filtered bytes.
struct Band {
  int firstRow = 0, endRow = 0;
  std::unique_ptr<uint8_t[]> data;
  size_t size = 0;
  uint32_t adler = 1;
  size_t inputBytes = 0;
  bool ok = false;
};

// What a thread keeps from band to band: its libdeflate compressor, made when first needed, and
// the buffer its bands are filtered into (fresh pages for every band would cost more to clear
// than filtering them costs).
class Compressors {
 public:
  ~Compressors() {
    if (detail_) libdeflate_free_compressor(detail_);
  }
  libdeflate_compressor* detail() {
    if (!detail_) detail_ = libdeflate_alloc_compressor(kDetailLevel);
    return detail_;
  }
  // At least `size` bytes, contents undefined; null when out of memory.
  uint8_t* input(size_t size) {
    if (size > inputSize_) {
      input_ = allocateLargeBuffer(size);
      inputSize_ = input_ ? size : 0;
    }
    return input_.get();
  }

 private:
  libdeflate_compressor* detail_ = nullptr;
  std::unique_ptr<uint8_t[]> input_;
  size_t inputSize_ = 0;
};

// Rows that filter to nine zeros in ten or more: flat colour, transparency, a picture made of
// blocks. Measured on photos, blurs, icons and the brand designs, libdeflate's level 4 made every
// picture under 0.87 zeros 3–5 % smaller than zlib's level 4, and some over 0.92 up to 4 % larger.
bool isFlat(const uint8_t* filtered, size_t size) {
  size_t zeros = 0;
  for (size_t i = 0; i < size; ++i) zeros += filtered[i] == 0;
  return zeros * 10 >= size * 9;
}

struct DeflateEnd {
  void operator()(z_stream* stream) const { deflateEnd(stream); }
};

// The filtered bytes of up to a window's worth of rows before `row`, so a band starts with the
// matches a single pass would have had.
std::vector<uint8_t> windowBefore(RowFilter& filter, int row) {
  const int rows = static_cast<int>((kWindow + filter.filteredRowBytes() - 1) / filter.filteredRowBytes());
  const int first = std::max(0, row - rows);
  std::vector<uint8_t> bytes;
  filter.startAt(first);
  for (int y = first; y < row; ++y) {
    const uint8_t* filtered = filter.next();
    bytes.insert(bytes.end(), filtered, filtered + filter.filteredRowBytes());
  }
  if (bytes.size() > kWindow) bytes.erase(bytes.begin(), bytes.end() - kWindow);
  return bytes;
}

// Flat rows through zlib, primed with the window before them: it makes them smaller than
// libdeflate does at any level that is faster. Ends with a flush, or with the final block.
// Rows with detail come here too when libdeflate could not take them.
void compressFlat(RowFilter& filter, const uint8_t* input, bool last, Band& band) {
  z_stream stream{};
  if (deflateInit2(&stream, kFlatZlibLevel, Z_DEFLATED, -15, 8, Z_FILTERED) != Z_OK) return;
  std::unique_ptr<z_stream, DeflateEnd> closer(&stream);
  if (band.firstRow > 0) {
    std::vector<uint8_t> window = windowBefore(filter, band.firstRow);
    if (deflateSetDictionary(&stream, window.data(), static_cast<uInt>(window.size())) != Z_OK) return;
  }
  const size_t capacity = deflateBound(&stream, band.inputBytes) + 16;
  band.data = allocateLargeBuffer(capacity);
  if (!band.data) return;
  stream.next_in = const_cast<Bytef*>(input);
  stream.avail_in = static_cast<uInt>(band.inputBytes);
  stream.next_out = band.data.get();
  stream.avail_out = static_cast<uInt>(capacity);
  const int status = deflate(&stream, last ? Z_FINISH : Z_SYNC_FLUSH);
  if (status == Z_STREAM_ERROR || stream.avail_in != 0 || (last && status != Z_STREAM_END)) return;
  band.size = capacity - stream.avail_out;
  band.ok = true;
}

// Rows with detail through libdeflate, then made to end as a flush leaves a stream unless they
// are the last.
void compressDetail(const uint8_t* input, bool last, Band& band, Compressors& compressors) {
  libdeflate_compressor* compressor = compressors.detail();
  if (!compressor) return;
  // Room for the empty stored block that ends a band which is not the last.
  const size_t capacity = libdeflate_deflate_compress_bound(compressor, band.inputBytes) + 8;
  band.data = allocateLargeBuffer(capacity);
  if (!band.data) return;
  band.size = libdeflate_deflate_compress(compressor, input, band.inputBytes, band.data.get(), capacity - 8);
  if (band.size == 0) return;
  if (!last) {
    std::optional<DeflateEnds> ends = deflateEnds({band.data.get(), band.size});
    if (!ends) return;
    std::vector<uint8_t> joinable = endWithoutFinalBlock({band.data.get(), band.size}, *ends);
    if (joinable.size() > capacity) return;
    std::copy(joinable.begin(), joinable.end(), band.data.get());
    band.size = joinable.size();
  }
  band.ok = true;
}

void compressBand(const Image& image, Layout layout, bool last, Band& band, Compressors& compressors) {
  RowFilter filter(image, layout);
  band.inputBytes = filter.filteredRowBytes() * static_cast<size_t>(band.endRow - band.firstRow);
  uint8_t* input = compressors.input(band.inputBytes);
  if (!input) return;
  filter.startAt(band.firstRow);
  for (int y = band.firstRow; y < band.endRow; ++y) {
    const uint8_t* row = filter.next();
    std::memcpy(input + static_cast<size_t>(y - band.firstRow) * filter.filteredRowBytes(), row,
                filter.filteredRowBytes());
  }
  band.adler = libdeflate_adler32(1, input, band.inputBytes);
  if (!isFlat(input, band.inputBytes)) {
    compressDetail(input, last, band, compressors);
    if (band.ok) return;
    // Should libdeflate or the walk over its blocks ever fail, zlib still writes the band.
    band.data.reset();
    band.size = 0;
  }
  compressFlat(filter, input, last, band);
}

// Bands are cut by rows at a fixed size, and compressed by a few threads taking the next one.
std::vector<Band> compressBands(const Image& image, Layout layout, size_t filteredRowBytes) {
  const int height = image.pixelHeight();
  const int rowsPerBand = static_cast<int>(std::max<size_t>(1, kBandBytes / filteredRowBytes));
  std::vector<Band> bands((height + rowsPerBand - 1) / rowsPerBand);
  for (size_t i = 0; i < bands.size(); ++i) {
    bands[i].firstRow = static_cast<int>(i) * rowsPerBand;
    bands[i].endRow = std::min(height, bands[i].firstRow + rowsPerBand);
  }
  std::atomic<size_t> nextBand{0};
  auto work = [&] {
    Compressors compressors;
    for (size_t i = nextBand++; i < bands.size(); i = nextBand++)
      compressBand(image, layout, i + 1 == bands.size(), bands[i], compressors);
  };
  const unsigned threads = std::clamp<unsigned>(std::thread::hardware_concurrency(), 1, kMaxThreads);
  std::vector<std::thread> helpers;
  for (unsigned t = 1; t < std::min<size_t>(threads, bands.size()); ++t) {
    try {
      helpers.emplace_back(work);
    } catch (const std::system_error&) {
      break;  // no thread to be had: the ones running take every band
    }
  }
  work();
  for (auto& helper : helpers) helper.join();
  return bands;
}

uint8_t* putBigEndian(uint8_t* out, uint32_t value) {
  for (int shift : {24, 16, 8, 0}) *out++ = static_cast<uint8_t>(value >> shift);
  return out;
}

// A chunk with `size` bytes of data at `p + 8`, already in place: its length, type and checksum.
uint8_t* frameChunk(uint8_t* p, const char* type, size_t size) {
  putBigEndian(p, static_cast<uint32_t>(size));
  std::memcpy(p + 4, type, 4);
  const uint32_t crc = libdeflate_crc32(0, p + 4, size + 4);
  return putBigEndian(p + 8 + size, static_cast<uint32_t>(crc));
}

}  // namespace

Result<EncodedPng> encodePng(const Image& image) {
  if (image.isNull()) return Error{"there is no picture to encode"};
  const Layout layout = image.hasAlphaChannel() ? Layout::Rgba : Layout::Rgb;
  const size_t filteredRowBytes = static_cast<size_t>(image.pixelWidth()) * (layout == Layout::Rgba ? 4 : 3) + 1;
  std::vector<Band> bands = compressBands(image, layout, filteredRowBytes);

  // The file: signature, IHDR, one IDAT per band (the first opens the zlib stream, the last
  // closes it with the Adler-32 of every filtered byte), IEND.
  size_t total = kSignature.size() + 25 + 12;
  uLong adler = 1;  // zlib joins the bands' checksums
  for (const Band& band : bands) {
    if (!band.ok) return Error{"cannot encode the picture as PNG: not enough memory"};
    total += 12 + band.size;
    adler = adler32_combine(adler, band.adler, static_cast<z_off_t>(band.inputBytes));
  }
  total += kZlibHeader.size() + 4;
  std::unique_ptr<uint8_t[]> file = allocateLargeBuffer(total);
  if (!file) return Error{"cannot encode the picture as PNG: not enough memory"};

  uint8_t* p = file.get();
  std::memcpy(p, kSignature.data(), kSignature.size());
  p += kSignature.size();
  uint8_t* data = p + 8;
  data = putBigEndian(data, static_cast<uint32_t>(image.pixelWidth()));
  data = putBigEndian(data, static_cast<uint32_t>(image.pixelHeight()));
  const uint8_t rest[5] = {8, static_cast<uint8_t>(layout == Layout::Rgba ? 6 : 2), 0, 0, 0};  // depth, colour type
  std::memcpy(data, rest, sizeof rest);
  p = frameChunk(p, "IHDR", 13);
  for (size_t i = 0; i < bands.size(); ++i) {
    const bool first = i == 0, last = i + 1 == bands.size();
    data = p + 8;
    if (first) data = std::copy(kZlibHeader.begin(), kZlibHeader.end(), data);
    data = std::copy_n(bands[i].data.get(), bands[i].size, data);
    bands[i].data.reset();
    if (last) data = putBigEndian(data, static_cast<uint32_t>(adler));
    p = frameChunk(p, "IDAT", static_cast<size_t>(data - (p + 8)));
  }
  p = frameChunk(p, "IEND", 0);
  return EncodedPng(std::move(file), static_cast<size_t>(p - file.get()));
}

}  // namespace quorlith
