#include "platform/runloop/cross_thread_poster.h"

namespace quorlith {

bool CrossThreadPoster::post(std::function<void()> work) const {
  if (!inbox_) return false;
  std::lock_guard lock(inbox_->mutex);
  if (!inbox_->open) return false;
  inbox_->work.push_back(std::move(work));
  // Under the lock, so the window cannot take its wake-up away half-way through a call.
  if (inbox_->wakeUp) inbox_->wakeUp();
  return true;
}

}  // namespace quorlith
