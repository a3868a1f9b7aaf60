#pragma once
// The drawing panel's pictures: the stamp brushes' alpha masks (square, black where they paint,
// since the brush keeps only their alpha and tints it) and the tool list's icons (square JPEG
// cells: the seven shape tools drawn, and each stamp shown tinted on a light card).
//
//   QImage dab = drawnStamp(DrawnStamp::PaintDab, 512);
//   QImage icon = stampToolIcon(dab, 40, 180);

#include <QtGui/QImage>

#include <filesystem>

#include "platform/result/result.h"

namespace quorlith::art {

enum class DrawnStamp {
  HardRound, SoftRound, PaintDab, Ring, RoundedSquare, Star, Sparkle, Triangle, Diamond, Hexagon,
  Flower, Crescent, Confetti, Spray, Halftone, DotRing, Plus, Burst
};

// A drawn stamp, `pixels` square.
QImage drawnStamp(DrawnStamp kind, int pixels);
// An SVG icon's alpha as a stamp, fitted with a small margin.
Result<QImage> svgStamp(const std::filesystem::path& file, int pixels);

// The icon of shape tool `kind` (0 pen, 1 line, 2 arrow, 3 rectangle, 4 filled rectangle,
// 5 ellipse, 6 filled ellipse), `pixels` square, opaque.
QImage shapeToolIcon(int kind, int pixels);
// The icon of the stamp of tool list item `item`: the stamp tinted in a colour that changes from
// item to item, on a light card, `pixels` square, opaque.
QImage stampToolIcon(const QImage& stamp, int item, int pixels);

}  // namespace quorlith::art
