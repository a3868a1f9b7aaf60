#pragma once
// Motion hints: what a screen tells the renderer about views in motion, so that the frames of a
// zoom or a drag cost little. They change what a frame shows only for as long as they are set,
// and only in frames drawn for the screen (renders given a clock time); exports never see them.
//
// Scale motion: while a view's scale on screen keeps changing (a zoom button held, wheel notches,
// a pinch on the canvas), the pictures inside it are drawn from the copy already made for each,
// the nearest in size of that copy and the picture itself, stretched by the painter on the fly,
// instead of being resampled for every new size. Setting it back to Resting marks the pictures
// changed, so the next frame resamples each once, sharp, at the size it rests at.
//
// Moving subviews: while some subviews of a container are dragged, the siblings behind them and
// those in front of them stay as they are; the renderer keeps each group as one picture and each
// frame draws the pictures around the moving views. The pictures are made again as soon as
// anything in them changes.
//
// The hints are kept beside the views (views held by shared pointers only) and are forgotten
// with them.
//
//   noteScaleMoving(*canvas, queue, 0.15);           // each zoom step; rests 0.15 s after the last
//   setMovingSubviews(*container, {dragged});         // {} when the finger lifts

#include <memory>
#include <vector>

#include "platform/runloop/main_queue.h"
#include "platform/view/view.h"

namespace quorlith {

enum class ScaleMotion { Resting, Ongoing };

void setScaleMotion(View& view, ScaleMotion motion);
ScaleMotion scaleMotionOf(const View& view);
// The scale moves now: Ongoing, and Resting once `restsAfter` seconds pass on the queue without
// another note (each zoom step notes it again).
void noteScaleMoving(View& view, MainQueue& queue, double restsAfter);

// The views must be subviews of `container`; an empty list ends the drag.
void setMovingSubviews(View& container, const std::vector<std::shared_ptr<const View>>& moving);
// Those of the container's moving subviews that are still its subviews.
std::vector<std::shared_ptr<const View>> movingSubviewsOf(const View& container);

// Whether any view has a hint set (so a render can skip looking for them).
bool anyMotionHints();

}  // namespace quorlith
