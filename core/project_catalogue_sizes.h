#pragma once
// The sizes a new project can have: three fixed ones, and a custom size typed into two fields
// whose rules live here, apart from the dialog that shows them. All sizes are in pixels.
//
//   std::string width = limitProjectSizeField("99999");                 // "3500"
//   CustomSizeDecision made = resolveCustomProjectSize(width, "", defaultCustomProjectSize(screen));
//
// A stored project's size is the pixel size of its "flat.png"; nothing else records it.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/device/screen.h"
#include "platform/geometry/geometry.h"

namespace quorlith {

inline constexpr Size kProjectSizeBox{1080, 1080};
inline constexpr Size kProjectSizeFlyerPortrait{816, 1056};
inline constexpr Size kProjectSizeFlyerLandscape{1056, 816};

// The largest width or height the custom-size fields accept, and what an overlong field becomes.
inline constexpr int kMaxProjectSize = 3500;
inline constexpr std::string_view kMaxProjectSizeTxt = "3500";
// Below this on either side a custom size creates nothing ("Creating Project Error").
inline constexpr int kMinProjectSize = 200;

// The size an empty custom-size field stands for: the screen in pixels, less the height of the
// bar above the content (64 points on the 12.9-inch tablet, 74 on phones with a sensor housing,
// 44 elsewhere), truncated to whole pixels.
Size defaultCustomProjectSize(const Screen& screen);

// A field's integer value as the toolkit reads text: leading spaces, an optional sign, then
// digits up to the first other character; nothing readable is 0; beyond the int range saturates.
int projectSizeFieldValue(std::string_view text);

// The rule applied while a size field is edited: text longer than 4 characters, or whose value
// is kMaxProjectSize or more, becomes kMaxProjectSizeTxt; anything else stays as typed.
std::string limitProjectSizeField(std::string text);

struct CustomSizeDecision {
  int customWidth = 0;  // the fields' values as typed, kept for the gallery's export size
  int customHeight = 0;
  std::optional<Size> size;  // the project to create; nothing when a side is under kMinProjectSize
};

// "Create in this Size": an empty or 0 field takes the default side; a side under
// kMinProjectSize creates nothing. Fields are held to the editing rule first, so the size never
// exceeds kMaxProjectSize even for text that bypassed it.
CustomSizeDecision resolveCustomProjectSize(std::string_view widthText, std::string_view heightText, Size defaults);

// The pixel size of the project's "flat.png" at scale 1, measured from its header; 0 × 0 when it
// is missing, unreadable, or declares a size beyond what a layer picture may have.
Size projectPixelSize(const std::filesystem::path& projectFolder);

}  // namespace quorlith
