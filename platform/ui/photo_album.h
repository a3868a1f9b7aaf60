#pragma once
// The photo album: pictures the user keeps outside the app. On a desktop it is a folder (the
// user's Pictures folder, "Quorlith" inside it, made when first needed); each picture becomes a
// new file there and nothing in it is ever replaced. A picture still holding the PNG or JPEG bytes
// it was decoded from is written byte for byte; any other picture is written as PNG, which keeps
// its transparency. The completion runs on the main queue with the file written or the reason.
//
//   FolderPhotoAlbum album(queue);
//   album.write(picture, [](Result<std::filesystem::path> saved) { … });

#include <filesystem>
#include <functional>
#include <vector>

#include "platform/image/image.h"
#include "platform/result/result.h"
#include "platform/runloop/main_queue.h"

namespace quorlith {

using PhotoAlbumCompletion = std::function<void(Result<std::filesystem::path>)>;

class PhotoAlbum {
 public:
  virtual ~PhotoAlbum() = default;
  virtual void write(const Image& picture, PhotoAlbumCompletion completion = {}) = 0;
};

class FolderPhotoAlbum final : public PhotoAlbum {
 public:
  // `folder` empty: the album of Paths::photoAlbum(), read at each write.
  explicit FolderPhotoAlbum(MainQueue& queue, std::filesystem::path folder = {});
  void write(const Image& picture, PhotoAlbumCompletion completion = {}) override;

  // Writes at once and returns where ("Quorlith 1.png", "Quorlith 2.jpg", … the next free number).
  Result<std::filesystem::path> writeNow(const Image& picture) const;
  // Refuses every write with `reason` (a test's or a script's album without permission).
  void refuseWrites(std::string reason) { refusal_ = std::move(reason); }

 private:
  MainQueue& queue_;
  std::filesystem::path folder_;
  std::string refusal_;
};

}  // namespace quorlith
