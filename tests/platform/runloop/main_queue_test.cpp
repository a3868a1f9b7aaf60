/*
 * Exercises MainQueue on its virtual clock: work from runNextTurn, runAfter and scheduleTimer runs
 * in due-time order, ties in scheduling order, with now() set to each item's due time while it
 * runs. Trace logs each callback's name with that clock, so one list checks order and timing
 * together. Further tests cover nested scheduling inside one advance, Timer handles,
 * runUntilIdle's horizon, a steady-clock queue, misuse raising logic_error, and a scoped
 * process-wide queue.
 */
#include "platform/runloop/main_queue.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace quorlith {
namespace {

using Lines = std::vector<std::string>;

// Records "name@time" for each callback, so order and the clock seen inside are checked together.
struct Trace {
  MainQueue& queue;
  Lines lines;
  // The callback captures this, so the Trace must stay put while callbacks are pending; time is
  // rounded to milliseconds, e.g. 0.65 × 1000 + 0.5 = 650.5 → 650.
  std::function<void()> note(std::string name) {
    return [this, name] {
      lines.push_back(name + "@" + std::to_string(int(queue.now() * 1000 + 0.5)));
    };
  }
};

TEST(MainQueue, RunsWorkInDueOrderThenSchedulingOrderWithTheClockAtEachDueTime) {
  MainQueue queue;
  Trace trace{queue, {}};
  queue.runAfter(0.65, trace.note("panel"));
  queue.runAfter(0.2, trace.note("close-a"));
  queue.runNextTurn(trace.note("save"));
  queue.runAfter(0.2, trace.note("close-b"));
  queue.runAfter(-1, trace.note("negative"));  // counts as now, after "save"
  queue.runAfter(1.5, trace.note("later"));

  // Everything due by 1.0 runs; both 0.2 items keep their scheduling order and "later" stays
  // pending.
  queue.advance(1);
  EXPECT_EQ(trace.lines,
            (Lines{"save@0", "negative@0", "close-a@200", "close-b@200", "panel@650"}));
  EXPECT_DOUBLE_EQ(queue.now(), 1);
  EXPECT_EQ(queue.nextDueTime(), 1.5);
  queue.advance(0.5);
  EXPECT_EQ(trace.lines.back(), "later@1500");
  EXPECT_FALSE(queue.nextDueTime());
}

TEST(MainQueue, WorkScheduledByCallbacksRunsInTheSameAdvanceWhenItFallsDueInside) {
  MainQueue queue;
  Trace trace{queue, {}};
  queue.runAfter(0.5, [&] {
    trace.lines.push_back("outer");
    queue.runAfter(0.3, trace.note("inside"));   // 0.8: before the 0.9 item scheduled earlier
    queue.runAfter(0.6, trace.note("outside"));  // 1.1: past the window
    queue.runNextTurn(trace.note("next-turn"));  // 0.5, after the other 0.5 item
  });
  queue.runAfter(0.5, trace.note("sibling"));
  queue.runAfter(0.9, trace.note("early"));

  // "outer" runs at 0.5, and what it schedules joins the same pass whenever its due time is still
  // inside the window up to 1.0.
  queue.advance(1);
  EXPECT_EQ(trace.lines,
            (Lines{"outer", "sibling@500", "next-turn@500", "inside@800", "early@900"}));
  queue.advance(0.1);
  EXPECT_EQ(trace.lines.back(), "outside@1100");
}

TEST(MainQueue, RepeatingTimerKeepsItsRhythmUntilInvalidatedOrDropped) {
  MainQueue queue;
  Trace trace{queue, {}};
  Timer ticker = queue.scheduleTimer(0.25, Repeat::Yes, trace.note("tick"));
  // Splitting the second into 0.6 then 0.4 still yields a tick every 0.25, so the rhythm follows
  // the timer's own due times, not advance boundaries.
  queue.advance(0.6);
  queue.advance(0.4);
  EXPECT_EQ(trace.lines, (Lines{"tick@250", "tick@500", "tick@750", "tick@1000"}));
  EXPECT_TRUE(ticker.isValid());

  ticker = Timer();  // dropping the handle stops it
  queue.advance(1);
  EXPECT_EQ(trace.lines.size(), 4u);
  EXPECT_EQ(queue.pendingCount(), 0u);

  // A timer may stop itself from its own callback.
  int fires = 0;
  Timer selfStopping;
  // Assigned after declaration so the lambda, capturing the handle by reference, invalidates this
  // same timer; at 0.1 over 1 s it would otherwise fire ten times.
  selfStopping = queue.scheduleTimer(0.1, Repeat::Yes, [&] {
    if (++fires == 3) selfStopping.invalidate();
  });
  queue.advance(1);
  EXPECT_EQ(fires, 3);
  EXPECT_FALSE(selfStopping.isValid());
}

TEST(MainQueue, OneShotTimerIsCancellableAndInvalidAfterFiring) {
  MainQueue queue;
  int fired = 0;
  Timer kept = queue.scheduleTimer(0.5, Repeat::No, [&] { ++fired; });
  Timer cancelled = queue.scheduleTimer(0.5, Repeat::No, [&] { fired += 100; });
  cancelled.invalidate();
  queue.advance(1);
  EXPECT_EQ(fired, 1);
  EXPECT_FALSE(kept.isValid());

  // The handle may outlive its queue.
  Timer orphan;
  {
    MainQueue shortLived;
    orphan = shortLived.scheduleTimer(1, Repeat::Yes, [] {});
  }
  orphan.invalidate();
  EXPECT_FALSE(orphan.isValid());
}

TEST(MainQueue, RunUntilIdleFinishesOneShotChainsButNotRepeatingTimers) {
  MainQueue queue;
  Trace trace{queue, {}};
  Timer ticker = queue.scheduleTimer(1, Repeat::Yes, trace.note("tick"));
  queue.runAfter(0.01, [&] { queue.runAfter(1.0, trace.note("ipad-save")); });
  // The one-shot chain ends at 0.01 + 1.0 = 1.01 and the run stops there; the ticker fires at 1.0
  // but its 2.0 tick is left pending.
  queue.runUntilIdle();
  EXPECT_EQ(trace.lines, (Lines{"tick@1000", "ipad-save@1010"}));
  EXPECT_DOUBLE_EQ(queue.now(), 1.01);

  // Work that keeps rescheduling itself stops at the horizon instead of hanging.
  std::function<void()> again = [&] { queue.runAfter(1, again); };
  queue.runAfter(1, again);
  queue.runUntilIdle(10);
  EXPECT_LE(queue.now(), 1.01 + 10);
}

TEST(MainQueue, SteadyClockQueueRunsDueWorkAndReportsTheNextDueTime) {
  MainQueue queue(ClockKind::Steady);
  // Counts scheduling calls as they happen; the chained runNextTurn is only made during runDue, so
  // the count is 2 here.
  int scheduled = 0;
  queue.setScheduleObserver([&] { ++scheduled; });
  Lines ran;
  queue.runNextTurn([&] {
    ran.push_back("now");
    queue.runNextTurn([&] { ran.push_back("chained"); });
  });
  queue.runAfter(3600, [&] { ran.push_back("in an hour"); });
  EXPECT_EQ(scheduled, 2);

  queue.runDue();
  queue.runDue();  // the chained work fell due after the first pass began
  EXPECT_EQ(ran, (Lines{"now", "chained"}));
  ASSERT_TRUE(queue.nextDueTime());
  EXPECT_GT(*queue.nextDueTime(), queue.now() + 3000);
  // advance only moves a virtual clock, so a steady-clock queue rejects it.
  EXPECT_THROW(queue.advance(1), std::logic_error);
}

TEST(MainQueue, MisuseIsAProgrammerErrorAndAThrowingCallbackLeavesTheQueueUsable) {
  MainQueue queue;
  queue.runNextTurn([&] { queue.advance(1); });
  EXPECT_THROW(queue.runDue(), std::logic_error);

  queue.runNextTurn([] { throw std::runtime_error("bad callback"); });
  int after = 0;
  queue.runAfter(0.1, [&] { ++after; });
  // The callback's exception leaves advance, yet the next advance still runs the 0.1 item.
  EXPECT_THROW(queue.advance(1), std::runtime_error);
  queue.advance(1);
  EXPECT_EQ(after, 1);
}

TEST(MainQueue, ProcessWideQueueIsInstalledForAScope) {
  // setMain returns the queue installed before, restored at the end so later tests still find it.
  MainQueue* before = MainQueue::setMain(nullptr);
  EXPECT_THROW(MainQueue::main(), std::logic_error);
  {
    MainQueue queue;
    ScopedMainQueue installed(queue);
    EXPECT_EQ(&MainQueue::main(), &queue);
  }
  EXPECT_THROW(MainQueue::main(), std::logic_error);
  MainQueue::setMain(before);
}

}  // namespace
}  // namespace quorlith
