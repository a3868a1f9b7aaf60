#include "core/project_thumbnails.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/thumbnail_files.h"
#include "core/thumbnail_memory_cache.h"
#include "platform/log/log.h"

namespace quorlith {
namespace detail {

using SteadyTime = std::chrono::steady_clock::time_point;

namespace {

// Failures remembered so a damaged picture is not read again at every fill; a bounded list, so
// it cannot grow with the number of projects.
constexpr std::size_t kRememberedFailures = 256;
// Decoding yields to the main thread, which draws the carousel.
constexpr int kWorkerNiceness = 4;
// The sides a save makes thumbnails at: the ones asked for lately (one per screen scale the
// gallery was drawn at).
constexpr std::size_t kRememberedSides = 2;
// A saved project's thumbnail goes before every tile's: the gallery shows it next.
constexpr int kSavedUrgency = -1;

struct Job {
  ThumbnailKey key;
  std::string keyText;
  int urgency = 0;
  std::uint64_t sequence = 0;
  SteadyTime notBefore{};
  Image source;  // a save's flattened picture; null: read the key's file
};

// What the workers share with the main thread.
struct WorkQueue {
  std::mutex mutex;
  std::condition_variable wake;
  std::condition_variable idle;
  std::vector<Job> jobs;
  int running = 0;
  bool stopping = false;
  std::filesystem::path cacheFolder;
  CrossThreadPoster poster;
  std::vector<std::thread> threads;
};

struct Waiter {
  std::uint64_t id = 0;
  ProjectThumbnails::Delivery deliver;
};

}  // namespace

// The main thread's side; workers reach it only through posted work.
struct ThumbnailState {
  explicit ThumbnailState(std::size_t memoryBytes) : memory(memoryBytes) {}

  void finish(const std::string& keyText, Result<MadeThumbnail> made);
  void cancel(std::uint64_t id, const std::string& keyText);
  bool isPending(std::uint64_t id, const std::string& keyText) const;
  void rememberFailure(const std::string& keyText);
  void rememberSide(int side);

