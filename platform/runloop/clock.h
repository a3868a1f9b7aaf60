#pragma once
// Clock: where the main queue reads the time, in seconds on a monotonic scale. The app runs on
// the steady clock; tests and session scripts run on a virtual clock that only moves when told.
// Time is kept in whole nanoseconds so that virtual steps add up exactly: three advances of 0.2
// reach a timer set for 0.6.
//
//   VirtualClock clock;            // starts at 0
//   clock.advanceTo(1.5);  double t = clock.now();   // 1.5

#include <cmath>
#include <cstdint>

namespace quorlith {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual std::int64_t nanoseconds() const = 0;
  double now() const { return static_cast<double>(nanoseconds()) / 1e9; }

  // Rounds to the nearest nanosecond; beyond a century either way (or not a number) saturates.
  static std::int64_t toNanoseconds(double seconds) {
    constexpr double kLimit = 3.2e9;
    if (std::isnan(seconds)) return 0;
    return std::llround(std::fmax(-kLimit, std::fmin(kLimit, seconds)) * 1e9);
  }
};

// Time stands still until someone moves it; it never goes backwards.
class VirtualClock final : public Clock {
 public:
  std::int64_t nanoseconds() const override { return now_; }
  // Moves to `time` (seconds); a time in the past leaves the clock where it is.
  void advanceTo(double time) { advanceToNanoseconds(toNanoseconds(time)); }
  void advanceToNanoseconds(std::int64_t time) {
    if (time > now_) now_ = time;
  }

 private:
  std::int64_t now_ = 0;
};

// The machine's steady clock, counted from the moment this object was made.
class SteadyClock final : public Clock {
 public:
  SteadyClock();
  std::int64_t nanoseconds() const override;

 private:
  std::int64_t start_;
};

}  // namespace quorlith
