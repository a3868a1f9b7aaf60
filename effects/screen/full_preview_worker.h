#pragma once
// FullPreviewWorker: makes the preview from the full-size picture off the main thread once a
// slider rests. Each job carries its own copy of the effect (a fresh catalogue entry with the
// sliders' values), so the screen's entry can keep moving meanwhile; a newer job replaces one not
// yet begun, and the result comes back through the main queue tagged with the job's number, so
// the screen keeps only the picture of its latest settings.
//
//   FullPreviewWorker worker(queue, [&](std::uint64_t job, Image picture) { ... });
//   worker.submit(++job, std::move(entryCopy), source);

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

#include "effects/photo_processable.h"
#include "platform/runloop/main_queue.h"

namespace quorlith {

class FullPreviewWorker {
 public:
  using Delivery = std::function<void(std::uint64_t job, Image picture)>;

  FullPreviewWorker(MainQueue& queue, Delivery deliver);
  ~FullPreviewWorker();  // waits for the picture being made, drops a waiting job
  FullPreviewWorker(const FullPreviewWorker&) = delete;
  FullPreviewWorker& operator=(const FullPreviewWorker&) = delete;

  void submit(std::uint64_t job, std::shared_ptr<PhotoProcessable> entry, Image picture);
  // Blocks until nothing waits and nothing is being made; driving the queue then delivers.
  void waitUntilIdle();
  // The last picture made and its job's number (0 before any).
  std::pair<std::uint64_t, Image> lastResult();

 private:
  struct Job {
    std::uint64_t number = 0;
    std::shared_ptr<PhotoProcessable> entry;
    Image picture;
  };
  void run();

  CrossThreadPoster poster_;
  std::shared_ptr<Delivery> deliver_;
  std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::optional<Job> waiting_;
  bool busy_ = false;
  std::pair<std::uint64_t, Image> last_{0, Image()};
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace quorlith
