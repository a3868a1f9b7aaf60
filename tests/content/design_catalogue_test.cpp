/*
 * Checks the design catalogue's lookups: library names and item counts, the action items that lead
 * each list, how item indexes map to picture and preview names, the picture type per tab, layer
 * sizing per fit, and that pictures load only by plain names from inside the resources folder. The
 * functions are called directly with no editor, and only the last test touches the file system,
 * through a temporary folder.
 */
#include "content/design_catalogue.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/temp_dir.h"

namespace quorlith {
namespace {

TEST(DesignCatalogue, NamesCountsAndActionItems) {
  const DesignLibrary walls = *designLibraryNamed("brandWallpaper");
  const DesignLibrary brands = *designLibraryNamed("brandDesign");
  // Only exact library names resolve; Wallpaper is a picture-type key, not a library.
  EXPECT_FALSE(designLibraryNamed("Wallpaper"));
  EXPECT_EQ(designItemCount(walls), 336u);
  EXPECT_EQ(designItemCount(brands), 202u);

  // The wallpaper list starts with two action items and the brand list with one; pictures follow
  // them.
  EXPECT_EQ(designItemKind(walls, 0), DesignItem::BackgroundColor);
  EXPECT_EQ(designItemKind(walls, 1), DesignItem::PhotoImport);
  EXPECT_EQ(designItemKind(walls, 2), DesignItem::Picture);
  EXPECT_EQ(designItemKind(brands, 0), DesignItem::PhotoImport);
  EXPECT_EQ(designItemKind(brands, 1), DesignItem::Picture);

  // The first and last pictures of each list, and the action items' icons.
  EXPECT_EQ(designResourceName(walls, 2), "wp_3");
  // Names count from 1 over all items, action items included: wallpaper index 2 is wp_3 and index
  // 335 is wp_336, while brand index 1 is brandDesign2.
  EXPECT_EQ(designResourceName(walls, 335), "wp_336");
  EXPECT_EQ(designResourceName(brands, 1), "brandDesign2");
  EXPECT_EQ(designResourceName(brands, 201), "brandDesign202");
  // Action items have previews too, named prew- followed by the same numbered name.
  EXPECT_EQ(designPreviewName(walls, 0), "prew-wp_1");
  EXPECT_EQ(designPreviewName(walls, 1), "prew-wp_2");
  EXPECT_EQ(designPreviewName(brands, 0), "prew-brandDesign1");
  EXPECT_EQ(designPreviewName(brands, 201), "prew-brandDesign202");

  EXPECT_EQ(designPictureType("Wallpaper"), "jpg");
  EXPECT_EQ(designPictureType("Brand"), "png");
  // An empty or unknown tab name gets png.
  EXPECT_EQ(designPictureType(""), "png");
}

TEST(DesignCatalogue, LayerSizes) {
  struct Case {
    const char* what;
    DesignFit fit;
    double ratio;
    Size canvas;
    Size expected;
  };
  // Every wallpaper case expects a square whose side is the larger of the canvas's long side and
  // ratio × short side; for example, ratio 2 on 1000 × 1400 gives max(1400, 2000) = 2000. Brand on
  // a portrait canvas takes 80 % of the width, 400 × 0.8 = 320, and divides that by the ratio: 160
  // at 2, 640 at 0.5.
  const Case cases[] = {
      {"square wallpaper, portrait canvas: grows to the height", DesignFit::Wallpaper, 1, {1000, 1400}, {1400, 1400}},
      {"square wallpaper, landscape canvas: grows to the width", DesignFit::Wallpaper, 1, {1400, 1000}, {1400, 1400}},
      {"narrow wallpaper still covers the canvas", DesignFit::Wallpaper, 0.5, {1400, 1000}, {1400, 1400}},
      {"wide wallpaper between the sides covers it too", DesignFit::Wallpaper, 1.2, {1400, 1000}, {1400, 1400}},
      {"wallpaper larger than the canvas keeps r·m", DesignFit::Wallpaper, 2, {1000, 1400}, {2000, 2000}},
      {"wallpaper on a square canvas", DesignFit::Wallpaper, 1, {500, 500}, {500, 500}},
      {"brand r 2, portrait: 80 % of the width", DesignFit::Brand, 2, {400, 600}, {320, 160}},
      {"brand r 2, landscape: (r·m) × m", DesignFit::Brand, 2, {600, 400}, {800, 400}},
      {"brand r 0.5, portrait", DesignFit::Brand, 0.5, {400, 600}, {320, 640}},
      {"brand on a square canvas keeps r·m", DesignFit::Brand, 1, {500, 500}, {500, 500}},
      {"a ratio that is no number counts as 1", DesignFit::Brand, std::nan(""), {600, 400}, {400, 400}},
  };
  // A NaN ratio is expected to act as 1, so landscape 600 × 400 gives 400 × 400.
  for (const Case& c : cases) {
    const Size size = designLayerSize(c.fit, c.ratio, c.canvas);
    EXPECT_NEAR(size.width, c.expected.width, 1e-9) << c.what;
    EXPECT_NEAR(size.height, c.expected.height, 1e-9) << c.what;
  }
}

// The name comes from the preferences file: it must not reach outside the resources folder.
TEST(DesignCatalogue, LoadsOnlyPlainNamesFromTheFolder) {
  testing::TempDir dir;
  std::filesystem::create_directories(dir.path() / "resources");
  ASSERT_TRUE(Image::filled(4, 4, Color::fromRGB(0x112233)).writeFile(dir.path() / "outside.png", ImageFormat::Png));
  ASSERT_TRUE(Image::filled(4, 4, Color::fromRGB(0x112233)).writeFile(dir.path() / "resources" / "inside.png",
                                                                        ImageFormat::Png));
  const auto folder = dir.path() / "resources";
  EXPECT_TRUE(loadDesignPicture(folder, "inside", "png"));
  // Only inside.png exists, so asking for the jpg type of the same name fails.
  EXPECT_FALSE(loadDesignPicture(folder, "inside", "jpg"));
  // Parent references, empty and dot names and either path separator are refused both by the name
  // check and by the loader.
  for (const char* name : {"../outside", "", ".", "..", "a/b", "a\\b"}) {
    EXPECT_FALSE(isPlainResourceName(name)) << name;
    EXPECT_FALSE(loadDesignPicture(folder, name, "png")) << name;
  }
  std::error_code ignored;
  // If the link cannot be made the error is ignored; the file is then absent and the load fails
  // anyway, so the check holds either way.
  std::filesystem::create_symlink(dir.path() / "outside.png", folder / "linked.png", ignored);
  EXPECT_FALSE(loadDesignPicture(folder, "linked", "png"));
}

}  // namespace
}  // namespace quorlith
