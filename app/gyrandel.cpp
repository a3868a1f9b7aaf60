/*
 * Runs a sideways carousel of item views, laid out in 3D perspective around a centred item. The
 * scroll offset, counted in items, drives the layout. Each change loads the views that would be on
 * screen plus preloaded neighbours, recycles the rest, then sets each view's transform and
 * stacking order. A pan moves the offset directly. When it ends, a deceleration or a snap is
 * advanced by one repeating timer, which also closes the gap left by an animated removal and stops
 * once nothing moves. Taps select the front-most item under the finger, and upward and downward
 * swipes go to the delete and share handlers. Callbacks are wrapped with the alive flag that the
 * destructor clears.
 */
#include "app/gyrandel.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "app/carousel_guard.h"
#include "core/device_check.h"
#include "platform/gestures/pan_gesture_recognizer.h"
#include "platform/gestures/swipe_gesture_recognizer.h"
#include "platform/gestures/tap_gesture_recognizer.h"
#include "platform/log/log.h"

namespace quorlith {

namespace {

constexpr double kSnapDuration = 0.4;
// Offsets within this of a whole number count as resting exactly on an item.
constexpr double kWholeItemTolerance = 1e-9;
constexpr double kRemovalFadeDuration = 0.1;
constexpr double kGapCloseDuration = 0.4;

bool isWholeItem(double offset) { return std::fabs(offset - std::round(offset)) < kWholeItemTolerance; }

}  // namespace

Gyrandel::Gyrandel(MainQueue& queue, const Screen& screen, Rect frame, Presenters presenters,
                   UserDefaults& defaults, GyrandelLinks links)
    : queue_(queue), screen_(screen), presenters_(presenters), defaults_(defaults), links_(std::move(links)) {
  view_ = std::make_shared<View>(frame);
  view_->setName("Gyrandel");
  view_->setClipsToBounds(true);
  contentView_ = std::make_shared<View>(Rect{{0, 0}, frame.size});
  contentView_->setName("GyrandelContent");
  view_->addSubview(contentView_);
  // The items' centre line: content offset y (always 0 here) plus the height / 1.85.
  contentYPoint_ = frame.size.height / kContentYDivisor;
  // setUp guards itself on pan_, so a caller that calls setUp again after construction adds no
  // second set of recognisers or buttons.
  setUp();
}

Gyrandel::~Gyrandel() {
  *alive_ = false;
  timer_.invalidate();
  pending_.clear();
  // The hint lies in a layer of the window, not in the carousel: it goes with the carousel.
  endSwipeInfo();
}

// --- Set-up ---

void Gyrandel::setUp() {
  if (pan_) return;  // once
  pan_ = std::make_shared<PanGestureRecognizer>(
      whileAlive(alive_, [this](GestureRecognizer& g) { didPan(static_cast<PanGestureRecognizer&>(g)); }));
  pan_->setName("carouselPan");
  // The row scrolls sideways only; an upright stroke is left to the swipes.
  pan_->shouldBegin = [weak = std::weak_ptr<bool>(alive_), this](GestureRecognizer& g) {
    if (!weak.lock()) return false;
    Point t = static_cast<PanGestureRecognizer&>(g).translationInView(view_.get());
    // Example: a stroke of 30 across and 40 down is refused and left to the swipes; 40 across and
    // 30 down starts the pan. Equal components count as sideways.
    return std::fabs(t.x) >= std::fabs(t.y);
  };
  contentView_->addGestureRecognizer(pan_);

  auto tap = std::make_shared<TapGestureRecognizer>(
      whileAlive(alive_, [this](GestureRecognizer& g) { didTap(g.locationInView(view_.get())); }));
  tap->setName("carouselTap");
  contentView_->addGestureRecognizer(tap);

  auto up = std::make_shared<SwipeGestureRecognizer>(
      SwipeDirection::Up,
      whileAlive(alive_, [this](GestureRecognizer& g) { carouselSwipewipeHandlerDelete(g.locationInView(view_.get())); }));
  up->setName("carouselSwipeDelete");
  // Every finger that lands on the carousel passes here first: it takes a visible delete button away.
  up->shouldReceiveTouch = [weak = std::weak_ptr<bool>(alive_), this](GestureRecognizer&, const Touch& touch) {
    if (weak.lock()) touchLanded(touch.location);
    // Returning true lets the swipe see every touch; the callback is used only as a first look at
    // each finger.
    return true;
  };
  // The swipes sit on the outer view, while the pan and tap sit on the content view.
  view_->addGestureRecognizer(up);
  auto down = std::make_shared<SwipeGestureRecognizer>(
      SwipeDirection::Down,
      whileAlive(alive_, [this](GestureRecognizer& g) { carouselSwipewipeHandlerShare(g.locationInView(view_.get())); }));
  down->setName("carouselSwipeShare");
  view_->addGestureRecognizer(down);

  setUpButtons();
  setUpDeleteButton();
}

// --- Items ---

void Gyrandel::reloadData() {
  // Every current view goes to the recycle list, so the data source can reuse it for the reloaded
  // items.
  for (auto& [index, itemView] : itemViews_) {
    itemView->removeFromSuperview();
    recycled_.push_back(itemView);
  }
  itemViews_.clear();
  // A gap being closed refers to the old indexes, so it is dropped.
  gap_.reset();
  // A negative count from the data source counts as zero.
  numberOfItems_ = dataSource_ ? std::max(0, dataSource_->numberOfItemsInCarousel(*this)) : 0;
  // Both the resting offset and any running scroll target are pulled into the new range; with no
  // items both become 0.
  if (scroll_) scroll_->to = clampedToItems(scroll_->to);
  scrollOffset_ = clampedToItems(scrollOffset_);
  layOutItemViews();
}

void Gyrandel::layOutItemViews() {
  loadUnloadItemViews();
  placeItemViews();
  checkSwipeInfo();
}

// Spacing between items, in item widths, by device class; the checks run in order, so a tablet
// wins over the height checks.
double Gyrandel::spacing() const {
  CurrentDeviceCheck device(screen_);
  if (device.isTablet()) return 1.25;
  if (device.is568High()) return 1.14;
  if (device.is667High()) return 1.25;
  return 1.36;
}

Transform3D Gyrandel::transformForItemAtOffset(double offset) const {
  // Tilt and depth stop growing one item away from the centre, while the sideways move keeps
  // growing with the offset.
  const double c = std::clamp(offset, -1.0, 1.0);
  // Example: at offset 0 the item has no tilt and no depth. At offset 2, c is 1, so the item is
  // pushed back half a width and turned kTilt × 90° about the vertical axis. It is also moved
  // along x by 2 × spacing widths plus kTilt half-widths.
  const double w = itemWidth_;
  // The viewpoint offset is (0, 0), so the move by minus it is left out.
  return Transform3D::perspective(kPerspective)
      .translated(w * (spacing() * offset + kTilt * c * 0.5), 0, -std::fabs(c) * w * 0.5)
      .rotated(-c * std::numbers::pi / 2 * kTilt, 0, 1, 0);
}

double Gyrandel::offsetForItem(int index) const {
  // Offset is in items relative to the scroll position: item 3 with scrollOffset_ 1.5 sits 1.5
  // items along.
  double offset = index - scrollOffset_;
  // Items after a removed one close the gap it left.
  if (gap_ && index >= gap_->index) {
    // Progress of the close from 0 to 1; a zero duration counts as already done.
    double p = gap_->duration > 0 ? std::min((queue_.now() - gap_->start) / gap_->duration, 1.0) : 1.0;
    // Removal has already lowered later indexes by one. Just after it, p is 0 and the added 1
    // keeps them where they were. Halfway, easeInOut(0.5) is 0.5, so they have moved half a place;
    // at the end nothing is added.
    offset += 1 - easeInOut(p);
  }
  return offset;
}

int Gyrandel::currentItemIndex() const {
  if (numberOfItems_ <= 0) return -1;
  // Rounded to the nearest item and clamped: with 5 items, −0.3 gives 0 and 4.6 gives 4. With no
  // items the result is −1.
  return static_cast<int>(std::clamp(std::round(scrollOffset_), 0.0, double(numberOfItems_ - 1)));
}

std::shared_ptr<View> Gyrandel::itemViewAtIndex(int index) const {
  for (const auto& [i, itemView] : itemViews_) {
    if (i == index) return itemView;
  }
  return nullptr;
}

std::vector<int> Gyrandel::indexesForVisibleItems() const {
  std::vector<int> indexes;
  // itemViews_ keeps load order, so the indexes are sorted afterwards.
  for (const auto& entry : itemViews_) indexes.push_back(entry.first);
  std::sort(indexes.begin(), indexes.end());
  return indexes;
}

std::vector<std::shared_ptr<View>> Gyrandel::visibleItemViews() const {
  std::vector<std::shared_ptr<View>> views;
  for (int index : indexesForVisibleItems()) views.push_back(itemViewAtIndex(index));
  return views;
}

int Gyrandel::indexOfItemViewOrSubview(const View& view) const {
  for (const auto& [index, itemView] : itemViews_) {
    // Matches the item view itself or any view inside it.
    if (view.isDescendantOf(*itemView)) return index;
  }
  return -1;
}

int Gyrandel::indexOfItemAtPoint(Point point) const {
  // Front to back, as the items are stacked.
  const auto& stack = contentView_->subviews();
  for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
    int index = indexOfItemViewOrSubview(**it);
    // Content subviews that are not item views, and hidden items, are skipped.
    if (index < 0 || (*it)->isHidden()) continue;
    Point local = (*it)->convertPointFrom(point, view_.get());
    // A perspective transform can map the point to a non-finite place; such an item is not hit.
    if (std::isfinite(local.x) && std::isfinite(local.y) && (*it)->pointInside(local)) return index;
  }
  return -1;
}

