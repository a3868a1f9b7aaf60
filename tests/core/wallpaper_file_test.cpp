// A wallpaper's picture survives saving: stored as JPEG at a quality that keeps a photo for
// print, and never encoded again while its pixels are the ones read from its file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/project_store.h"
#include "tests/core/project_test_support.h"
#include "tests/support/temp_dir.h"

namespace quorlith {
namespace {

using testing::CanvasFixture;
namespace fs = std::filesystem;

// Mixes two coordinates and a seed into 32 bits by multiplying and xor-shifting, so the same
// arguments give the same value and the test pictures match on every run.
uint32_t hashOf(int a, int b, int seed) {
  uint32_t h = uint32_t(a) * 374761393u + uint32_t(b) * 668265263u + uint32_t(seed) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return h ^ (h >> 16);
}
// Keeps the low 16 bits and scales them to [0, 1]: 0 gives 0.0 and 0xFFFF gives 1.0.
double unit(int a, int b, int seed) { return (hashOf(a, b, seed) & 0xFFFF) / 65535.0; }

uint32_t opaque(double r, double g, double b) {
  // Each channel is clamped to [0, 1] and rounded to 0–255, so 0.5 becomes 128. Alpha is 255, red
  // goes to bits 16–23, green to 8–15 and blue to 0–7.
  auto level = [](double v) { return uint32_t(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
  return 0xFF000000u | level(r) << 16 | level(g) << 8 | level(b);
}

// Photo-like: overlapping shaded discs whose radii follow the power law of natural scenes (as on
// camera texture charts), edges one pixel soft, with sensor grain. Our encoder loses as much on
// it at every quality as on real photographs.
Image photoLike(int width, int height) {
  std::vector<double> r(size_t(width) * height, 0.5), g = r, b = r;
  // For 1024 × 768 the largest radius is 256, and there are 786432 / 25 = 31457 discs.
  const double smallest = 4, largest = std::min(width, height) / 3.0;
  for (int k = 0; k < width * height / 25; ++k) {
    const double t = unit(k, 1, 1);
    // This samples radii by inverting their spread. t = 0 gives 4 · 256 / 256 = 4, t = 0.5 gives
    // about 5.7, and t = 1 gives 4 · 256 / 4 = 256, so small discs far outnumber large ones.
    const double radius = smallest * largest / std::sqrt(largest * largest - t * (largest * largest - smallest * smallest));
    // Centres spread 20 pixels past every edge, so some discs are cut off by the border.
    const double cx = unit(k, 2, 1) * (width + 40) - 20, cy = unit(k, 3, 1) * (height + 40) - 20;
    const double lum = 0.15 + 0.7 * unit(k, 4, 1), red = 0.16 * (unit(k, 5, 1) - 0.5), blue = 0.16 * (unit(k, 6, 1) - 0.5);
    const double slopeX = 0.3 * (unit(k, 7, 1) - 0.5) / radius, slopeY = 0.3 * (unit(k, 8, 1) - 0.5) / radius;
    for (int y = std::max(0, int(cy - radius - 1)); y <= std::min(height - 1, int(cy + radius + 1)); ++y)
      for (int x = std::max(0, int(cx - radius - 1)); x <= std::min(width - 1, int(cx + radius + 1)); ++x) {
        const double dx = x - cx, dy = y - cy;
        // Cover is full up to radius − 0.5, zero past radius + 0.5 and linear between, which gives
        // the one-pixel soft edge.
        const double cover = std::clamp(radius + 0.5 - std::hypot(dx, dy), 0.0, 1.0);
        const double l = lum + slopeX * dx + slopeY * dy;
        const size_t i = size_t(y) * width + x;
        // Each channel moves toward the disc's shaded colour by its cover, so later discs paint
        // over earlier ones and a cover of 0 leaves the pixel alone.
        r[i] += cover * (l + 1.4 * red - r[i]);
        g[i] += cover * (l - 0.34 * blue - 0.71 * red - g[i]);
        b[i] += cover * (l + 1.77 * blue - b[i]);
      }
  }
  std::vector<uint32_t> pixels(r.size());
  for (size_t i = 0; i < pixels.size(); ++i) {
    // One grain value in ±1/255 is added to all three channels; it is drawn from its own seed, 99.
    const double grain = (unit(int(i % width), int(i / width), 99) - 0.5) * 2 / 255;
    pixels[i] = opaque(r[i] + grain, g[i] + grain, b[i] + grain);
  }
  return Image::fromPixels(width, height, std::move(pixels));
}

Image smoothGradient(int width, int height) {
  std::vector<uint32_t> pixels(size_t(width) * height);
  // Red ramps from 0 to 1 across, green from 0 to 1 down, and blue swings through one sine cycle
  // across the width, between 0.1 and 0.9.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      pixels[size_t(y) * width + x] =
          opaque(x / double(width - 1), y / double(height - 1), 0.5 + 0.4 * std::sin(6.28 * x / width));
  return Image::fromPixels(width, height, std::move(pixels));
}

// Mean difference over the colour channels, in % of full scale.
double meanErrorPercent(const Image& a, const Image& b) {
  // Only the low three bytes (blue, green and red) are compared, and alpha is ignored. A
  // difference of 3 levels in every channel gives 100 · 3 / 255 ≈ 1.18 %, above the test's 1 %
  // limit.
  double total = 0;
  for (int y = 0; y < a.pixelHeight(); ++y)
    for (int x = 0; x < a.pixelWidth(); ++x)
      for (int shift = 0; shift < 24; shift += 8)
        total += std::abs(int((a.pixel(x, y) >> shift) & 0xFF) - int((b.pixel(x, y) >> shift) & 0xFF));
  return 100 * total / (3.0 * 255 * a.pixelWidth() * a.pixelHeight());
}

std::string fileBytes(const fs::path& file) { return testing::snapshot(file.parent_path())[file.filename().string()]; }

void addWallpaper(CanvasFixture& canvas, const Image& picture) {
  canvas.stack.activeTabName = "Wallpaper";
  canvas.stack.addNewLayer();
  canvas.stack.activeImageView()->setImage(picture);
}

TEST(WallpaperFile, APictureStaysWithinOnePercentOfTheOriginalOverFiveSaves) {
  const struct {
    const char* what;
    Image picture;
  } cases[] = {{"photo-like", photoLike(1024, 768)}, {"smooth gradient", smoothGradient(1024, 768)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testing::TempDir home;
    // Each round drops the fixture and builds a new one, so the next load starts from the saved
    // files alone.
    auto canvas = std::make_unique<CanvasFixture>();
    addWallpaper(*canvas, c.picture);
    for (int save = 1; save <= 5; ++save) {
      ASSERT_TRUE(saveDrawingToDirectory(canvas->stack, home.path() / "p", FlatCopy::No, std::nullopt));
      canvas = std::make_unique<CanvasFixture>();
      ASSERT_TRUE(loadDrawingLayers(canvas->stack, home.path() / "p"));
      const Image& reopened = canvas->stack.layers[0]->imageView->image();
      ASSERT_EQ(reopened.pixelWidth(), c.picture.pixelWidth());
      // The reopened picture is compared with the first picture, not the previous load, so losses
      // that add up over saves count against the limit.
      EXPECT_LE(meanErrorPercent(c.picture, reopened), 1.0) << "after save " << save;
    }
  }
}


TEST(WallpaperFile, AnUnchangedPictureIsWrittenAgainAsItWasRead) {
  testing::TempDir home;
  const fs::path folder = home.path() / "p";
  CanvasFixture original;
  addWallpaper(original, photoLike(256, 192));
  const std::string id = original.stack.layers[0]->layerID;
  const fs::path file = folder / (id + ".jpg");
  ASSERT_TRUE(saveDrawingToDirectory(original.stack, folder, FlatCopy::No, std::nullopt));
  const std::string firstSave = fileBytes(file);

  CanvasFixture reopened;
  ASSERT_TRUE(loadDrawingLayers(reopened.stack, folder));
  ASSERT_TRUE(saveDrawingToDirectory(reopened.stack, folder, FlatCopy::No, std::nullopt));
  // Equal bytes show that the loaded JPEG was written out as it was read, not decoded and encoded
  // again.
  EXPECT_TRUE(fileBytes(file) == firstSave) << "an unchanged wallpaper was encoded again";

  // New pixels are encoded anew, never written with the bytes of the picture they came from.
  const Image& picture = reopened.stack.layers[0]->imageView->image();
  // After the crop the pixels no longer match the file's, so the next save must encode them, and
  // the file then decodes to 100 × 50.
  reopened.stack.layers[0]->imageView->setImage(picture.cropped({0, 0, 100, 50}));
  ASSERT_TRUE(saveDrawingToDirectory(reopened.stack, folder, FlatCopy::No, std::nullopt));
  Result<Image> cropped = Image::decodeFile(file);
  ASSERT_TRUE(cropped);
  EXPECT_EQ(cropped->pixelWidth(), 100);
  EXPECT_EQ(cropped->pixelHeight(), 50);
}

TEST(WallpaperFile, APictureFromElsewhereThatIsNotAJpegIsStoredAsOne) {
  testing::TempDir home;
  const fs::path folder = home.path() / "p";
  CanvasFixture original;
  addWallpaper(original, smoothGradient(64, 48));
  const fs::path file = folder / (original.stack.layers[0]->layerID + ".jpg");
  ASSERT_TRUE(saveDrawingToDirectory(original.stack, folder, FlatCopy::No, std::nullopt));
  // Overwrites the saved JPEG with PNG bytes under the same name, so the loader meets a file that
  // is not a JPEG.
  ASSERT_TRUE(smoothGradient(64, 48).writeFile(file, ImageFormat::Png));  // a copied project's PNG under the .jpg name

  CanvasFixture reopened;
  ASSERT_TRUE(loadDrawingLayers(reopened.stack, folder));
  ASSERT_TRUE(reopened.stack.layers[0]->hasPicture());
  ASSERT_TRUE(saveDrawingToDirectory(reopened.stack, folder, FlatCopy::No, std::nullopt));
  // A JPEG file begins with FF D8 FF, so these bytes show the save encoded the picture instead of
  // copying the PNG bytes.
  EXPECT_EQ(fileBytes(file).substr(0, 3), "\xFF\xD8\xFF");
}

}  // namespace
}  // namespace quorlith
