#pragma once
// Benchmark: times one application of an effect. Made with the effect's name, it notes the
// absolute clock; finish() writes one log line: "CIGaussianBlur time 0.01234 (seconds)".
//
//   Benchmark benchmark(name);
//   ...; benchmark.finish();

#include <string>

namespace quorlith {

class Benchmark {
 public:
  explicit Benchmark(std::string key);

  const std::string& key() const { return key_; }
  double startTime() const { return startTime_; }  // seconds on the absolute clock
  double elapsed() const;
  void finish() const;

  // Seconds since 1 January 2001, the absolute clock's origin.
  static double absoluteTime();

 private:
  std::string key_;
  double startTime_;
};

}  // namespace quorlith
