// Writes the gallery's two looping vector animations into a resources folder and checks that the
// player reads them:
//   quorlith_make_animations <resources folder> [--preview <folder for a few frames as PNG>]
// "VuiAnimation.json": rings pulsing out of the new-project card's circle and four sparkles
// twinkling around it (200 × 200, 2 s). "Loading2.json": three translucent waves hanging from the
// top edge and soft dots drifting through them (750 × 250, 4 s); each wave moves by whole
// wavelengths per loop, so the loop has no seam.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>

#include "platform/animation/vector_animation_view.h"
#include "resources/tools/lottie_writer.h"
#include "resources/tools/paint_kit.h"
#include "resources/tools/palette.h"
#include "resources/tools/shapes.h"

namespace quorlith::art {
namespace {

namespace fs = std::filesystem;

Outline sparkleOutline(double radius) {
  double w = radius * 0.22;
  Outline o;
  o.points = {{0, -radius}, {w, -w}, {radius, 0}, {w, w}, {0, radius}, {-w, w}, {-radius, 0}, {-w, -w}};
  o.in.assign(o.points.size(), {0, 0});
  o.out.assign(o.points.size(), {0, 0});
  return o;
}

LottieComposition accent() {
  LottieComposition comp{200, 200, 30, 60, "VuiAnimation", {}};
  const Point centre{100, 100};
  struct Glint {
    double angle, radius, size;
    Color color;
  } glints[] = {{-55, 82, 15, palette::kGold},
                {30, 86, 10, palette::kWhite},
                {140, 80, 13, palette::kSky},
                {215, 84, 9, palette::kGold}};
  for (int k = 0; k < 4; ++k) {
    const Glint& g = glints[k];
    double a = g.angle * std::numbers::pi / 180, start = 13.0 * k;
    std::vector<Key> grow;
    if (start > 0) grow.push_back({0, {0, 0, 100}});
    grow.push_back({start, {0, 0, 100}});
    grow.push_back({start + 10, {100, 100, 100}});
    grow.push_back({start + 20, {0, 0, 100}});
    grow.push_back({60, {0, 0, 100}});
    comp.layers.push_back(LottieLayer("sparkle " + std::to_string(k + 1))
                              .position(Property::fixed({centre.x + g.radius * std::cos(a),
                                                         centre.y + g.radius * std::sin(a), 0}))
                              .scale(Property::moving(grow))
                              .rotation(Property::steady({{0, {0}}, {60, {180}}}))
                              .add(LottieGroup().path(sparkleOutline(g.size)).fill(g.color)));
  }
  // Two rings take turns: each swells from the card's circle (radius 56) and fades within a second.
  comp.layers.push_back(LottieLayer("ring 1")
                            .position(Property::fixed({centre.x, centre.y, 0}))
                            .scale(Property::moving({{0, {100, 100, 100}}, {30, {165, 165, 100}}, {31, {100, 100, 100}},
                                                     {60, {100, 100, 100}}}))
                            .opacity(Property::moving({{0, {85}}, {30, {0}}, {60, {0}}}))
                            .add(LottieGroup().ellipse({112, 112}).stroke(palette::kWhite, 4)));
  comp.layers.push_back(LottieLayer("ring 2")
                            .position(Property::fixed({centre.x, centre.y, 0}))
                            .scale(Property::moving({{0, {100, 100, 100}}, {30, {100, 100, 100}}, {60, {165, 165, 100}}}))
                            .opacity(Property::moving({{0, {0}}, {29, {0}}, {30, {85}}, {60, {0}}}))
                            .add(LottieGroup().ellipse({112, 112}).stroke(palette::kGold, 3)));
  return comp;
}

// A band hanging from above the top edge down to a wave line, wide enough to slide by `shift`.
Outline hangingWave(double width, double base, double amplitude, double wavelength, double shift) {
  std::vector<Point> points;
  double from = -std::abs(shift) - wavelength, to = width + std::abs(shift) + wavelength;
  points.push_back({from, -60});
  for (double x = from; x <= to + 0.01; x += wavelength / 8)
    points.push_back({x, base + amplitude * std::sin(2 * std::numbers::pi * x / wavelength)});
  points.push_back({to, -60});
  return smoothOutline(points, true);
}

LottieComposition band() {
  LottieComposition comp{750, 250, 30, 120, "Loading2", {}};
  Scatter scatter(2024);
  const Color dotColours[] = {palette::kWhite, palette::kGold, palette::kSky};
  for (int k = 0; k < 7; ++k) {
    double size = scatter.between(8, 26), y = scatter.between(30, 200), x0 = scatter.between(-20, 730);
    // Straight across at one pace; the jump back happens out of sight beyond the right edge.
    double wrapAt = 120 * (770 - x0) / 790;
    std::vector<Key> path = {{0, {x0, y, 0}}, {wrapAt, {770, y, 0}}, {wrapAt + 0.5, {-20, y, 0}},
                             {120, {x0, y, 0}}};
    comp.layers.push_back(
        LottieLayer("dot " + std::to_string(k + 1))
            .position(Property::steady(path))
            .add(LottieGroup().ellipse({size, size}).fill(dotColours[k % 3], Property::fixed({scatter.between(25, 50)}))));
  }
  struct Wave {
    double base, amplitude, wavelength, shift, opacity;
    Color color;
  } waves[] = {{84, 10, 750, 750, 16, palette::kCoral},
               {118, 18, 250, -500, 10, palette::kWhite},
               {150, 14, 375, 375, 18, palette::kSky}};
  int n = 0;
  for (const Wave& w : waves)
    comp.layers.push_back(LottieLayer("wave " + std::to_string(++n))
                              .position(Property::steady({{0, {0, 0, 0}}, {120, {w.shift, 0, 0}}}))
                              .add(LottieGroup()
                                       .path(hangingWave(750, w.base, w.amplitude, w.wavelength, w.shift))
                                       .fill(w.color, Property::fixed({w.opacity}))));
  return comp;
}

// Writes the file, then plays it back: it must load, and frames across the loop must show
// something. With a preview folder, those frames are also written there as pictures.
bool writeAndCheck(const fs::path& file, const LottieComposition& comp, const fs::path& preview) {
  {
    std::ofstream out(file, std::ios::trunc);
    out << comp.json();
    if (!out) {
      std::fprintf(stderr, "%s: cannot write\n", file.string().c_str());
      return false;
    }
  }
  MainQueue queue;
  auto view = VectorAnimationView::loadFile(queue, file, Rect::make(0, 0, comp.width, comp.height));
  if (!view) {
    std::fprintf(stderr, "%s\n", view.error().message.c_str());
    return false;
  }
  (*view)->setContentScale(1);
  for (int frame : {0, static_cast<int>(comp.frames / 3), static_cast<int>(comp.frames * 2 / 3)}) {
    (*view)->setCurrentFrame(frame);
    const Image& picture = (*view)->image();
    if (!preview.empty()) {
      fs::path still = preview / (file.stem().string() + "-" + std::to_string(frame) + ".png");
      if (auto written = picture.writeFile(still, ImageFormat::Png); !written)
        std::fprintf(stderr, "%s\n", written.error().message.c_str());
    }
    bool seen = false;
    for (int y = 0; y < picture.pixelHeight() && !seen; ++y)
      for (int x = 0; x < picture.pixelWidth() && !seen; ++x) seen = (picture.pixel(x, y) >> 24) != 0;
    if (!seen) {
      std::fprintf(stderr, "%s: frame %d shows nothing\n", file.string().c_str(), frame);
      return false;
    }
  }
  return true;
}

}  // namespace
}  // namespace quorlith::art

int main(int argc, char** argv) {
  using namespace quorlith::art;
  GraphicsSession session(argc, argv);
  const bool previewing = argc == 4 && std::string(argv[2]) == "--preview";
  if (argc != 2 && !previewing) {
    std::fprintf(stderr, "usage: %s <resources folder> [--preview <folder>]\n", argv[0]);
    return 2;
  }
  const fs::path out = argv[1];
  const fs::path preview = previewing ? fs::path(argv[3]) : fs::path();
  std::error_code error;
  fs::create_directories(out, error);
  bool ok = writeAndCheck(out / "VuiAnimation.json", accent(), preview);
  ok = writeAndCheck(out / "Loading2.json", band(), preview) && ok;
  return ok ? 0 : 1;
}
