// The onboarding's pictures: for each tutorial page a background, a wireframe of the editor's
// screen as that page tells of it, and a round icon; and the guide's moving hand.
//
//   quorlith_make_tutorial_art <resources folder> <bootstrap icon folder>
//
// Backgrounds are gradients with soft circles; the wireframes draw the editor's own toolbar
// glyphs (editorIcon) in outlines; the icons are Material Icons glyphs on white discs.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "editor/editor_artwork.h"
#include "platform/image/bitmap_context.h"
#include "platform/text/attributed_string.h"
#include "platform/text/text_layout.h"
#include "resources/tools/paint_kit.h"
#include "resources/tools/palette.h"
#include "resources/tools/shapes.h"

namespace fs = std::filesystem;

namespace quorlith::art {
namespace {

struct PageLook {
  Color top, bottom, accent;
  const char* glyph;  // a Material Icons code point, as UTF-8
};

// Create (a palette), tools (a brush), export (share).
const PageLook kPages[3] = {
    {Color::fromRGB(0xF07C6B), Color::fromRGB(0x8E3B6E), palette::kCoral, "\xEE\x90\x8A"},
    {Color::fromRGB(0x6AACE2), Color::fromRGB(0x2C3A6B), palette::kBlueprint, "\xEE\x8E\xAE"},
    {Color::fromRGB(0x5CCFB0), Color::fromRGB(0x1F6F78), palette::kTeal, "\xEE\xA0\x8D"},
};

const Color kLine = Color::white(1, 0.92);
const Color kFaint = Color::white(1, 0.35);

Image background(const PageLook& look, int page) {
  const Size size{414, 460};
  const double scale = 2;
  BitmapContext ctx(size, scale, Opacity::Opaque);
  ctx.drawImage(linearGradient(size, scale, {0, 0}, {size.width * 0.4, size.height}, {{0, look.top}, {1, look.bottom}}),
                Rect{{0, 0}, size});
  // Soft circles, placed differently on each page so the pages do not look alike as they slide.
  const double shift = 90.0 * page;
  ctx.fillPath(circle({60 + shift, 90}, 120), Color::white(1, 0.08));
  ctx.fillPath(circle({size.width - shift * 0.5, size.height - 60}, 160), Color::white(1, 0.07));
  ctx.fillPath(circle({size.width * 0.8, 70 + shift * 0.4}, 50), Color::white(1, 0.10));
  for (double y = 12; y < size.height; y += 24)
    for (double x = 12; x < size.width; x += 24) ctx.fillPath(circle({x, y}, 1), Color::white(1, 0.06));
  return ctx.takeImage();
}

Path roundedRect(const Rect& r, double radius) {
  Path p;
  p.addRoundedRect(r, radius);
  return p;
}

void line(BitmapContext& ctx, Point a, Point b, Color color, double width) {
  Path p;
  p.moveTo(a);
  p.lineTo(b);
  ctx.strokePath(p, color, width);
}

// The editor as each page shows it: top bar, canvas, the open panel and the five tabs.
Image wireframe(int page, const PageLook& look) {
  const Size size{180, 320};
  const double scale = 3;
  BitmapContext ctx(size, scale, Opacity::Transparent);
  const Rect phone = Rect::make(3, 3, size.width - 6, size.height - 6);
  ctx.save();
  ctx.setShadow({0, 4}, 10, Color::black().withAlpha(0.3));
  ctx.fillPath(roundedRect(phone, 16), Color::white(1, 0.16));
  ctx.restore();
  ctx.strokePath(roundedRect(phone, 16), kLine, 2.5);
  const Rect screen = Rect::make(12, 16, size.width - 24, size.height - 32);
  ctx.strokePath(roundedRect(screen, 4), kFaint, 1);

  // Top bar with the effects and workspace-colour buttons.
  line(ctx, {screen.minX(), screen.minY() + 22}, {screen.maxX(), screen.minY() + 22}, kFaint, 1);
  ctx.drawImage(editorIcon(EditorIcon::Effects, 12, scale), Rect::make(screen.minX() + 6, screen.minY() + 5, 12, 12));
  ctx.drawImage(editorIcon(EditorIcon::WorkspaceColor, 12, scale),
                Rect::make(screen.maxX() - 18, screen.minY() + 5, 12, 12));

  // The toolbar's tabs; the one this page is about is filled with the accent.
  const EditorIcon tabs[5] = {EditorIcon::Wallpaper, EditorIcon::Brand, EditorIcon::Vector, EditorIcon::Text,
                              EditorIcon::Save};
  const int activeTab[3] = {0, 2, 4};
  const double barTop = screen.maxY() - 30;
  line(ctx, {screen.minX(), barTop}, {screen.maxX(), barTop}, kFaint, 1);
  const double step = screen.width() / 5;
  for (int i = 0; i < 5; ++i) {
    const Rect cell = Rect::make(screen.minX() + step * i + (step - 18) / 2, barTop + 6, 18, 18);
    if (i == activeTab[page - 1]) ctx.fillPath(circle(cell.center(), 12), look.accent.withAlpha(0.85));
    ctx.drawImage(editorIcon(tabs[i], 16, scale), Rect::make(cell.minX() + 1, cell.minY() + 1, 16, 16));
  }

  // The open panel above the toolbar, and the canvas over the rest.
  const double panelTop = barTop - 70;
  const Rect panel = Rect::make(screen.minX() + 4, panelTop, screen.width() - 8, 64);
  const Rect canvas = Rect::make(screen.minX() + 18, screen.minY() + 32, screen.width() - 36, panelTop - screen.minY() - 40);
  ctx.fillPath(roundedRect(canvas, 3), Color::white(1, 0.12));
  ctx.strokePath(roundedRect(canvas, 3), kLine, 1.5);
  ctx.strokePath(roundedRect(panel, 5), kFaint, 1);

  if (page == 1) {
    // Templates to choose from, one of them on the canvas.
    for (int i = 0; i < 4; ++i) {
      const Rect tile = Rect::make(panel.minX() + 6 + i * 36, panel.minY() + 14, 30, 30);
      ctx.fillPath(roundedRect(tile, 4), i == 1 ? look.accent.withAlpha(0.9) : Color::white(1, 0.25));
    }
    ctx.fillPath(star(canvas.center(), 5, 28, 12), look.accent.withAlpha(0.9));
    ctx.strokePath(roundedRect(Rect::make(canvas.center().x - 34, canvas.center().y - 34, 68, 68), 2), kLine, 1);
  } else if (page == 2) {
    // A sketched curve, and the transparency and size sliders.
    Path curve;
    curve.moveTo({canvas.minX() + 14, canvas.maxY() - 30});
    curve.curveTo({canvas.minX() + 40, canvas.minY() + 10}, {canvas.maxX() - 50, canvas.maxY() - 10},
                  {canvas.maxX() - 14, canvas.minY() + 30});
    ctx.strokePath(curve, look.accent, 5);
    for (int i = 0; i < 2; ++i) {
      const double y = panel.minY() + 20 + i * 24;
      line(ctx, {panel.minX() + 12, y}, {panel.maxX() - 12, y}, kFaint, 2);
      const double knob = panel.minX() + 12 + (panel.width() - 24) * (i == 0 ? 0.7 : 0.35);
      line(ctx, {panel.minX() + 12, y}, {knob, y}, look.accent, 2.5);
      ctx.fillPath(circle({knob, y}, 5), kLine);
    }
  } else {
    // The save menu's six buttons.
    const EditorIcon menu[6] = {EditorIcon::Save, EditorIcon::Exit, EditorIcon::Delete,
                                EditorIcon::Share, EditorIcon::Print, EditorIcon::Mail};
    for (int i = 0; i < 6; ++i) {
      const Rect cell = Rect::make(panel.minX() + 8 + (i % 3) * 46, panel.minY() + 6 + (i / 3) * 29, 24, 24);
      if (i == 0 || i == 3) ctx.fillPath(circle(cell.center(), 13), look.accent.withAlpha(0.85));
      ctx.drawImage(editorIcon(menu[i], 18, scale), Rect::make(cell.minX() + 3, cell.minY() + 3, 18, 18));
    }
    ctx.fillPath(circle({canvas.center().x, canvas.center().y}, 24), Color::white(1, 0.3));
    ctx.drawImage(editorIcon(EditorIcon::Share, 26, scale),
                  Rect::make(canvas.center().x - 13, canvas.center().y - 13, 26, 26));
  }
  return ctx.takeImage();
}

// A white disc with the page's glyph in its colour.
Image pageIcon(const PageLook& look) {
  const Size size{64, 64};
  const double scale = 3;
  BitmapContext ctx(size, scale, Opacity::Transparent);
  ctx.save();
  ctx.setShadow({0, 2}, 6, Color::black().withAlpha(0.3));
  ctx.fillPath(circle({32, 32}, 27), palette::kWhite);
  ctx.restore();
  TextAttributes attributes;
  attributes.font = Font{"MaterialIcons-Regular", 32};
  attributes.foregroundColor = look.accent;
  const AttributedString glyph(look.glyph, attributes);
  const Size measured = measureText(glyph);
  drawText(ctx, glyph, Rect::make(32 - measured.width / 2, 32 - measured.height / 2, measured.width, measured.height));
  return ctx.takeImage();
}

// The hand that drags a layer: the pointing hand of the swipe hint, pressing, with arrows out to
// the four sides.
Result<Image> movingHand(const fs::path& icons) {
  const Size size{96, 96};
  const double scale = 3;
  const Point tip{48, 20};
  BitmapContext ctx(size, scale, Opacity::Transparent);
  auto fill = svgIcon(icons / "hand-index-thumb-fill.svg", {58, 58}, scale, palette::kWhite);
  auto outline = svgIcon(icons / "hand-index-thumb.svg", {58, 58}, scale, palette::kNight);
  if (!fill) return fill.error();
  if (!outline) return outline.error();
  ctx.fillPath(circle(tip, 8), palette::kSky.withAlpha(0.6));
  for (int side = 0; side < 4; ++side) {
    const double dx[4] = {0, 14, 0, -14}, dy[4] = {-14, 0, 14, 0};
    const Point at{tip.x + dx[side], tip.y + dy[side]};
    const Point along{dx[side] / 14 * 4, dy[side] / 14 * 4};
    const Point across{-along.y, along.x};
    Path chevron;
    chevron.moveTo({at.x - across.x, at.y - across.y});
    chevron.lineTo({at.x + along.x, at.y + along.y});
    chevron.lineTo({at.x + across.x, at.y + across.y});
    ctx.strokePath(chevron, palette::kSky, 2.5);
  }
  const Rect box = Rect::make(tip.x - 27 * 58.0 / 64, tip.y + 4, 58, 58);
  ctx.save();
  ctx.setShadow({0, 3}, 6, Color::black().withAlpha(0.35));
  ctx.drawImage(*fill, box);
  ctx.restore();
  ctx.drawImage(*outline, box);
  return ctx.takeImage();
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
  bool ok = true;
  for (int page = 1; page <= 3; ++page) {
    const PageLook& look = kPages[page - 1];
    const std::string n = std::to_string(page);
    ok = writePicture(out / ("tutorialBackground" + n + ".png"), background(look, page), ImageFormat::Png) && ok;
    ok = writePicture(out / ("tutorialWireframe" + n + ".png"), wireframe(page, look), ImageFormat::Png) && ok;
    ok = writePicture(out / ("tutorialicon" + n + ".png"), pageIcon(look), ImageFormat::Png) && ok;
  }
  ok = writePicture(out / "handIconMove.png", movingHand(icons), ImageFormat::Png) && ok;
  return ok ? 0 : 1;
}
