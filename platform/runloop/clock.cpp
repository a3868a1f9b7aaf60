/*
 * Measures steady-clock time in nanoseconds, counted from when each SteadyClock was constructed.
 */
#include "platform/runloop/clock.h"

#include <chrono>

namespace quorlith {
namespace {

std::int64_t steadyNanoseconds() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

// A new clock reads about zero, since start_ is taken here.
SteadyClock::SteadyClock() : start_(steadyNanoseconds()) {}

std::int64_t SteadyClock::nanoseconds() const { return steadyNanoseconds() - start_; }

}  // namespace quorlith
