/*
 * Checks that animate runs its change block during the call while the completion waits on the
 * virtual MainQueue clock, firing only once advance or runDue reaches it.
 */
#include "platform/runloop/animation.h"

#include <gtest/gtest.h>

namespace quorlith {
namespace {

TEST(Animation, ChangesApplyAtOnceAndCompletionRunsAfterDelayPlusDuration) {
  MainQueue queue;
  double alpha = 1;
  int completions = 0;
  animate(
      queue, {.duration = 0.4, .delay = 0.2}, [&] { alpha = 0; },
      [&](Finished finished) {
        EXPECT_EQ(finished, Finished::Yes);
        EXPECT_DOUBLE_EQ(queue.now(), 0.6);
        ++completions;
      });
  EXPECT_EQ(alpha, 0);
  // Delay 0.2 plus duration 0.4 puts completion at 0.6, so 0.59 stays just short of it.
  queue.advance(0.59);
  EXPECT_EQ(completions, 0);
  queue.advance(0.01);
  EXPECT_EQ(completions, 1);

  // A zero-length animation still completes later, never inside the call.
  animate(queue, 0, nullptr, [&](Finished) { ++completions; });
  EXPECT_EQ(completions, 1);
  queue.runDue();
  EXPECT_EQ(completions, 2);
}

}  // namespace
}  // namespace quorlith