std::optional<Rect> Gyrandel::itemFrameOnScreen(int index) const {
  auto itemView = itemViewAtIndex(index);
  if (!itemView) return std::nullopt;
  Rect box = itemView->convertRectTo(itemView->bounds(), view_.get());
  if (!std::isfinite(box.origin.x) || !std::isfinite(box.size.width)) return std::nullopt;
  return box;
}

Point Gyrandel::itemCentre() const { return {contentView_->bounds().size.width / 2, contentYPoint_}; }

bool Gyrandel::wouldShow(int index, Size itemSize) const {
  // The item's square, centred on the origin, is pushed through its flattened transform; no result
  // means the item cannot show.
  Rect local = Rect::make(-itemSize.width / 2, -itemSize.height / 2, itemSize.width, itemSize.height);
  auto shown = transformForItemAtOffset(offsetForItem(index)).flattened().mapRect(local);
  if (!shown) return false;
  Point centre = itemCentre();
  // Visible means the transformed box, moved to the item centre, overlaps the content bounds.
  return shown->offsetBy(centre.x, centre.y).intersects(contentView_->bounds());
}

void Gyrandel::loadUnloadItemViews() {
  if (numberOfItems_ <= 0 || !dataSource_) {
    for (auto& entry : itemViews_) entry.second->removeFromSuperview();
    itemViews_.clear();
    return;
  }
  // The width comes from the first item view; until one exists, load the current item.
  if (itemWidth_ <= 0 && !itemViewAtIndex(currentItemIndex())) loadItemView(currentItemIndex());
  Size itemSize{itemWidth_, itemWidth_};
  // Once a view exists, its real size replaces the square guess.
  if (auto any = itemViews_.empty() ? nullptr : itemViews_.front().second) itemSize = any->bounds().size;

  // first starts past the end and last before the start, so a scan that finds nothing visible is
  // detected below.
  int first = numberOfItems_, last = -1;
  for (int i = 0; i < numberOfItems_; ++i) {
    if (!wouldShow(i, itemSize)) continue;
    first = std::min(first, i);
    last = std::max(last, i);
  }
  if (last < 0) first = last = currentItemIndex();  // keep the current one ready
  // Example: if items 4 to 6 would show, views from 4 − kPreloadedNeighbours to 6 +
  // kPreloadedNeighbours are kept, clamped to 0 and the last index.
  first = std::max(0, first - kPreloadedNeighbours);
  last = std::min(numberOfItems_ - 1, last + kPreloadedNeighbours);

  // Views outside the kept range leave the screen for the recycle list; those inside are left as
  // they are.
  for (auto it = itemViews_.begin(); it != itemViews_.end();) {
    if (it->first < first || it->first > last) {
      it->second->removeFromSuperview();
      recycled_.push_back(it->second);
      it = itemViews_.erase(it);
    } else {
      ++it;
    }
  }
  for (int i = first; i <= last; ++i) {
    if (!itemViewAtIndex(i)) loadItemView(i);
  }
}

