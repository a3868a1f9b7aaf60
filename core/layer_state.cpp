/*
 * Converts between a picture view's geometry and a LayerStateRecord, and saves the canvas
 * background only when it has some opacity.
 */
#include "core/layer_state.h"

namespace quorlith {

LayerStateRecord layerStateOf(const View& pictureView, const std::optional<Color>& canvasBackground) {
  LayerStateRecord record;
  record.transform = pictureView.transform();
  record.center = pictureView.center();
  record.bounds = pictureView.bounds();
  // A background with zero alpha stays empty, so a transparent canvas records no colour.
  if (canvasBackground && canvasBackground->alpha > 0) record.backgroundColor = canvasBackground;
  return record;
}

void applyLayerState(View& pictureView, const LayerStateRecord& record) {
  if (record.bounds) pictureView.setBounds(*record.bounds);
  if (record.center) pictureView.setCenter(*record.center);
  if (record.transform) pictureView.setTransform(*record.transform);
}

}  // namespace quorlith
