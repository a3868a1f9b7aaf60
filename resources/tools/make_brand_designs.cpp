// Writes the brand designs "brandDesign2.png" … "brandDesign202.png" with their previews
// "prew-brandDesign<n>.jpg", the picker's action icons and the editor's tab icons.
//
//   quorlith_make_brand_designs <resources folder> <bootstrap-icons folder> <Material Icons .ttf> <openclipart folder> <depfile>
//
// The depfile lists every file read, so the build draws again when one of them changes.
// Designs alternate between clip-art drawings (a fixed list below) and icon glyphs set into badge
// shapes; the same inputs give the same bytes on every run. Two threads share the work.

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "editor/editor_artwork.h"
#include "resources/tools/brand_badges.h"
#include "resources/tools/brand_sources.h"
#include "resources/tools/paint_kit.h"
#include "resources/tools/palette.h"

namespace fs = std::filesystem;

namespace quorlith::art {
namespace {

constexpr int kFirstDesign = 2, kLastDesign = 202;
constexpr int kPreviewPixels = 240;

using Design = std::variant<BadgeRecipe, fs::path>;  // a badge, or a clip-art file

// Clip art and badges alternate; badges walk through the shapes, their colourways and the glyphs
// so that neighbours never look alike.
std::vector<Design> designList(const fs::path& bootstrap, const fs::path& clipArt) {
  std::vector<Glyph> glyphs;
  const auto& svgNames = bootstrapGlyphNames();
  const auto& fontGlyphs = materialGlyphs();
  for (std::size_t i = 0; i < std::max(svgNames.size(), fontGlyphs.size()); ++i) {
    if (i < svgNames.size()) glyphs.push_back(Glyph::svg(bootstrap / (std::string(svgNames[i]) + ".svg")));
    if (i < fontGlyphs.size()) glyphs.push_back(Glyph::font(fontGlyphs[i]));
  }
  const auto& clips = clipArtFiles();
  std::vector<Design> list;
  std::size_t clip = 0, badge = 0;
  for (int n = kFirstDesign; n <= kLastDesign; ++n) {
    // Clip art spread evenly over the places; a stride through its list (prime to its length)
    // mixes the themes.
    const std::size_t i = static_cast<std::size_t>(n - kFirstDesign), places = kLastDesign - kFirstDesign + 1;
    if ((i + 1) * clips.size() / places > i * clips.size() / places) {
      list.emplace_back(clipArt / clips[(clip++ * 41) % clips.size()]);
      continue;
    }
    const int k = static_cast<int>(badge++);
    const int shape = k % kBadgeShapeCount, round = k / kBadgeShapeCount;
    const int colours = colourwayCount(), colourIndex = (round + 3 * shape) % colours + (round / colours) * colours;
    list.emplace_back(BadgeRecipe{static_cast<BadgeShape>(shape), colourIndex,
                                  glyphs[static_cast<std::size_t>(k * 7) % glyphs.size()]});
  }
  return list;
}

bool writeDepfile(const fs::path& depfile, const fs::path& firstOutput, const std::vector<Design>& designs,
                  const fs::path& font) {
  std::ofstream out(depfile, std::ios::trunc);
  out << firstOutput.string() << ": " << font.string();
  for (const Design& design : designs) {
    const fs::path& input = std::holds_alternative<BadgeRecipe>(design) ? std::get<BadgeRecipe>(design).glyph.svgFile
                                                                         : std::get<fs::path>(design);
    if (!input.empty()) out << " \\\n  " << input.string();
  }
  out << "\n";
  return static_cast<bool>(out);
}

bool report(const fs::path& file, const Result<void>& written) {
  if (!written) std::fprintf(stderr, "%s: %s\n", file.string().c_str(), written.error().message.c_str());
  return static_cast<bool>(written);
}

bool writeDesign(const fs::path& out, int number, const Design& design) {
  const std::string name = "brandDesign" + std::to_string(number);
  Result<Image> picture = std::holds_alternative<BadgeRecipe>(design) ? drawBadge(std::get<BadgeRecipe>(design))
                                                                      : drawClipArt(std::get<fs::path>(design));
  if (!picture) return report(out / (name + ".png"), picture.error());
  const bool png = report(out / (name + ".png"), picture->writeFile(out / (name + ".png"), ImageFormat::Png));
  const Image preview = previewOnBackdrop(*picture, kPreviewPixels);
  return report(out / ("prew-" + name + ".jpg"), preview.writeFile(out / ("prew-" + name + ".jpg"), ImageFormat::Jpeg, 0.9)) &&
         png;
}

// The tab icons: the editor's own toolbar glyphs, white, and sky blue for the open tab.
bool writeTabIcons(const fs::path& out) {
  const std::pair<const char*, EditorIcon> tabs[] = {{"MemeWallpaper-mini", EditorIcon::Wallpaper},
                                                     {"save-mini", EditorIcon::Save},
                                                     {"EmojiText-mini", EditorIcon::Text},
                                                     {"MemeIcon-mini", EditorIcon::Brand},
                                                     {"VectorIcon-mini", EditorIcon::Vector}};
  bool ok = true;
  for (const auto& [name, icon] : tabs) {
    const Image plain = editorIcon(icon, 30, 3);
    const fs::path file = out / (std::string(name) + ".png"), active = out / (std::string(name) + "-active.png");
    ok = report(file, plain.writeFile(file, ImageFormat::Png)) && ok;
    ok = report(active, tinted(plain, palette::kSky).writeFile(active, ImageFormat::Png)) && ok;
  }
  return ok;
}

bool writeActionIcons(const fs::path& out) {
  bool ok = true;
  const std::pair<const char*, ActionIcon> actions[] = {{"prew-wp_1.jpg", ActionIcon::ColourSwatches},
                                                        {"prew-wp_2.jpg", ActionIcon::Camera},
                                                        {"prew-brandDesign1.jpg", ActionIcon::Camera}};
  for (const auto& [name, icon] : actions)
    ok = report(out / name, actionIcon(icon, kPreviewPixels).writeFile(out / name, ImageFormat::Jpeg, 0.9)) && ok;
  return ok;
}

}  // namespace
}  // namespace quorlith::art

int main(int argc, char** argv) {
  using namespace quorlith::art;
  GraphicsSession session(argc, argv);
  if (argc != 6) {
    std::fprintf(stderr, "usage: %s <resources folder> <bootstrap-icons folder> <icon font> <openclipart folder> <depfile>\n",
                 argv[0]);
    return 2;
  }
  const fs::path out = argv[1];
  std::error_code error;
  fs::create_directories(out, error);
  if (auto font = loadGlyphFont(argv[3]); !font) {
    std::fprintf(stderr, "%s\n", font.error().message.c_str());
    return 1;
  }
  const std::vector<Design> designs = designList(argv[2], argv[4]);
  if (!writeDepfile(argv[5], out / "brandDesign2.png", designs, argv[3])) {
    std::fprintf(stderr, "%s: cannot write\n", argv[5]);
    return 1;
  }
  std::atomic<std::size_t> next{0};
  std::atomic<bool> ok{true};
  auto work = [&] {
    for (std::size_t i = next++; i < designs.size(); i = next++)
      if (!writeDesign(out, kFirstDesign + static_cast<int>(i), designs[i])) ok = false;
  };
  std::thread helper(work);
  work();
  helper.join();
  const bool icons = writeTabIcons(out) && writeActionIcons(out);
  return ok && icons ? 0 : 1;
}
