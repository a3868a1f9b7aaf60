#pragma once
// MVDrawingLayer: one layer of the open project. The record (identifier, kind, visibility,
// transparency) is what "layers.txt" keeps; the picture view is rebuilt from the layer's files
// when a project opens and is never archived.
//
//   auto layer = std::make_shared<MVDrawingLayer>();
//   layer->layerName = LayerKind::kWallpaper;   // stored as JPEG, placed behind other content

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/view/image_view.h"

namespace quorlith {

// The kinds a layer can have, by its stored name. Any other stored name behaves like "Extra".
namespace LayerKind {
inline constexpr std::string_view kWallpaper = "Wallpaper";
inline constexpr std::string_view kBrand = "Brand";
inline constexpr std::string_view kText = "Text";
inline constexpr std::string_view kExtra = "Extra";
}  // namespace LayerKind

struct MVDrawingLayer {
  std::string layerID;    // a UUID, also the base name of the layer's files
  std::string layerName;  // its kind: "Wallpaper", "Brand", "Text" or "Extra"
  bool visible = true;
  int32_t transparency = 0;  // percent; 0 is opaque
  std::shared_ptr<ImageView> imageView;

  bool isWallpaper() const { return layerName == LayerKind::kWallpaper; }
  bool isText() const { return layerName == LayerKind::kText; }
  bool hasPicture() const { return imageView && imageView->hasImage(); }
};

}  // namespace quorlith
