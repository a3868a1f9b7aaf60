#pragma once
// Who hears of a saved flattened picture: a save has the project's flattened picture in memory
// when it writes "flat.png", so whoever keeps the gallery's thumbnails can make the tile from it
// instead of reading the file back. A watch lasts as long as its token; the save tells every
// watch in turn, on the saving thread (the main thread in the app), after the folder is complete.
// A watch must return quickly: it hands the picture to its own workers, it does not shrink it.
//
//   SavedPictureWatch watch = watchSavedFlatPictures([&](const auto& file, const Image& flat) { ... });
//   tellSavedFlatPicture(folder / "flat.png", flat);   // what the save does

#include <cstdint>
#include <filesystem>
#include <functional>

#include "platform/image/image.h"

namespace quorlith {

using SavedFlatPicture = std::function<void(const std::filesystem::path& file, const Image& picture)>;

// Ends its watch when dropped.
class [[nodiscard]] SavedPictureWatch {
 public:
  SavedPictureWatch() = default;
  explicit SavedPictureWatch(std::uint64_t id) : id_(id) {}
  ~SavedPictureWatch();
  SavedPictureWatch(SavedPictureWatch&& other) noexcept;
  SavedPictureWatch& operator=(SavedPictureWatch&& other) noexcept;
  SavedPictureWatch(const SavedPictureWatch&) = delete;
  SavedPictureWatch& operator=(const SavedPictureWatch&) = delete;

 private:
  std::uint64_t id_ = 0;
};

SavedPictureWatch watchSavedFlatPictures(SavedFlatPicture heard);
// `file` holds exactly `picture`, encoded; called by the save once the folder is complete.
void tellSavedFlatPicture(const std::filesystem::path& file, const Image& picture);

}  // namespace quorlith
