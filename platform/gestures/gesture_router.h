#pragma once
// GestureRouter: takes the window's touches (from the Qt shell or a session script) and gives
// them to the gesture recognisers, the phone's way. A finger that lands is hit-tested in the root
// view; it then belongs, until it lifts, to the recognisers of the view it hit and of every
// ancestor, deepest first. The router arbitrates between them (see GestureRecognizer) and lets
// the views handle what no recogniser took:
//   - a control under the finger tracks it (a click on a button runs its action) unless a
//     recogniser took the touch first;
//   - a single-finger drag that nothing took scrolls the nearest scroll view with scrolling on;
//   - a tap that nothing took on a cell of a collection view selects the cell.
// A single-tap recogniser of an ancestor does not see taps that land on an enabled control.
//
//   GestureRouter router(queue, rootView);
//   router.handleTouches({{1, {100, 200}, TouchPhase::Began, queue.now()}});

#include <map>
#include <memory>
#include <vector>

#include "platform/gestures/gesture_recognizer.h"
#include "platform/gestures/touch.h"
#include "platform/runloop/main_queue.h"
#include "platform/view/view.h"

namespace quorlith {

class Control;
class ScrollView;

class GestureRouter {
 public:
  GestureRouter(MainQueue& queue, std::shared_ptr<View> root);
  ~GestureRouter();
  GestureRouter(const GestureRouter&) = delete;
  GestureRouter& operator=(const GestureRouter&) = delete;

  MainQueue& queue() { return queue_; }
  const std::shared_ptr<View>& root() const { return root_; }
  // Cancels the touches in flight, then routes to the new root.
  void setRoot(std::shared_ptr<View> root);

  // One event: the fingers that changed, each with its phase. Stationary fingers may be left
  // out. A finger the router does not know that is not beginning is ignored, and so is a
  // beginning finger whose id is already down.
  void handleTouches(const std::vector<Touch>& touches);
  // Ends every touch in flight as cancelled (the window lost focus, the screen changed).
  void cancelAllTouches();
  std::size_t touchesInFlight() const { return fingers_.size(); }

 private:
  friend class GestureRecognizer;
  struct Finger;
  using RecognizerList = std::vector<std::shared_ptr<GestureRecognizer>>;

  // Asked by a recogniser about to begin or be recognised; fails the competitors it beats.
  bool mayBegin(GestureRecognizer& recognizer);
  void didTake(GestureRecognizer& recognizer);
  bool canRunTogether(GestureRecognizer& a, GestureRecognizer& b) const;
  RecognizerList competitorsOf(const GestureRecognizer& recognizer) const;

  void fingerLanded(const Touch& touch);
  RecognizerList recognizersFor(const std::shared_ptr<View>& hit, const Touch& touch) const;
  void deliverToRecognizers(const std::vector<Touch>& touches);
  void deliverToViews(const std::vector<Touch>& touches);
  void scroll(Finger& finger, const Touch& touch);
  void releaseLiftedFingers(const std::vector<Touch>& touches);
  void retireFinishedRecognizers();
  void cancelControl(Finger& finger);
  bool isTaken(const Finger& finger) const;
  bool isLive(const GestureRecognizer& recognizer) const;

  MainQueue& queue_;
  std::shared_ptr<View> root_;
  std::map<int, Finger> fingers_;
  // Every recogniser in a gesture: with fingers down, or waiting for another tap.
  RecognizerList active_;
};

}  // namespace quorlith
