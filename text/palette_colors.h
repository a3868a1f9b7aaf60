#pragma once
// The material palette: the 2014 Material Design colours that the colour strips offer, each at
// full opacity. `PaletteColor` makes one colour from its hue and shade, `PaletteGroup` lists the
// colours of one group from lightest to darkest, and `materialPalette()` is the 256 colours in
// the strip's order: grey, blue grey, black and white, the sixteen hues from red to deep orange
// (50–900, then the accents A100–A700), brown. Everything here is stateless.
//
//   Color ink = PaletteColor::color(PaletteHue::Grey, PaletteShade::S900);   // #212121
//   std::vector<Color> cells = materialPalette();                             // 256 colours

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/color/color.h"

namespace quorlith {

// The hues that come in shades, in the strip's order (black and white sit after blue grey).
enum class PaletteHue {
  Grey, BlueGrey, Red, Pink, Purple, DeepPurple, Indigo, Blue, LightBlue, Cyan, Teal, Green,
  LightGreen, Lime, Yellow, Amber, Orange, DeepOrange, Brown
};

enum class PaletteShade { S50, S100, S200, S300, S400, S500, S600, S700, S800, S900, A100, A200, A400, A700 };

// The strip's twenty groups, in order.
enum class PaletteGroupName {
  Grey, BlueGrey, BlackAndWhite, Red, Pink, Purple, DeepPurple, Indigo, Blue, LightBlue, Cyan, Teal,
  Green, LightGreen, Lime, Yellow, Amber, Orange, DeepOrange, Brown
};

struct PaletteColor {
  // Grey, blue grey and brown have no accents: asking for one is a programmer error
  // (std::invalid_argument).
  static Color color(PaletteHue hue, PaletteShade shade);
  static std::uint32_t rgb(PaletteHue hue, PaletteShade shade);  // 0xRRGGBB
  static bool hasAccents(PaletteHue hue);
  static Color black() { return Color::fromRGB(0x000000); }
  static Color white() { return Color::fromRGB(0xFFFFFF); }
};

struct PaletteGroup {
  static constexpr std::size_t kGroupCount = 20;
  static const std::array<PaletteGroupName, kGroupCount>& stripOrder();
  // Lightest to darkest, then the accents; black and white are the group {black, white}.
  static std::vector<Color> colors(PaletteGroupName group);
};

// All groups in the strip's order: 256 colours.
std::vector<Color> materialPalette();

}  // namespace quorlith
