#include "platform/view/view.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>
#include <stdexcept>
#include <unordered_map>

#include "platform/view/change_stamp.h"

namespace quorlith {

View::View(const Rect& frame) {
  Rect f = frame.standardized();
  center_ = f.center();
  bounds_ = {{0, 0}, f.size};
}

View::View() = default;

namespace {

// The change marks of the views that have changed, by view; views may be made and dropped off
// the main thread (before they join a tree), hence the lock.
struct ChangeStamps {
  std::mutex lock;
  std::unordered_map<const View*, std::uint64_t> stamps;
  std::uint64_t counter = 0;
};

ChangeStamps& changeStamps() {
  static ChangeStamps* table = new ChangeStamps;  // never destroyed: views may outlive statics
  return *table;
}

}  // namespace

View::~View() {
  ChangeStamps& table = changeStamps();
  std::lock_guard hold(table.lock);
  table.stamps.erase(this);
}

std::uint64_t changeStampOf(const View& view) {
  ChangeStamps& table = changeStamps();
  std::lock_guard hold(table.lock);
  auto found = table.stamps.find(&view);
  return found == table.stamps.end() ? 0 : found->second;
}

// --- Geometry ---

void View::setBounds(const Rect& bounds) {
  if (bounds == bounds_) return;
  Size oldSize = bounds_.size;
  bounds_ = bounds;
  if (oldSize != bounds_.size && autoresizesSubviews_) resizeSubviews(oldSize);
  setNeedsDisplay();
  if (oldSize != bounds_.size) boundsSizeDidChange(oldSize);
}

void View::setCenter(Point center) { assign(center_, center); }

void View::setTransform(const AffineTransform& transform) { assign(transform_, transform); }

void View::setLayerTransform(const Transform3D& transform) { assign(layerTransform_, transform); }

Rect View::frame() const {
  const Size& s = bounds_.size;
  if (transform_.isIdentity()) return Rect{{center_.x - s.width / 2, center_.y - s.height / 2}, s}.standardized();
  Rect local{{-s.width / 2, -s.height / 2}, s};
  return local.applying(transform_).offsetBy(center_.x, center_.y);
}

void View::setFrame(const Rect& frame) {
  Rect f = frame.standardized();
  setCenter(f.center());
  setBounds({bounds_.origin, f.size});
}

void View::resizeSubviews(Size oldSize) {
  for (const auto& child : subviews_) {
    if (child->autoresizing_ != Autoresizing::None) child->applyAutoresizing(oldSize, bounds_.size);
  }
}

namespace {

// Shares `delta` among the flexible parts of one axis in proportion to their current lengths
// (equally when they are all zero), as the toolkit does. Returns the new (margin, length).
std::pair<double, double> distribute(double delta, double margin, double length, double total, bool flexMargin,
                                     bool flexLength, bool flexFar) {
  double farMargin = total - margin - length;
  double flexible = (flexMargin ? margin : 0) + (flexLength ? length : 0) + (flexFar ? farMargin : 0);
  int count = int(flexMargin) + int(flexLength) + int(flexFar);
  if (count == 0) return {margin, length};
  auto share = [&](bool flex, double part) {
    if (!flex) return 0.0;
    return flexible != 0 ? delta * part / flexible : delta / count;
  };
  return {margin + share(flexMargin, margin), length + share(flexLength, length)};
}

}  // namespace

void View::applyAutoresizing(Size oldSuperSize, Size newSuperSize) {
  // Works on the untransformed box around the centre, so a transformed view keeps its transform.
  Size s = bounds_.size;
  Rect box{{center_.x - s.width / 2, center_.y - s.height / 2}, s};
  auto [x, w] = distribute(newSuperSize.width - oldSuperSize.width, box.origin.x, s.width, oldSuperSize.width,
                           has(autoresizing_, Autoresizing::FlexibleLeftMargin),
                           has(autoresizing_, Autoresizing::FlexibleWidth),
                           has(autoresizing_, Autoresizing::FlexibleRightMargin));
  auto [y, h] = distribute(newSuperSize.height - oldSuperSize.height, box.origin.y, s.height, oldSuperSize.height,
                           has(autoresizing_, Autoresizing::FlexibleTopMargin),
                           has(autoresizing_, Autoresizing::FlexibleHeight),
                           has(autoresizing_, Autoresizing::FlexibleBottomMargin));
  setCenter({x + w / 2, y + h / 2});
  setBounds({bounds_.origin, {w, h}});
}

// --- Appearance ---

void View::setAlpha(double alpha) { assign(alpha_, std::isnan(alpha) ? 0.0 : std::clamp(alpha, 0.0, 1.0)); }
void View::setHidden(bool hidden) { assign(hidden_, hidden); }
void View::setClipsToBounds(bool clips) { assign(clipsToBounds_, clips); }
void View::setBackgroundColor(std::optional<Color> color) { assign(backgroundColor_, color); }
void View::setCornerRadius(double radius) { assign(cornerRadius_, radius); }
void View::setBorderWidth(double width) { assign(borderWidth_, width); }
void View::setBorderColor(Color color) { assign(borderColor_, color); }
void View::setShadow(const LayerShadow& shadow) { assign(shadow_, shadow); }
void View::setContentMode(ContentMode mode) { assign(contentMode_, mode); }

void View::setBackgroundPattern(std::optional<Image> pattern) {
  backgroundPattern_ = std::move(pattern);
  setNeedsDisplay();
}

// --- The tree ---

std::shared_ptr<View> View::root() {
  std::shared_ptr<View> top = shared_from_this();
  while (auto up = top->superview()) top = std::move(up);
  return top;
}

std::shared_ptr<View> View::viewWithTag(int tag) {
  if (tag_ == tag) return shared_from_this();
  for (const auto& child : subviews_) {
    if (auto found = child->viewWithTag(tag)) return found;
  }
  return nullptr;
}

std::optional<std::size_t> View::indexOfSubview(const View& view) const {
  for (std::size_t i = 0; i < subviews_.size(); ++i) {
    if (subviews_[i].get() == &view) return i;
  }
  return std::nullopt;
}

bool View::isDescendantOf(const View& ancestor) const {
  if (this == &ancestor) return true;
  for (auto up = superview(); up; up = up->superview()) {
    if (up.get() == &ancestor) return true;
  }
  return false;
}

void View::detachSubviewAt(std::size_t index) {
  subviews_[index]->superview_.reset();
  subviews_.erase(subviews_.begin() + static_cast<std::ptrdiff_t>(index));
}

// Places a view that has no superview (or is already ours) at `index`, clamped.
void View::adoptSubview(const std::shared_ptr<View>& view, std::size_t index) {
  if (!view) throw std::invalid_argument("adding a null view");
  if (isDescendantOf(*view)) throw std::invalid_argument("a view cannot be added to itself or its descendants");
  std::weak_ptr<View> self = weak_from_this();
  if (self.expired()) throw std::logic_error("a superview must be held in a std::shared_ptr");

  std::shared_ptr<View> keep = view;  // the old superview may hold the only other reference
  if (auto own = indexOfSubview(*view)) {
    subviews_.erase(subviews_.begin() + static_cast<std::ptrdiff_t>(*own));
  } else {
    view->removeFromSuperview();
  }
  index = std::min(index, subviews_.size());
  subviews_.insert(subviews_.begin() + static_cast<std::ptrdiff_t>(index), keep);
  keep->superview_ = std::move(self);
  ++topmost()->generation_;  // the order changed, not the view's own look
}

void View::addSubview(std::shared_ptr<View> view) {
  adoptSubview(view, std::numeric_limits<std::size_t>::max());
}

void View::insertSubview(std::shared_ptr<View> view, std::size_t index) { adoptSubview(view, index); }

void View::insertSubviewAbove(std::shared_ptr<View> view, const View& sibling) {
  if (!indexOfSubview(sibling)) throw std::invalid_argument("insertSubviewAbove: the sibling is not a subview");
  if (view.get() == &sibling) return;
  // Take the view out first so that the sibling's index is the one it keeps.
  adoptSubview(view, 0);
  moveSubview(*view, *indexOfSubview(sibling));  // with the view out, the sibling slides down one
}

void View::insertSubviewBelow(std::shared_ptr<View> view, const View& sibling) {
  if (!indexOfSubview(sibling)) throw std::invalid_argument("insertSubviewBelow: the sibling is not a subview");
  if (view.get() == &sibling) return;
  adoptSubview(view, 0);
  std::size_t siblingIndex = *indexOfSubview(sibling);
  moveSubview(*view, siblingIndex - 1);  // the view sits at 0, so the sibling is at least at 1
}

void View::moveSubview(const View& view, std::size_t position) {
  auto from = indexOfSubview(view);
  if (!from) return;
  std::size_t to = std::min(position, subviews_.size() - 1);
  if (to == *from) return;
  auto begin = subviews_.begin();
  auto f = static_cast<std::ptrdiff_t>(*from);
  auto t = static_cast<std::ptrdiff_t>(to);
  if (f < t) {
    std::rotate(begin + f, begin + f + 1, begin + t + 1);
  } else {
    std::rotate(begin + t, begin + f, begin + f + 1);
  }
  ++topmost()->generation_;  // the order changed, not the view's own look
}

void View::bringSubviewToFront(const View& view) { moveSubview(view, subviews_.size()); }

void View::sendSubviewToBack(const View& view) { moveSubview(view, 0); }

void View::exchangeSubviews(std::size_t first, std::size_t second) {
  if (first >= subviews_.size() || second >= subviews_.size()) {
    throw std::out_of_range("exchangeSubviews: position past the last subview");
  }
  if (first == second) return;
  std::swap(subviews_[first], subviews_[second]);
  ++topmost()->generation_;  // the order changed, not the view's own look
}

void View::removeFromSuperview() {
  auto parent = superview();
  if (!parent) return;
  auto index = parent->indexOfSubview(*this);
  if (!index) return;
  std::shared_ptr<View> keep = parent->subviews_[*index];  // whoever else holds us keeps us
  parent->detachSubviewAt(*index);
  ++parent->topmost()->generation_;  // the parent's own look is unchanged
}

// --- Coordinates ---

AffineTransform View::transformToSuperview() const {
  Point mid = bounds_.center();
  return AffineTransform::translation(-mid.x, -mid.y)
      .concatenating(transform_)
      .concatenating(AffineTransform::translation(center_.x, center_.y));
}

AffineTransform View::transformToRoot() const {
  AffineTransform t = transformToSuperview();
  for (auto up = superview(); up && up->superview(); up = up->superview()) {
    t = t.concatenating(up->transformToSuperview());
  }
  return t;
}

ProjectiveTransform View::projectionToSuperview() const {
  if (layerTransform_.isIdentity()) return ProjectiveTransform::fromAffine(transformToSuperview());
  Point mid = bounds_.center();
  return ProjectiveTransform::fromAffine(AffineTransform::translation(-mid.x, -mid.y).concatenating(transform_))
      .concatenating(layerTransform_.flattened())
      .concatenating(ProjectiveTransform::fromAffine(AffineTransform::translation(center_.x, center_.y)));
}

ProjectiveTransform View::projectionToRoot() const {
  ProjectiveTransform t = projectionToSuperview();
  for (auto up = superview(); up && up->superview(); up = up->superview()) {
    t = t.concatenating(up->projectionToSuperview());
  }
  return t;
}

namespace {

// Root coordinates to `other`'s; identity for the root's own coordinates.
ProjectiveTransform fromRoot(const View* other) {
  if (!other) return ProjectiveTransform::identity();
  auto inverse = other->projectionToRoot().inverted();
  if (inverse) return *inverse;
  double nan = std::numeric_limits<double>::quiet_NaN();
  return {nan, nan, nan, nan, nan, nan, nan, nan, nan};
}

ProjectiveTransform toRoot(const View* view) {
  return view ? view->projectionToRoot() : ProjectiveTransform::identity();
}

// The upright box around a rect's mapped corners; NaN where a corner does not map.
Rect mapRect(const Rect& rect, const ProjectiveTransform& t) {
  if (t.isAffine()) return rect.applying(t.affine());
  if (auto box = t.mapRect(rect)) return *box;
  double nan = std::numeric_limits<double>::quiet_NaN();
  return Rect::make(nan, nan, nan, nan);
}

}  // namespace

Point View::convertPointTo(Point point, const View* other) const {
  if (other == this) return point;
  return projectionToRoot().concatenating(fromRoot(other)).apply(point);
}

Point View::convertPointFrom(Point point, const View* other) const {
  if (other == this) return point;
  return toRoot(other).concatenating(fromRoot(this)).apply(point);
}

Rect View::convertRectTo(const Rect& rect, const View* other) const {
  if (other == this) return rect;
  return mapRect(rect, projectionToRoot().concatenating(fromRoot(other)));
}

Rect View::convertRectFrom(const Rect& rect, const View* other) const {
  if (other == this) return rect;
  return mapRect(rect, toRoot(other).concatenating(fromRoot(this)));
}

// --- Hit testing ---

bool View::pointInside(Point point) const { return bounds_.contains(point); }

std::shared_ptr<View> View::hitTest(Point point) {
  if (hidden_ || !userInteractionEnabled_ || alpha_ < 0.01) return nullptr;
  if (!pointInside(point)) return nullptr;
  for (auto it = subviews_.rbegin(); it != subviews_.rend(); ++it) {
    if (!(*it)->hasLayerTransform()) {
      auto inverse = (*it)->transformToSuperview().inverted();
      if (!inverse) continue;  // scaled to nothing: nothing to touch
      if (auto hit = (*it)->hitTest(inverse->apply(point))) return hit;
      continue;
    }
    // Traced back through the tilt; a point the tilted plane never covers touches nothing.
    ProjectiveTransform placement = (*it)->projectionToSuperview();
    auto inverse = placement.inverted();
    if (!inverse) continue;
    auto local = inverse->map(point);
    if (!local || !placement.map(*local)) continue;
    if (auto hit = (*it)->hitTest(*local)) return hit;
  }
  return shared_from_this();
}

// --- Change tracking ---

// Ancestors are owned by whoever holds the root, so the raw pointer outlives the walk.
View* View::topmost() const {
  View* top = const_cast<View*>(this);
  for (auto up = superview(); up; up = up->superview()) top = up.get();
  return top;
}

std::uint64_t View::treeGeneration() const { return topmost()->generation_; }

void View::setNeedsDisplay() {
  {
    ChangeStamps& table = changeStamps();
    std::lock_guard hold(table.lock);
    table.stamps[this] = ++table.counter;
  }
  ++topmost()->generation_;
}

}  // namespace quorlith
