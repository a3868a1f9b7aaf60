#pragma once
// ProjectThumbnails: the gallery's tile pictures. Given a project's flattened picture and a side
// in pixels it delivers, on the main queue, the picture shrunk to fit that square: from memory
// when it was shown lately (a cap on bytes, least recently used out), else from its thumbnail
// file in the caches folder, else decoded from the picture and kept as a thumbnail file for next
// time (core/thumbnail_files.h). Everything is keyed by the picture's path, modification time,
// size and the side, so a project saved since gets a new thumbnail.
//
// Work runs on one or two worker threads (OnWorkers), most urgent request first and, among equal
// ones, the newest first (ThumbnailPriority); a request whose ticket is dropped before its turn is
// never made, so tiles that scrolled away cost nothing. OnCaller does the same work inside request() instead,
// which scripts on the virtual clock use to stay deterministic. A memory hit, a picture that is
// missing, a link or too large, and one that failed before are answered inside request() in both
// modes; the answer never comes after the ticket is dropped.
//
// A project saved while the service lives has its thumbnails made from the flattened picture the
// save had in memory (core/thumbnail_save_watch.h), at each side the gallery asked for lately,
// before any tile's work: its tile is ready when the gallery shows it, and no file is read back.
//
//   ProjectThumbnails thumbnails(queue, {.cacheFolder = Paths::caches() / "thumbnails"});
//   ticket = thumbnails.request(project / "flat.png", 540, {}, [tile](const Result<Image>& r) { ... });

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "core/thumbnail_save_watch.h"
#include "platform/image/image.h"
#include "platform/result/result.h"
#include "platform/runloop/main_queue.h"

namespace quorlith {

enum class ThumbnailWork { OnWorkers, OnCaller };

struct ThumbnailOptions {
  std::filesystem::path cacheFolder;  // empty: no thumbnail files, memory only
  ThumbnailWork work = ThumbnailWork::OnWorkers;
  int workers = 2;
  std::size_t memoryBytes = std::size_t{32} << 20;
};

// Which request a worker takes first: the lowest urgency, the newest among equals. One held for
// some seconds is not begun before then, so a tile that only flashes past during a flick is
// cancelled before any work is spent on it.
struct ThumbnailPriority {
  int urgency = 0;
  double holdSeconds = 0;
};

// How requests were answered so far.
struct ThumbnailCounts {
  int fromMemory = 0;
  int fromFile = 0;
  int decoded = 0;
  int fromSave = 0;  // made from a save's flattened picture
  int refused = 0;  // missing, a link, too large, damaged
  int cancelled = 0;  // dropped before a worker took them
};

namespace detail {
struct ThumbnailState;
}

// A request in flight. Dropping it (or assigning another over it) cancels the request: its
// answer is never delivered.
class [[nodiscard]] ThumbnailTicket {
 public:
  ThumbnailTicket() = default;
  ~ThumbnailTicket();
  ThumbnailTicket(ThumbnailTicket&& other) noexcept;
  ThumbnailTicket& operator=(ThumbnailTicket&& other) noexcept;
  ThumbnailTicket(const ThumbnailTicket&) = delete;
  ThumbnailTicket& operator=(const ThumbnailTicket&) = delete;

  void cancel();
  // True until the answer has been delivered or the request was cancelled.
  bool isPending() const;

 private:
  friend class ProjectThumbnails;
  ThumbnailTicket(std::weak_ptr<detail::ThumbnailState> state, std::uint64_t id, std::string key)
      : state_(std::move(state)), id_(id), key_(std::move(key)) {}
  std::weak_ptr<detail::ThumbnailState> state_;
  std::uint64_t id_ = 0;
  std::string key_;
};

class ProjectThumbnails {
 public:
  using Delivery = std::function<void(const Result<Image>&)>;

  ProjectThumbnails(MainQueue& queue, ThumbnailOptions options);
  ~ProjectThumbnails();  // waits for a picture a worker is decoding, then drops the rest
  ProjectThumbnails(const ProjectThumbnails&) = delete;
  ProjectThumbnails& operator=(const ProjectThumbnails&) = delete;

  // The thumbnail of `picture` fitted into `side` × `side` pixels, delivered on the main thread.
  // The gallery gives a tile's distance from the centred item as its urgency, and holds the
  // requests of tiles filled while the carousel moves.
  ThumbnailTicket request(const std::filesystem::path& picture, int side, ThumbnailPriority priority,
                          Delivery deliver);

  // Forgets the picture: its memory entries stay until they age out, its files go now.
  void forget(const std::filesystem::path& picture);

  // For tests and benchmarks: blocks until the workers have nothing left to do and have posted
  // every answer; driving the queue then delivers them.
  void waitUntilIdle();

  const ThumbnailOptions& options() const { return options_; }
  ThumbnailCounts counts() const;
  std::size_t memoryBytes() const;
  std::size_t pendingRequests() const;

 private:
  void adoptSavedPicture(const std::filesystem::path& picture, const Image& flat);

  MainQueue& queue_;
  ThumbnailOptions options_;
  std::shared_ptr<detail::ThumbnailState> state_;
  SavedPictureWatch savedWatch_;
};

}  // namespace quorlith
