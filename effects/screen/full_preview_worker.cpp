/*
 * Runs one background thread that holds at most one waiting job, and submit overwrites a job not
 * yet begun. The thread takes the job under the mutex, applies the entry outside it, records the
 * result for lastResult and posts it to the main queue through a weak pointer to the delivery, so
 * posts still queued when the destructor resets it do nothing. waitUntilIdle waits on its own
 * condition, notified after each job.
 */
#include "effects/screen/full_preview_worker.h"

#include "effects/screen/reduced_picture.h"

namespace quorlith {

FullPreviewWorker::FullPreviewWorker(MainQueue& queue, Delivery deliver)
    : poster_(queue.crossThreadPoster()), deliver_(std::make_shared<Delivery>(std::move(deliver))) {
  // Started in the body, after every member it reads has been constructed.
  thread_ = std::thread([this] { run(); });
}

FullPreviewWorker::~FullPreviewWorker() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    waiting_.reset();
  }
  wake_.notify_all();
  thread_.join();
  deliver_.reset();  // a picture posted and not yet delivered is dropped
}

void FullPreviewWorker::submit(std::uint64_t job, std::shared_ptr<PhotoProcessable> entry, Image picture) {
  {
    std::lock_guard lock(mutex_);
    // A job still waiting is replaced here, releasing its entry and picture.
    waiting_ = Job{job, std::move(entry), std::move(picture)};
  }
  wake_.notify_all();
}

void FullPreviewWorker::waitUntilIdle() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [&] { return !waiting_ && !busy_; });
}

std::pair<std::uint64_t, Image> FullPreviewWorker::lastResult() {
  std::lock_guard lock(mutex_);
  return last_;
}

void FullPreviewWorker::run() {
  for (;;) {
    Job job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [&] { return stopping_ || waiting_.has_value(); });
      if (stopping_) return;
      job = std::move(*waiting_);
      waiting_.reset();
      busy_ = true;
    }
    Image picture = applyQuietly(*job.entry, job.picture);
    // The job's copy of the effect is released on this thread, before the lock is taken.
    job.entry.reset();
    {
      std::lock_guard lock(mutex_);
      busy_ = false;
      last_ = {job.number, picture};
      poster_.post([deliver = std::weak_ptr(deliver_), number = job.number, picture] {
        if (auto d = deliver.lock()) (*d)(number, picture);
      });
    }
    idle_.notify_all();
  }
}

}  // namespace quorlith
