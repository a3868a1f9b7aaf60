#pragma once
// The brand designs' drawing: icon glyphs set into badge shapes (circles, shields, rosettes,
// starbursts, rounded squares, hexagons, banners with folded ends, seals, tags and speech
// bubbles) in a few colourways, and clip-art drawings fitted onto a transparent picture. Every
// picture is about 1024 pixels on its long side with a transparent margin around the design.
//
//   Result<Image> badge = drawBadge({BadgeShape::Shield, 3, Glyph::svg(iconFolder / "gift-fill.svg")});
//   Image cell = previewOnBackdrop(*badge, 240);

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/color/color.h"
#include "platform/image/image.h"
#include "platform/result/result.h"

namespace quorlith::art {

enum class BadgeShape { Circle, Shield, Rosette, Starburst, RoundedSquare, Hexagon, Banner, Seal, Tag, Bubble };
inline constexpr int kBadgeShapeCount = 10;

// The colours of one badge: its face, its rim, the thin ring inside and the glyph.
struct Colourway {
  Color face, rim, ring, glyph;
};
// Indices past colourwayCount() give the light variants: a cream face with rim, ring and glyph in
// the rim colour; past twice the count the set repeats.
Colourway colourway(int index);
int colourwayCount();

// An icon: an SVG file (its alpha tinted) or a code point of the Material Icons font.
struct Glyph {
  std::filesystem::path svgFile;
  char32_t codePoint = 0;
  static Glyph svg(std::filesystem::path file) { return {std::move(file), 0}; }
  static Glyph font(char32_t codePoint) { return {{}, codePoint}; }
};

struct BadgeRecipe {
  BadgeShape shape;
  int colourwayIndex;
  Glyph glyph;
};

// Registers the Material Icons font for glyphs given by code point; call once before drawing.
Result<void> loadGlyphFont(const std::filesystem::path& ttfFile);

Result<Image> drawBadge(const BadgeRecipe& recipe);

// An SVG drawing fitted into 1024 pixels on its long side with a transparent margin.
Result<Image> drawClipArt(const std::filesystem::path& svgFile);

// A square JPEG-ready picture of `pixels`: the design fitted with a margin on a light backdrop.
Image previewOnBackdrop(const Image& design, int pixels);
// The picker's action items on their cell grey: four colour swatches (the background colour
// panel) or a camera (photo import), `pixels` square.
enum class ActionIcon { ColourSwatches, Camera };
Image actionIcon(ActionIcon icon, int pixels);
// The same picture with every painted pixel in `colour` (its alpha kept).
Image tinted(const Image& picture, Color colour);

}  // namespace quorlith::art
