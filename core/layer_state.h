#pragma once
// LayerStateRecord: the geometry of a layer's picture view as a project keeps it, and the project
// background colour saved alongside it. Every part is optional because a record read from a file
// may hold only some of them; a record taken from a view holds all geometry.
//
//   LayerStateRecord record = layerStateOf(*layer.imageView, canvasBackground);
//   applyLayerState(*fresh, record);   // bounds, centre, transform, in that order

#include <optional>

#include "platform/color/color.h"
#include "platform/geometry/geometry.h"
#include "platform/view/view.h"

namespace quorlith {

struct LayerStateRecord {
  std::optional<AffineTransform> transform;
  std::optional<Point> center;
  std::optional<Rect> bounds;
  // None for a transparent canvas.
  std::optional<Color> backgroundColor;

  friend bool operator==(const LayerStateRecord&, const LayerStateRecord&) = default;
};

// The view's geometry and the canvas background; a background without opacity is left out.
LayerStateRecord layerStateOf(const View& pictureView, const std::optional<Color>& canvasBackground);

// Applies what the record holds of bounds, centre and transform, in that order.
void applyLayerState(View& pictureView, const LayerStateRecord& record);

}  // namespace quorlith
