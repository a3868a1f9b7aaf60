#pragma once
// CrossThreadPoster: how a worker thread hands its result back to the main thread. post() may be
// called from any thread; the work joins the main queue as next-turn work the next time the
// queue is driven (runDue, advance, runUntilIdle), so it always runs on the main thread, in the
// order it was posted. A poster may outlive its queue: work posted after the queue went away is
// dropped, and post() says so.
//
//   CrossThreadPoster poster = queue.crossThreadPoster();
//   std::thread([poster] { auto picture = decode(); poster.post([picture] { place(picture); }); }).detach();

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace quorlith {

namespace detail {
// Shared by the queue and every poster it handed out.
struct CrossThreadInbox {
  std::mutex mutex;
  std::vector<std::function<void()>> work;
  std::function<void()> wakeUp;  // runs on the posting thread, under the mutex
  bool open = true;
};
}  // namespace detail

class CrossThreadPoster {
 public:
  CrossThreadPoster() = default;  // posts nowhere
  explicit CrossThreadPoster(std::shared_ptr<detail::CrossThreadInbox> inbox) : inbox_(std::move(inbox)) {}

  // False when the queue has gone away (or there is none); the work is then dropped.
  bool post(std::function<void()> work) const;

 private:
  std::shared_ptr<detail::CrossThreadInbox> inbox_;
};

}  // namespace quorlith
