/*
 * Draws the motifs of the premade projects. Each one goes through picture(), which makes a
 * BitmapContext of pixels ÷ scale points at the requested scale and then applies a 1/scale
 * transform, so every drawing command is given in project pixels and the geometry is identical at
 * any scale. Shapes come from the shared art helpers. Gradients and SVG icons are rendered by
 * paint_kit at scale 1, which gives them the motif's pixel size, and are then drawn into pixel
 * rectangles. drawClipped keeps each clip between a save and a restore so it cannot affect later
 * drawing.
 */
#include "resources/tools/premade/motifs.h"

#include <cmath>
#include <numbers>

#include "resources/tools/paint_kit.h"
#include "resources/tools/shapes.h"

namespace quorlith::motifs {
namespace {

using art::circle;
using art::Scatter;

constexpr double kPi = std::numbers::pi;

Point onCircle(Point centre, double radius, double angle) {
  return {centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)};
}

// Restoring afterwards removes the clip, so later fills on the same context are not cut to this
// shape.
void drawClipped(BitmapContext& ctx, const Path& shape, const Image& fill, const Rect& where) {
  ctx.save();
  ctx.clipToPath(shape);
  ctx.drawImage(fill, where);
  ctx.restore();
}

}  // namespace

Image picture(double scale, Size pixels, const std::function<void(BitmapContext&)>& paint) {
  // A 380-pixel motif at scale 3 makes a 126.67-point context, which is 380 device pixels across.
  // The following transform lets paint() draw with 0–380 coordinates.
  BitmapContext ctx({pixels.width / scale, pixels.height / scale}, scale, Opacity::Transparent);
  ctx.concatenate(AffineTransform::scale(1 / scale, 1 / scale));
  paint(ctx);
  return ctx.takeImage();
}

// Sixteen rays are drawn, each a quadrilateral from 0.9 of the disc radius out to the rim. With
// half = π/40, the base spans ±9.9° and the tip ±2.25°, so the rays taper. Odd rays are drawn
// fainter (alpha 0.55 against 0.9).
Image sunburst(double scale, double diameter, Color rays, Color disc) {
  return picture(scale, {diameter, diameter}, [&](BitmapContext& ctx) {
    Point c{diameter / 2, diameter / 2};
    double outer = diameter / 2, inner = diameter * 0.3;
    for (int i = 0; i < 16; ++i) {
      double a = i * 2 * kPi / 16, half = kPi / 40;
      ctx.fillPath(art::polygon({onCircle(c, inner * 0.9, a - half * 2.2), onCircle(c, outer, a - half * 0.5),
                                 onCircle(c, outer, a + half * 0.5), onCircle(c, inner * 0.9, a + half * 2.2)}),
                   rays.withAlpha(i % 2 ? 0.55 : 0.9));
    }
    // A faint halo slightly wider than the disc softens where the rays meet it.
    ctx.fillPath(circle(c, inner * 1.08), rays.withAlpha(0.35));
    // The radial gradient is lit from a point 0.3 radius up and to the left and darkens towards
    // the edge, with red at 0.88 and green and blue at 0.78. It is rendered at scale 1 over the
    // whole square and clipped to the disc.
    drawClipped(ctx, circle(c, inner),
                art::radialGradient({diameter, diameter}, 1, {c.x - inner * 0.3, c.y - inner * 0.3}, inner * 1.3,
                                    {{0, disc}, {1, Color::rgba(disc.red * 0.88, disc.green * 0.78, disc.blue * 0.78)}}),
                Rect::make(0, 0, diameter, diameter));
  });
}

Image seal(double scale, double diameter, int tips, Color fill, Color rim) {
  return picture(scale, {diameter, diameter}, [&](BitmapContext& ctx) {
    Point c{diameter / 2, diameter / 2};
    // The shadow is set between save and restore, so only the star casts it and the two rim
    // strokes do not.
    ctx.save();
    ctx.setShadow({0, diameter * 0.01}, diameter * 0.03, Color::black().withAlpha(0.25));
    ctx.fillPath(art::star(c, tips, diameter * 0.48, diameter * 0.43), fill);
    ctx.restore();
    ctx.strokePath(circle(c, diameter * 0.37), rim, diameter * 0.012);
    ctx.strokePath(circle(c, diameter * 0.34), rim.withAlpha(0.6), diameter * 0.006);
  });
}

