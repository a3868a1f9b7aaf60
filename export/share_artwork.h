#pragma once
// The share ring's pictures, drawn at run time from paths so that no artwork has to ship: white
// glyphs on transparency, square, at the screen's scale; the bubble behind gives the colour.
// The social bubbles carry a letter or a simple glyph of our own, not the services' marks.
//
//   button->setImage(shareIcon("pdfExport", 60, screen.scale));

#include <optional>
#include <string_view>

#include "platform/image/image.h"

namespace quorlith {

// Names: "facebook", "twitter", "instagram", "jpegExport", "pngExport", "pdfExport",
// "customExport", "iconExport", "iconFullscreen", "closeShare". `side` in points. An unknown
// name gives nothing.
std::optional<Image> shareIcon(std::string_view name, double side, double scale);

}  // namespace quorlith
