#include "core/parallel_encoding.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <system_error>
#include <thread>

namespace quorlith {
namespace {

// A worker must not end the program: running out of memory on a large picture fails that
// picture's save with a reason instead.
void run(EncodingJob& job) {
  try {
    job.bytes = encodeRemembered(job.picture, job.format, job.quality);
  } catch (const std::exception& failure) {
    job.bytes = Error{std::string("encoding failed (") + failure.what() + ")"};
  }
}

}  // namespace

void encodeOnAllCores(std::vector<EncodingJob>& jobs, const std::function<void()>& meanwhile) {
  std::atomic<size_t> next{0};
  auto work = [&jobs, &next] {
    for (size_t i = next.fetch_add(1); i < jobs.size(); i = next.fetch_add(1)) run(jobs[i]);
  };
  const size_t cores = std::max(1u, std::thread::hardware_concurrency());
  std::vector<std::jthread> workers;
  workers.reserve(std::min(jobs.size(), cores));
  for (size_t k = 0; k < std::min(jobs.size(), cores); ++k) {
    try {
      workers.emplace_back(work);
    } catch (const std::system_error&) {
      break;  // no thread to be had: the calling thread does the rest
    }
  }
  meanwhile();
  work();
}  // the workers are joined here

}  // namespace quorlith
