#pragma once
// Clock: where the main queue reads the time, in seconds on a monotonic scale. The app runs on
// the steady clock; tests and session scripts run on a virtual clock that only moves when told.
//
//   VirtualClock clock;            // starts at 0
//   clock.advanceTo(1.5);  double t = clock.now();   // 1.5

namespace quorlith {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual double now() const = 0;
};

// Time stands still until someone moves it; it never goes backwards.
class VirtualClock final : public Clock {
 public:
  double now() const override { return now_; }
  // Moves to `time`; a time in the past leaves the clock where it is.
  void advanceTo(double time) {
    if (time > now_) now_ = time;
  }

 private:
  double now_ = 0;
};

// The machine's steady clock, counted from the moment this object was made.
class SteadyClock final : public Clock {
 public:
  SteadyClock();
  double now() const override;

 private:
  long long startNanoseconds_;
};

}  // namespace quorlith
