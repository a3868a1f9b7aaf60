/*
 * Builds Touch events for synthetic fingers and hands them to the router, stamping each with the
 * router queue's current time. down_ records every finger still down with its last position.
 * Moves, lifts and cancels of ids not in it are dropped, and a lift or cancel is reported where
 * the finger last was. wait advances the queue's clock, which is how tap, press, drag and
 * twoFingers space their events.
 */
#include "platform/gestures/touch_injector.h"

#include <algorithm>
#include <cmath>

namespace quorlith {

void TouchInjector::send(int id, Point at, TouchPhase phase) {
  router_.handleTouches({Touch{id, at, phase, router_.queue().now()}});
}

int TouchInjector::down(Point at) {
  // Ids keep increasing and are not reused within one injector.
  int id = nextId_++;
  down_.emplace_back(id, at);
  send(id, at, TouchPhase::Began);
  return id;
}

void TouchInjector::move(int id, Point to) { moveAll({{id, to}}); }

void TouchInjector::moveAll(const std::vector<std::pair<int, Point>>& moves) {
  std::vector<Touch> event;
  for (const auto& [id, to] : moves) {
    auto it = std::find_if(down_.begin(), down_.end(), [id](const auto& f) { return f.first == id; });
    if (it == down_.end()) continue;
    it->second = to;
    event.push_back({id, to, TouchPhase::Moved, router_.queue().now()});
  }
  // Moves of fingers that are not down are skipped, and if none remain no event is sent.
  if (!event.empty()) router_.handleTouches(event);
}

void TouchInjector::up(int id) {
  auto it = std::find_if(down_.begin(), down_.end(), [id](const auto& f) { return f.first == id; });
  if (it == down_.end()) return;
  Point at = it->second;
  down_.erase(it);
  send(id, at, TouchPhase::Ended);
}

void TouchInjector::cancel(int id) {
  auto it = std::find_if(down_.begin(), down_.end(), [id](const auto& f) { return f.first == id; });
  if (it == down_.end()) return;
  Point at = it->second;
  down_.erase(it);
  send(id, at, TouchPhase::Cancelled);
}

void TouchInjector::wait(double seconds) { router_.queue().advance(seconds); }

void TouchInjector::tap(Point at, int count) {
  for (int i = 0; i < count; ++i) {
    // For example, tap(p, 2) runs down, 0.05 s, up, 0.1 s, down, 0.05 s, up: 0.2 s of clock in
    // all.
    if (i > 0) wait(0.1);
    int finger = down(at);
    wait(0.05);
    up(finger);
  }
}

void TouchInjector::press(Point at, double seconds) {
  int finger = down(at);
  wait(seconds);
  up(finger);
}

void TouchInjector::drag(Point from, Point to, double seconds, int steps) {
  steps = std::max(1, steps);
  int finger = down(from);
  for (int i = 1; i <= steps; ++i) {
    wait(seconds / steps);
    // Move i lands at fraction i/steps of the way, so the last move is at fraction 1, the end
    // point.
    move(finger, from + (to - from) * (static_cast<double>(i) / steps));
  }
  up(finger);
}

void TouchInjector::twoFingers(Point center, double fromDistance, double toDistance, Point shift, double turn,
                               double seconds, int steps) {
  steps = std::max(1, steps);
  // place(t) puts the two fingers half the interpolated distance either side of the shifted
  // centre, on a line at angle turn·t. For example, fromDistance 100, toDistance 200 and t 0.5
  // give half = 75, so with no turn the fingers sit 75 points left and right of the centre.
  auto place = [&](double t) {
    double half = (fromDistance + (toDistance - fromDistance) * t) / 2;
    double angle = turn * t;
    Point c = center + shift * t;
    Point arm{std::cos(angle) * half, std::sin(angle) * half};
    return std::pair{c - arm, c + arm};
  };
  auto [left, right] = place(0);
  int a = nextId_++, b = nextId_++;
  down_.emplace_back(a, left);
  down_.emplace_back(b, right);
  double now = router_.queue().now();
  // Both fingers land in one event, so the router sees two touches at the same moment.
  router_.handleTouches({{a, left, TouchPhase::Began, now}, {b, right, TouchPhase::Began, now}});
  for (int i = 1; i <= steps; ++i) {
    wait(seconds / steps);
    auto [p, q] = place(static_cast<double>(i) / steps);
    moveAll({{a, p}, {b, q}});
  }
  // The lift reports each finger at its last moved position.
  auto pa = std::find_if(down_.begin(), down_.end(), [a](const auto& f) { return f.first == a; })->second;
  auto pb = std::find_if(down_.begin(), down_.end(), [b](const auto& f) { return f.first == b; })->second;
  down_.erase(std::remove_if(down_.begin(), down_.end(), [&](const auto& f) { return f.first == a || f.first == b; }),
              down_.end());
  now = router_.queue().now();
  // Both fingers lift in one event with the same timestamp.
  router_.handleTouches({{a, pa, TouchPhase::Ended, now}, {b, pb, TouchPhase::Ended, now}});
}

}  // namespace quorlith
