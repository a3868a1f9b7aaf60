#pragma once
// Shared by the recognisers: when the latest of their fingers reported, and a rate of
// change over the last tenth of a second of samples.

#include <algorithm>
#include <deque>
#include <utility>
#include <vector>

#include "platform/gestures/touch.h"

namespace quorlith::gesture_detail {

inline double latest(const std::vector<Touch>& touches) {
  double time = 0;
  for (const Touch& t : touches) time = std::max(time, t.timestamp);
  return time;
}

// Samples are (time, value); keeps the window short but never below two samples.
inline void addSample(std::deque<std::pair<double, double>>& samples, double time, double value) {
  samples.emplace_back(time, value);
  while (samples.size() > 2 && samples.front().first < time - 0.1) samples.pop_front();
}

inline double rate(const std::deque<std::pair<double, double>>& samples) {
  if (samples.size() < 2) return 0;
  double dt = samples.back().first - samples.front().first;
  return dt > 0 ? (samples.back().second - samples.front().second) / dt : 0;
}

}  // namespace quorlith::gesture_detail
