#pragma once
// The mark of a view's last recorded change (View::setNeedsDisplay), from one counter that every
// view shares, so no two changes carry the same mark; 0 for a view that has not changed since it
// was made. The window compares marks to find the views whose part of the screen it has to draw
// again (platform/render/redraw_tracker.h). The marks live beside the views, not in them, so
// that keeping them asks nothing of the view's layout.
//
//   std::uint64_t before = changeStampOf(*label);
//   label->setText("Sale");   // changeStampOf(*label) != before

#include <cstdint>

#include "platform/view/view.h"

namespace quorlith {

std::uint64_t changeStampOf(const View& view);

}  // namespace quorlith
