#include "platform/runloop/main_queue.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace quorlith {

namespace detail {
// Shared by the queue's entry and the owner's handle, so either may go first.
struct TimerState {
  std::function<void()> fire;
  std::int64_t interval = 0;  // nanoseconds
  Repeat repeat = Repeat::No;
  bool valid = true;
};
}  // namespace detail

namespace {

// The platform raises shorter repeat intervals to this, which also keeps advance() finite.
constexpr std::int64_t kMinimumInterval = 100'000;  // a tenth of a millisecond

MainQueue* installedMainQueue = nullptr;

}  // namespace

// ---- Timer ----

Timer::Timer(std::shared_ptr<detail::TimerState> state) : state_(std::move(state)) {}
Timer::~Timer() { invalidate(); }
Timer::Timer(Timer&& other) noexcept : state_(std::move(other.state_)) {}

Timer& Timer::operator=(Timer&& other) noexcept {
  if (this != &other) {
    invalidate();
    state_ = std::move(other.state_);
  }
  return *this;
}

void Timer::invalidate() {
  if (!state_) return;
  state_->valid = false;
  state_->fire = nullptr;  // releases what the callback captured right away
  state_.reset();
}

bool Timer::isValid() const { return state_ && state_->valid; }

// ---- MainQueue ----

struct MainQueue::Entry {
  std::int64_t due;
  std::uint64_t sequence;
  std::shared_ptr<detail::TimerState> state;
};

// Heap order: the entry that should run last sits deepest.
struct MainQueue::Later {
  bool operator()(const Entry& a, const Entry& b) const {
    if (a.due != b.due) return a.due > b.due;
    return a.sequence > b.sequence;
  }
};

MainQueue::MainQueue(ClockKind clock) {
  if (clock == ClockKind::Virtual) {
    auto virtualClock = std::make_unique<VirtualClock>();
    virtualClock_ = virtualClock.get();
    clock_ = std::move(virtualClock);
  } else {
    clock_ = std::make_unique<SteadyClock>();
  }
}

MainQueue::~MainQueue() {
  if (installedMainQueue == this) installedMainQueue = nullptr;
  std::lock_guard lock(inbox_->mutex);
  inbox_->open = false;
  inbox_->work.clear();
  inbox_->wakeUp = nullptr;
}

void MainQueue::setCrossThreadWakeUp(std::function<void()> wakeUp) {
  std::lock_guard lock(inbox_->mutex);
  inbox_->wakeUp = std::move(wakeUp);
}

bool MainQueue::hasCrossThreadWork() const {
  std::lock_guard lock(inbox_->mutex);
  return !inbox_->work.empty();
}

// Posted work joins the queue as next-turn work, in the order it was posted.
void MainQueue::takeCrossThreadWork() {
  std::vector<std::function<void()>> taken;
  {
    std::lock_guard lock(inbox_->mutex);
    taken.swap(inbox_->work);
  }
  for (auto& work : taken) runNextTurn(std::move(work));
}

std::int64_t MainQueue::dueAfter(double seconds) const {
  return clock_->nanoseconds() + std::max<std::int64_t>(0, Clock::toNanoseconds(seconds));
}

void MainQueue::schedule(std::int64_t due, std::shared_ptr<detail::TimerState> state) {
  heap_.push_back(Entry{due, nextSequence_++, std::move(state)});
  std::push_heap(heap_.begin(), heap_.end(), Later{});
  if (observer_) observer_();
}

void MainQueue::runNextTurn(std::function<void()> work) { runAfter(0, std::move(work)); }

void MainQueue::runAfter(double delay, std::function<void()> work) {
  auto state = std::make_shared<detail::TimerState>();
  state->fire = std::move(work);
  schedule(dueAfter(delay), std::move(state));
}

Timer MainQueue::scheduleTimer(double interval, Repeat repeat, std::function<void()> fire) {
  auto state = std::make_shared<detail::TimerState>();
  state->fire = std::move(fire);
  state->repeat = repeat;
  const std::int64_t requested = Clock::toNanoseconds(interval);
  state->interval = std::max<std::int64_t>(repeat == Repeat::Yes ? kMinimumInterval : 0, requested);
  schedule(clock_->nanoseconds() + state->interval, state);
  return Timer(std::move(state));
}

