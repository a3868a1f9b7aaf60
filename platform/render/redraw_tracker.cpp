#include "platform/render/redraw_tracker.h"

#include <algorithm>
#include <cmath>

#include "platform/render/view_content.h"
#include "platform/view/button.h"
#include "platform/view/change_stamp.h"
#include "platform/view/image_view.h"
#include "platform/view/label.h"
#include "platform/view/text_view.h"

namespace quorlith {

namespace {

// Smoothed edges and text strokes reach a little past the boxes they are drawn in.
constexpr double kEdgeMargin = 2;

double shadowReach(const LayerShadow& shadow) {
  if (!(shadow.opacity > 0) || !(shadow.color.alpha > 0)) return 0;
  return std::max(std::fabs(shadow.offset.width), std::fabs(shadow.offset.height)) + 3 * std::max(0.0, shadow.radius);
}

// From a view's bounds coordinates to its superview's, as its animation shows it now.
ProjectiveTransform placementInSuperview(const View& view, const ViewPresentation& shown) {
  Point mid = shown.bounds.center();
  ProjectiveTransform placement =
      ProjectiveTransform::fromAffine(AffineTransform::translation(-mid.x, -mid.y).concatenating(shown.transform));
  if (view.hasLayerTransform()) placement = placement.concatenating(view.layerTransform().flattened());
  return placement.concatenating(
      ProjectiveTransform::fromAffine(AffineTransform::translation(shown.center.x, shown.center.y)));
}

// What the view draws itself, in its bounds coordinates: an empty box for a view that draws
// nothing of its own (a container), nothing when it may write anywhere (a text view's lines run
// on below its bounds).
std::optional<Rect> ownExtent(const View& view, const ViewPresentation& shown) {
  const Rect& bounds = shown.bounds;
  const double reach = shadowReach(view.shadow());
  if (contentParts(view, shown.backgroundColor) == 0 && reach == 0) return Rect{};
  Rect box = bounds;
  if (!view.clipsToBounds()) {
    if (dynamic_cast<const TextView*>(&view)) return std::nullopt;
    if (auto* picture = dynamic_cast<const ImageView*>(&view); picture && picture->hasImage()) {
      // The picture's placement in the model's bounds, carried to the bounds shown now.
      const Rect model = view.bounds(), placed = picture->imageRect();
      const double sx = model.width() > 0 ? bounds.width() / model.width() : 1;
      const double sy = model.height() > 0 ? bounds.height() / model.height() : 1;
      box = box.unionWith(Rect::make(bounds.minX() + (placed.minX() - model.minX()) * sx,
                                     bounds.minY() + (placed.minY() - model.minY()) * sy, placed.width() * sx,
                                     placed.height() * sy));
    }
  }
  return reach > 0 ? box.insetBy(-reach, -reach) : box;
}

// How much a placement stretches lengths at most around `box`, so padding given in a view's own
// points can be carried to the root's.
double stretchOf(const ProjectiveTransform& placement, const Rect& box) {
  auto mapped = placement.mapRect(box);
  if (!mapped || box.width() <= 0 || box.height() <= 0) return 1;
  double stretch = std::max(mapped->width() / box.width(), mapped->height() / box.height());
  return std::isfinite(stretch) ? std::max(stretch, 1.0) : 1;
}

}  // namespace

// One look over the tree, filling the table of what is shown now.
struct RedrawTracker::Walk {
  double now;
  std::unordered_map<const View*, Seen>& shown;
  bool motion = false;

  // `place` is the view's superview and the sibling just behind it: when the order of the
  // subviews changes, the views that moved, and only they, get another.
  void visit(const View& view, const ViewPresentation& p, const ProjectiveTransform& toRoot, const Rect& clip,
             double alpha, double pad, std::uint64_t groupStamp, std::pair<const View*, const View*> place) {
    if (view.isHidden() || !(p.alpha > 0) || clip.isEmpty()) return;
    alpha *= p.alpha;
    std::optional<Rect> extent = ownExtent(view, p);
    Rect area;
    if (!extent) {
      area = clip;
    } else if (!extent->isEmpty()) {
      std::optional<Rect> onScreen = toRoot.mapRect(*extent);
      area = onScreen ? onScreen->insetBy(-pad - kEdgeMargin, -pad - kEdgeMargin).intersection(clip) : clip;
    }
    const std::uint64_t stamp = changeStampOf(view);
    shown[&view] = Seen{view.weak_from_this(), stamp, groupStamp, place, toRoot, p.bounds, alpha,
                        p.backgroundColor, area.isEmpty() ? Rect{} : area.integral()};
    if (!motion) {
      motion = p.bounds != view.bounds() || p.center != view.center() || p.transform != view.transform() ||
               p.alpha != view.alpha() || p.backgroundColor != view.backgroundColor();
    }

    Rect inner = clip;
    if (view.clipsToBounds()) {
      auto box = toRoot.mapRect(p.bounds);
      inner = box ? clip.intersection(box->insetBy(-kEdgeMargin, -kEdgeMargin)) : clip;
    }
    const double reach = shadowReach(view.shadow());
    // A view casting a shadow casts it from everything it holds, so a change inside it changes
    // the shadow around it too.
    if (reach > 0) {
      pad += reach * stretchOf(toRoot, p.bounds);
      groupStamp = stamp;
    }
    const auto& children = view.subviews();
    for (std::size_t i = 0; i < children.size(); ++i) {
      const View& child = *children[i];
      ViewPresentation cp = child.presentation(now);
      visit(child, cp, placementInSuperview(child, cp).concatenating(toRoot), inner, alpha, pad, groupStamp,
            {&view, i > 0 ? children[i - 1].get() : nullptr});
    }
  }
};

std::vector<Rect> RedrawTracker::changedAreas(const View& root, double now) {
  std::unordered_map<const View*, Seen> shown;
  shown.reserve(seen_.size());
  ViewPresentation p = root.presentation(now);
  // The root's bounds coordinates are the screen's.
  const Rect screen = p.bounds.standardized();
  Walk walk{now, shown};
  walk.visit(root, p, ProjectiveTransform::identity(), screen, 1, 0, 0, {nullptr, nullptr});
  motion_ = walk.motion;

  std::vector<Rect> areas;
  if (!known_ || screen != rootArea_) {
    areas.push_back(screen.integral());
  } else {
    auto add = [&](const Rect& area) {
      if (!area.isEmpty()) areas.push_back(area);
    };
    for (const auto& [view, current] : shown) {
      auto before = seen_.find(view);
      if (before == seen_.end()) {
        add(current.area);
      } else if (!before->second.looksLike(current)) {
        add(before->second.area);
        if (current.area != before->second.area) add(current.area);
      }
    }
    for (const auto& [view, before] : seen_) {
      if (!shown.contains(view)) add(before.area);
    }
  }
  seen_ = std::move(shown);
  rootArea_ = screen;
  known_ = true;
  return areas;
}

void RedrawTracker::forget() { known_ = false; }

bool RedrawTracker::Seen::looksLike(const Seen& other) const {
  // Views that nobody holds in a shared pointer cannot be told apart from a successor; they are
  // taken as the same.
  const bool sameView = who.owner_before(other.who) == other.who.owner_before(who) && !who.expired();
  const bool unowned = who.expired() && other.who.expired();
  return (sameView || unowned) && stamp == other.stamp && groupStamp == other.groupStamp && place == other.place &&
         placement == other.placement && bounds == other.bounds && alpha == other.alpha &&
         background == other.background && area == other.area;
}

}  // namespace quorlith
