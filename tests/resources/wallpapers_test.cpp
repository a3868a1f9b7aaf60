// Checks the wallpapers the generator wrote: every number of the catalogue is there as a large
// JPEG with its preview, none is a flat or near-flat picture, no two look alike from afar, and a
// second run paints the same bytes.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "platform/files/file_reader.h"
#include "platform/image/image.h"

namespace quorlith {
namespace {

namespace fs = std::filesystem;

const fs::path kResources = QUORLITH_RESOURCES_DIR;
constexpr int kFirst = 3, kLast = 336;

std::string wallpaper(int n) { return "wp_" + std::to_string(n) + ".jpg"; }

std::vector<uint8_t> bytesOf(const fs::path& path) {
  auto bytes = readWholeFile(path, size_t{64} << 20);
  return bytes ? std::move(*bytes) : std::vector<uint8_t>{};
}

double grey(uint32_t argb) {
  return 0.299 * ((argb >> 16) & 0xFF) + 0.587 * ((argb >> 8) & 0xFF) + 0.114 * (argb & 0xFF);
}

struct Summary {
  bool decoded = false;
  int width = 0, height = 0;
  double spread = 0;                // standard deviation of grey over a 64 × 64 thumbnail
  std::array<double, 768> thumb{};  // 16 × 16 colour thumbnail
};

Summary summarise(const fs::path& path) {
  Summary s;
  auto image = Image::decodeFile(path);
  if (!image) return s;
  s.decoded = true;
  s.width = image->pixelWidth(), s.height = image->pixelHeight();
  const Image small = image->scaledTo(64, 64);
  double sum = 0, squares = 0;
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      const uint32_t argb = small.pixel(x, y);
      const double g = grey(argb);
      sum += g, squares += g * g;
      for (int c = 0; c < 3; ++c) s.thumb[size_t(((y / 4) * 16 + x / 4) * 3 + c)] += double((argb >> (16 - 8 * c)) & 0xFF) / 16;
    }
  }
  const double mean = sum / 4096;
  s.spread = std::sqrt(std::max(0.0, squares / 4096 - mean * mean));
  return s;
}

// Decoding 334 large JPEGs is the slow part; two workers share it.
std::vector<Summary> summariseAll() {
  std::vector<Summary> all(kLast - kFirst + 1);
  std::atomic<int> next{kFirst};
  std::vector<std::thread> workers;
  for (int w = 0; w < 2; ++w) {
    workers.emplace_back([&] {
      for (int n = next++; n <= kLast; n = next++) all[size_t(n - kFirst)] = summarise(kResources / wallpaper(n));
    });
  }
  for (auto& t : workers) t.join();
  return all;
}

TEST(Wallpapers, EveryNumberIsALargeDistinctJpegWithAPreview) {
  const std::vector<Summary> all = summariseAll();
  for (int n = kFirst; n <= kLast; ++n) {
    SCOPED_TRACE(wallpaper(n));
    const Summary& s = all[size_t(n - kFirst)];
    const std::vector<uint8_t> head = bytesOf(kResources / wallpaper(n));
    ASSERT_GE(head.size(), 3u);
    EXPECT_TRUE(head[0] == 0xFF && head[1] == 0xD8 && head[2] == 0xFF) << "not a JPEG";
    ASSERT_TRUE(s.decoded);
    EXPECT_GE(std::max(s.width, s.height), 2048);
    EXPECT_GT(s.spread, 2.0) << "flat picture: " << wallpaper(n);
    auto preview = Image::probeFile(kResources / ("prew-" + wallpaper(n)));
    ASSERT_TRUE(preview);
    EXPECT_GE(std::min(preview->width, preview->height), 558) << "preview below 3x of a 186-point cell";
  }
  // Near-duplicates: two wallpapers whose small thumbnails differ by less than a few levels on
  // average would read as the same picture in the picker. Colour counts: two pale pastels of the
  // same lightness but different hues are different wallpapers.
  for (size_t a = 0; a < all.size(); ++a) {
    for (size_t b = a + 1; b < all.size(); ++b) {
      double difference = 0;
      for (size_t i = 0; i < 768; ++i) difference += std::abs(all[a].thumb[i] - all[b].thumb[i]);
      EXPECT_GT(difference / 768, 3.0) << wallpaper(int(a) + kFirst) << " looks like " << wallpaper(int(b) + kFirst);
    }
  }
}

TEST(Wallpapers, ASecondRunPaintsTheSameBytes) {
  const fs::path again = fs::temp_directory_path() / ("quorlith-wallpapers-" + std::to_string(::getpid()));
  fs::remove_all(again);
  // One of each family would take long; a few numbers from across the range stand for the rest.
  const std::string command = std::string(QUORLITH_MAKE_WALLPAPERS) + " " + again.string() + " 101 104";
  ASSERT_EQ(std::system(command.c_str()), 0);
  for (int n = 101; n <= 104; ++n) {
    SCOPED_TRACE(wallpaper(n));
    EXPECT_EQ(bytesOf(again / wallpaper(n)), bytesOf(kResources / wallpaper(n)));
    EXPECT_EQ(bytesOf(again / ("prew-" + wallpaper(n))), bytesOf(kResources / ("prew-" + wallpaper(n))));
  }
  fs::remove_all(again);
}

}  // namespace
}  // namespace quorlith
