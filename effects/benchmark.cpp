/*
 * Times a piece of work in seconds: the constructor reads the absolute clock, elapsed() subtracts
 * that start from a fresh reading, and finish() logs the key with the elapsed seconds to five
 * decimals.
 */
#include "effects/benchmark.h"

#include <chrono>
#include <cstdio>
#include <utility>

#include "platform/log/log.h"

namespace quorlith {

namespace {
// 2001-01-01T00:00:00Z in Unix seconds.
constexpr double kAbsoluteEpoch = 978307200.0;
}  // namespace

Benchmark::Benchmark(std::string key) : key_(std::move(key)), startTime_(absoluteTime()) {}

double Benchmark::absoluteTime() {
  auto now = std::chrono::system_clock::now().time_since_epoch();
  // Unix seconds shifted by kAbsoluteEpoch onto the absolute clock's origin.
  return std::chrono::duration<double>(now).count() - kAbsoluteEpoch;
}

double Benchmark::elapsed() const { return absoluteTime() - startTime_; }

void Benchmark::finish() const {
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%.5f", elapsed());
  diagnostic(key_ + " time " + seconds + " (seconds)");
}

}  // namespace quorlith
