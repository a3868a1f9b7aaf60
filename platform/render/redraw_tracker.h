#pragma once
// RedrawTracker: finds the parts of the screen that have to be drawn again. Each look walks the
// shown views of a tree (hidden ones, fully faded ones and whatever lies outside the clipping
// ancestors are left out) and notes for every view where it lands on the screen, as its
// animation shows it at that moment, with how faded it is and the view's change stamp
// (platform/view/change_stamp.h). What
// differs from the previous look, in either direction, is an area to draw: a view that moved
// gives where it was and where it is, a view that went gives where it was. The first look, and
// the first after forget(), gives the whole root.
//
// A view that draws nothing of its own (a container) takes no area; adding, removing or
// reordering subviews changes the moved views' areas, not their superview's. Areas are in the
// root's bounds coordinates, widened to whole points, ready for the renderer's area redraws. A text view that is not clipped may write below its bounds, so its area reaches
// to its clipping ancestor's edge.
//
//   RedrawTracker tracker;
//   for (const Rect& area : tracker.changedAreas(*root, queue.now())) window.update(area);

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <unordered_map>
#include <vector>

#include "platform/color/color.h"
#include "platform/geometry/geometry.h"
#include "platform/view/transform3d.h"
#include "platform/view/view.h"

namespace quorlith {

class RedrawTracker {
 public:
  // The areas whose pixels may differ from the previous look; empty when nothing visible
  // changed. `now` is the main queue's clock, for views that are animating.
  std::vector<Rect> changedAreas(const View& root, double now);
  // The next look gives the whole root (the window lost its pixels, or changed size).
  void forget();
  // Views seen on screen at the last look.
  std::size_t viewsSeen() const { return seen_.size(); }
  // Whether a view seen at the last look was moving or fading (its animation showed other values
  // than its own): the window keeps its frames coming while one is.
  bool sawMotion() const { return motion_; }

 private:
  // Where one view was drawn and with what.
  struct Seen {
    std::weak_ptr<const View> who;  // a view made where a dropped one was is another view
    std::uint64_t stamp = 0;
    std::uint64_t groupStamp = 0;  // of the nearest ancestor whose shadow its content casts
    std::pair<const View*, const View*> place;  // superview and the sibling just behind
    ProjectiveTransform placement;
    Rect bounds;
    double alpha = 1;
    std::optional<Color> background;
    Rect area;
    bool looksLike(const Seen& other) const;
  };
  struct Walk;

  std::unordered_map<const View*, Seen> seen_;
  Rect rootArea_;
  bool known_ = false;
  bool motion_ = false;
};

}  // namespace quorlith
