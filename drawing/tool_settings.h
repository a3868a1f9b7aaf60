#pragma once
// MVToolSettings: the brush the user paints with — which tool, its size, its transparency and its
// two colours — kept in the preferences between editor openings. The editor owns one while a
// project is open; the tools and the drawing panel read and change it.
//
// Loading takes what the preferences hold and falls back to the defaults for what they do not: a
// colour counts as stored when its alpha key is there (a missing red, green or blue then reads as
// 0); a stored tool name holding "Brush #" (an older numbered brush) loads as "Brush"; no stored
// tool name loads as "Pen". Saving writes every field and flushes the store.
//
//   MVToolSettings settings;  settings.loadFromUserDefaults(defaults);
//   settings.lineWidth = 40;  settings.saveToUserDefaults(defaults);

#include <string>
#include <string_view>

#include "platform/color/color.h"
#include "platform/defaults/user_defaults.h"

namespace quorlith {

// The preference keys of the tool settings, and the stamp picture the drawing panel picks.
namespace ToolSettingsKeys {
inline constexpr std::string_view kDrawingTool = "DRAWING_TOOL";
inline constexpr std::string_view kLineWidth = "DRAWING_LINE_WIDTH";
inline constexpr std::string_view kTransparency = "DRAWING_TRANSPARENCY";
inline constexpr std::string_view kColor1Red = "DRAWING_COLOR1_RED";
inline constexpr std::string_view kColor1Green = "DRAWING_COLOR1_GREEN";
inline constexpr std::string_view kColor1Blue = "DRAWING_COLOR1_BLUE";
inline constexpr std::string_view kColor1Alpha = "DRAWING_COLOR1_ALPHA";
inline constexpr std::string_view kColor2Red = "DRAWING_COLOR2_RED";
inline constexpr std::string_view kColor2Green = "DRAWING_COLOR2_GREEN";
inline constexpr std::string_view kColor2Blue = "DRAWING_COLOR2_BLUE";
inline constexpr std::string_view kColor2Alpha = "DRAWING_COLOR2_ALPHA";
// Always true once an editor has started: the brush tints its stamps with the brush colour.
inline constexpr std::string_view kColorBrushBool = "ColorBrushBool";
// The stamp the brush draws with, "vectorDesign" and the tool's item number.
inline constexpr std::string_view kBrushPatternImageName = "BRUSH_PATTERN_IMAGE_NAME";
}  // namespace ToolSettingsKeys

class MVToolSettings {
 public:
  static constexpr unsigned kDefaultLineWidth = 80;
  static constexpr std::string_view kPen = "Pen";
  static constexpr std::string_view kBrush = "Brush";

  std::string drawingTool{kPen};
  unsigned lineWidth = kDefaultLineWidth;  // points: the side of a stamp
  unsigned transparency = 0;               // percent: a stroke's opacity is 1 − transparency / 100
  Color primaryColor = Color::white(1);    // the brush colour
  Color secondaryColor = Color::rgba(1, 0, 0, 1);

  // The opacity a stroke is drawn with (transparencies over 100 count as 100).
  double strokeOpacity() const;

  void loadFromUserDefaults(const UserDefaults& defaults);
  // Writes every field and flushes the store; a flush that fails is logged, the values stay set.
  void saveToUserDefaults(UserDefaults& defaults) const;
};

}  // namespace quorlith
