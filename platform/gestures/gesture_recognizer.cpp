/*
 * Runs a gesture recognizer's state machine and touch bookkeeping, and attaches recognizers to
 * views. deliver keeps the tracked touches current for each phase, then calls that phase's hook.
 * State changes go through setState, which asks shouldBegin and the router before a gesture starts
 * and tells the router once it has. It calls the action for every state except Failed and
 * Possible. resetForNextGesture returns to Possible and drops the router. The location helpers
 * average the tracked touches and convert between root and view coordinates.
 */
#include "platform/gestures/gesture_recognizer.h"

#include <algorithm>

#include "platform/gestures/gesture_router.h"

namespace quorlith {

GestureRecognizer::GestureRecognizer(Action action) : action_(std::move(action)) {}

GestureRecognizer::~GestureRecognizer() = default;

void GestureRecognizer::setEnabled(bool enabled) {
  // Setting the same value again does nothing.
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (enabled) return;
  // Disabling mid-gesture cancels, so the action hears that the gesture ended. An undecided
  // recognizer with touches down, or waiting for more, is set to Failed directly, without calling
  // the action.
  if (isTracking()) {
    setState(GestureState::Cancelled);
  } else if (state_ == GestureState::Possible && (!touches_.empty() || awaitsMoreTouches())) {
    state_ = GestureState::Failed;
  }
}

void GestureRecognizer::setState(GestureState state) {
  // A repeated state is ignored, except Changed, which calls the action again for each update.
  if (state == state_ && state != GestureState::Changed) return;
  // Only leaving Possible for Began or Recognized counts as starting. If either check says no, the
  // state becomes Failed, with no didTake and no action.
  bool starting = state_ == GestureState::Possible && (state == GestureState::Began || state == GestureState::Recognized);
  if (starting) {
    if ((shouldBegin && !shouldBegin(*this)) || (router_ && !router_->mayBegin(*this))) {
      state_ = GestureState::Failed;
      return;
    }
  }
  state_ = state;
  if (starting && router_) router_->didTake(*this);
  if (state == GestureState::Failed || state == GestureState::Possible || !action_) return;
  auto action = action_;  // the action may replace itself
  action(*this);
}

void GestureRecognizer::touchesCancelled(const std::vector<Touch>&) {
  if (isTracking()) {
    setState(GestureState::Cancelled);
  } else if (state_ == GestureState::Possible) {
    setState(GestureState::Failed);
  }
}

void GestureRecognizer::deliver(TouchPhase phase, const std::vector<Touch>& touches) {
  auto find = [this](int id) {
    return std::find_if(touches_.begin(), touches_.end(), [id](const Touch& t) { return t.id == id; });
  };
  switch (phase) {
    case TouchPhase::Began:
      for (const Touch& t : touches) {
        // Ids already tracked are not added twice.
        if (find(t.id) == touches_.end()) touches_.push_back(t);
      }
      touchesBegan(touches);
      break;
    case TouchPhase::Moved:
      for (const Touch& t : touches) {
        if (auto it = find(t.id); it != touches_.end()) *it = t;
      }
      touchesMoved(touches);
      break;
    case TouchPhase::Ended:
    case TouchPhase::Cancelled:
      for (const Touch& t : touches) {
        if (auto it = find(t.id); it != touches_.end()) *it = t;
      }
      // Ending touches are updated first, so the saved centroid includes where they lifted;
      // centroid returns it once no touches remain.
      lastCentroid_ = centroid();
      for (const Touch& t : touches) {
        if (auto it = find(t.id); it != touches_.end()) touches_.erase(it);
      }
      if (phase == TouchPhase::Ended) {
        touchesEnded(touches);
      } else {
        touchesCancelled(touches);
      }
      break;
    case TouchPhase::Stationary:
      break;
  }
}

void GestureRecognizer::resetForNextGesture() {
  // With no router, the next start is not checked with mayBegin until a router is set again.
  state_ = GestureState::Possible;
  touches_.clear();
  router_ = nullptr;
  reset();
}

Point GestureRecognizer::centroid() const {
  if (touches_.empty()) return lastCentroid_;
  Point sum;
  for (const Touch& t : touches_) sum = sum + t.location;
  // The mean of the tracked locations: touches at (0,0) and (10,20) give (5,10).
  return sum * (1.0 / static_cast<double>(touches_.size()));
}

Point GestureRecognizer::locationInView(const View* view) const {
  Point p = centroid();
  return view ? view->convertPointFrom(p, nullptr) : p;
}

Point GestureRecognizer::locationOfTouch(std::size_t index, const View* view) const {
  // An index past the tracked touches falls back to the centroid.
  if (index >= touches_.size()) return locationInView(view);
  Point p = touches_[index].location;
  return view ? view->convertPointFrom(p, nullptr) : p;
}

MainQueue* GestureRecognizer::queue() const { return router_ ? &router_->queue() : nullptr; }

Point GestureRecognizer::vectorToRoot(Point vector, const View* view) {
  if (!view) return vector;
  AffineTransform t = view->transformToRoot();
  // Only the linear part is applied, because a vector has no position.
  return {t.a * vector.x + t.c * vector.y, t.b * vector.x + t.d * vector.y};
}

Point GestureRecognizer::vectorFromRoot(Point vector, const View* view) {
  if (!view) return vector;
  AffineTransform t = view->transformToRoot();
  t.tx = t.ty = 0;
  auto inverse = t.inverted();
  // A transform with no inverse gives the zero vector.
  return inverse ? inverse->apply(vector) : Point{};
}

// --- A view's recognisers (declared with View, defined here so views need not link gestures) ---

void View::addGestureRecognizer(std::shared_ptr<GestureRecognizer> recognizer) {
  if (!recognizer) return;
  auto current = recognizer->view();
  // Adding to the same view again does nothing; a recognizer on another view leaves that view
  // first.
  if (current.get() == this) return;
  if (current) current->removeGestureRecognizer(*recognizer);
  recognizer->view_ = weak_from_this();
  recognizers_.push_back(std::move(recognizer));
}

void View::removeGestureRecognizer(const GestureRecognizer& recognizer) {
  auto it = std::find_if(recognizers_.begin(), recognizers_.end(),
                         [&](const auto& r) { return r.get() == &recognizer; });
  if (it == recognizers_.end()) return;
  // The local owner keeps the recognizer alive while the cancel runs its action and while the
  // entry is erased.
  std::shared_ptr<GestureRecognizer> keep = *it;
  // Taken off mid-gesture, a recogniser tells its target that the gesture is over.
  if (keep->isTracking()) keep->setState(GestureState::Cancelled);
  keep->view_.reset();
  // Searched again because the action run by setState may have changed recognizers_, which would
  // make the old iterator invalid.
  recognizers_.erase(std::find(recognizers_.begin(), recognizers_.end(), keep));
}

}  // namespace quorlith
