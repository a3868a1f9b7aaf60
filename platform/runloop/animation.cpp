/*
 * Applies the changes at once and queues the completion, always reporting Finished::Yes.
 */
#include "platform/runloop/animation.h"

#include <algorithm>

namespace quorlith {

void animate(MainQueue& queue, AnimationTiming timing, const std::function<void()>& changes,
             std::function<void(Finished)> completion) {
  if (changes) changes();
  if (!completion) return;
  // Negatives count as zero: delay -1 with duration 0.3 waits 0.3.
  const double total = std::max(0.0, timing.delay) + std::max(0.0, timing.duration);
  queue.runAfter(total, [completion = std::move(completion)] { completion(Finished::Yes); });
}

}  // namespace quorlith
