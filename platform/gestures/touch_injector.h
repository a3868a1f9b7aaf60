#pragma once
// TouchInjector: plays finger movements into a GestureRouter on its queue's clock, moving the
// clock between steps so that timers (long presses, tap intervals, animations) run as they would
// for a real finger. Session scripts and tests drive the app with it; locations are in the root
// view's coordinates.
//
//   TouchInjector fingers(router);
//   fingers.tap({100, 200});  fingers.drag({100, 200}, {160, 260});  fingers.pinch({200, 200}, 100, 150);

#include <vector>

#include "platform/gestures/gesture_router.h"

namespace quorlith {

class TouchInjector {
 public:
  explicit TouchInjector(GestureRouter& router) : router_(router) {}

  // Raw fingers: `down` returns the new finger's id.
  int down(Point at);
  void move(int id, Point to);
  void moveAll(const std::vector<std::pair<int, Point>>& moves);  // one event
  void up(int id);
  void cancel(int id);
  void wait(double seconds);  // advances the clock

  // Taps `count` times at one place: down for 0.05 s, 0.1 s between taps.
  void tap(Point at, int count = 1);
  // Holds one finger still for `seconds`, then lifts it.
  void press(Point at, double seconds);
  // One finger from `from` to `to` in `steps` equal moves over `seconds`.
  void drag(Point from, Point to, double seconds = 0.3, int steps = 10);
  // Two fingers on a horizontal line through `center`, `fromDistance` apart, spread or closed to
  // `toDistance` while the centre travels by `shift` and the line turns by `turn` radians.
  void twoFingers(Point center, double fromDistance, double toDistance, Point shift = {}, double turn = 0,
                  double seconds = 0.3, int steps = 10);
  void pinch(Point center, double fromDistance, double toDistance) { twoFingers(center, fromDistance, toDistance); }
  void rotate(Point center, double distance, double turn) { twoFingers(center, distance, distance, {}, turn); }

 private:
  void send(int id, Point at, TouchPhase phase);
  GestureRouter& router_;
  int nextId_ = 1;
  std::vector<std::pair<int, Point>> down_;  // where each finger down is
};

}  // namespace quorlith
