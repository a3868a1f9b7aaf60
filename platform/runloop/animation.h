#pragma once
// View animations as the model sees them: the changes take effect at once (a view's frame or
// alpha reads its final value straight away) and the completion runs when the animation would
// have ended, on the main queue. How the presentation interpolates is the renderer's business.
//
//   animate(queue, 0.4, [&] { panel.setAlpha(0); }, [&](Finished) { panel.removeFromParent(); });
//   queue.advance(0.4);   // the completion has run

#include <functional>

#include "platform/runloop/main_queue.h"

namespace quorlith {

// Whether the animation ran to its end; ours always do, as nothing here interrupts them.
enum class Finished { No, Yes };

struct AnimationTiming {
  double duration = 0;
  double delay = 0;
};

// Runs `changes` now and `completion` after delay + duration (a zero-length animation completes
// on the next turn, never inside this call). Either callback may be empty.
void animate(MainQueue& queue, AnimationTiming timing, const std::function<void()>& changes,
             std::function<void(Finished)> completion = {});

inline void animate(MainQueue& queue, double duration, const std::function<void()>& changes,
                    std::function<void(Finished)> completion = {}) {
  animate(queue, AnimationTiming{duration, 0}, changes, std::move(completion));
}

}  // namespace quorlith
