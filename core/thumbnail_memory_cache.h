#pragma once
// ThumbnailMemoryCache: the thumbnails the gallery made lately, least recently used first out,
// within a cap on their pixel bytes, so the memory they take does not grow with the number of
// projects. Entries are keyed by ThumbnailKey::text(); a changed picture has a new key, and its
// old entry simply ages out. Main thread only.
//
//   ThumbnailMemoryCache cache(32 << 20);
//   cache.insert(key.text(), picture);  if (const Image* hit = cache.find(key.text())) show(*hit);

#include <cstddef>
#include <list>
#include <string>
#include <unordered_map>
#include <utility>

#include "platform/image/image.h"

namespace quorlith {

class ThumbnailMemoryCache {
 public:
  explicit ThumbnailMemoryCache(std::size_t capacityBytes) : capacity_(capacityBytes) {}

  // The picture under `key`, now the most recently used; null when there is none.
  const Image* find(const std::string& key);
  // Keeps `picture` (replacing one under the same key) and drops the least recently used ones
  // until the bytes fit. A picture larger than the whole cap is not kept.
  void insert(const std::string& key, Image picture);
  void clear();

  std::size_t bytes() const { return bytes_; }
  std::size_t count() const { return index_.size(); }
  std::size_t capacityBytes() const { return capacity_; }
  static std::size_t bytesOf(const Image& picture);

 private:
  using Entry = std::pair<std::string, Image>;
  void erase(std::list<Entry>::iterator entry);

  std::size_t capacity_;
  std::size_t bytes_ = 0;
  std::list<Entry> order_;  // most recently used first
  std::unordered_map<std::string, std::list<Entry>::iterator> index_;
};

}  // namespace quorlith