void MainQueue::discardInvalidFront() const {
  while (!heap_.empty() && !heap_.front().state->valid) {
    std::pop_heap(heap_.begin(), heap_.end(), Later{});
    heap_.pop_back();
  }
}

std::optional<double> MainQueue::nextDueTime() const {
  if (hasCrossThreadWork()) return now();
  discardInvalidFront();
  if (heap_.empty()) return std::nullopt;
  return static_cast<double>(heap_.front().due) / 1e9;
}

std::size_t MainQueue::pendingCount() const {
  auto valid = [](const Entry& e) { return e.state->valid; };
  std::size_t posted = 0;
  {
    std::lock_guard lock(inbox_->mutex);
    posted = inbox_->work.size();
  }
  return posted + static_cast<std::size_t>(std::count_if(heap_.begin(), heap_.end(), valid));
}

void MainQueue::setScheduleObserver(std::function<void()> observer) {
  observer_ = std::move(observer);
}

void MainQueue::requireVirtual(const char* operation) const {
  if (!virtualClock_)
    throw std::logic_error(std::string("MainQueue::") + operation + " needs the virtual clock");
  if (running_)
    throw std::logic_error(std::string("MainQueue::") + operation + " called from queued work");
}

// Runs entries due by `cutoff` in order. With `moveClock` (virtual time) each entry runs with the
// clock at its due time and repeating timers keep their exact rhythm; on the steady clock a
// repeating timer that fell behind skips to its next fire after the cutoff.
void MainQueue::runEntriesDueBy(std::int64_t cutoff, bool moveClock) {
  running_ = true;
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{running_};

  while (true) {
    discardInvalidFront();
    if (heap_.empty() || heap_.front().due > cutoff) break;
    std::pop_heap(heap_.begin(), heap_.end(), Later{});
    Entry entry = std::move(heap_.back());
    heap_.pop_back();

    if (moveClock) virtualClock_->advanceToNanoseconds(entry.due);
    detail::TimerState& state = *entry.state;
    // The callback runs from a local copy so that it may invalidate or replace its own timer.
    std::function<void()> fire = std::move(state.fire);
    if (state.repeat == Repeat::No) {
      state.valid = false;
    } else {
      state.fire = fire;
      std::int64_t next = entry.due + state.interval;
      if (!moveClock && next <= cutoff)
        next += state.interval * ((cutoff - next) / state.interval + 1);
      heap_.push_back(Entry{next, nextSequence_++, entry.state});
      std::push_heap(heap_.begin(), heap_.end(), Later{});
    }
    if (fire) fire();
  }
}

void MainQueue::advance(double seconds) {
  requireVirtual("advance");
  takeCrossThreadWork();
  const std::int64_t target = dueAfter(seconds);
  runEntriesDueBy(target, true);
  virtualClock_->advanceToNanoseconds(target);
}

void MainQueue::runUntilIdle(double horizon) {
  requireVirtual("runUntilIdle");
  takeCrossThreadWork();
  const std::int64_t limit = dueAfter(horizon);
  while (true) {
    std::optional<std::int64_t> due;
    for (const Entry& e : heap_)
      if (e.state->valid && e.state->repeat == Repeat::No && (!due || e.due < *due)) due = e.due;
    if (!due || *due > limit) break;
    runEntriesDueBy(*due, true);
    virtualClock_->advanceToNanoseconds(*due);
  }
}

void MainQueue::runDue() {
  if (running_) throw std::logic_error("MainQueue::runDue called from queued work");
  takeCrossThreadWork();
  runEntriesDueBy(clock_->nanoseconds(), virtualClock_ != nullptr);
}

MainQueue& MainQueue::main() {
  if (!installedMainQueue) throw std::logic_error("no main queue installed (MainQueue::setMain)");
  return *installedMainQueue;
}

MainQueue* MainQueue::setMain(MainQueue* queue) {
  MainQueue* previous = installedMainQueue;
  installedMainQueue = queue;
  return previous;
}

}  // namespace quorlith
