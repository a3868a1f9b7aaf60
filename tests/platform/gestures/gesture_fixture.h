/*
 * Shared by the gesture tests. attach creates a recogniser, names it, gives it an action that logs
 * "name:state" and adds it to a view. count tallies the log entries that match exactly.
 */
#pragma once
// A 400 × 400 window with one 200 × 200 view in the middle, a router on a virtual clock, and a
// log of every action a recogniser ran.

#include <memory>
#include <string>
#include <vector>

#include "platform/gestures/gesture_router.h"
#include "platform/gestures/touch_injector.h"
#include "platform/runloop/main_queue.h"
#include "platform/view/view.h"

namespace quorlith::testing {

inline const char* stateName(GestureState s) {
  switch (s) {
    case GestureState::Possible: return "possible";
    case GestureState::Began: return "began";
    case GestureState::Changed: return "changed";
    case GestureState::Ended: return "ended";
    case GestureState::Cancelled: return "cancelled";
    case GestureState::Failed: return "failed";
  }
  // Values outside the enum are shown as "?".
  return "?";
}

struct GestureFixture {
  MainQueue queue;
  std::shared_ptr<View> root = std::make_shared<View>(Rect::make(0, 0, 400, 400));
  std::shared_ptr<View> target = std::make_shared<View>(Rect::make(100, 100, 200, 200));
  // Members are built in declaration order, so the queue and root must be declared before the
  // router that refers to them.
  GestureRouter router{queue, root};
  TouchInjector fingers{router};
  std::vector<std::string> log;  // "name:state" per action

  // The target is added to the root so that touches given in window coordinates reach it.
  GestureFixture() { root->addSubview(target); }

  template <typename Recognizer, typename... Args>
  std::shared_ptr<Recognizer> attach(const std::shared_ptr<View>& view, const std::string& name, Args&&... args) {
    auto r = std::make_shared<Recognizer>(std::forward<Args>(args)...);
    r->setName(name);
    r->setAction([this](GestureRecognizer& g) { log.push_back(g.name() + ":" + stateName(g.state())); });
    view->addGestureRecognizer(r);
    return r;
  }

  int count(const std::string& entry) const {
    int n = 0;
    // Each exact match adds one.
    for (const auto& e : log) n += e == entry;
    return n;
  }
};

}  // namespace quorlith::testing
