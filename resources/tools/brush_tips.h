#pragma once
// Brush tips from painting programs' resource files, as plain alpha masks: GIMP brushes (.gbr,
// version 1 or 2, greyscale or RGBA), image hoses (.gih: a text header, then .gbr frames; the
// first frame is taken) and greyscale PNG tips (dark paints, light leaves the paper). The files
// are read whole with a size cap and checked before any pixel is touched, so a damaged file is an
// error, never a read past the end.
//
//   Result<QImage> tip = readBrushTip(folder / "A_sparkle1.gbr");   // Format_Alpha8
//   QImage square = squareMask(*tip, 512, 0.06);

#include <QtGui/QImage>

#include <cstdint>
#include <filesystem>
#include <span>

#include "platform/result/result.h"

namespace quorlith::art {

// The tip's coverage as an 8-bit alpha picture (255 = full paint).
Result<QImage> readBrushTip(const std::filesystem::path& file);
// The same from bytes already read; `extension` is ".gbr", ".gih" or ".png".
Result<QImage> decodeBrushTip(std::span<const uint8_t> bytes, const std::string& extension);

// The painted part of a mask (its alpha's bounding box), fitted with its aspect kept and centred
// in a square of `pixels` with `margin` (a share of the side) left clear on every side. The
// result is premultiplied ARGB, black where painted.
QImage squareMask(const QImage& mask, int pixels, double margin);

}  // namespace quorlith::art
