/*
 * Looks up palette colours in a fixed table of hues by shades and groups them for the colour
 * strip. rgb checks that a shade exists for the hue before indexing. PaletteGroup::colors maps a
 * group to its hue and lists its shades, with black and white handled as a special two-colour
 * group. stripOrder lists every group in enum order, and materialPalette joins all the groups'
 * colours in that order into one list.
 */
#include "text/palette_colors.h"

#include <stdexcept>

namespace quorlith {
namespace {

// Each row has room for the 10 plain shades plus 4 accents. Rows without accents hold 10 values,
// so their last 4 entries are zero-initialised and never handed out.
constexpr std::size_t kShadeCount = 14;
constexpr std::size_t kPlainShadeCount = 10;  // 50–900

// One row per PaletteHue, shades 50–900 then A100, A200, A400, A700 (none for the greys and brown).
constexpr std::array<std::array<std::uint32_t, kShadeCount>, 19> kHues = {{
    {{0xFAFAFA, 0xF5F5F5, 0xEEEEEE, 0xE0E0E0, 0xBDBDBD, 0x9E9E9E, 0x757575,
      0x616161, 0x424242, 0x212121}},
    {{0xECEFF1, 0xCFD8DC, 0xB0BEC5, 0x90A4AE, 0x78909C, 0x607D8B, 0x546E7A,
      0x455A64, 0x37474F, 0x263238}},
    {{0xFFEBEE, 0xFFCDD2, 0xEF9A9A, 0xE57373, 0xEF5350, 0xF44336, 0xE53935,
      0xD32F2F, 0xC62828, 0xB71C1C, 0xFF8A80, 0xFF5252, 0xFF1744, 0xD50000}},
    {{0xFCE4EC, 0xF8BBD0, 0xF48FB1, 0xF06292, 0xEC407A, 0xE91E63, 0xD81B60,
      0xC2185B, 0xAD1457, 0x880E4F, 0xFF80AB, 0xFF4081, 0xF50057, 0xC51162}},
    {{0xF3E5F5, 0xE1BEE7, 0xCE93D8, 0xBA68C8, 0xAB47BC, 0x9C27B0, 0x8E24AA,
      0x7B1FA2, 0x6A1B9A, 0x4A148C, 0xEA80FC, 0xE040FB, 0xD500F9, 0xAA00FF}},
    {{0xEDE7F6, 0xD1C4E9, 0xB39DDB, 0x9575CD, 0x7E57C2, 0x673AB7, 0x5E35B1,
      0x512DA8, 0x4527A0, 0x311B92, 0xB388FF, 0x7C4DFF, 0x651FFF, 0x6200EA}},
    {{0xE8EAF6, 0xC5CAE9, 0x9FA8DA, 0x7986CB, 0x5C6BC0, 0x3F51B5, 0x3949AB,
      0x303F9F, 0x283593, 0x1A237E, 0x8C9EFF, 0x536DFE, 0x3D5AFE, 0x304FFE}},
    {{0xE3F2FD, 0xBBDEFB, 0x90CAF9, 0x64B5F6, 0x42A5F5, 0x2196F3, 0x1E88E5,
      0x1976D2, 0x1565C0, 0x0D47A1, 0x82B1FF, 0x448AFF, 0x2979FF, 0x2962FF}},
    {{0xE1F5FE, 0xB3E5FC, 0x81D4FA, 0x4FC3F7, 0x29B6F6, 0x03A9F4, 0x039BE5,
      0x0288D1, 0x0277BD, 0x01579B, 0x80D8FF, 0x40C4FF, 0x00B0FF, 0x0091EA}},
    {{0xE0F7FA, 0xB2EBF2, 0x80DEEA, 0x4DD0E1, 0x26C6DA, 0x00BCD4, 0x00ACC1,
      0x0097A7, 0x00838F, 0x006064, 0x84FFFF, 0x18FFFF, 0x00E5FF, 0x00B8D4}},
    {{0xE0F2F1, 0xB2DFDB, 0x80CBC4, 0x4DB6AC, 0x26A69A, 0x009688, 0x00897B,
      0x00796B, 0x00695C, 0x004D40, 0xA7FFEB, 0x64FFDA, 0x1DE9B6, 0x00BFA5}},
    {{0xE8F5E9, 0xC8E6C9, 0xA5D6A7, 0x81C784, 0x66BB6A, 0x4CAF50, 0x43A047,
      0x388E3C, 0x2E7D32, 0x1B5E20, 0xB9F6CA, 0x69F0AE, 0x00E676, 0x00C853}},
    {{0xF1F8E9, 0xDCEDC8, 0xC5E1A5, 0xAED581, 0x9CCC65, 0x8BC34A, 0x7CB342,
      0x689F38, 0x558B2F, 0x33691E, 0xCCFF90, 0xB2FF59, 0x76FF03, 0x64DD17}},
    {{0xF9FBE7, 0xF0F4C3, 0xE6EE9C, 0xDCE775, 0xD4E157, 0xCDDC39, 0xC0CA33,
      0xAFB42B, 0x9E9D24, 0x827717, 0xF4FF81, 0xEEFF41, 0xC6FF00, 0xAEEA00}},
    {{0xFFFDE7, 0xFFF9C4, 0xFFF59D, 0xFFF176, 0xFFEE58, 0xFFEB3B, 0xFDD835,
      0xFBC02D, 0xF9A825, 0xF57F17, 0xFFFF8D, 0xFFFF00, 0xFFEA00, 0xFFD600}},
    {{0xFFF8E1, 0xFFECB3, 0xFFE082, 0xFFD54F, 0xFFCA28, 0xFFC107, 0xFFB300,
      0xFFA000, 0xFF8F00, 0xFF6F00, 0xFFE57F, 0xFFD740, 0xFFC400, 0xFFAB00}},
    {{0xFFF3E0, 0xFFE0B2, 0xFFCC80, 0xFFB74D, 0xFFA726, 0xFF9800, 0xFB8C00,
      0xF57C00, 0xEF6C00, 0xE65100, 0xFFD180, 0xFFAB40, 0xFF9100, 0xFF6D00}},
    {{0xFBE9E7, 0xFFCCBC, 0xFFAB91, 0xFF8A65, 0xFF7043, 0xFF5722, 0xF4511E,
      0xE64A19, 0xD84315, 0xBF360C, 0xFF9E80, 0xFF6E40, 0xFF3D00, 0xDD2C00}},
    {{0xEFEBE9, 0xD7CCC8, 0xBCAAA4, 0xA1887F, 0x8D6E63, 0x795548, 0x6D4C41,
      0x5D4037, 0x4E342E, 0x3E2723}},
}};

// Black and white has no hue row; colors handles it before calling this function, so the throw is
// reached only by other callers.
PaletteHue hueOf(PaletteGroupName group) {
  switch (group) {
    case PaletteGroupName::Grey: return PaletteHue::Grey;
    case PaletteGroupName::BlueGrey: return PaletteHue::BlueGrey;
    case PaletteGroupName::BlackAndWhite: break;
    default:
      // The hue groups from red on keep PaletteHue's order, one place later (black and white).
      return static_cast<PaletteHue>(static_cast<int>(group) - 1);
  }
  throw std::invalid_argument("black and white is not a hue");
}

}  // namespace

bool PaletteColor::hasAccents(PaletteHue hue) {
  // Exactly these three hues have no accent shades.
  return hue != PaletteHue::Grey && hue != PaletteHue::BlueGrey && hue != PaletteHue::Brown;
}

std::uint32_t PaletteColor::rgb(PaletteHue hue, PaletteShade shade) {
  const auto index = static_cast<std::size_t>(shade);
  // A request for an accent of a hue without accents throws invalid_argument, and an index past
  // the 14 shades or the 19 hues throws std::out_of_range from at(). So (Brown, shade index 10)
  // fails with invalid_argument.
  if (index >= kPlainShadeCount && !hasAccents(hue)) throw std::invalid_argument("this hue has no accents");
  return kHues.at(static_cast<std::size_t>(hue)).at(index);
}

Color PaletteColor::color(PaletteHue hue, PaletteShade shade) { return Color::fromRGB(rgb(hue, shade)); }

const std::array<PaletteGroupName, PaletteGroup::kGroupCount>& PaletteGroup::stripOrder() {
  // Computed once as a constant: group i sits at position i, so the strip follows the enum's
  // order.
  static constexpr std::array<PaletteGroupName, kGroupCount> order = [] {
    std::array<PaletteGroupName, kGroupCount> all{};
    for (std::size_t i = 0; i < kGroupCount; ++i) all[i] = static_cast<PaletteGroupName>(i);
    return all;
  }();
  return order;
}

std::vector<Color> PaletteGroup::colors(PaletteGroupName group) {
  if (group == PaletteGroupName::BlackAndWhite) return {PaletteColor::black(), PaletteColor::white()};
  const PaletteHue hue = hueOf(group);
  // A hue with accents gives 14 colours, any other hue gives 10, and black and white gives 2.
  const std::size_t count = PaletteColor::hasAccents(hue) ? kShadeCount : kPlainShadeCount;
  std::vector<Color> shades;
  shades.reserve(count);
  for (std::size_t i = 0; i < count; ++i) shades.push_back(PaletteColor::color(hue, static_cast<PaletteShade>(i)));
  return shades;
}

std::vector<Color> materialPalette() {
  std::vector<Color> all;
  // The reserve only sets capacity; the vector still grows if the groups add up to more.
  all.reserve(256);
  for (PaletteGroupName group : PaletteGroup::stripOrder()) {
    std::vector<Color> shades = PaletteGroup::colors(group);
    all.insert(all.end(), shades.begin(), shades.end());
  }
  return all;
}

}  // namespace quorlith
