// Writes the drawing panel's stamp brushes "vectorDesign7.png" … "vectorDesign138.png" (alpha
// masks, 512 pixels square, black where they paint; the brush tints them) and the tool list's
// icons "toolsIcon0.jpg" … "toolsIcon138.jpg" (180 pixels square: the seven shape tools, then each
// stamp tinted on a light card).
//
//   quorlith_make_stamps <resources folder> <Krita 3 brushes> <Krita 4 brushes> <bootstrap-icons folder> <depfile>
//   quorlith_make_stamps --survey <brush folder> <out folder>   (every tip of a folder, for choosing)
//
// The stamps are drawn shapes, bootstrap-icons glyphs and brush tips from Krita's two default
// resource bundles (CC-0), extracted by the build before this runs. The depfile lists every file
// read; the same inputs give the same bytes.

#include <QtGui/QPainter>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "platform/image/qt_bridge.h"
#include "resources/tools/brush_tips.h"
#include "resources/tools/paint_kit.h"
#include "resources/tools/stamp_art.h"

namespace fs = std::filesystem;

namespace quorlith::art {
namespace {

// The stamps take numbers 7 to 138, which is 132 places. The tool icons below 7 are the shape
// tools, so a stamp's icon shares its number with the stamp's PNG.
constexpr int kFirstStamp = 7, kLastStamp = 138, kShapeTools = 7;
constexpr int kStampPixels = 512, kIconPixels = 180;

// Chooses which of the two brush folders given on the command line a tip is read from.
enum class Bundle { Krita3, Krita4 };
struct Tip {
  Bundle bundle;
  const char* file;
};
struct Icon {
  const char* name;  // a bootstrap-icons file without ".svg"
};
using Source = std::variant<DrawnStamp, Tip, Icon>;

// The first few are the plain brushes a person reaches for; number 12, the brush's default, is a
// round dab with a soft edge.
std::vector<Source> leadingStamps() {
  // These fill numbers 7 to 13 in this order, so moving an entry renumbers the stamps that follow
  // it.
  return {DrawnStamp::HardRound, DrawnStamp::SoftRound, DrawnStamp::Ring, DrawnStamp::Star, Icon{"heart-fill"},
          DrawnStamp::PaintDab,  DrawnStamp::Sparkle};
}

std::vector<Source> drawnStamps() {
  return {DrawnStamp::RoundedSquare, DrawnStamp::Triangle, DrawnStamp::Diamond, DrawnStamp::Hexagon,
          DrawnStamp::Flower,        DrawnStamp::Crescent, DrawnStamp::Confetti, DrawnStamp::Spray,
          DrawnStamp::Halftone,      DrawnStamp::DotRing,  DrawnStamp::Plus,     DrawnStamp::Burst};
}

// Each name becomes `<bootstrap-icons folder>/<name>.svg` through `Folders::of`.
std::vector<Source> iconStamps() {
  std::vector<Source> list;
  for (const char* name : {"suit-club-fill", "music-note-beamed", "flower1", "cloud-fill", "sun-fill", "moon-stars-fill",
                           "lightning-fill", "snow", "balloon-fill", "gift-fill", "emoji-smile-fill", "flower2",
                           "tree-fill", "bug-fill", "gem", "fire", "suit-spade-fill", "peace-fill", "umbrella-fill",
                           "stars", "droplet-fill", "hearts", "yin-yang", "rocket-fill", "flower3",
                           "emoji-heart-eyes-fill", "suit-diamond-fill", "award-fill", "music-note", "egg-fried"})
    list.push_back(Icon{name});
  return list;
}

// The 57 Krita 3 tips and 26 Krita 4 tips give 83 tips. With the 30 icons and 12 drawn shapes,
// that is 125 mixed places; with the 7 leading stamps, 132 stamps in all. `main` refuses to write
// unless this total matches the numbered places.
std::vector<Source> tipStamps() {
  std::vector<Source> list;
  for (const char* file :
       {"A_Nice_sketch.gbr", "A_bamboo-leaves.gih", "A_cloudy.gbr", "A_concrete.gbr", "A_crackled.gbr",
        "A_crayon.gbr", "A_dirty-spot.gbr", "A_dynamic-brush3.gih", "A_eroded-cercle-anim.gih", "A_eroded-cercle_2.gbr",
        "A_eroded-chinese-anim.gih", "A_fairy-dust.gih", "A_forest.gih", "A_grass-floor.gih", "A_herbs.gih",
        "A_leaves-mapple.gih", "A_leaves.gih", "A_lucky_star.gbr", "A_mineral-cristal.gih", "A_pin.gih",
        "A_provencal.gbr", "A_random-vegetal2.gih", "A_random-vegetal3.gbr", "A_reptile-skin.gbr", "A_rocks.gih",
        "A_smoke.gbr", "A_snow-pack.gih", "A_sparkle1.gbr", "A_sparkle3.gbr", "A_splat1.gbr", "A_splat2.gih",
        "A_starfield.gih", "C_Cloud_1.gbr", "C_Dirty_Spot.gbr", "L_Coroballs.gbr", "L_Foliage_1.gbr", "L_Leaf_2.gbr",
        "L_Leaf_3.gbr", "L_Trees.gih", "LJF_Foliage_Brush_01.gbr", "LJF_Foliage_Brush_02.gbr", "MZ_leaves.gbr",
        "M_Arrow.gbr", "N_Grass_1.gih", "N_Grass_2.gih", "O_Oils_1.gbr", "S_splats_02.gih", "Sc_Scratches_2.gbr",
        "T_Fibers_1.gih", "T_Fibers_2.gih", "Te_Techno_Angular_Cross.gbr", "U_Circle_shape_1.gbr",
        "U_Circle_shape_2.gbr", "U_Circle_shape_4.gbr", "Z_Triangle_shape_2.gbr", "S_Smudge_Cheese.gbr",
        "oil_knife.gbr"})
    list.push_back(Tip{Bundle::Krita3, file});
  for (const char* file : {"chisel_knife.gbr", "chalk.png", "chalk_round_hard.png", "circle_hard_eroded.gih",
                           "crackles.gbr", "freckles.png", "grass.gih", "hearts.gih", "impressionism_brush.gih",
                           "random_particles.png", "random-debris.gbr", "scales.png", "scribbles.png",
                           "shapes_mech_random.gih", "shapes_round_random.gih", "shapes_spiked_random.gih",
                           "rock_scraped.gih", "sparkle.png", "spike_blob.png", "spines.png", "splat_dots.png",
                           "chalk_sparse.png", "vegetal_stylised.gih", "watercolor.gih", "snow.gih",
                           "rock_pitted.gih"})
    list.push_back(Tip{Bundle::Krita4, file});
  return list;
}

// The leading stamps, then the rest mixed so that neighbours differ: brush tips, with an icon and
// now and then a drawn shape between them, each group spread evenly over the places left.
std::vector<Source> stampList() {
  // Every place is chosen by the same fixed rule, so the order and the numbers come out the same
  // on each run.
  std::vector<Source> list = leadingStamps();
  const std::vector<std::vector<Source>> groups = {tipStamps(), iconStamps(), drawnStamps()};
  std::size_t total = 0;
  for (const auto& group : groups) total += group.size();
  std::vector<std::size_t> taken(groups.size(), 0);
  for (std::size_t place = 0; place < total; ++place) {
    // The group furthest behind its even share takes the place.
    std::size_t best = 0;
    // Ties go to the earlier group, because only a strictly larger lag replaces the current best.
    double bestLag = -1;
    for (std::size_t g = 0; g < groups.size(); ++g) {
      // A used-up group is skipped, so the other groups fill the remaining places.
      if (taken[g] == groups[g].size()) continue;
      // The share a group is owed by this place, minus what it has already taken. At place 0, tips
      // lag 83/125 = 0.664, icons 0.24 and drawn 0.096, so a tip comes first. At place 1, tips lag
      // 1.328 − 1 = 0.328 against icons 0.48, so an icon follows. At place 2, tips lag 0.992 and
      // win again.
      const double lag = double(place + 1) * groups[g].size() / total - taken[g];
      if (lag > bestLag) bestLag = lag, best = g;
    }
    list.push_back(groups[best][taken[best]++]);
  }
  return list;
}

// Maps a source to the file it is read from. A drawn stamp reads no file and gets an empty path,
// which `writeDepfile` and `listStamps` test for.
struct Folders {
  fs::path krita3, krita4, icons;
  fs::path of(const Source& source) const {
    if (const Tip* tip = std::get_if<Tip>(&source)) return (tip->bundle == Bundle::Krita3 ? krita3 : krita4) / tip->file;
    if (const Icon* icon = std::get_if<Icon>(&source)) return icons / (std::string(icon->name) + ".svg");
    return {};
  }
};

// Drawn and icon stamps are made at 512 pixels directly. A brush tip is first decoded, and any
// read error is passed through; `squareMask` then brings it to the 512-pixel square.
Result<QImage> drawStamp(const Source& source, const Folders& folders) {
  if (const DrawnStamp* drawn = std::get_if<DrawnStamp>(&source)) return drawnStamp(*drawn, kStampPixels);
  if (std::holds_alternative<Icon>(source)) return svgStamp(folders.of(source), kStampPixels);
  Result<QImage> tip = readBrushTip(folders.of(source));
  if (!tip) return tip.error();
  return squareMask(*tip, kStampPixels, 0.03);
}

bool report(const fs::path& file, const Result<void>& written) {
  if (!written) std::fprintf(stderr, "%s: %s\n", file.string().c_str(), written.error().message.c_str());
  return static_cast<bool>(written);
}

// If drawing fails, neither file is written. Otherwise the icon is attempted even when the PNG
// write failed, and the result is true only if both writes succeed.
bool writeStamp(const fs::path& out, int number, const Source& source, const Folders& folders) {
  const fs::path file = out / ("vectorDesign" + std::to_string(number) + ".png");
  Result<QImage> stamp = drawStamp(source, folders);
  if (!stamp) return report(file, stamp.error());
  const bool png = report(file, imageFromQImage(*stamp).writeFile(file, ImageFormat::Png));
  const fs::path icon = out / ("toolsIcon" + std::to_string(number) + ".jpg");
  // The stamp number is passed along, so the icon can depend on which stamp it shows.
  return report(icon, imageFromQImage(stampToolIcon(*stamp, number, kIconPixels)).writeFile(icon, ImageFormat::Jpeg, 0.9)) &&
         png;
}

// Writes one make-style rule with the first stamp as its target and each read file on a
// backslash-continued line. Drawn stamps add no line.
bool writeDepfile(const fs::path& depfile, const fs::path& firstOutput, const std::vector<Source>& list,
                  const Folders& folders) {
  std::ofstream out(depfile, std::ios::trunc);
  out << firstOutput.string() << ":";
  for (const Source& source : list)
    if (const fs::path input = folders.of(source); !input.empty()) out << " \\\n  " << input.string();
  out << "\n";
  return static_cast<bool>(out);
}

// Every regular file is sorted by path, so the survey numbering is stable. Each tip is drawn onto
// a white 160-pixel cell. A file that cannot be read is reported and skipped without using up a
// number. The function returns 0 even when some files failed.
int survey(const fs::path& folder, const fs::path& out) {
  std::vector<fs::path> files;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error))
    if (entry.is_regular_file()) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  fs::create_directories(out, error);
  int n = 0;
  for (const fs::path& file : files) {
    Result<QImage> tip = readBrushTip(file);
    if (!tip) {
      std::fprintf(stderr, "%s\n", tip.error().message.c_str());
      continue;
    }
    QImage cell(160, 160, QImage::Format_RGB32);
    cell.fill(Qt::white);
    QPainter(&cell).drawImage(0, 0, squareMask(*tip, 160, 0.04));
    const fs::path name = out / ("s" + std::to_string(++n) + "_" + file.stem().string() + ".png");
    report(name, imageFromQImage(cell).writeFile(name, ImageFormat::Png));
  }
  return 0;
}

