#pragma once
// DrawingColorStrip: the row of colour cells on the drawing panel, as the panel drives it. The
// material palette's strip belongs to the text subsystem, which drawing does not link, so the app
// hands the panel a maker that wraps it; a picked cell, by a tap or by selectCellAtIndex, reaches
// `onPick` with its index and colour.
//
//   auto strip = maker(Rect::make(0, 70, 375, 44), queue);
//   strip->onPick = [&](std::size_t, const Color& c) { brush = c; };  strip->selectCellAtIndex(111);

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/color/color.h"
#include "platform/geometry/geometry.h"
#include "platform/runloop/main_queue.h"
#include "platform/view/view.h"

namespace quorlith {

class DrawingColorStrip {
 public:
  virtual ~DrawingColorStrip() = default;
  virtual std::shared_ptr<View> view() const = 0;
  // The colours of the cells, first to last; the order never changes.
  virtual std::vector<Color> colors() const = 0;
  // Rings the cell and reports it through onPick as a tap does; an index past the end does nothing.
  virtual void selectCellAtIndex(long index) = 0;
  virtual std::optional<std::size_t> selectedIndex() const = 0;
  // The strip's frame changed: its cells follow.
  virtual void layOut() {}

  std::function<void(std::size_t index, const Color& color)> onPick;
};

using DrawingColorStripMaker = std::function<std::unique_ptr<DrawingColorStrip>(const Rect& frame, MainQueue& queue)>;

}  // namespace quorlith
