#include "content/design_catalogue.h"

#include <algorithm>
#include <cmath>

namespace quorlith {
namespace {

constexpr std::size_t kWallpaperItems = 336;
constexpr std::size_t kBrandDesignItems = 202;
// A brand design on a portrait canvas spans this share of the canvas width.
constexpr double kBrandWidthDivisor = 1.25;

std::string_view resourcePrefix(DesignLibrary library) {
  return library == DesignLibrary::Wallpapers ? "wp_" : "brandDesign";
}

}  // namespace

std::optional<DesignLibrary> designLibraryNamed(std::string_view tabName) {
  if (tabName == "brandWallpaper") return DesignLibrary::Wallpapers;
  if (tabName == "brandDesign") return DesignLibrary::BrandDesigns;
  return std::nullopt;
}

std::size_t designItemCount(DesignLibrary library) {
  return library == DesignLibrary::Wallpapers ? kWallpaperItems : kBrandDesignItems;
}

DesignItem designItemKind(DesignLibrary library, std::size_t index) {
  if (library == DesignLibrary::Wallpapers) {
    if (index == 0) return DesignItem::BackgroundColor;
    if (index == 1) return DesignItem::PhotoImport;
    return DesignItem::Picture;
  }
  return index == 0 ? DesignItem::PhotoImport : DesignItem::Picture;
}

std::string designResourceName(DesignLibrary library, std::size_t index) {
  return std::string(resourcePrefix(library)) + std::to_string(index + 1);
}

std::string designPreviewName(DesignLibrary library, std::size_t index) {
  return "prew-" + designResourceName(library, index);
}

std::string designPictureType(std::string_view activeTabName) {
  return activeTabName == "Wallpaper" ? "jpg" : "png";
}

DesignFit designFitForTab(std::string_view activeTabName) {
  return activeTabName == "Brand" ? DesignFit::Brand : DesignFit::Wallpaper;
}

bool isPlainResourceName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

Result<Image> loadDesignPicture(const std::filesystem::path& folder, std::string_view name, std::string_view type) {
  if (!isPlainResourceName(name) || !isPlainResourceName(type))
    return Error{"not a resource name: \"" + std::string(name) + "\""};
  return Image::decodeFile(folder / (std::string(name) + "." + std::string(type)));
}

Size designLayerSize(DesignFit fit, double cropRatio, Size canvas) {
  const double r = std::isfinite(cropRatio) && cropRatio > 0 ? cropRatio : 1;
  const double m = std::min(canvas.width, canvas.height);
  if (fit == DesignFit::Brand) {
    Size size{r * m, m};
    // On a portrait canvas the design would fill the width and more: it takes 80 % of it.
    if (size.height < canvas.height) {
      const double width = canvas.width / kBrandWidthDivisor;
      size = {width, width / r};
    }
    return size;
  }
  // A wallpaper square smaller than the canvas grows until it covers it, so no edge of the
  // canvas shows past the background.
  const double side = std::max({r * m, canvas.width, canvas.height});
  return {side, side};
}

}  // namespace quorlith
