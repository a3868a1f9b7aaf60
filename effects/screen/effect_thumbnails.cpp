/*
 * Makes the strip's thumbnails, either on one or two lowered-priority worker threads or
 * synchronously inside request(). Everything the workers share sits in Shared under one mutex: a
 * queue of wanted indices, a taken flag per entry, a busy count and the reduced picture, which is
 * made only once. A worker pops the front index, applies its own catalogue's entry to the reduced
 * copy with its length sliders scaled, and posts the result to the main queue. Posts go through a
 * weak pointer to the delivery, so that once the destructor resets it, any post still queued does
 * nothing.
 */
#include "effects/screen/effect_thumbnails.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "effects/screen/reduced_picture.h"

namespace quorlith {

// Thumbnails yield to the main thread, which draws the screen and the preview.
constexpr int kWorkerNiceness = 4;

struct EffectThumbnails::Shared {
  std::mutex mutex;
  std::condition_variable wake;
  std::condition_variable idle;
  // Each index in it is marked taken; request() unmarks and rebuilds it.
  std::vector<std::size_t> order;   // what is still wanted, most wanted first
  std::vector<bool> taken;          // made, or being made
  // Workers between popping an index and posting its thumbnail; waitUntilIdle waits for zero with
  // an empty order.
  int busy = 0;
  bool stopping = false;
  // Counts out-of-range indices too, which yield a null thumbnail.
  std::size_t made = 0;
  Image picture;                    // the full thumbnail picture, reduced once by the first worker
  Image reduced;
  bool reducedReady = false;
  Size cellPixels;
  CrossThreadPoster poster;
  std::shared_ptr<std::function<void(std::size_t, Image)>> deliver;
  std::vector<std::thread> threads;
};

namespace {

// The length sliders are scaled by the width ratio only while the entry is applied; a
// 4000-pixel-wide picture reduced to 160 gives 0.04, so a radius of 10 becomes 0.4.
Image thumbnailOf(PhotoProcessable& entry, const Image& full, const Image& reduced) {
  LengthSliderScaling scaled(entry, reductionOf(full, reduced));
  return applyQuietly(entry, reduced);
}

void workerLoop(EffectThumbnails::Shared& shared, Catalogue catalogue) {
  (void)::setpriority(PRIO_PROCESS, static_cast<id_t>(::syscall(SYS_gettid)), kWorkerNiceness);
  for (;;) {
    std::size_t index = 0;
    Image reduced;
    {
      std::unique_lock lock(shared.mutex);
      shared.wake.wait(lock, [&] { return shared.stopping || !shared.order.empty(); });
      if (shared.stopping) return;
      index = shared.order.front();
      shared.order.erase(shared.order.begin());
      ++shared.busy;
      if (!shared.reducedReady) {
        // Reduced under the lock: the other worker waits for the same copy rather than making one.
        shared.reduced = reducedCopy(shared.picture, shared.cellPixels);
        shared.reducedReady = true;
      }
      reduced = shared.reduced;
    }
    // Made outside the lock, so the other worker can take the next index meanwhile.
    Image thumbnail = index < catalogue.size() ? thumbnailOf(*catalogue[index], shared.picture, reduced) : Image();
    {
      std::lock_guard lock(shared.mutex);
      --shared.busy;
      ++shared.made;
      // The thumbnail is captured by value, so it lives until the queue runs the closure.
      shared.poster.post([deliver = std::weak_ptr(shared.deliver), index, thumbnail] {
        if (auto d = deliver.lock()) (*d)(index, thumbnail);
      });
      shared.idle.notify_all();
    }
  }
}

}  // namespace

EffectThumbnails::EffectThumbnails(MainQueue& queue, const Screen& device, Size catalogueSize, Image picture,
                                   Size cellPixels, ThumbnailWork work, Delivery deliver)
    : queue_(queue), work_(work), shared_(std::make_shared<Shared>()), deliver_(std::move(deliver)) {
  shared_->picture = std::move(picture);
  shared_->cellPixels = cellPixels;
  shared_->poster = queue.crossThreadPoster();
  shared_->deliver = std::make_shared<std::function<void(std::size_t, Image)>>(deliver_);
  if (work_ == ThumbnailWork::OnCaller) {
    callerCatalogue_ = FilterGenerator::makeCatalogue(device, catalogueSize);
    shared_->taken.assign(callerCatalogue_.size(), false);
    return;
  }
  // One worker when the core count is unknown (reported as 0) or 1, two otherwise.
  const int workers = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 2);
  for (int i = 0; i < workers; ++i) {
    // Each worker owns its catalogue because LengthSliderScaling changes the entries' slider
    // values while a thumbnail is made.
    Catalogue own = FilterGenerator::makeCatalogue(device, catalogueSize);
    if (shared_->taken.empty()) shared_->taken.assign(own.size(), false);
    shared_->threads.emplace_back(workerLoop, std::ref(*shared_), std::move(own));
  }
}

EffectThumbnails::~EffectThumbnails() {
  {
    std::lock_guard lock(shared_->mutex);
    shared_->stopping = true;
    // Clearing the order drops what was not begun; a worker already making a thumbnail finishes
    // and posts it before join returns.
    shared_->order.clear();
  }
  shared_->wake.notify_all();
  for (std::thread& thread : shared_->threads) thread.join();
  shared_->deliver.reset();  // anything posted and not yet run is dropped
}

void EffectThumbnails::request(const std::vector<std::size_t>& order, std::size_t visible) {
  if (work_ == ThumbnailWork::OnCaller) {
    // Reduced lazily on the first request, on the calling thread.
    if (!shared_->reducedReady) {
      shared_->reduced = reducedCopy(shared_->picture, shared_->cellPixels);
      shared_->reducedReady = true;
    }
    for (std::size_t k = 0; k < std::min(visible, order.size()); ++k) {
      const std::size_t index = order[k];
      // Taken entries are skipped, so each is made at most once.
      if (index >= callerCatalogue_.size() || shared_->taken[index]) continue;
      shared_->taken[index] = true;
      ++shared_->made;
      deliver_(index, thumbnailOf(*callerCatalogue_[index], shared_->picture, shared_->reduced));
    }
    return;
  }
  {
    std::lock_guard lock(shared_->mutex);
    // What waits and was not begun is ordered anew with the rest.
    for (std::size_t index : shared_->order) shared_->taken[index] = false;
    shared_->order.clear();
    for (std::size_t index : order) {
      // Duplicates and out-of-range indices are dropped: order {3, 1, 3} queues {3, 1}.
      if (index >= shared_->taken.size() || shared_->taken[index]) continue;
      shared_->taken[index] = true;
      shared_->order.push_back(index);
    }
  }
  shared_->wake.notify_all();
}

void EffectThumbnails::waitUntilIdle() {
  std::unique_lock lock(shared_->mutex);
  shared_->idle.wait(lock, [&] { return shared_->order.empty() && shared_->busy == 0; });
}

std::size_t EffectThumbnails::made() const {
  std::lock_guard lock(shared_->mutex);
  return shared_->made;
}

}  // namespace quorlith
