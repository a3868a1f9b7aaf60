#pragma once
// MainQueue: the one place where deferred work waits for its time. Everything runs on the main
// thread; work scheduled for later (next turn, a delay, a repeating timer) runs when the queue
// is driven: `advance(seconds)` on the virtual clock (tests, session scripts), `runDue()` on the
// steady clock (the window calls it from its own timer, armed with `nextDueTime()`). Work runs in
// due-time order, work due at the same time in the order it was scheduled, and work scheduled by
// a callback runs in the same drive when it falls due inside it. Nothing here sleeps or polls.
//
//   MainQueue queue;                                  // virtual clock at 0
//   queue.runAfter(0.2, [&] { closeEditor(); });  queue.advance(0.2);   // closeEditor ran
//
// Fire-and-forget work (runNextTurn, runAfter) cannot be taken back, like the platform's delayed
// dispatch. Work that an owner may need to cancel is a Timer: a move-only handle that invalidates
// its timer when the owner drops it, so a screen that goes away takes its pending timers with it.
// Callbacks may throw only for programmer errors; the queue stays consistent when one does.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/runloop/clock.h"
#include "platform/runloop/cross_thread_poster.h"

namespace quorlith {

enum class ClockKind { Virtual, Steady };
enum class Repeat { No, Yes };

namespace detail {
struct TimerState;
}

// The handle of a timer. A one-shot timer becomes invalid once it has fired; a repeating one
// stays valid until invalidated. Invalidating from inside the timer's own callback is fine.
class [[nodiscard]] Timer {
 public:
  Timer() = default;  // no timer
  ~Timer();
  Timer(Timer&& other) noexcept;
  Timer& operator=(Timer&& other) noexcept;  // the timer held before is invalidated
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  void invalidate();
  bool isValid() const;

 private:
  friend class MainQueue;
  explicit Timer(std::shared_ptr<detail::TimerState> state);
  std::shared_ptr<detail::TimerState> state_;
};

class MainQueue {
 public:
  explicit MainQueue(ClockKind clock = ClockKind::Virtual);
  ~MainQueue();
  MainQueue(const MainQueue&) = delete;
  MainQueue& operator=(const MainQueue&) = delete;

  const Clock& clock() const { return *clock_; }
  double now() const { return clock_->now(); }
  bool isVirtual() const { return virtualClock_ != nullptr; }

  // As soon as the current step returns (due now, after everything already due now).
  void runNextTurn(std::function<void()> work);
  // `delay` seconds from now; a negative delay counts as zero.
  void runAfter(double delay, std::function<void()> work);
  // A cancellable timer. Repeating timers fire every `interval` seconds, first after one
  // interval; intervals below a tenth of a millisecond are raised to it, as the platform does.
  Timer scheduleTimer(double interval, Repeat repeat, std::function<void()> fire);

  // Virtual clock only: moves time forward by `seconds`, running everything that falls due on
  // the way with the clock set to each one's due time; ends with the clock at now + seconds.
  void advance(double seconds);
  // Virtual clock only: runs all one-shot work, moving the clock to each due time, until none is
  // left (repeating timers fire along the way but do not keep it going). Stops after `horizon`
  // seconds of virtual time so that work that keeps rescheduling itself cannot hang a test.
  void runUntilIdle(double horizon = 600);
  // Runs what is due at the current time. A repeating timer fires at most once per call (missed
  // fires are skipped, as on the platform), so this always returns.
  void runDue();
  // Due time (on this queue's clock) of the earliest pending work, or nothing when idle.
  std::optional<double> nextDueTime() const;
  // Pending one-shot work and valid timers.
  std::size_t pendingCount() const;
  // Called whenever work is scheduled, so the window can re-arm its timer with nextDueTime().
  void setScheduleObserver(std::function<void()> observer);

  // The one way in from other threads (platform/runloop/cross_thread_poster.h). Posted work is
  // pending (pendingCount, nextDueTime "now") until the queue is next driven.
  CrossThreadPoster crossThreadPoster() const { return CrossThreadPoster(inbox_); }
  // Runs on the posting thread after each post, so the window can wake its own thread; it must
  // be thread-safe. Setting an empty one waits for a post in progress to finish.
  void setCrossThreadWakeUp(std::function<void()> wakeUp);

  // The process-wide queue the app and the command line install at start. Asking before one is
  // installed is a programmer error. setMain returns the queue installed before (or null).
  static MainQueue& main();
  static MainQueue* setMain(MainQueue* queue);

 private:
  struct Entry;
  struct Later;
  std::int64_t dueAfter(double seconds) const;  // now plus max(0, seconds), in nanoseconds
  void schedule(std::int64_t due, std::shared_ptr<detail::TimerState> state);
  void discardInvalidFront() const;
  void runEntriesDueBy(std::int64_t cutoff, bool moveClock);
  void requireVirtual(const char* operation) const;
  void takeCrossThreadWork();
  bool hasCrossThreadWork() const;

  std::unique_ptr<Clock> clock_;
  VirtualClock* virtualClock_ = nullptr;
  // A min-heap on (due, sequence); invalidated timers are dropped when they reach the front.
  mutable std::vector<Entry> heap_;
  std::uint64_t nextSequence_ = 0;
  bool running_ = false;
  std::function<void()> observer_;
  std::shared_ptr<detail::CrossThreadInbox> inbox_ = std::make_shared<detail::CrossThreadInbox>();
};

// Installs a queue as the process-wide one for a scope and restores the previous one after.
class ScopedMainQueue {
 public:
  explicit ScopedMainQueue(MainQueue& queue) : previous_(MainQueue::setMain(&queue)) {}
  ~ScopedMainQueue() { MainQueue::setMain(previous_); }
  ScopedMainQueue(const ScopedMainQueue&) = delete;
  ScopedMainQueue& operator=(const ScopedMainQueue&) = delete;

 private:
  MainQueue* previous_;
};

}  // namespace quorlith
