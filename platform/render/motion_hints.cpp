#include "platform/render/motion_hints.h"

#include <algorithm>
#include <unordered_map>

namespace quorlith {

namespace {

struct Hints {
  std::weak_ptr<const View> owner;  // a view made where a dropped one was is another view
  ScaleMotion scale = ScaleMotion::Resting;
  std::vector<std::weak_ptr<const View>> moving;
  Timer rest;  // sets the scale motion back to Resting
  bool empty() const { return scale == ScaleMotion::Resting && moving.empty(); }
};

// Everything happens on the main thread, as with the views themselves.
std::unordered_map<const View*, Hints>& table() {
  static auto* hints = new std::unordered_map<const View*, Hints>;  // views may outlive statics
  return *hints;
}

bool isOwnedBy(const Hints& hints, const View& view) { return hints.owner.lock().get() == &view; }

const Hints* hintsOf(const View& view) {
  auto& all = table();
  auto found = all.find(&view);
  return found != all.end() && isOwnedBy(found->second, view) ? &found->second : nullptr;
}

// The entry for a view, a fresh one when the view at that address is new; none for a view that
// no shared pointer holds.
Hints* entryFor(View& view) {
  std::shared_ptr<const View> self = view.weak_from_this().lock();
  if (!self) return nullptr;
  auto& all = table();
  std::erase_if(all, [](const auto& item) { return item.second.owner.expired(); });
  Hints& hints = all[&view];
  if (!isOwnedBy(hints, view)) {
    hints = Hints{};
    hints.owner = self;
  }
  return &hints;
}

void dropIfEmpty(const View& view) {
  auto& all = table();
  if (auto found = all.find(&view); found != all.end() && found->second.empty()) all.erase(found);
}

// The pictures are drawn again at their resting size: every view below is marked changed, so
// the window repaints where they are.
void markSubtreeChanged(View& view) {
  view.setNeedsDisplay();
  for (const auto& child : view.subviews()) markSubtreeChanged(*child);
}

}  // namespace

void setScaleMotion(View& view, ScaleMotion motion) {
  Hints* hints = entryFor(view);
  if (!hints) return;
  hints->rest.invalidate();
  if (hints->scale == motion) return dropIfEmpty(view);
  hints->scale = motion;
  if (motion == ScaleMotion::Resting) {
    dropIfEmpty(view);
    markSubtreeChanged(view);
  }
}

void noteScaleMoving(View& view, MainQueue& queue, double restsAfter) {
  Hints* hints = entryFor(view);
  if (!hints) return;
  hints->scale = ScaleMotion::Ongoing;
  std::weak_ptr<View> weak = view.weak_from_this();
  hints->rest = queue.scheduleTimer(restsAfter, Repeat::No, [weak] {
    if (auto resting = weak.lock()) setScaleMotion(*resting, ScaleMotion::Resting);
  });
}

ScaleMotion scaleMotionOf(const View& view) {
  const Hints* hints = hintsOf(view);
  return hints ? hints->scale : ScaleMotion::Resting;
}

void setMovingSubviews(View& container, const std::vector<std::shared_ptr<const View>>& moving) {
  Hints* hints = entryFor(container);
  if (!hints) return;
  hints->moving.assign(moving.begin(), moving.end());
  dropIfEmpty(container);
}

std::vector<std::shared_ptr<const View>> movingSubviewsOf(const View& container) {
  std::vector<std::shared_ptr<const View>> moving;
  const Hints* hints = hintsOf(container);
  if (!hints) return moving;
  for (const auto& weak : hints->moving) {
    auto view = weak.lock();
    if (view && view->superview().get() == &container) moving.push_back(std::move(view));
  }
  return moving;
}

bool anyMotionHints() { return !table().empty(); }

}  // namespace quorlith
