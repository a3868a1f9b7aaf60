#pragma once
// The design catalogues: the wallpaper list ("brandWallpaper") and the brand-design list
// ("brandDesign") that the picker panel shows, the resource names of their pictures and
// previews, and the rules that size a picked picture on the canvas. Pictures live in the
// resources folder as "wp_<n>.jpg" and "brandDesign<n>.png", previews as "prew-<name>.jpg"; the
// list's first items are actions (the background colour panel, the photo import) whose previews
// are their icons.
//
//   auto lib = designLibraryNamed("brandWallpaper");                 // DesignLibrary::Wallpapers
//   designResourceName(*lib, 2) == "wp_3";   designLayerSize(DesignFit::Wallpaper, 1, {1000, 1400});  // 1400²

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/geometry/geometry.h"
#include "platform/image/image.h"
#include "platform/result/result.h"

namespace quorlith {

enum class DesignLibrary { Wallpapers, BrandDesigns };

// What an item of a list does when picked.
enum class DesignItem { BackgroundColor, PhotoImport, Picture };

// How a picked picture is sized: brand designs keep their proportions, wallpapers fill a square.
enum class DesignFit { Brand, Wallpaper };

// The preference that carries the picked picture's resource name to the placement.
inline constexpr std::string_view kDesignPatternImageName = "DESIGN_PATTERN_IMAGE_NAME";

// "brandWallpaper" or "brandDesign"; nothing for any other name.
std::optional<DesignLibrary> designLibraryNamed(std::string_view tabName);
// 336 wallpapers, 202 brand designs, counting the action items.
std::size_t designItemCount(DesignLibrary library);
// Wallpapers: 0 the background colour panel, 1 the photo import; brand designs: 0 the photo import.
DesignItem designItemKind(DesignLibrary library, std::size_t index);
// The picture of item `index` without extension: "wp_" or "brandDesign" followed by index + 1.
std::string designResourceName(DesignLibrary library, std::size_t index);
// Its preview ("prew-" and the resource name, type "jpg"); for action items, the action's icon.
std::string designPreviewName(DesignLibrary library, std::size_t index);
// The type a picked picture is loaded with: "jpg" while the wallpaper tab is open, else "png".
std::string designPictureType(std::string_view activeTabName);
// How a picture picked with `activeTabName` open is sized.
DesignFit designFitForTab(std::string_view activeTabName);

// A resource name that stays inside the resources folder: not empty, no separators, no "." or
// "..", no NUL. The name comes from the preferences file, which anyone can edit.
bool isPlainResourceName(std::string_view name);

// Loads `<folder>/<name>.<type>` as the resource reader does (regular files only, no link
// followed, size capped). Fails for a name that is not plain.
Result<Image> loadDesignPicture(const std::filesystem::path& folder, std::string_view name, std::string_view type);

// The layer size of a picture whose trimmed box has width ÷ height `cropRatio`, on a canvas of
// `canvas` points (m = its shorter side):
// - Brand: (r·m) × m; when m is less than the canvas height, scaled so that its width is 80 % of
//   the canvas width, keeping r.
// - Wallpaper: a square of side r·m, grown to the larger canvas side when it started smaller (the
//   picture is stretched to fill it).
// A ratio that is not a positive number counts as 1.
Size designLayerSize(DesignFit fit, double cropRatio, Size canvas);

}  // namespace quorlith
