#include "platform/runloop/cross_thread_poster.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/runloop/main_queue.h"

namespace quorlith {
namespace {

// Work posted from other threads waits until the queue is driven, then runs on the driving
// thread in the order it was posted; the wake-up hears every post.
TEST(CrossThreadPoster, WorkPostedFromWorkersRunsOnTheMainThreadWhenTheQueueIsDriven) {
  MainQueue queue(ClockKind::Steady);
  std::atomic<int> wakeUps = 0;
  queue.setCrossThreadWakeUp([&] { ++wakeUps; });
  std::vector<int> order;
  std::vector<std::thread::id> threads;
  CrossThreadPoster poster = queue.crossThreadPoster();
  std::thread worker([&] {
    for (int i = 0; i < 3; ++i)
      EXPECT_TRUE(poster.post([&, i] {
        order.push_back(i);
        threads.push_back(std::this_thread::get_id());
      }));
  });
  worker.join();
  EXPECT_TRUE(order.empty());
  EXPECT_EQ(queue.pendingCount(), 3u);
  const std::optional<double> due = queue.nextDueTime();
  ASSERT_TRUE(due.has_value());
  EXPECT_LE(*due, queue.now());  // due at once
  EXPECT_EQ(wakeUps.load(), 3);

  queue.runDue();
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
  for (auto id : threads) EXPECT_EQ(id, std::this_thread::get_id());
  EXPECT_EQ(queue.pendingCount(), 0u);
}

TEST(CrossThreadPoster, VirtualQueueTakesPostsOnAdvanceAndAPosterOutlivesItsQueue) {
  CrossThreadPoster poster;
  EXPECT_FALSE(poster.post([] {}));
  int ran = 0;
  {
    MainQueue queue;
    poster = queue.crossThreadPoster();
    std::thread([&] { poster.post([&] { ++ran; }); }).join();
    queue.advance(0);
    EXPECT_EQ(ran, 1);
  }
  EXPECT_FALSE(poster.post([&] { ++ran; }));  // the queue is gone: dropped, not run
  EXPECT_EQ(ran, 1);
}

}  // namespace
}  // namespace quorlith
