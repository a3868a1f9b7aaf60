#include "export/share_artwork.h"

#include <array>
#include <functional>
#include <map>
#include <string>

#include "platform/image/bitmap_context.h"

namespace quorlith {
namespace {

constexpr double kUnit = 24;  // glyphs are drawn on a 24-point grid and scaled to their side
const Color kInk = Color::white(1);

Path polyline(std::initializer_list<Point> points, bool closed = false) {
  Path path;
  path.addPolyline(points, closed ? PathEnd::Closed : PathEnd::Open);
  return path;
}

Path roundedRect(double x, double y, double w, double h, double r) {
  Path path;
  path.addRoundedRect(Rect::make(x, y, w, h), r);
  return path;
}

Path circle(Point centre, double radius) {
  Path path;
  path.addEllipse(Rect::make(centre.x - radius, centre.y - radius, 2 * radius, 2 * radius));
  return path;
}

// A small "f": a hooked stem and a cross bar.
void drawF(BitmapContext& ctx) {
  Path stem;
  stem.moveTo({11, 20});
  stem.lineTo({11, 9});
  stem.quadTo({11, 5}, {16, 5});
  ctx.strokePath(stem, kInk, 2.6, LineCap::Butt);
  ctx.strokePath(polyline({{7.5, 11}, {15, 11}}), kInk, 2.4, LineCap::Butt);
}

// A small "t": a stem that turns right at its foot and a cross bar.
void drawT(BitmapContext& ctx) {
  Path stem;
  stem.moveTo({10, 4});
  stem.lineTo({10, 16});
  stem.quadTo({10, 20}, {15, 19});
  ctx.strokePath(stem, kInk, 2.6, LineCap::Butt);
  ctx.strokePath(polyline({{6, 9}, {16, 9}}), kInk, 2.4, LineCap::Butt);
}

// A camera: a body with its top bump and a lens.
void drawCamera(BitmapContext& ctx) {
  ctx.strokePath(roundedRect(3, 8, 18, 12, 2.5), kInk, 1.8);
  ctx.fillPath(polyline({{8, 8}, {9.5, 5}, {14.5, 5}, {16, 8}}, true), kInk);
  ctx.strokePath(circle({12, 14}, 3.4), kInk, 1.8);
}

// A picture with hills and a sun: the JPEG photo.
void drawPhoto(BitmapContext& ctx) {
  ctx.strokePath(roundedRect(3, 5, 18, 14, 2), kInk, 1.8);
  ctx.fillPath(polyline({{5, 17}, {10, 11}, {13, 14}, {16, 10}, {19, 17}}, true), kInk);
  ctx.fillPath(circle({8, 9}, 1.6), kInk);
}

// A checkered square: a picture that keeps its transparency.
void drawChecks(BitmapContext& ctx) {
  ctx.strokePath(roundedRect(4, 4, 16, 16, 1.5), kInk, 1.8);
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 4; ++col) {
      if ((row + col) % 2 == 0) ctx.fillRect(Rect::make(4 + col * 4, 4 + row * 4, 4, 4), kInk);
    }
  }
}

// A page with a folded corner and lines of text.
void drawPage(BitmapContext& ctx) {
  ctx.strokePath(polyline({{6, 3}, {14, 3}, {19, 8}, {19, 21}, {6, 21}}, true), kInk, 1.8);
  ctx.strokePath(polyline({{14, 3}, {14, 8}, {19, 8}}), kInk, 1.5);
  for (double y : {12.0, 15.0, 18.0}) ctx.strokePath(polyline({{9, y}, {16, y}}), kInk, 1.4);
}

// A box with a double-headed arrow across it: choose the size.
void drawResize(BitmapContext& ctx) {
  ctx.strokePath(roundedRect(3, 3, 18, 18, 2), kInk.withAlpha(0.7), 1.5);
  ctx.strokePath(polyline({{7, 17}, {17, 7}}), kInk, 2);
  ctx.fillPath(polyline({{6, 18}, {6, 12}, {12, 18}}, true), kInk);
  ctx.fillPath(polyline({{18, 6}, {18, 12}, {12, 6}}, true), kInk);
}

// An arrow down into a tray: keep it in the album.
void drawDownload(BitmapContext& ctx) {
  ctx.strokePath(polyline({{12, 3}, {12, 14}}), kInk, 2.2);
  ctx.fillPath(polyline({{7, 11}, {17, 11}, {12, 17}}, true), kInk);
  ctx.strokePath(polyline({{4, 15}, {4, 20}, {20, 20}, {20, 15}}), kInk, 2);
}

// Four corners pointing out: see it full screen.
void drawCorners(BitmapContext& ctx) {
  for (auto [x, y, dx, dy] : {std::array{4., 4., 1., 1.}, std::array{20., 4., -1., 1.},
                              std::array{4., 20., 1., -1.}, std::array{20., 20., -1., -1.}}) {
    ctx.strokePath(polyline({{x, y + 6 * dy}, {x, y}, {x + 6 * dx, y}}), kInk, 2.2);
  }
}

void drawCross(BitmapContext& ctx) {
  ctx.strokePath(polyline({{7, 7}, {17, 17}}), kInk, 2.4);
  ctx.strokePath(polyline({{17, 7}, {7, 17}}), kInk, 2.4);
}

const std::map<std::string, std::function<void(BitmapContext&)>, std::less<>>& glyphs() {
  static const std::map<std::string, std::function<void(BitmapContext&)>, std::less<>> table{
      {"facebook", drawF},        {"twitter", drawT},          {"instagram", drawCamera},
      {"jpegExport", drawPhoto},  {"pngExport", drawChecks},   {"pdfExport", drawPage},
      {"customExport", drawResize}, {"iconExport", drawDownload}, {"iconFullscreen", drawCorners},
      {"closeShare", drawCross},
  };
  return table;
}

}  // namespace

std::optional<Image> shareIcon(std::string_view name, double side, double scale) {
  auto found = glyphs().find(name);
  if (found == glyphs().end()) return std::nullopt;
  BitmapContext ctx({side, side}, scale, Opacity::Transparent);
  ctx.concatenate(AffineTransform::scale(side / kUnit, side / kUnit));
  found->second(ctx);
  return ctx.makeImage();
}

}  // namespace quorlith