Image waves(double scale, Size pixels, const std::vector<Color>& colours, double amplitude, double wavelength) {
  return picture(scale, pixels, [&](BitmapContext& ctx) {
    // The space left after one amplitude at the top and one at the bottom is shared among the
    // bands. std::max keeps the divisor at least 1 for an empty list, which then draws nothing.
    // For example, height 330, amplitude 22 and 3 colours start the bands at 22, 117.3 and 212.7.
    double step = (pixels.height - amplitude * 2) / std::max<size_t>(1, colours.size());
    for (size_t i = 0; i < colours.size(); ++i) {
      double y = amplitude + step * i;
      // Each later band is painted over the earlier ones, with a wavelength 12% shorter and its
      // phase moved by 1.3, so the crests do not line up.
      ctx.fillPath(art::waveBand(pixels.width, y, amplitude, wavelength * (1 - 0.12 * i), 1.3 * i, pixels.height),
                   colours[i]);
    }
  });
}

Image confetti(double scale, Size pixels, uint32_t seed, int count, const std::vector<Color>& colours) {
  return picture(scale, pixels, [&](BitmapContext& ctx) {
    Scatter s(seed);
    Rect area{{0, 0}, pixels};
    // Piece sizes scale with the shorter side. For an 816 × 560 area, unit is 9.33 and pieces
    // measure 7.5 to 16.8, placed at least two units in from each edge.
    double unit = std::min(pixels.width, pixels.height) / 60;
    for (int i = 0; i < count; ++i) {
      Point p = s.inside(area.insetBy(unit * 2, unit * 2));
      // Colours cycle by index, and separately each fourth piece repeats the same shape type.
      Color colour = colours[static_cast<size_t>(i) % colours.size()];
      double size = unit * s.between(0.8, 1.8), turn = s.between(0, kPi);
      ctx.save();
      // Each piece is drawn around the origin in its own translated and rotated frame. The restore
      // below resets the frame for the next piece.
      ctx.concatenate(AffineTransform::translation(p.x, p.y).rotatedBy(turn));
      switch (i % 4) {
        case 0: {
          Path strip;
          // The strip is two sizes long and 0.6 of a size high, and its corner radius is half its
          // height, so its ends are fully round.
          strip.addRoundedRect(Rect::make(-size, -size * 0.3, size * 2, size * 0.6), size * 0.3);
          ctx.fillPath(strip, colour);
          break;
        }
        case 1: ctx.fillPath(circle({0, 0}, size * 0.55), colour); break;
        case 2: ctx.fillPath(art::polygon({{0, -size * 0.7}, {size * 0.65, size * 0.5}, {-size * 0.65, size * 0.5}}), colour); break;
        default: ctx.fillPath(art::sparkle({0, 0}, size * 0.9), colour); break;
      }
      ctx.restore();
    }
  });
}

Image blob(double scale, Size pixels, uint32_t seed, Color colour) {
  return picture(scale, pixels, [&](BitmapContext& ctx) {
    Scatter s(seed);
    const int lobes = 7;
    Point c{pixels.width / 2, pixels.height / 2};
    std::vector<Point> rim;
    for (int i = 0; i < lobes; ++i) {
      // Each lobe point lies at an even angle, between 0.78 and 0.98 of the way to the box edge on
      // each axis, so the outline follows an ellipse that fits the box.
      double a = i * 2 * kPi / lobes, r = s.between(0.78, 0.98);
      rim.push_back({c.x + r * pixels.width / 2 * std::cos(a), c.y + r * pixels.height / 2 * std::sin(a)});
    }
    // Through the midpoints with the rim points as controls: a smooth closed outline.
    Path path;
    // The modulo wraps the last point back to the first, so mid(lobes) equals mid(0).
    auto mid = [&](int i) { Point a = rim[i % lobes], b = rim[(i + 1) % lobes]; return Point{(a.x + b.x) / 2, (a.y + b.y) / 2}; };
    path.moveTo(mid(0));
    // The loop runs to lobes inclusive, so the final curve ends exactly where moveTo began.
    for (int i = 1; i <= lobes; ++i) path.quadTo(rim[i % lobes], mid(i));
    path.close();
    ctx.fillPath(path, colour);
  });
}

