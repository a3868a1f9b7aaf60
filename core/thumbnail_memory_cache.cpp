/*
 * Implements the least-recently-used thumbnail cache. A list ordered most recent first holds the
 * pictures, a map from key to list position finds them, and bytes_ tracks the sum of bytesOf over
 * the list, so insert can evict from the back until a new picture fits.
 */
#include "core/thumbnail_memory_cache.h"

namespace quorlith {

// Four bytes per pixel, so a 540 by 400 picture counts 864,000 bytes.
std::size_t ThumbnailMemoryCache::bytesOf(const Image& picture) {
  return std::size_t(picture.pixelWidth()) * std::size_t(picture.pixelHeight()) * 4;
}

const Image* ThumbnailMemoryCache::find(const std::string& key) {
  auto found = index_.find(key);
  if (found == index_.end()) return nullptr;
  // splice moves the node to the front without copying, so the iterator kept in index_ stays
  // valid.
  order_.splice(order_.begin(), order_, found->second);
  return &found->second->second;
}

void ThumbnailMemoryCache::insert(const std::string& key, Image picture) {
  // The old entry goes first, so its bytes have left bytes_ before the fit check.
  if (auto found = index_.find(key); found != index_.end()) erase(found->second);
  const std::size_t size = bytesOf(picture);
  // Checked before any eviction, so a picture too big for the whole cap empties nothing.
  if (size > capacity_) return;
  while (!order_.empty() && bytes_ + size > capacity_) erase(std::prev(order_.end()));
  order_.emplace_front(key, std::move(picture));
  index_[key] = order_.begin();
  bytes_ += size;
}

void ThumbnailMemoryCache::clear() {
  order_.clear();
  index_.clear();
  bytes_ = 0;
}

void ThumbnailMemoryCache::erase(std::list<Entry>::iterator entry) {
  bytes_ -= bytesOf(entry->second);
  index_.erase(entry->first);
  order_.erase(entry);
}

}  // namespace quorlith