  ThumbnailMemoryCache memory;
  std::unordered_map<std::string, std::vector<Waiter>> waiting;
  std::unordered_set<std::string> inFlight;  // queued or being made
  std::deque<std::string> failedOrder;
  std::unordered_set<std::string> failed;
  ThumbnailCounts counts;
  std::shared_ptr<WorkQueue> work = std::make_shared<WorkQueue>();
  std::uint64_t nextId = 1;
  std::uint64_t nextSequence = 0;
  std::vector<int> sides;  // most recent last
};

void ThumbnailState::rememberSide(int side) {
  std::erase(sides, side);
  sides.push_back(side);
  if (sides.size() > kRememberedSides) sides.erase(sides.begin());
}

void ThumbnailState::rememberFailure(const std::string& keyText) {
  if (!failed.insert(keyText).second) return;
  failedOrder.push_back(keyText);
  if (failedOrder.size() > kRememberedFailures) {
    failed.erase(failedOrder.front());
    failedOrder.pop_front();
  }
}

void ThumbnailState::finish(const std::string& keyText, Result<MadeThumbnail> made) {
  inFlight.erase(keyText);
  Result<Image> answer = made ? Result<Image>(made->picture) : Result<Image>(made.error());
  if (made) {
    ++(made->origin == ThumbnailOrigin::CachedFile ? counts.fromFile
       : made->origin == ThumbnailOrigin::FromPicture ? counts.fromSave
                                                      : counts.decoded);
    memory.insert(keyText, made->picture);
  } else {
    ++counts.refused;
    rememberFailure(keyText);
    diagnostic("gallery thumbnail: " + made.error().message);
  }
  auto found = waiting.find(keyText);
  if (found == waiting.end()) return;
  // Taken out first: a delivery may ask for more thumbnails or drop other tickets.
  std::vector<Waiter> waiters = std::move(found->second);
  waiting.erase(found);
  for (Waiter& waiter : waiters) waiter.deliver(answer);
}

void ThumbnailState::cancel(std::uint64_t id, const std::string& keyText) {
  auto found = waiting.find(keyText);
  if (found == waiting.end()) return;
  std::erase_if(found->second, [id](const Waiter& waiter) { return waiter.id == id; });
  if (!found->second.empty()) return;
  waiting.erase(found);
  // Nobody wants it any more: a job still queued is dropped; one being made finishes into memory.
  std::lock_guard lock(work->mutex);
  auto job = std::find_if(work->jobs.begin(), work->jobs.end(), [&](const Job& j) { return j.keyText == keyText; });
  if (job == work->jobs.end()) return;
  work->jobs.erase(job);
  inFlight.erase(keyText);
  ++counts.cancelled;
}

bool ThumbnailState::isPending(std::uint64_t id, const std::string& keyText) const {
  auto found = waiting.find(keyText);
  return found != waiting.end() &&
         std::any_of(found->second.begin(), found->second.end(), [id](const Waiter& w) { return w.id == id; });
}

namespace {

// The most urgent job that may begin now, the newest among equals; end() when none may.
std::vector<Job>::iterator nextJob(std::vector<Job>& jobs, SteadyTime now) {
  auto best = jobs.end();
  for (auto job = jobs.begin(); job != jobs.end(); ++job) {
    if (job->notBefore > now) continue;
    if (best == jobs.end() || job->urgency < best->urgency ||
        (job->urgency == best->urgency && job->sequence > best->sequence))
      best = job;
  }
  return best;
}

SteadyTime earliestStart(const std::vector<Job>& jobs) {
  SteadyTime earliest = SteadyTime::max();
  for (const Job& job : jobs) earliest = std::min(earliest, job.notBefore);
  return earliest;
}

void workerLoop(const std::shared_ptr<WorkQueue>& work, const std::weak_ptr<ThumbnailState>& state) {
  // Linux lowers just this thread; where that fails the worker runs at the normal priority.
  (void)::setpriority(PRIO_PROCESS, static_cast<id_t>(::syscall(SYS_gettid)), kWorkerNiceness);
  std::unique_lock lock(work->mutex);
  while (true) {
    work->wake.wait(lock, [&] { return work->stopping || !work->jobs.empty(); });
    if (work->stopping) return;
    auto chosen = nextJob(work->jobs, std::chrono::steady_clock::now());
    if (chosen == work->jobs.end()) {  // only held jobs: wait for the first to come due, or news
      work->wake.wait_until(lock, earliestStart(work->jobs));
      continue;
    }
    Job job = std::move(*chosen);
    work->jobs.erase(chosen);
    ++work->running;
    lock.unlock();
    auto made = std::make_shared<Result<MadeThumbnail>>(job.source.isNull()
                                                            ? makeThumbnail(job.key, work->cacheFolder)
                                                            : makeThumbnailFrom(job.key, job.source, work->cacheFolder));
    job.source = Image();  // the full picture goes now, not when the next job is taken
    work->poster.post([state, keyText = job.keyText, made] {
      if (auto alive = state.lock()) alive->finish(keyText, std::move(*made));
    });
    lock.lock();
    --work->running;
    if (work->jobs.empty() && work->running == 0) work->idle.notify_all();
  }
}

}  // namespace
}  // namespace detail

// --- ThumbnailTicket ---

ThumbnailTicket::~ThumbnailTicket() { cancel(); }

ThumbnailTicket::ThumbnailTicket(ThumbnailTicket&& other) noexcept
    : state_(std::move(other.state_)), id_(std::exchange(other.id_, 0)), key_(std::move(other.key_)) {}

ThumbnailTicket& ThumbnailTicket::operator=(ThumbnailTicket&& other) noexcept {
  if (this != &other) {
    cancel();
    state_ = std::move(other.state_);
    id_ = std::exchange(other.id_, 0);
    key_ = std::move(other.key_);
  }
  return *this;
}

void ThumbnailTicket::cancel() {
  if (id_ == 0) return;
  if (auto state = state_.lock()) state->cancel(id_, key_);
  id_ = 0;
}

bool ThumbnailTicket::isPending() const {
  auto state = state_.lock();
  return id_ != 0 && state && state->isPending(id_, key_);
}

// --- ProjectThumbnails ---

ProjectThumbnails::ProjectThumbnails(MainQueue& queue, ThumbnailOptions options)
    : queue_(queue), options_(std::move(options)),
      state_(std::make_shared<detail::ThumbnailState>(options_.memoryBytes)) {
  options_.workers = std::clamp(options_.workers, 1, 2);
  state_->work->cacheFolder = options_.cacheFolder;
  state_->work->poster = queue_.crossThreadPoster();
  savedWatch_ = watchSavedFlatPictures(
      [this](const std::filesystem::path& picture, const Image& flat) { adoptSavedPicture(picture, flat); });
}

ProjectThumbnails::~ProjectThumbnails() {
  savedWatch_ = SavedPictureWatch();
  auto& work = *state_->work;
  {
    std::lock_guard lock(work.mutex);
    work.stopping = true;
    work.jobs.clear();
  }
  work.wake.notify_all();
  for (std::thread& thread : work.threads) thread.join();
}

ThumbnailTicket ProjectThumbnails::request(const std::filesystem::path& picture, int side,
                                           ThumbnailPriority priority, Delivery deliver) {
  detail::ThumbnailState& state = *state_;
  Result<ThumbnailKey> key = thumbnailKeyOf(picture, side);
  if (!key) {
    ++state.counts.refused;
    deliver(key.error());
    return {};
  }
  std::string keyText = key->text();
  state.rememberSide(side);
  if (const Image* hit = state.memory.find(keyText)) {
    ++state.counts.fromMemory;
    deliver(*hit);
    return {};
  }
  if (state.failed.contains(keyText)) {
    ++state.counts.refused;
    deliver(Error{picture.string() + ": could not be read before"});
    return {};
  }
  if (options_.work == ThumbnailWork::OnCaller) {
    const std::uint64_t id = state.nextId++;
    state.waiting[keyText].push_back({id, std::move(deliver)});
    state.inFlight.insert(keyText);
    state.finish(keyText, makeThumbnail(*key, options_.cacheFolder));
    return {};
  }
  const std::uint64_t id = state.nextId++;
  state.waiting[keyText].push_back({id, std::move(deliver)});
  auto& work = *state.work;
  const detail::SteadyTime notBefore = std::chrono::steady_clock::now() +
                               std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                   std::chrono::duration<double>(std::max(0.0, priority.holdSeconds)));
  if (state.inFlight.insert(keyText).second) {
    {
      std::lock_guard lock(work.mutex);
      work.jobs.push_back({*key, keyText, priority.urgency, state.nextSequence++, notBefore, Image{}});
      while (static_cast<int>(work.threads.size()) < options_.workers)
        work.threads.emplace_back(detail::workerLoop, state.work, std::weak_ptr<detail::ThumbnailState>(state_));
    }
    work.wake.notify_one();
  } else {
    // Asked for again while it waits: it moves up as the newest, as urgent and as soon as the
    // keenest asker wants it.
    std::lock_guard lock(work.mutex);
    for (detail::Job& job : work.jobs) {
      if (job.keyText != keyText) continue;
      job.urgency = std::min(job.urgency, priority.urgency);
      job.sequence = state.nextSequence++;
      job.notBefore = std::min(job.notBefore, notBefore);
    }
    work.wake.notify_all();
  }
  return ThumbnailTicket(state_, id, std::move(keyText));
}

