/*
 * Keeps one process-wide list of saved-picture listeners behind a mutex. watchSavedFlatPictures
 * adds a listener under a fresh id and returns a token for it. The token's destructor or
 * move-assignment removes that id, and tellSavedFlatPicture calls a snapshot of the list outside
 * the lock.
 */
#include "core/thumbnail_save_watch.h"

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

namespace quorlith {
namespace {

struct Watches {
  std::mutex mutex;
  std::vector<std::pair<std::uint64_t, SavedFlatPicture>> list;
  std::uint64_t nextId = 1;
};

// A function-local static, built on its first use and shared by every caller.
Watches& watches() {
  static Watches all;
  return all;
}

void endWatch(std::uint64_t id) {
  // Id 0 is held by a default-constructed or moved-from token and owns no listener; ids handed out
  // start at 1.
  if (id == 0) return;
  Watches& all = watches();
  std::lock_guard lock(all.mutex);
  std::erase_if(all.list, [id](const auto& entry) { return entry.first == id; });
}

}  // namespace

SavedPictureWatch::~SavedPictureWatch() { endWatch(id_); }

SavedPictureWatch::SavedPictureWatch(SavedPictureWatch&& other) noexcept : id_(std::exchange(other.id_, 0)) {}

SavedPictureWatch& SavedPictureWatch::operator=(SavedPictureWatch&& other) noexcept {
  if (this != &other) {
    // The watch this token held ends before it takes over the other's id.
    endWatch(id_);
    id_ = std::exchange(other.id_, 0);
  }
  return *this;
}

SavedPictureWatch watchSavedFlatPictures(SavedFlatPicture heard) {
  Watches& all = watches();
  std::lock_guard lock(all.mutex);
  const std::uint64_t id = all.nextId++;
  all.list.emplace_back(id, std::move(heard));
  return SavedPictureWatch(id);
}

void tellSavedFlatPicture(const std::filesystem::path& file, const Image& picture) {
  std::vector<std::pair<std::uint64_t, SavedFlatPicture>> listeners;
  {
    // Copied out: a watch may end (or begin) while it is told.
    Watches& all = watches();
    std::lock_guard lock(all.mutex);
    listeners = all.list;
  }
  // Called without the lock, so a listener may start or end a watch itself; a watch ended during
  // this loop still hears this one save, since it is in the copy.
  for (const auto& [id, heard] : listeners) heard(file, picture);
}

}  // namespace quorlith
