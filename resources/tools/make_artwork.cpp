// Writes the gallery's pictures and sound into a resources folder:
//   quorlith_make_artwork <resources folder> <bootstrap icon folder>
// Every picture is drawn here from shapes, gradients and two icons, at a fixed scale, so a build
// gives the same files every time.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "platform/image/bitmap_context.h"
#include "resources/tools/chime.h"
#include "resources/tools/paint_kit.h"
#include "resources/tools/palette.h"
#include "resources/tools/shapes.h"

namespace quorlith::art {
namespace {

namespace fs = std::filesystem;

// Draws `image` clipped to `shape`: how gradients fill an outline.
void fillWithImage(BitmapContext& ctx, const Path& shape, const Image& image, const Rect& where) {
  ctx.save();
  ctx.clipToPath(shape);
  ctx.drawImage(image, where);
  ctx.restore();
}

void strokeLine(BitmapContext& ctx, Point a, Point b, Color color, double width) {
  Path line;
  line.moveTo(a);
  line.lineTo(b);
  ctx.strokePath(line, color, width, LineCap::Butt);
}

// The new-project tile: a blueprint card with a fine grid, register marks and a big plus.
Image blueprintCard() {
  const double side = 270, scale = 3;
  BitmapContext ctx({side, side}, scale, Opacity::Transparent);
  Rect cardRect = Rect::make(10, 8, 250, 250);
  Path card;
  card.addRoundedRect(cardRect, 30);
  ctx.save();
  ctx.setShadow({0, 6}, 14, Color::black().withAlpha(0.35));
  ctx.fillPath(card, palette::kBlueprintDeep);
  ctx.restore();
  fillWithImage(ctx, card,
                linearGradient({side, side}, scale, {0, 0}, {side, side},
                               {{0, palette::kBlueprint}, {1, palette::kBlueprintDeep}}),
                Rect::make(0, 0, side, side));

  ctx.save();
  ctx.clipToPath(card);
  for (double v = cardRect.minX() + 5; v < cardRect.maxX(); v += 12.5) {
    bool major = std::lround((v - cardRect.minX() - 5) / 12.5) % 4 == 0;
    Color ink = palette::kWhite.withAlpha(major ? 0.16 : 0.07);
    double width = major ? 1.4 : 0.8;
    strokeLine(ctx, {v, cardRect.minY()}, {v, cardRect.maxY()}, ink, width);
    strokeLine(ctx, {cardRect.minX(), v - 2}, {cardRect.maxX(), v - 2}, ink, width);
  }
  ctx.restore();

  // Dashes along an inner frame and L-shaped marks at its corners, as on a drafting sheet.
  Rect frame = cardRect.insetBy(22, 22);
  const Color dash = palette::kWhite.withAlpha(0.45);
  for (double t = frame.minX() + 16; t + 6 < frame.maxX() - 14; t += 12) {
    strokeLine(ctx, {t, frame.minY()}, {t + 6, frame.minY()}, dash, 1.5);
    strokeLine(ctx, {t, frame.maxY()}, {t + 6, frame.maxY()}, dash, 1.5);
  }
  for (double t = frame.minY() + 16; t + 6 < frame.maxY() - 14; t += 12) {
    strokeLine(ctx, {frame.minX(), t}, {frame.minX(), t + 6}, dash, 1.5);
    strokeLine(ctx, {frame.maxX(), t}, {frame.maxX(), t + 6}, dash, 1.5);
  }
  const Color mark = palette::kWhite.withAlpha(0.85);
  for (Point corner : {Point{frame.minX(), frame.minY()}, Point{frame.maxX(), frame.minY()},
                       Point{frame.minX(), frame.maxY()}, Point{frame.maxX(), frame.maxY()}}) {
    double sx = corner.x < side / 2 ? 1 : -1, sy = corner.y < side / 2 ? 1 : -1;
    Path l;
    l.moveTo({corner.x, corner.y + sy * 12});
    l.lineTo(corner);
    l.lineTo({corner.x + sx * 12, corner.y});
    ctx.strokePath(l, mark, 2.2, LineCap::Round);
  }

  Point centre = cardRect.center();
  ctx.drawImage(radialGradient({side, side}, scale, centre, 96,
                               {{0, palette::kWhite.withAlpha(0.28)}, {1, palette::kWhite.withAlpha(0)}}),
                Rect::make(0, 0, side, side));
  ctx.fillPath(circle(centre, 56), palette::kWhite.withAlpha(0.12));
  ctx.strokePath(circle(centre, 56), palette::kWhite.withAlpha(0.9), 3);
  ctx.save();
  ctx.setShadow({0, 2}, 6, palette::kNight.withAlpha(0.4));
  ctx.strokePath(plusLines(centre, 28), palette::kWhite, 12, LineCap::Round);
  ctx.restore();
  return ctx.takeImage();
}

// The gallery's backdrop: a night-to-plum gradient with two soft glows and a faint dot grid, tall
// enough for the largest tablet (1024 × 1366 points at 2×).
Image backdrop() {
  const Size size{1024, 1366};
  const double scale = 2;
  BitmapContext ctx(size, scale, Opacity::Opaque);
  Rect all{{0, 0}, size};
  ctx.drawImage(linearGradient(size, scale, {0, 0}, {0, size.height},
                               {{0, palette::kNight}, {0.6, palette::kIndigo}, {1, Color::fromRGB(0x4A3563)}}),
                all);
  ctx.drawImage(radialGradient(size, scale, {size.width * 0.05, size.height * 0.95}, size.width * 0.8,
                               {{0, palette::kCoral.withAlpha(0.30)}, {1, palette::kCoral.withAlpha(0)}}),
                all);
  ctx.drawImage(radialGradient(size, scale, {size.width * 0.95, size.height * 0.12}, size.width * 0.7,
                               {{0, palette::kSky.withAlpha(0.22)}, {1, palette::kSky.withAlpha(0)}}),
                all);
  Scatter scatter(1366);
  for (int i = 0; i < 14; ++i) {
    Point p = scatter.inside(all);
    ctx.fillPath(circle(p, scatter.between(40, 160)), palette::kWhite.withAlpha(scatter.between(0.012, 0.03)));
  }
  for (double y = 14; y < size.height; y += 28)
    for (double x = 14 + (std::lround(y / 28) % 2) * 14; x < size.width; x += 28)
      ctx.fillPath(circle({x, y}, 1.3), palette::kWhite.withAlpha(0.06));
  return ctx.takeImage();
}

// A tall pill along the right edge (its right side runs off the screen) with a bin.
Result<Image> deleteButton(const fs::path& icons) {
  const Size size{64, 180};
  const double scale = 3;
  BitmapContext ctx(size, scale, Opacity::Transparent);
  Path pill;
  pill.addRoundedRect(Rect::make(4, 4, 100, size.height - 8), 30);
  fillWithImage(ctx, pill,
                linearGradient(size, scale, {0, 0}, {0, size.height}, {{0, palette::kCoral}, {1, palette::kCoralDeep}}),
                Rect{{0, 0}, size});
  ctx.save();
  ctx.clipToPath(pill);
  ctx.strokePath(pill, palette::kWhite.withAlpha(0.22), 2);
  ctx.restore();
  auto bin = svgIcon(icons / "trash3-fill.svg", {30, 30}, scale, palette::kWhite);
  if (!bin) return bin.error();
  ctx.save();
  ctx.setShadow({0, 1.5}, 3, palette::kCoralDeep.withAlpha(0.8));
  ctx.drawImage(*bin, Rect::make(19, 75, 30, 30));
  ctx.restore();
  for (double y : {62.0, 118.0}) strokeLine(ctx, {26, y}, {38, y}, palette::kWhite.withAlpha(0.5), 2);
  return ctx.takeImage();
}

// The hint's pointing hand: white with a night outline, its fingertip at (48, 20). The pressing
// variant sinks a little under the fingertip and sends out rings.
Result<Image> hand(const fs::path& icons, bool pressing) {
  const Size size{96, 96};
  const double scale = 3;
  const Point tip{48, 20};
  BitmapContext ctx(size, scale, Opacity::Transparent);
  auto fill = svgIcon(icons / "hand-index-thumb-fill.svg", {64, 64}, scale, palette::kWhite);
  auto outline = svgIcon(icons / "hand-index-thumb.svg", {64, 64}, scale, palette::kNight);
  if (!fill) return fill.error();
  if (!outline) return outline.error();
  if (pressing) {
    ctx.fillPath(circle(tip, 9), palette::kCoral.withAlpha(0.55));
    ctx.strokePath(circle(tip, 15), palette::kCoral.withAlpha(0.9), 3);
    ctx.strokePath(circle(tip, 24), palette::kWhite.withAlpha(0.55), 2);
  }
  // In the 16-unit drawing the fingertip is at (6.75, 0); scaled by 4 that is 27 points in.
  double grow = pressing ? 0.92 : 1.0;
  double side = 64 * grow;
  Rect box = Rect::make(tip.x - 27 * grow, tip.y + (pressing ? 3 : 0), side, side);
  ctx.save();
  ctx.setShadow({0, 3}, 6, Color::black().withAlpha(0.35));
  ctx.drawImage(*fill, box);
  ctx.restore();
  ctx.drawImage(*outline, box);
  return ctx.takeImage();
}

// The navigation bar: the backdrop's night and indigo side by side, a faint dot row and a coral rule.
Image navigationBar() {
  const Size size{414, 64};
  const double scale = 3;
  BitmapContext ctx(size, scale, Opacity::Opaque);
  Rect all{{0, 0}, size};
  ctx.drawImage(linearGradient(size, scale, {0, 0}, {size.width, size.height},
                               {{0, palette::kNight}, {0.7, palette::kIndigo}, {1, Color::fromRGB(0x3A3470)}}),
                all);
  for (double x = 7; x < size.width; x += 14) ctx.fillPath(circle({x, 10}, 1), palette::kWhite.withAlpha(0.07));
  ctx.fillRect(Rect::make(0, size.height - 2, size.width, 2), palette::kCoral);
  return ctx.takeImage();
}

bool writeBytes(const fs::path& file, const std::vector<uint8_t>& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) std::fprintf(stderr, "%s: cannot write\n", file.string().c_str());
  return static_cast<bool>(out);
}

}  // namespace
}  // namespace quorlith::art

int main(int argc, char** argv) {
  using namespace quorlith;
  using namespace quorlith::art;
  GraphicsSession session(argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <resources folder> <bootstrap icon folder>\n", argv[0]);
    return 2;
  }
  const fs::path out = argv[1], icons = argv[2];
  std::error_code error;
  fs::create_directories(out, error);
  bool ok = writePicture(out / "Blueprint0.png", blueprintCard(), ImageFormat::Png);
  ok = writePicture(out / "Background.jpg", backdrop(), ImageFormat::Jpeg, 0.9) && ok;
  ok = writePicture(out / "deleteButton.png", deleteButton(icons), ImageFormat::Png) && ok;
  ok = writePicture(out / "handIcon.png", hand(icons, false), ImageFormat::Png) && ok;
  ok = writePicture(out / "handIconTouch.png", hand(icons, true), ImageFormat::Png) && ok;
  ok = writePicture(out / "tab.png", navigationBar(), ImageFormat::Png) && ok;
  ok = writeBytes(out / "right_answer.wav", chimeWav()) && ok;
  return ok ? 0 : 1;
}