std::shared_ptr<View> Gyrandel::loadItemView(int index) {
  // The first item request, whenever it comes, starts the entrance slide, and does so only once.
  if (!firstItemRequested_) {
    firstItemRequested_ = true;
    firstAppearanceSlide();
  }
  std::shared_ptr<View> reuse;
  // The most recently recycled view is offered to the data source, which may use it or return
  // another.
  if (!recycled_.empty()) {
    reuse = recycled_.back();
    recycled_.pop_back();
  }
  std::shared_ptr<View> itemView = dataSource_->viewForItemAtIndex(*this, index, reuse);
  if (!itemView) {
    // A data source with nothing to show for an item gets an empty place.
    double side = itemWidth_ > 0 ? itemWidth_ : 300;
    itemView = std::make_shared<View>(Rect::make(0, 0, side, side));
  }
  // The first view loaded fixes itemWidth_ for all later layout and drag maths.
  if (itemWidth_ <= 0) itemWidth_ = itemView->bounds().size.width;
  itemView->setCenter(itemCentre());
  contentView_->addSubview(itemView);
  itemViews_.emplace_back(index, itemView);
  return itemView;
}

void Gyrandel::placeItemViews() {
  for (auto& [index, itemView] : itemViews_) {
    itemView->setCenter(itemCentre());
    itemView->setLayerTransform(transformForItemAtOffset(offsetForItem(index)));
  }
  sortItemViewsByDepth();
}