void ProjectThumbnails::adoptSavedPicture(const std::filesystem::path& picture, const Image& flat) {
  detail::ThumbnailState& state = *state_;
  for (int side : state.sides) {
    Result<ThumbnailKey> key = thumbnailKeyOf(picture, side);
    if (!key) continue;  // gone again already: its tile will say so when it asks
    std::string keyText = key->text();
    if (state.memory.find(keyText)) continue;
    if (options_.work == ThumbnailWork::OnCaller) {
      state.inFlight.insert(keyText);
      state.finish(keyText, makeThumbnailFrom(*key, flat, options_.cacheFolder));
      continue;
    }
    auto& work = *state.work;
    {
      std::lock_guard lock(work.mutex);
      if (!state.inFlight.insert(keyText).second) {
        // A tile asked before the save told us: its job takes the picture instead of the file.
        for (detail::Job& job : work.jobs)
          if (job.keyText == keyText) job.source = flat;
        continue;
      }
      work.jobs.push_back({*key, keyText, detail::kSavedUrgency, state.nextSequence++, {}, flat});
      while (static_cast<int>(work.threads.size()) < options_.workers)
        work.threads.emplace_back(detail::workerLoop, state.work, std::weak_ptr<detail::ThumbnailState>(state_));
    }
    work.wake.notify_one();
  }
}

void ProjectThumbnails::forget(const std::filesystem::path& picture) {
  if (!options_.cacheFolder.empty()) removeThumbnailFiles(picture, options_.cacheFolder);
}

void ProjectThumbnails::waitUntilIdle() {
  auto& work = *state_->work;
  std::unique_lock lock(work.mutex);
  work.idle.wait(lock, [&] { return work.jobs.empty() && work.running == 0; });
}

ThumbnailCounts ProjectThumbnails::counts() const { return state_->counts; }
std::size_t ProjectThumbnails::memoryBytes() const { return state_->memory.bytes(); }
std::size_t ProjectThumbnails::pendingRequests() const { return state_->waiting.size(); }

}  // namespace quorlith