Image ribbon(double scale, Size pixels, Color face, Color fold) {
  return picture(scale, pixels, [&](BitmapContext& ctx) {
    // The proportions are given as fractions of the ribbon's size. For 680 × 150 this means tails
    // 81.6 wide, a drop of 33, and a face 516.8 × 117 that covers the inner part of each tail.
    double w = pixels.width, h = pixels.height, tail = w * 0.12, drop = h * 0.22, notch = tail * 0.45;
    double faceTop = 0, faceBottom = h - drop;
    // Tails behind the face, lower, with notched ends; the folds in the darker colour.
    ctx.fillPath(art::polygon({{0, drop}, {tail * 1.6, drop}, {tail * 1.6, h}, {0, h}, {notch, (drop + h) / 2}}), fold);
    ctx.fillPath(art::polygon({{w, drop}, {w - tail * 1.6, drop}, {w - tail * 1.6, h}, {w, h}, {w - notch, (drop + h) / 2}}), fold);
    // The small darker triangles are the folds where the face turns into each tail. They are drawn
    // before the face so the face covers their upper edge.
    ctx.fillPath(art::polygon({{tail, faceBottom}, {tail * 1.6, h}, {tail * 1.6, faceBottom}}),
                 Color::rgba(fold.red * 0.7, fold.green * 0.7, fold.blue * 0.7));
    ctx.fillPath(art::polygon({{w - tail, faceBottom}, {w - tail * 1.6, h}, {w - tail * 1.6, faceBottom}}),
                 Color::rgba(fold.red * 0.7, fold.green * 0.7, fold.blue * 0.7));
    Path band;
    band.addRect(Rect::make(tail, faceTop, w - 2 * tail, faceBottom - faceTop));
    ctx.save();
    ctx.setShadow({0, h * 0.04}, h * 0.08, Color::black().withAlpha(0.2));
    ctx.fillPath(band, face);
    ctx.restore();
    double line = h * 0.06;
    // A thin white rule runs two line widths (0.12 of the height) inside the face's edges.
    ctx.strokePath(art::polygon({{tail + line * 2, line * 2}, {w - tail - line * 2, line * 2},
                                 {w - tail - line * 2, faceBottom - line * 2}, {tail + line * 2, faceBottom - line * 2}}),
                   Color::white(1, 0.35), line * 0.35);
  });
}

Image panel(double scale, Size pixels, double radius, Color top, Color bottom) {
  return picture(scale, pixels, [&](BitmapContext& ctx) {
    Path shape;
    // The outline is inset a fifth of the radius on every side. The gradient is rendered over the
    // whole picture and clipped to that rounded shape.
    shape.addRoundedRect(Rect{{0, 0}, pixels}.insetBy(radius * 0.2, radius * 0.2), radius);
    drawClipped(ctx, shape, art::linearGradient(pixels, 1, {0, 0}, {0, pixels.height}, {{0, top}, {1, bottom}}),
                Rect{{0, 0}, pixels});
  });
}

Image frame(double scale, Size pixels, double inset, Color colour) {
  return picture(scale, pixels, [&](BitmapContext& ctx) {
    // For inset 60, the outer line sits 60 from each edge and the inner rounded one 81. The line
    // widths are 5.4 and 2.7, and the corner sparkles have size 33.
    Rect outer = Rect{{0, 0}, pixels}.insetBy(inset, inset);
    Rect inner = outer.insetBy(inset * 0.35, inset * 0.35);
    double weight = inset * 0.09;
    Path a, b;
    a.addRect(outer);
    b.addRoundedRect(inner, inset * 0.3);
    ctx.strokePath(a, colour, weight);
    ctx.strokePath(b, colour.withAlpha(0.7), weight * 0.5);
    for (Point corner : {Point{outer.minX(), outer.minY()}, Point{outer.maxX(), outer.minY()},
                         Point{outer.minX(), outer.maxY()}, Point{outer.maxX(), outer.maxY()}}) {
      ctx.fillPath(art::sparkle(corner, inset * 0.55), colour);
    }
  });
}