void Gyrandel::sortItemViewsByDepth() {
  // Nearer the centre is in front: farthest first, each brought forward in turn.
  std::vector<std::pair<double, std::shared_ptr<View>>> byDistance;
  // stable_sort keeps load order between equally distant items, so a tie does not swap the stack
  // on every tick.
  for (const auto& [index, itemView] : itemViews_) byDistance.emplace_back(std::fabs(offsetForItem(index)), itemView);
  std::stable_sort(byDistance.begin(), byDistance.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  // Only reorder when the order differs, so a still carousel does not redraw.
  const auto& stack = contentView_->subviews();
  // Only the top byDistance.size() subviews are compared with the wanted order.
  std::size_t base = stack.size() - byDistance.size();
  bool same = true;
  for (std::size_t k = 0; k < byDistance.size() && same; ++k) same = stack[base + k] == byDistance[k].second;
  if (same) return;
  // Bringing each view to the front, farthest first, leaves the nearest on top.
  for (const auto& entry : byDistance) contentView_->bringSubviewToFront(*entry.second);
}

void Gyrandel::removeItemAtIndex(int index, Animated animated) {
  // Out-of-range indexes are ignored.
  if (index < 0 || index >= numberOfItems_) return;
  std::shared_ptr<View> removed;
  for (auto it = itemViews_.begin(); it != itemViews_.end(); ++it) {
    if (it->first == index) {
      removed = it->second;
      itemViews_.erase(it);
      break;
    }
  }
  // Later views take an index one lower, so they stay matched to the data that shifted down.
  for (auto& entry : itemViews_) {
    if (entry.first > index) --entry.first;
  }
  --numberOfItems_;
  if (removed) {
    if (animated == Animated::Yes) {
      // The completion holds the removed view until the fade ends, then takes it out of its
      // superview.
      removed->animate(queue_, AnimationTiming{kRemovalFadeDuration}, [removed] { removed->setAlpha(0); },
                       [removed](Finished) { removed->removeFromSuperview(); });
    } else {
      removed->removeFromSuperview();
    }
  }
  // No gap is needed when the last item went, as nothing follows it.
  if (animated == Animated::Yes && index < numberOfItems_) {
    gap_ = Gap{index, queue_.now(), kGapCloseDuration};
    startTicking();
  }
  // If the offset now points past the last item, it moves back to the new last one.
  if (numberOfItems_ > 0 && scrollOffset_ > numberOfItems_ - 1) {
    scrollToOffset(numberOfItems_ - 1, animated == Animated::Yes ? kSnapDuration : 0);
  }
  loadUnloadItemViews();
  placeItemViews();
}

// --- Scrolling ---

double Gyrandel::easeInOut(double p) {
  // Cubic ease in and out: 0.25 gives 0.0625, 0.5 gives 0.5 and 0.75 gives 0.9375.
  if (p < 0.5) return std::pow(2 * p, 3) / 2;
  return std::pow(2 * p - 2, 3) / 2 + 1;
}

double Gyrandel::clampedToItems(double offset) const {
  if (numberOfItems_ <= 0) return 0;
  return std::clamp(offset, 0.0, double(numberOfItems_ - 1));
}

void Gyrandel::setScrollOffset(double offset) {
  // An unchanged offset does no layout.
  if (offset == scrollOffset_) return;
  scrollOffset_ = offset;
  loadUnloadItemViews();
  placeItemViews();
}

void Gyrandel::scrollToItemAtIndex(int index, double duration) { scrollToOffset(index, duration); }

void Gyrandel::scrollToOffset(double offset, double duration) {
  // Any running deceleration is cancelled, so an explicit scroll wins over a fling.
  decelerating_ = false;
  deceleration_.reset();
  double target = clampedToItems(offset);
  // The negated test also treats a NaN duration as zero and jumps straight to the target.
  if (!(duration > 0)) {
    scroll_.reset();
    scrolling_ = false;
    setScrollOffset(target);
    stopTickingIfIdle();
    return;
  }
  // The scroll is animated from the current offset, even partway through an earlier scroll.
  scroll_ = ScrollAnimation{scrollOffset_, target, queue_.now(), duration};
  scrolling_ = true;
  startTicking();
}

void Gyrandel::startTicking() {
  // A running timer is reused, so every animation shares one tick.
  if (timer_.isValid()) return;
  timer_ = queue_.scheduleTimer(kTimerInterval, Repeat::Yes, whileAlive(alive_, [this] { tick(); }));
}

void Gyrandel::stopTickingIfIdle() {
  // The timer keeps running while a scroll, a deceleration or a gap is in progress.
  if (!scrolling_ && !decelerating_ && !gap_) timer_.invalidate();
}

void Gyrandel::tick() {
  const double now = queue_.now();
  // Deceleration is advanced first. When it ends, it lands on d.end and starts a snap, which the
  // scroll step below then sees in the same tick at progress 0.
  if (decelerating_ && deceleration_) {
    const Deceleration d = *deceleration_;
    setScrollOffset(offsetDuringDeceleration(d, now - d.startTime));
    if (now - d.startTime >= d.duration) {
      decelerating_ = false;
      deceleration_.reset();
      setScrollOffset(d.end);
      scrollToRestingItem();
    }
  }
  if (scrolling_ && scroll_) {
    const ScrollAnimation a = *scroll_;
    // p is the share of the duration elapsed, capped at 1 so the last tick lands exactly on the
    // target.
    double p = std::min((now - a.start) / a.duration, 1.0);
    setScrollOffset(a.from + easeInOut(p) * (a.to - a.from));
    if (p >= 1) {
      scrolling_ = false;
      scroll_.reset();
    }
  }
  if (gap_) {
    // Each tick lays out again while a gap closes, as offsetForItem then depends on the time, not
    // only on the offset.
    if (now - gap_->start >= gap_->duration) gap_.reset();
    loadUnloadItemViews();
    placeItemViews();
  }
  stopTickingIfIdle();
}

void Gyrandel::didPan(PanGestureRecognizer& pan) {
  switch (pan.state()) {
    // A new touch stops any running scroll or fling where it is.
    case GestureState::Began:
      scroll_.reset();
      scrolling_ = false;
      deceleration_.reset();
      decelerating_ = false;
      stopTickingIfIdle();
      dragging_ = true;
      startVelocity_ = 0;
      lastTranslation_ = pan.translationInView(view_.get());
      break;
    case GestureState::Changed: {
      Point translation = pan.translationInView(view_.get());
      double change = translation.x - lastTranslation_.x;
      lastTranslation_ = translation;
      // The translation is recorded before this check, so a move made before any item existed is
      // never applied later.
      if (itemWidth_ <= 0 || numberOfItems_ <= 0) return;
      double e = dragStiffness();
      // Velocity in items, negated because a finger moving right lowers the offset.
      startVelocity_ = -e * pan.velocityInView(view_.get()).x * kScrollSpeed / itemWidth_;
      // Example: with itemWidth_ 200 and stiffness 1, a 100-point drag to the right lowers the
      // offset by 0.5 × kOffsetMultiplier items.
      setScrollOffset(scrollOffset_ - e * change * kOffsetMultiplier / itemWidth_);
      break;
    }
    case GestureState::Ended:
    case GestureState::Cancelled:
      // An end with no drag in progress is ignored.
      if (!dragging_) return;
      dragging_ = false;
      didEndDragging();
      break;
    default:
      break;
  }
}

double Gyrandel::dragStiffness() const {
  double last = numberOfItems_ - 1;
  // How far past either end the offset is, in items.
  double outside = scrollOffset_ < 0 ? -scrollOffset_ : scrollOffset_ > last ? scrollOffset_ - last : 0;
  if (outside <= 0) return 1;
  // Resistance grows linearly: half of kBounceDistance past an end halves the drag, and at
  // kBounceDistance or beyond the drag no longer moves the offset.
  return 1 - std::min(outside, kBounceDistance) / kBounceDistance;
}

GyrandelDeceleration Gyrandel::decelerationFor(double start, double velocity, int numberOfItems) {
  GyrandelDeceleration d;
  d.start = start;
  d.velocity = velocity;
  // Coasting distance as a geometric sum: a step of velocity / 60 per frame, shrinking by
  // kDecelerationRate each frame.
  double distance = velocity / (60 * (1 - kDecelerationRate));
  double end = start + distance;
  // The end is rounded onward to a whole item before clamping: from 1.4, a distance of 2.3 ends at
  // 4 and one of −2.3 ends at −1.
  end = distance > 0 ? std::ceil(end) : std::floor(end);
  d.end = std::clamp(end, -kBounceDistance, numberOfItems - 1 + kBounceDistance);
  // Distance over half the velocity is the time a steady slow-down from velocity to zero needs to
  // cover it.
  d.duration = velocity != 0 ? std::fabs((d.end - start) / (velocity * 0.5)) : 0;
  return d;
}

double Gyrandel::offsetDuringDeceleration(const GyrandelDeceleration& d, double t) {
  if (!(d.duration > 0)) return d.end;
  t = std::clamp(t, 0.0, d.duration);
  // Speed falls linearly from velocity to zero, so at t = duration the offset equals start +
  // velocity × duration / 2, which is d.end.
  return d.start + d.velocity * t - (d.velocity / d.duration) * t * t / 2;
}

void Gyrandel::didEndDragging() {
  const double v = startVelocity_;
  const double distance = v / (60 * (1 - kDecelerationRate));
  // Only a release faster than 2 that would coast more than a tenth of an item decelerates; any
  // other release snaps.
  if (std::fabs(v) > 2 && std::fabs(distance) > 0.1) {
    Deceleration d = decelerationFor(scrollOffset_, v, numberOfItems_);
    // A clamp that brings the end back to the start gives zero duration, which falls through to
    // the snap.
    if (d.duration > 0) {
      d.startTime = queue_.now();
      deceleration_ = d;
      decelerating_ = true;
      startTicking();
      return;
    }
  }
  scrollToRestingItem();
}

void Gyrandel::scrollToRestingItem() {
  const double s = scrollOffset_;
  // On a whole item already, a 0.01 s scroll settles it exactly there through the normal scroll
  // path.
  if (isWholeItem(s)) {
    scrollToItemAtIndex(static_cast<int>(std::round(s)), 0.01);
    return;
  }
  const int current = currentItemIndex();
  const double v = startVelocity_;
  // A fast release moves on in its direction: 2.3 goes to 3 with positive velocity and to 2 with
  // negative; otherwise it goes to the nearest item.
  if (std::fabs(v) > 2 && std::fabs(s - current) > 0.1) {
    scrollToItemAtIndex(static_cast<int>(v > 0 ? std::ceil(s) : std::floor(s)), kSnapDuration);
  } else {
    scrollToItemAtIndex(current, kSnapDuration);
  }
}

void Gyrandel::didTap(Point point) {
  int index = indexOfItemAtPoint(point);
  // Taps between items do nothing.
  if (index < 0) return;
  scrollToItemAtIndex(index, kSelectScrollDuration);
  // The delegate is told at once, without waiting for the scroll to finish.
  if (delegate_) delegate_->carouselDidSelectItemAtIndex(*this, index);
}

// --- First appearance ---

void Gyrandel::firstAppearanceSlide() {
  // The content is transparent until the slide starts, so the items are not seen at rest first.
  contentView_->setAlpha(0);
  later(0.5, [this] {
    const double width = view_->bounds().size.width;
    const Point rest = Rect{{0, 0}, view_->bounds().size}.center();
    contentView_->setAlpha(1);
    // The content starts 1.8 widths right of rest, swings 200 points left of it, then 60 right,
    // then settles, over 1.3, 0.6 and 0.4 s.
    contentView_->setCenter({rest.x + 1.8 * width, rest.y});
    auto content = contentView_;
    // The completions hold the content view and the queue, not the carousel.
    MainQueue& queue = queue_;
    content->animate(queue, AnimationTiming{1.3}, [content, rest] { content->setCenter({rest.x - 200, rest.y}); },
                     [content, rest, &queue](Finished) {
                       content->animate(queue, AnimationTiming{0.6}, [content, rest] { content->setCenter({rest.x + 60, rest.y}); },
                                        [content, rest, &queue](Finished) {
                                          content->animate(queue, AnimationTiming{0.4}, [content, rest] { content->setCenter(rest); });
                                        });
                     });
  });
}

void Gyrandel::later(double delay, std::function<void()> work) {
  // Timers no longer valid are dropped before the new one is kept, so the list does not grow with
  // every call.
  std::erase_if(pending_, [](const Timer& t) { return !t.isValid(); });
  pending_.push_back(queue_.scheduleTimer(delay, Repeat::No, whileAlive(alive_, std::move(work))));
}

}  // namespace quorlith
