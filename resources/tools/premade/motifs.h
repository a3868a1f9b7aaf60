#pragma once
// The motifs the premade projects are composed of. Each is a transparent picture of a size in
// project pixels, drawn in pixel units at the screen scale it is asked for (so its pixels are the
// same at every scale and it covers the same part of the canvas). Colours come in as arguments;
// the projects pick them from the palette.
//
//   Image sun = motifs::sunburst(scale, 380, palette::kGold, palette::kCoral);
//   Image tag = *motifs::iconBadge(scale, icons / "tag-fill.svg", 300, palette::kGold, palette::kNight);

#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

#include "platform/color/color.h"
#include "platform/geometry/geometry.h"
#include "platform/image/bitmap_context.h"
#include "platform/image/image.h"
#include "platform/result/result.h"

namespace quorlith::motifs {

// A transparent picture of `pixels`, painted in pixel units.
Image picture(double scale, Size pixels, const std::function<void(BitmapContext&)>& paint);

// A disc with rays around it, `diameter` across the ray tips.
Image sunburst(double scale, double diameter, Color rays, Color disc);
// A many-pointed seal, like a price badge.
Image seal(double scale, double diameter, int tips, Color fill, Color rim);
// Wave bands stacked from the top of the picture down, back colour first.
Image waves(double scale, Size pixels, const std::vector<Color>& colours, double amplitude, double wavelength);
// Small pieces (strips, dots, triangles, sparkles) scattered over the area, the same for a seed.
Image confetti(double scale, Size pixels, uint32_t seed, int count, const std::vector<Color>& colours);
// A soft organic shape filling most of its box.
Image blob(double scale, Size pixels, uint32_t seed, Color colour);
// A banner with folded tails: a blank place for a headline.
Image ribbon(double scale, Size pixels, Color face, Color fold);
// A rounded panel in a top-to-bottom gradient: a blank place for a paragraph.
Image panel(double scale, Size pixels, double radius, Color top, Color bottom);
// A double-lined frame with sparkles at the corners, `inset` from the picture's edges.
Image frame(double scale, Size pixels, double inset, Color colour);
// Parallel diagonal stripes inside a rounded box.
Image stripes(double scale, Size pixels, double gap, Color colour);
// A halftone patch: dots shrinking towards one corner.
Image halftone(double scale, Size pixels, double spacing, Color colour);
// Rings around one centre, thinning outwards.
Image rings(double scale, double diameter, int count, Color colour);
// An icon from an SVG drawing, `side` pixels square, in one colour.
Result<Image> icon(double scale, const std::filesystem::path& svg, double side, Color colour);
// The icon on a disc.
Result<Image> iconBadge(double scale, const std::filesystem::path& svg, double diameter, Color disc, Color ink);

}  // namespace quorlith::motifs
