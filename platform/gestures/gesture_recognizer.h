#pragma once
// GestureRecognizer: watches the touches that land on its view (or on the view's subviews) and
// turns them into a gesture. Continuous gestures go Possible → Began → Changed … → Ended (or
// Cancelled); discrete ones go Possible → Recognized; both may go Possible → Failed instead.
// The action runs on every change except Failed. Once all of a gesture's fingers have lifted
// it is Possible again, ready for the next one.
//
// A view owns its recognisers (View::addGestureRecognizer). The GestureRouter feeds them
// touches and arbitrates: once one recogniser has taken a touch, the others that watch the same
// touch fail, unless one of the two says through shouldRecognizeSimultaneously that they may run
// together.
//
//   auto pan = std::make_shared<PanGestureRecognizer>([&](GestureRecognizer& g) { handlePan(g); });
//   scrollView->addGestureRecognizer(pan);

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/gestures/touch.h"
#include "platform/view/view.h"

namespace quorlith {

class GestureRouter;
class MainQueue;

enum class GestureState { Possible, Began, Changed, Ended, Cancelled, Failed, Recognized = Ended };

class GestureRecognizer {
 public:
  using Action = std::function<void(GestureRecognizer&)>;

  explicit GestureRecognizer(Action action = {});
  virtual ~GestureRecognizer();
  GestureRecognizer(const GestureRecognizer&) = delete;
  GestureRecognizer& operator=(const GestureRecognizer&) = delete;

  GestureState state() const { return state_; }
  // The view it is attached to, or null.
  std::shared_ptr<View> view() const { return view_.lock(); }
  void setAction(Action action) { action_ = std::move(action); }

  bool isEnabled() const { return enabled_; }
  // Switching off during a gesture cancels it (or fails it when it had not begun).
  void setEnabled(bool enabled);

  // Whether the view's own touch handling (a button under the finger) loses the touch once the
  // gesture is recognised.
  bool cancelsTouchesInView() const { return cancelsTouchesInView_; }
  void setCancelsTouchesInView(bool cancels) { cancelsTouchesInView_ = cancels; }

  // Delegate hooks, asked by the router. Either recogniser of a pair may allow running together.
  std::function<bool(GestureRecognizer& self, GestureRecognizer& other)> shouldRecognizeSimultaneously;
  std::function<bool(GestureRecognizer& self, const Touch& touch)> shouldReceiveTouch;
  std::function<bool(GestureRecognizer& self)> shouldBegin;

  // Where the gesture is: the centroid of its fingers, in `view`'s coordinates (null means the
  // root's). Gestures that report somewhere else say so.
  virtual Point locationInView(const View* view) const;
  std::size_t numberOfTouches() const { return touches_.size(); }
  Point locationOfTouch(std::size_t index, const View* view) const;

  // For dumps and log lines.
  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }

 protected:
  // Called after the base has recorded the touches: `touches()` already holds the new fingers,
  // the new positions, or no longer holds the lifted ones.
  virtual void touchesBegan(const std::vector<Touch>& touches) = 0;
  virtual void touchesMoved(const std::vector<Touch>& touches) = 0;
  virtual void touchesEnded(const std::vector<Touch>& touches) = 0;
  virtual void touchesCancelled(const std::vector<Touch>& touches);
  // Clears the subclass's bookkeeping for the next gesture.
  virtual void reset() {}
  // Kept Possible with no finger down, waiting for a further tap.
  virtual bool awaitsMoreTouches() const { return false; }

  // Moves the state machine. Beginning or recognising asks the router first and becomes Failed
  // when another recogniser holds the touches; the action runs for every state but Failed.
  void setState(GestureState state);
  const std::vector<Touch>& touches() const { return touches_; }
  bool isTracking() const { return state_ == GestureState::Began || state_ == GestureState::Changed; }
  Point centroid() const;  // root coordinates; the origin when no finger is down
  // The queue of the router that feeds this recogniser (for timers), or null between gestures.
  MainQueue* queue() const;
  // Maps a vector (not a point) from `view`'s coordinates to the root's, and back.
  static Point vectorToRoot(Point vector, const View* view);
  static Point vectorFromRoot(Point vector, const View* view);

 private:
  friend class GestureRouter;
  friend class View;
  void deliver(TouchPhase phase, const std::vector<Touch>& touches);
  void resetForNextGesture();

  Action action_;
  std::weak_ptr<View> view_;
  GestureRouter* router_ = nullptr;
  GestureState state_ = GestureState::Possible;
  bool enabled_ = true;
  bool cancelsTouchesInView_ = true;
  std::vector<Touch> touches_;
  Point lastCentroid_;  // where the fingers were when the last of them lifted
  std::string name_;
};

}  // namespace quorlith
