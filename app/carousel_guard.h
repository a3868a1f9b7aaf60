#pragma once
// Callbacks the carousel hands out (recognisers, buttons, timers, animation completions) may
// outlive it: its views can be held elsewhere. Each one is wrapped so that it does nothing once
// the carousel is gone.
//
//   button->setAction("seeMoreApps", whileAlive(alive_, [this] { seeMoreApps(); }));

#include <memory>
#include <utility>

namespace quorlith {

template <typename F>
auto whileAlive(const std::shared_ptr<bool>& alive, F work) {
  return [weak = std::weak_ptr<bool>(alive), work = std::move(work)](auto&&... args) mutable {
    if (auto flag = weak.lock(); flag && *flag) work(std::forward<decltype(args)>(args)...);
  };
}

}  // namespace quorlith
