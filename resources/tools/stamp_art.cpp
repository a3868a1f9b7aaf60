/*
 * Draws the brush stamps and the tool icons as QImages with Qt. drawnStamp paints one built-in
 * shape in black on a transparent square, giving every size as a share of the side so that one
 * recipe serves any resolution. svgStamp renders an SVG file at twice the requested size and
 * passes its alpha to squareMask. stampToolIcon tints a black stamp with one of eight colours on a
 * cream tile, and shapeToolIcon draws the shape tool's icons on the same tile colour. The regular,
 * starPath, softDisc and drawScatter helpers hold the geometry the stamps share.
 */
#include "resources/tools/stamp_art.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QRadialGradient>
#include <QtSvg/QSvgRenderer>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "resources/tools/brush_tips.h"
#include "resources/tools/shapes.h"

namespace quorlith::art {
namespace {

constexpr double kPi = std::numbers::pi;
const QColor kInk(0, 0, 0);

QImage blank(int pixels) {
  QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  return image;
}

// Angles run clockwise from straight up, since x uses sin and y uses minus cos, so corner 0 sits
// at the top when turn is 0. A hexagon turned by pi/6 has corners at 30, 90, 150 degrees and so
// on, which gives it flat top and bottom edges.
QPainterPath regular(QPointF centre, int corners, double radius, double turn) {
  QPainterPath path;
  for (int i = 0; i < corners; ++i) {
    const double a = turn + 2 * kPi * i / corners;
    const QPointF p(centre.x() + radius * std::sin(a), centre.y() - radius * std::cos(a));
    i == 0 ? path.moveTo(p) : path.lineTo(p);
  }
  path.closeSubpath();
  return path;
}

// This uses the same angle convention as regular and alternates outer and inner radii, so the
// first tip points straight up.
QPainterPath starPath(QPointF centre, int tips, double outer, double inner) {
  QPainterPath path;
  for (int i = 0; i < 2 * tips; ++i) {
    const double a = kPi * i / tips, r = i % 2 ? inner : outer;
    const QPointF p(centre.x() + r * std::sin(a), centre.y() - r * std::cos(a));
    i == 0 ? path.moveTo(p) : path.lineTo(p);
  }
  path.closeSubpath();
  return path;
}

// A disc whose alpha holds full to `core` (a share of the radius) and falls smoothly to nothing.
void softDisc(QPainter& p, QPointF centre, double radius, double core) {
  QRadialGradient gradient(centre, radius);
  // There are seventeen stops, at t = 0, 1/16, and so on up to 1. With PaintDab's core of 0.72,
  // the stop at t = 13/16 gets edge 0.33 and alpha of about 0.75. Every stop at or inside the core
  // is opaque, and t = 1 is transparent.
  for (int i = 0; i <= 16; ++i) {
    const double t = i / 16.0, edge = std::clamp((t - core) / (1 - core), 0.0, 1.0);
    const double alpha = 0.5 + 0.5 * std::cos(kPi * edge);  // a cosine shoulder, no visible ring
    gradient.setColorAt(t, QColor(0, 0, 0, int(std::lround(255 * alpha))));
  }
  p.setPen(Qt::NoPen);
  p.setBrush(gradient);
  p.drawEllipse(centre, radius, radius);
}

void drawScatter(QPainter& p, int pixels, uint32_t seed, int count, double spread, double minR, double maxR,
                 bool mixed) {
  // Each shape takes its draws in a fixed order: angle, distance, radius, and one more for the
  // rotation of bars and triangles. A seed therefore always gives the same layout, and reordering
  // the calls changes every later shape.
  Scatter scatter(seed);
  const QPointF c(pixels / 2.0, pixels / 2.0);
  p.setPen(Qt::NoPen);
  p.setBrush(kInk);
  for (int i = 0; i < count; ++i) {
    // Denser towards the middle: the distance is the square of a uniform draw.
    const double a = scatter.between(0, 2 * kPi), d = std::pow(scatter.next(), 0.75) * spread * pixels;
    const double r = scatter.between(minR, maxR) * pixels;
    const QPointF at(c.x() + d * std::cos(a), c.y() + d * std::sin(a));
    // Unmixed scatters are all discs. Mixed ones cycle by index through a disc, a bar 2.8r by r,
    // and a triangle.
    if (!mixed || i % 3 == 0) {
      p.drawEllipse(at, r, r);
      continue;
    }
    p.save();
    p.translate(at);
    p.rotate(scatter.between(0, 180));
    if (i % 3 == 1) {
      p.drawRect(QRectF(-r * 1.4, -r * 0.5, r * 2.8, r));
    } else {
      p.drawPath(regular({0, 0}, 3, r * 1.3, 0));
    }
    p.restore();
  }
}

}  // namespace

QImage drawnStamp(DrawnStamp kind, int pixels) {
  QImage image = blank(pixels);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  // All sizes are shares of s, the side in pixels; for example, a HardRound stamp of 100 pixels
  // has radius 47.
  const double s = pixels;
  const QPointF c(s / 2, s / 2);
  p.setPen(Qt::NoPen);
  p.setBrush(kInk);
  switch (kind) {
    case DrawnStamp::HardRound: p.drawEllipse(c, s * 0.47, s * 0.47); break;
    case DrawnStamp::SoftRound: softDisc(p, c, s * 0.5, 0.0); break;
    case DrawnStamp::PaintDab: softDisc(p, c, s * 0.49, 0.72); break;
    case DrawnStamp::Ring:
      p.setBrush(Qt::NoBrush);
      p.setPen(QPen(kInk, s * 0.12));
      p.drawEllipse(c, s * 0.4, s * 0.4);
      break;
    case DrawnStamp::RoundedSquare: p.drawRoundedRect(QRectF(s * 0.06, s * 0.06, s * 0.88, s * 0.88), s * 0.12, s * 0.12); break;
    // The centre is lowered to 0.53s, so the star spans from 0.05s at its top tip to about 0.92s
    // at its lower tips.
    case DrawnStamp::Star: p.drawPath(starPath(QPointF(c.x(), s * 0.53), 5, s * 0.48, s * 0.2)); break;
    case DrawnStamp::Sparkle: {
      QPainterPath path;
      const double r = s * 0.48;
      path.moveTo(c.x(), c.y() - r);
      // Each curve's control point is the centre itself, which pulls the sides in to a sharp
      // pinch.
      path.quadTo(c, QPointF(c.x() + r, c.y()));
      path.quadTo(c, QPointF(c.x(), c.y() + r));
      path.quadTo(c, QPointF(c.x() - r, c.y()));
      path.quadTo(c, QPointF(c.x(), c.y() - r));
      p.drawPath(path);
      break;
    }
    // With radius 0.5s and the centre at 0.57s, the apex lands at 0.07s and the base at 0.82s.
    case DrawnStamp::Triangle: p.drawPath(regular(QPointF(c.x(), s * 0.57), 3, s * 0.5, 0)); break;
    case DrawnStamp::Diamond: p.drawPath(regular(c, 4, s * 0.48, 0)); break;
    case DrawnStamp::Hexagon: p.drawPath(regular(c, 6, s * 0.47, kPi / 6)); break;
    case DrawnStamp::Flower:
      for (int i = 0; i < 5; ++i) {
        p.save();
        p.translate(c);
        p.rotate(72.0 * i);
        p.drawEllipse(QRectF(-s * 0.13, -s * 0.48, s * 0.26, s * 0.36));
        p.restore();
      }
      p.drawEllipse(c, s * 0.12, s * 0.12);
      // DestinationOut is set after the petals and centre disc are drawn, so the next ellipse
      // erases a hole through them instead of painting.
      p.setCompositionMode(QPainter::CompositionMode_DestinationOut);
      p.drawEllipse(c, s * 0.06, s * 0.06);
      break;
    case DrawnStamp::Crescent:
      p.drawEllipse(c, s * 0.46, s * 0.46);
      p.setCompositionMode(QPainter::CompositionMode_DestinationOut);
      p.drawEllipse(QPointF(c.x() + s * 0.2, c.y() - s * 0.12), s * 0.38, s * 0.38);
      break;
    case DrawnStamp::Confetti: drawScatter(p, pixels, 7, 26, 0.4, 0.025, 0.05, true); break;
    case DrawnStamp::Spray: drawScatter(p, pixels, 11, 420, 0.47, 0.004, 0.012, false); break;
    case DrawnStamp::Halftone:
      for (int y = 0; y < 9; ++y) {
        for (int x = 0; x < 9; ++x) {
          const QPointF at(s * (x + 0.5) / 9, s * (y + 0.5) / 9);
          // fall is 1 at the middle and drops with distance, so the centre cell's dot has radius
          // 0.05s. Corner cells, about 0.63s out, get a negative fall and are skipped, as is any
          // cell whose fall is at or below 0.05.
          const double fall = 1 - std::hypot(at.x() - c.x(), at.y() - c.y()) / (s * 0.55);
          if (fall > 0.05) p.drawEllipse(at, s * 0.05 * fall, s * 0.05 * fall);
        }
      }
      break;
    case DrawnStamp::DotRing:
      for (int i = 0; i < 12; ++i) {
        const double a = 2 * kPi * i / 12;
        p.drawEllipse(QPointF(c.x() + s * 0.39 * std::cos(a), c.y() + s * 0.39 * std::sin(a)), s * 0.07, s * 0.07);
      }
      break;
    case DrawnStamp::Plus:
      p.setPen(QPen(kInk, s * 0.22, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(QPointF(c.x(), s * 0.13), QPointF(c.x(), s * 0.87));
      p.drawLine(QPointF(s * 0.13, c.y()), QPointF(s * 0.87, c.y()));
      break;
    case DrawnStamp::Burst: p.drawPath(starPath(c, 16, s * 0.48, s * 0.33)); break;
  }
  return image;
}

Result<QImage> svgStamp(const std::filesystem::path& file, int pixels) {
  QSvgRenderer renderer(QString::fromStdString(file.string()));
  if (!renderer.isValid()) return Error{"cannot read " + file.string()};
  const int drawn = pixels * 2;  // drawn large, then fitted by its painted box
  QImage canvas = blank(drawn);
  {
    // The painter is scoped so that it ends before the canvas is converted to alpha.
    QPainter p(&canvas);
    p.setRenderHint(QPainter::Antialiasing);
    renderer.render(&p, QRectF(0, 0, drawn, drawn));
  }
  // Only the alpha channel is kept, so the file's colours are dropped and the stamp becomes a
  // mask.
  QImage alpha = canvas.convertToFormat(QImage::Format_Alpha8);
  return squareMask(alpha, pixels, 0.04);
}

QImage shapeToolIcon(int kind, int pixels) {
  QImage image(pixels, pixels, QImage::Format_RGB32);
  image.fill(QColor(0xF7, 0xF4, 0xEE));
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  const double s = pixels, w = s * 0.06;
  const QColor ink(0x1B, 0x22, 0x40), accent(0x2F, 0x6F, 0xB2);
  const QRectF box(s * 0.2, s * 0.27, s * 0.6, s * 0.46);
  QPen pen(ink, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  // Kind 0 draws a squiggle, 1 a line, 2 an arrow, 3 an outline rectangle, 4 a filled rectangle
  // and 5 an outline ellipse; any other value draws a filled ellipse.
  switch (kind) {
    case 0: {
      QPainterPath squiggle;
      squiggle.moveTo(s * 0.18, s * 0.66);
      squiggle.cubicTo(s * 0.3, s * 0.2, s * 0.42, s * 0.25, s * 0.47, s * 0.5);
      squiggle.cubicTo(s * 0.52, s * 0.78, s * 0.66, s * 0.75, s * 0.82, s * 0.32);
      p.drawPath(squiggle);
      break;
    }
    case 1: p.drawLine(QPointF(s * 0.22, s * 0.78), QPointF(s * 0.78, s * 0.22)); break;
    case 2: {
      // The same head the overlay draws: barbs from 4 widths back at ±7π/8, meeting 1 width beyond the tip.
      const QPointF from(s * 0.2, s * 0.8), to(s * 0.7, s * 0.3);
      const double theta = std::atan2(to.y() - from.y(), to.x() - from.x()), bw = w;
      const QPointF beyond(to.x() + bw * std::cos(theta), to.y() + bw * std::sin(theta));
      // Square caps extend each stroke half a pen width past both of its ends.
      pen.setCapStyle(Qt::SquareCap);
      p.setPen(pen);
      p.drawLine(from, to);
      for (double turn : {7 * kPi / 8, -7 * kPi / 8}) {
        const QPointF barb(to.x() + 4 * bw * std::cos(theta + turn), to.y() + 4 * bw * std::sin(theta + turn));
        p.drawLine(barb, beyond);
      }
      break;
    }
    case 3: p.drawRect(box); break;
    case 4: p.setPen(Qt::NoPen); p.setBrush(accent); p.drawRect(box); break;
    case 5: p.drawEllipse(box); break;
    default: p.setPen(Qt::NoPen); p.setBrush(accent); p.drawEllipse(box); break;
  }
  return image;
}

QImage stampToolIcon(const QImage& stamp, int item, int pixels) {
  static const QColor colours[] = {QColor(0xE5, 0x48, 0x4D), QColor(0x2F, 0x6F, 0xB2), QColor(0x3F, 0xB8, 0xAF),
                                   QColor(0xF5, 0x9E, 0x0B), QColor(0x7B, 0x3F, 0x8C), QColor(0x1B, 0x22, 0x40),
                                   QColor(0xD0, 0x61, 0x8A), QColor(0x2E, 0x7D, 0x4F)};
  QImage tint = stamp.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  {
    QPainter p(&tint);
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    // SourceIn keeps the stamp's alpha and replaces its colour. item wraps around the eight
    // colours, so item 9 gets the second colour, 0x2F6FB2.
    p.fillRect(tint.rect(), colours[item % std::size(colours)]);
  }
  QImage image(pixels, pixels, QImage::Format_RGB32);
  image.fill(QColor(0xF7, 0xF4, 0xEE));
  QPainter p(&image);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  // The stamp fills 80% of the tile and is centred on it: on a 100-pixel tile it is drawn at 10,10
  // and is 80 pixels wide.
  const double side = pixels * 0.8, at = (pixels - side) / 2;
  p.drawImage(QRectF(at, at, side, side), tint);
  return image;
}

}  // namespace quorlith::art
