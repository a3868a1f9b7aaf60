/*
 * Reads and writes the tool settings in the preference store. Each colour goes through its own
 * four keys, gathered in a ColorKeys, and every component passes through float on both load and
 * save. Sizes and transparencies are clamped into unsigned range on load, so any integer in the
 * store gives a usable value.
 */
#include "drawing/tool_settings.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "platform/log/log.h"

namespace quorlith {
namespace {

struct ColorKeys {
  std::string_view red, green, blue, alpha;
};

constexpr ColorKeys kPrimaryKeys{ToolSettingsKeys::kColor1Red, ToolSettingsKeys::kColor1Green,
                                 ToolSettingsKeys::kColor1Blue, ToolSettingsKeys::kColor1Alpha};
constexpr ColorKeys kSecondaryKeys{ToolSettingsKeys::kColor2Red, ToolSettingsKeys::kColor2Green,
                                   ToolSettingsKeys::kColor2Blue, ToolSettingsKeys::kColor2Alpha};

// Components are stored as single-precision numbers.
double storedComponent(double value) { return static_cast<double>(static_cast<float>(value)); }

Color loadColor(const UserDefaults& defaults, const ColorKeys& keys, Color fallback) {
  // A colour written by saveColor always has its alpha key, so a save followed by a load returns
  // the saved colour with its float rounding.
  if (!defaults.hasKey(keys.alpha)) return fallback;
  return Color::rgba(storedComponent(defaults.doubleForKey(keys.red)), storedComponent(defaults.doubleForKey(keys.green)),
                     storedComponent(defaults.doubleForKey(keys.blue)), storedComponent(defaults.doubleForKey(keys.alpha)));
}

void saveColor(UserDefaults& defaults, const ColorKeys& keys, const Color& color) {
  defaults.setDouble(keys.red, storedComponent(color.red));
  defaults.setDouble(keys.green, storedComponent(color.green));
  defaults.setDouble(keys.blue, storedComponent(color.blue));
  defaults.setDouble(keys.alpha, storedComponent(color.alpha));
}

// A stored size or transparency is an unsigned number; anything negative reads as 0 and anything
// beyond the type as its largest value.
unsigned storedUnsigned(std::int64_t value) {
  // Clamping in 64 bits before the cast keeps an out-of-range value from wrapping, e.g. -5 becomes
  // 0, and 5000000000 becomes 4294967295 where unsigned is 32 bits.
  return static_cast<unsigned>(std::clamp<std::int64_t>(value, 0, std::numeric_limits<unsigned>::max()));
}

}  // namespace

// Transparency 30 gives 0.7, while 250 is capped to 100 and gives 0.0, so the opacity stays within
// 0–1.
double MVToolSettings::strokeOpacity() const { return 1.0 - std::min(transparency, 100u) / 100.0; }

void MVToolSettings::loadFromUserDefaults(const UserDefaults& defaults) {
  primaryColor = loadColor(defaults, kPrimaryKeys, Color::white(1));
  secondaryColor = loadColor(defaults, kSecondaryKeys, Color::rgba(1, 0, 0, 1));
  // A missing line width falls back to kDefaultLineWidth (80), and a missing transparency falls
  // back to 0.
  lineWidth = storedUnsigned(defaults.findInteger(ToolSettingsKeys::kLineWidth).value_or(kDefaultLineWidth));
  transparency = storedUnsigned(defaults.findInteger(ToolSettingsKeys::kTransparency).value_or(0));
  if (auto tool = defaults.findString(ToolSettingsKeys::kDrawingTool)) {
    // Any other stored name, known or not, is kept as it stands.
    drawingTool = tool->find("Brush #") != std::string::npos ? std::string(kBrush) : *tool;
  } else {
    drawingTool = std::string(kPen);
  }
}

void MVToolSettings::saveToUserDefaults(UserDefaults& defaults) const {
  saveColor(defaults, kPrimaryKeys, primaryColor);
  saveColor(defaults, kSecondaryKeys, secondaryColor);
  // Both unsigned fields are written as integers, and loading reads them back through
  // storedUnsigned.
  defaults.setInteger(ToolSettingsKeys::kLineWidth, lineWidth);
  defaults.setInteger(ToolSettingsKeys::kTransparency, transparency);
  defaults.setString(ToolSettingsKeys::kDrawingTool, drawingTool);
  if (auto stored = defaults.synchronize(); !stored) diagnostic("tool settings not stored: " + stored.error().message);
}

}  // namespace quorlith
