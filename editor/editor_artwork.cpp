/*
 * Draws the editor's icons as vector paths at run time, so no artwork files are needed. editorIcon
 * makes a transparent square context of the requested side and scales it so the 24-unit grid fills
 * that side. The private draw() then strokes and fills that icon's shapes in grid units, and the
 * finished image is taken out. checkerboardTile paints one opaque 16-point tile of white and grey
 * squares. captionedButtonPicture places an icon, drawn here or supplied, in a transparent picture
 * the size of the button, centred across and set above the middle.
 */
#include "editor/editor_artwork.h"

#include <cmath>
#include <numbers>

#include "platform/image/bitmap_context.h"

namespace quorlith {
namespace {

// Every coordinate in draw() is in these units, and editorIcon maps them onto the requested side:
// a side of 48 gives a factor of 2, so the grid point {12, 12} lands at {24, 24}.
constexpr double kUnit = 24;  // icons are drawn on a 24-point grid and scaled to their side
// The icon shapes are painted in this opaque white; withAlpha below changes only its opacity,
// never its colour.
const Color kInk = Color::white(1);

// Joins the points in the given order. Closed joins the last point back to the first, which the
// filled triangles and diamonds need; open paths are only ever stroked.
Path polyline(std::initializer_list<Point> points, bool closed = false) {
  Path path;
  path.addPolyline(points, closed ? PathEnd::Closed : PathEnd::Open);
  return path;
}

// Inscribes an ellipse in the square of side 2·radius around the centre, so it is a true circle:
// centre {8, 9} with radius 1.6 spans x 6.4 to 9.6.
Path circle(Point centre, double radius) {
  Path path;
  path.addEllipse(Rect::make(centre.x - radius, centre.y - radius, 2 * radius, 2 * radius));
  return path;
}

// A curved arrow for undo (pointing left) and redo (pointing right).
void drawTurnArrow(BitmapContext& ctx, bool left) {
  // Mirrors about the grid's vertical centre line for the redo arrow: x(6) is 6 when left and 18
  // otherwise. Y values are never mirrored, so both arrows have the same shape.
  auto x = [&](double v) { return left ? v : kUnit - v; };
  Path arc;
  arc.moveTo({x(6), 10});
  arc.curveTo({x(12), 4}, {x(21), 7}, {x(19), 15});
  arc.quadTo({x(18), 19}, {x(13), 20});
  ctx.strokePath(arc, kInk, 2);
  // The arrowhead's tip at x(3), 9 lies beyond the arc's start at x(6), 10, and its base at x(9)
  // spans y 4 to 14, so it covers the stroke's starting end.
  ctx.fillPath(polyline({{x(3), 9}, {x(9), 4}, {x(9), 14}}, true), kInk);
}

// Two stacked sheets; the arrow drawn after says which way the layer goes.
void drawLayers(BitmapContext& ctx) {
  // The lower sheet is an open chevron at 60% opacity and is drawn first; the filled diamond
  // painted over it reads as the top sheet.
  ctx.strokePath(polyline({{4, 14}, {12, 18}, {20, 14}}), kInk.withAlpha(0.6), 2);
  ctx.fillPath(polyline({{4, 9}, {12, 5}, {20, 9}, {12, 13}}, true), kInk);
}

// Expects the caller to have applied the grid-to-side transform already. Every case paints in kInk
// except BackgroundColor's swatches.
void draw(EditorIcon icon, BitmapContext& ctx) {
  switch (icon) {
    case EditorIcon::Wallpaper: {
      Path frame;
      frame.addRoundedRect(Rect::make(3, 5, 18, 14), 2);
      ctx.strokePath(frame, kInk, 1.8);
      ctx.fillPath(polyline({{5, 17}, {10, 11}, {13, 14}, {16, 10}, {19, 17}}, true), kInk);
      ctx.fillPath(circle({8, 9}, 1.6), kInk);
      break;
    }
    case EditorIcon::Brand: {
      Path star;
      for (int i = 0; i < 10; ++i) {
        // Even points lie on the outer radius 9 and odd points on the inner radius 4, which gives
        // five tips.
        const double r = i % 2 == 0 ? 9 : 4;
        // Steps π/5 (36°) from −π/2, so point 0 is at {12, 3.5} and point 2 is 72° further round.
        const double a = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
        Point p{12 + r * std::cos(a), 12.5 + r * std::sin(a)};
        // Point 0 starts the subpath and each later point extends it; close() then joins point 9
        // back to point 0.
        i == 0 ? star.moveTo(p) : star.lineTo(p);
      }
      star.close();
      ctx.fillPath(star, kInk);
      break;
    }
    case EditorIcon::Vector: {
      Path pen = polyline({{5, 19}, {7, 13}, {16, 4}, {20, 8}, {11, 17}}, true);
      ctx.strokePath(pen, kInk, 1.8);
      ctx.strokePath(polyline({{14, 6}, {18, 10}}), kInk, 1.8);
      break;
    }
    case EditorIcon::Text:
      // Butt caps make the strokes end exactly at their points, so the crossbar spans x 5 to 19
      // and the stem starts at y 6 without overshooting.
      ctx.strokePath(polyline({{5, 6}, {19, 6}}), kInk, 2.5, LineCap::Butt);
      ctx.strokePath(polyline({{12, 6}, {12, 20}}), kInk, 2.5, LineCap::Butt);
      break;
    case EditorIcon::Save: {
      Path disk = polyline({{4, 4}, {17, 4}, {20, 7}, {20, 20}, {4, 20}}, true);
      ctx.strokePath(disk, kInk, 1.8);
      ctx.fillRect(Rect::make(8, 4, 7, 5), kInk);
      ctx.fillRect(Rect::make(7, 13, 10, 7), kInk);
      break;
    }
    case EditorIcon::Undo: drawTurnArrow(ctx, true); break;
    case EditorIcon::Redo: drawTurnArrow(ctx, false); break;
    case EditorIcon::ZoomIn:
    case EditorIcon::ZoomOut:
      // ZoomIn and ZoomOut share the lens, handle and minus bar. The handle starts at {15.5,
      // 15.5}, just outside the rim, which lies about 4.6 units from the centre along each axis
      // (6.5/√2 ≈ 4.6, so near 15.1).
      ctx.strokePath(circle({10.5, 10.5}, 6.5), kInk, 2);
      ctx.strokePath(polyline({{15.5, 15.5}, {21, 21}}), kInk, 2.5);
      ctx.strokePath(polyline({{7.5, 10.5}, {13.5, 10.5}}), kInk, 2);
      // Only ZoomIn adds the vertical bar, which turns the minus into a plus.
      if (icon == EditorIcon::ZoomIn) ctx.strokePath(polyline({{10.5, 7.5}, {10.5, 13.5}}), kInk, 2);
      break;
    case EditorIcon::SendBack:
      drawLayers(ctx);
      ctx.strokePath(polyline({{12, 15}, {12, 22}}), kInk, 2);
      ctx.strokePath(polyline({{9, 19}, {12, 22}, {15, 19}}), kInk, 2);
      break;
    case EditorIcon::SendFront:
      drawLayers(ctx);
      ctx.strokePath(polyline({{12, 9}, {12, 2}}), kInk, 2);
      ctx.strokePath(polyline({{9, 5}, {12, 2}, {15, 5}}), kInk, 2);
      break;
    case EditorIcon::Ok: ctx.strokePath(polyline({{5, 12.5}, {10, 17.5}, {19.5, 6.5}}), kInk, 2.6); break;
    case EditorIcon::Delete:
    // Delete and Close draw the same cross.
    case EditorIcon::Close:
      ctx.strokePath(polyline({{6, 6}, {18, 18}}), kInk, 2.4);
      ctx.strokePath(polyline({{18, 6}, {6, 18}}), kInk, 2.4);
      break;
    case EditorIcon::Effects: {
      ctx.strokePath(polyline({{4, 20}, {15, 9}}), kInk, 2.4);
      for (Point p : {Point{17, 4}, Point{20, 10}, Point{10, 5}})
        ctx.fillPath(circle(p, 1.5), kInk);
      break;
    }
    case EditorIcon::WorkspaceColor: {
      Path palette;
      palette.addEllipse(Rect::make(3, 4, 18, 16));
      ctx.strokePath(palette, kInk, 1.8);
      for (Point p : {Point{8, 9}, Point{12, 7.5}, Point{16, 9}, Point{8, 14}})
        ctx.fillPath(circle(p, 1.6), kInk);
      break;
    }
    case EditorIcon::Exit:
      ctx.strokePath(polyline({{13, 4}, {5, 4}, {5, 20}, {13, 20}}), kInk, 1.8);
      ctx.strokePath(polyline({{10, 12}, {21, 12}}), kInk, 1.8);
      ctx.strokePath(polyline({{17, 8}, {21, 12}, {17, 16}}), kInk, 1.8);
      break;
    case EditorIcon::Share:
      ctx.strokePath(polyline({{8, 9}, {5, 9}, {5, 21}, {19, 21}, {19, 9}, {16, 9}}), kInk, 1.8);
      ctx.strokePath(polyline({{12, 3}, {12, 15}}), kInk, 1.8);
      ctx.strokePath(polyline({{8, 7}, {12, 3}, {16, 7}}), kInk, 1.8);
      break;
    case EditorIcon::Print:
      ctx.strokePath(polyline({{7, 9}, {7, 3}, {17, 3}, {17, 9}}), kInk, 1.8);
      ctx.strokePath(polyline({{7, 16}, {3, 16}, {3, 9}, {21, 9}, {21, 16}, {17, 16}}), kInk, 1.8);
      ctx.strokePath(polyline({{7, 13}, {17, 13}, {17, 21}, {7, 21}}, true), kInk, 1.8);
      break;
    case EditorIcon::Mail:
      ctx.strokePath(polyline({{3, 6}, {21, 6}, {21, 18}, {3, 18}}, true), kInk, 1.8);
      ctx.strokePath(polyline({{3, 6}, {12, 13}, {21, 6}}), kInk, 1.8);
      break;
    case EditorIcon::Photo: {
      ctx.strokePath(polyline({{3, 7}, {8, 7}, {10, 4}, {14, 4}, {16, 7}, {21, 7}, {21, 19}, {3, 19}}, true), kInk, 1.8);
      ctx.strokePath(circle({12, 13}, 3.5), kInk, 1.8);
      break;
    }
    case EditorIcon::BackgroundColor: {
      // Four fixed colours. They are the only case not painted in kInk, so tinting the button
      // recolours everything except them.
      const Color swatches[] = {Color::fromRGB(0xE53935), Color::fromRGB(0xFDD835), Color::fromRGB(0x43A047),
                                Color::fromRGB(0x1E88E5)};
      for (int i = 0; i < 4; ++i)
        ctx.fillRect(Rect::make(4 + (i % 2) * 8, 4 + (i / 2) * 8, 8, 8), swatches[i]);
      Path outline;
      // The outline is stroked after the swatches so it sits over their outer edges.
      outline.addRect(Rect::make(4, 4, 16, 16));
      ctx.strokePath(outline, kInk, 1.5);
      break;
    }
    case EditorIcon::Transparent:
      for (int i = 0; i < 16; ++i)
        ctx.fillRect(Rect::make(4 + (i % 4) * 4, 4 + (i / 4) * 4, 4, 4),
                     (i % 4 + i / 4) % 2 == 0 ? kInk : kInk.withAlpha(0.35));
      break;
  }
}

}  // namespace

Image editorIcon(EditorIcon icon, double side, double scale) {
  BitmapContext ctx({side, side}, scale, Opacity::Transparent);
  // This scale must come before draw(), because every shape is given in grid units; side 28 gives
  // 28/24 ≈ 1.17.
  ctx.concatenate(AffineTransform::scale(side / kUnit, side / kUnit));
  draw(icon, ctx);
  return ctx.takeImage();
}

Image checkerboardTile(double scale) {
  constexpr double kSquare = 8;
  // An opaque 16-point tile. The white fill comes first, then grey on the top-right and
  // bottom-left squares, so tiles repeated side by side keep alternating across their edges.
  BitmapContext ctx({2 * kSquare, 2 * kSquare}, scale, Opacity::Opaque);
  ctx.fillRect(Rect::make(0, 0, 2 * kSquare, 2 * kSquare), Color::white(1));
  const Color grey = Color::white(0.85);
  ctx.fillRect(Rect::make(kSquare, 0, kSquare, kSquare), grey);
  ctx.fillRect(Rect::make(0, kSquare, kSquare, kSquare), grey);
  return ctx.takeImage();
}

namespace {
// Buttons 60 points tall or taller get a 30-point icon; shorter ones get 24.
double captionedIconSide(Size size) { return size.height >= 60 ? 30 : 24; }
}  // namespace

Image captionedButtonPicture(Size size, EditorIcon icon, double scale) {
  // The icon is drawn at exactly the side it will occupy in the picture.
  return captionedButtonPicture(size, editorIcon(icon, captionedIconSide(size), scale), scale);
}

Image captionedButtonPicture(Size size, const Image& icon, double scale) {
  const double side = captionedIconSide(size);
  BitmapContext picture(size, scale, Opacity::Transparent);
  // Centred across. The top edge is at height/2 − side + 2, so the icon ends 2 points below the
  // middle: for height 49 and side 24 it spans y 2.5 to 26.5.
  picture.drawImage(icon, Rect::make((size.width - side) / 2, size.height / 2 - side + 2, side, side));
  return picture.takeImage();
}

}  // namespace quorlith