Image stripes(double scale, Size pixels, double gap, Color colour) {
  return picture(scale, pixels, [&](BitmapContext& ctx) {
    Path box;
    box.addRoundedRect(Rect{{0, 0}, pixels}, gap);
    ctx.save();
    ctx.clipToPath(box);
    Path lines;
    // Each line rises at 45° from (x, bottom) to (x + height, top). Starting at −height makes the
    // first line pass through the bottom-left corner, and the rounded box clip trims the ends.
    for (double x = -pixels.height; x < pixels.width; x += gap) {
      lines.moveTo({x, pixels.height});
      lines.lineTo({x + pixels.height, 0});
    }
    ctx.strokePath(lines, colour, gap * 0.35, LineCap::Butt);
    ctx.restore();
  });
}

Image halftone(double scale, Size pixels, double spacing, Color colour) {
  return picture(scale, pixels, [&](BitmapContext& ctx) {
    double diagonal = pixels.width + pixels.height;
    for (double y = spacing / 2; y < pixels.height; y += spacing)
      for (double x = spacing / 2; x < pixels.width; x += spacing) {
        // Dots sit on a grid starting half a spacing in. For 420 × 420 at spacing 26, the first
        // dot has weight 1 − 26/840 ≈ 0.97 and radius ≈ 10.6. Dots with weight 0.05 or below are
        // skipped.
        double weight = 1 - (x + y) / diagonal;  // full at the top left, nothing at the bottom right
        if (weight > 0.05) ctx.fillPath(circle({x, y}, spacing * 0.42 * weight), colour);
      }
  });
}

Image rings(double scale, double diameter, int count, Color colour) {
  return picture(scale, {diameter, diameter}, [&](BitmapContext& ctx) {
    Point c{diameter / 2, diameter / 2};
    for (int i = 0; i < count; ++i) {
      // Ring 0 is the outermost, at 0.97 of the half diameter, and each later ring is 1/count
      // smaller. For diameter 760 with 6 rings, the radii start at 368.6 and 307.2 and the widths
      // at 9.12 and 13.68. Inner rings are stronger and wider.
      double r = diameter / 2 * (1 - double(i) / count) * 0.97;
      ctx.strokePath(circle(c, r), colour.withAlpha(colour.alpha * (0.4 + 0.6 * i / count)), diameter * 0.012 * (1 + i * 0.5));
    }
  });
}

Result<Image> icon(double scale, const std::filesystem::path& svg, double side, Color colour) {
  // The icon is rendered at scale 1 to `side` pixels and drawn into the pixel-unit context. A
  // failure to read the SVG is passed back unchanged.
  auto art = art::svgIcon(svg, {side, side}, 1, colour);
  if (!art) return art.error();
  return picture(scale, {side, side}, [&](BitmapContext& ctx) { ctx.drawImage(*art, Rect::make(0, 0, side, side)); });
}

Result<Image> iconBadge(double scale, const std::filesystem::path& svg, double diameter, Color disc, Color ink) {
  // The icon is half the diameter and is placed at a quarter in on each side, so it is centred on
  // the disc. Only the disc casts the shadow.
  auto art = art::svgIcon(svg, {diameter * 0.5, diameter * 0.5}, 1, ink);
  if (!art) return art.error();
  return picture(scale, {diameter, diameter}, [&](BitmapContext& ctx) {
    Point c{diameter / 2, diameter / 2};
    ctx.save();
    ctx.setShadow({0, diameter * 0.02}, diameter * 0.05, Color::black().withAlpha(0.25));
    ctx.fillPath(circle(c, diameter * 0.46), disc);
    ctx.restore();
    ctx.strokePath(circle(c, diameter * 0.40), ink.withAlpha(0.35), diameter * 0.01);
    ctx.drawImage(*art, Rect::make(diameter * 0.25, diameter * 0.25, diameter * 0.5, diameter * 0.5));
  });
}

}  // namespace quorlith::motifs