// Which source each number takes, for finding a stamp in the list.
int listStamps() {
  // Placeholder folder names, so the printed paths only show which bundle or icon set a stamp
  // comes from.
  const Folders names{"krita3", "krita4", "bootstrap-icons"};
  const std::vector<Source> list = stampList();
  for (std::size_t i = 0; i < list.size(); ++i) {
    const fs::path file = names.of(list[i]);
    // The size_t index is promoted by adding the int constant, so it matches `%zu`. A drawn stamp
    // prints its enum value as an integer.
    std::printf("vectorDesign%zu %s\n", kFirstStamp + i,
                file.empty() ? ("drawn " + std::to_string(int(std::get<DrawnStamp>(list[i])))).c_str() : file.string().c_str());
  }
  return 0;
}

}  // namespace
}  // namespace quorlith::art

int main(int argc, char** argv) {
  using namespace quorlith::art;
  GraphicsSession session(argc, argv);
  // Both the `--survey` and `--list` modes are checked before the argument-count rule of the build
  // mode.
  if (argc == 4 && std::string(argv[1]) == "--survey") return survey(argv[2], argv[3]);
  if (argc == 2 && std::string(argv[1]) == "--list") return listStamps();
  if (argc != 6) {
    std::fprintf(stderr,
                 "usage: %s <resources folder> <Krita 3 brushes> <Krita 4 brushes> <bootstrap-icons folder> <depfile>\n",
                 argv[0]);
    return 2;
  }
  const fs::path out = argv[1];
  const Folders folders{argv[2], argv[3], argv[4]};
  std::error_code error;
  fs::create_directories(out, error);
  const std::vector<Source> list = stampList();
  // Fails when the lists no longer fill numbers 7 to 138 exactly. Otherwise a stamp would be
  // missing, or files past 138 would be written.
  if (list.size() != std::size_t(kLastStamp - kFirstStamp + 1)) {
    std::fprintf(stderr, "%zu stamps listed, %d places\n", list.size(), kLastStamp - kFirstStamp + 1);
    return 1;
  }
  // The depfile is written before any picture, so it exists even when some stamps later fail.
  if (!writeDepfile(argv[5], out / "vectorDesign7.png", list, folders)) {
    std::fprintf(stderr, "%s: cannot write\n", argv[5]);
    return 1;
  }
  std::atomic<std::size_t> next{0};
  std::atomic<bool> ok{true};
  auto work = [&] {
    // `next++` is atomic, so each index goes to exactly one of the two threads. The threads write
    // disjoint files, and a failure from either one only clears `ok`.
    for (std::size_t i = next++; i < list.size(); i = next++)
      if (!writeStamp(out, kFirstStamp + int(i), list[i], folders)) ok = false;
  };
  std::thread helper(work);
  work();
  helper.join();
  // Shape tool icons 0 to 6 are written after the threads have joined, from the main thread alone.
  for (int kind = 0; kind < kShapeTools; ++kind) {
    const fs::path icon = out / ("toolsIcon" + std::to_string(kind) + ".jpg");
    if (!report(icon, quorlith::imageFromQImage(shapeToolIcon(kind, kIconPixels)).writeFile(icon, quorlith::ImageFormat::Jpeg, 0.9)))
      ok = false;
  }
  return ok ? 0 : 1;
}
