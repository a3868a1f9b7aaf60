// Checks the brand designs, their previews and the icons the brand-design generator wrote into
// the build's resources folder, and that a second run writes the same bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/image/image.h"

namespace quorlith {
namespace {

namespace fs = std::filesystem;

const fs::path kResources = QUORLITH_RESOURCES_DIR;
constexpr int kFirst = 2, kLast = 202;

std::string designName(int n) { return "brandDesign" + std::to_string(n); }

// The alpha is the top byte of the packed 32-bit pixel, so the result runs from 0 to 255.
int alphaAt(const Image& image, int x, int y) { return static_cast<int>(image.pixel(x, y) >> 24); }

// A 16 × 16 thumbnail, premultiplied channels alpha included, for spotting near-duplicates.
std::vector<int> thumbnail(const Image& image) {
  // The values go pixel by pixel and byte by byte from the highest byte down, starting with alpha.
  // That gives 16 × 16 × 4 = 1024 values.
  const Image small = image.scaledTo(16, 16);
  std::vector<int> values;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x)
      for (int shift : {24, 16, 8, 0}) values.push_back(static_cast<int>((small.pixel(x, y) >> shift) & 0xFF));
  return values;
}

// This is the average absolute gap per value, on the 0 to 255 scale. For two thumbnails that
// differ by 16 in a quarter of their values and match elsewhere, it is 4.
double meanDifference(const std::vector<int>& a, const std::vector<int>& b) {
  double sum = 0;
  for (std::size_t i = 0; i < a.size(); ++i) sum += std::abs(a[i] - b[i]);
  return sum / static_cast<double>(a.size());
}

std::vector<char> bytesOf(const fs::path& file) {
  // If the file is missing, the read yields an empty vector rather than throwing, so the
  // comparison just fails.
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(BrandDesigns, EveryDesignFloatsOnTransparencyWithContentAndAPreview) {
  for (int n = kFirst; n <= kLast; ++n) {
    SCOPED_TRACE(designName(n));
    Result<Image> design = Image::decodeFile(kResources / (designName(n) + ".png"));
    // ASSERT ends the whole test at the first design that won't decode.
    ASSERT_TRUE(design);
    const int w = design->pixelWidth(), h = design->pixelHeight();
    EXPECT_TRUE(design->hasAlphaChannel());
    EXPECT_GE(std::max(w, h), 960);
    EXPECT_LE(std::max(w, h), 1100);
    // All four corner pixels must be fully transparent.
    for (auto [x, y] : {std::pair{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}}) {
      EXPECT_EQ(alphaAt(*design, x, y), 0) << "corner " << x << "," << y;
    }
    long opaque = 0;
    // Every fourth pixel is sampled in each direction. For a 1000 × 1000 design that is 250 × 250
    // = 62,500 samples, and more than 62,500 / 25 = 2,500 of them must be fully opaque.
    for (int y = 0; y < h; y += 4)
      for (int x = 0; x < w; x += 4) opaque += alphaAt(*design, x, y) == 255;
    EXPECT_GT(opaque, static_cast<long>(w / 4) * (h / 4) / 25) << "too little is drawn";

    // Each design has a square JPEG preview named with the "prew-" prefix.
    Result<Image> preview = Image::decodeFile(kResources / ("prew-" + designName(n) + ".jpg"));
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->pixelWidth(), preview->pixelHeight());
  }
}

TEST(BrandDesigns, NoTwoDesignsLookAlikeAsThumbnails) {
  std::vector<std::vector<int>> thumbs;
  // Thumbnail i belongs to design kFirst + i, because they are pushed in order and a missing
  // design stops the test.
  for (int n = kFirst; n <= kLast; ++n) {
    Result<Image> design = Image::decodeFile(kResources / (designName(n) + ".png"));
    ASSERT_TRUE(design) << designName(n);
    thumbs.push_back(thumbnail(*design));
  }
  for (std::size_t i = 0; i < thumbs.size(); ++i)
    for (std::size_t j = i + 1; j < thumbs.size(); ++j) {
      // Every pair is compared once, so 201 designs give 20,100 checks.
      EXPECT_GT(meanDifference(thumbs[i], thumbs[j]), 4.0)
          << designName(kFirst + int(i)) << " and " << designName(kFirst + int(j)) << " look alike";
    }
}

TEST(BrandDesigns, TabAndActionIconsExist) {
  for (const char* tab : {"MemeWallpaper-mini", "save-mini", "EmojiText-mini", "MemeIcon-mini", "VectorIcon-mini"}) {
    SCOPED_TRACE(tab);
    Result<Image> plain = Image::decodeFile(kResources / (std::string(tab) + ".png"));
    Result<Image> active = Image::decodeFile(kResources / (std::string(tab) + "-active.png"));
    ASSERT_TRUE(plain);
    ASSERT_TRUE(active);
    EXPECT_TRUE(plain->hasAlphaChannel());
    EXPECT_EQ(alphaAt(*plain, 0, 0), 0);
    // The plain and "-active" icons of one tab must differ on average by more than 1 per value.
    EXPECT_GT(meanDifference(thumbnail(*plain), thumbnail(*active)), 1.0) << "the open tab must look different";
  }
  for (const char* action : {"prew-wp_1.jpg", "prew-wp_2.jpg", "prew-brandDesign1.jpg"}) {
    Result<Image> icon = Image::decodeFile(kResources / action);
    ASSERT_TRUE(icon) << action;
    EXPECT_TRUE(icon->isOpaque()) << action;
  }
}

TEST(BrandDesigns, ASecondRunWritesTheSameBytes) {
  const fs::path again = fs::temp_directory_path() / "quorlith-brand-designs-again";
  std::error_code error;
  // The error_code overload lets a leftover folder be removed, or a missing one ignored, without
  // throwing.
  fs::remove_all(again, error);
  // Each argument is wrapped in double quotes so that paths with spaces stay whole. The last
  // argument puts inputs.d inside the output folder.
  const std::string command = std::string("\"") + QUORLITH_MAKE_BRAND_DESIGNS + "\" \"" + again.string() + "\" \"" +
                              QUORLITH_BOOTSTRAP_ICONS_DIR + "\" \"" + QUORLITH_MATERIAL_ICONS_FONT + "\" \"" +
                              QUORLITH_OPENCLIPART_DIR + "\" \"" + (again / "inputs.d").string() + "\"";
  ASSERT_EQ(std::system(command.c_str()), 0);
  int compared = 0;
  for (const auto& entry : fs::directory_iterator(again)) {
    // Entries with the .d extension, such as inputs.d, are skipped. Every other file must match
    // its namesake in the resources folder byte for byte.
    if (entry.path().extension() == ".d") continue;
    EXPECT_EQ(bytesOf(entry.path()), bytesOf(kResources / entry.path().filename())) << entry.path().filename();
    ++compared;
  }
  // 2 × 201 = 402, plus 10 and 3, makes 415 files. The 10 and 3 line up with the five tabs in two
  // states and the three action pictures checked above.
  EXPECT_EQ(compared, 2 * (kLast - kFirst + 1) + 10 + 3);
  fs::remove_all(again, error);
}

}  // namespace
}  // namespace quorlith
