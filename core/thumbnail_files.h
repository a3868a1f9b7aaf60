#pragma once
// Making one gallery thumbnail: a project's flattened picture shrunk to fit a square of so many
// pixels, kept as a small PNG in a caches folder of the app's own (never inside the project
// folder) under a name made from the picture's path, modification time, byte size and the
// square's side. A picture that changes gets a new name, and writing it removes the files the
// same picture had before, so the folder holds one thumbnail per picture and side.
//
// The flattened picture comes from a project folder and is untrusted: it is read through
// platform/files (a regular file only, never through a link, at most Image::kMaxFileBytes) and
// decoded with the image codecs' size guard. The thumbnail files are ours but are read the same
// way, with a small cap. Everything here is plain file and picture work that may run on any
// thread.
//
//   Result<ThumbnailKey> key = thumbnailKeyOf(project / "flat.png", 540);
//   Result<MadeThumbnail> made = makeThumbnail(*key, Paths::caches() / "thumbnails");

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/image/image.h"
#include "platform/result/result.h"

namespace quorlith {

// Which picture, as it is on disk now, at which side.
struct ThumbnailKey {
  std::filesystem::path picture;
  std::int64_t modifiedNanoseconds = 0;
  std::uint64_t bytes = 0;
  int side = 0;  // the longest side of the thumbnail, in pixels

  // One line that tells keys apart (for maps and the file name).
  std::string text() const;
  friend bool operator==(const ThumbnailKey&, const ThumbnailKey&) = default;
};

// The key of `picture` as it is now. An error when it is missing, a link, not a regular file or
// larger than Image::kMaxFileBytes: such a picture is never read.
Result<ThumbnailKey> thumbnailKeyOf(const std::filesystem::path& picture, int side);

// The file name the thumbnail of `key` is kept under: "<picture>-<side>-<version>.png", where
// <picture> and <version> are hexadecimal digests of the path and of the whole key.
std::string thumbnailFileName(const ThumbnailKey& key);

enum class ThumbnailOrigin { CachedFile, Decoded, FromPicture };

struct MadeThumbnail {
  Image picture;
  ThumbnailOrigin origin = ThumbnailOrigin::Decoded;
};

// The thumbnail file in `cacheFolder` when there is a sound one; otherwise the picture decoded,
// shrunk when it is larger than the side (never enlarged), and written to `cacheFolder`
// atomically when it was shrunk (a small picture is its own thumbnail). An empty `cacheFolder`
// keeps no files. Failing to write the file still returns the thumbnail.
Result<MadeThumbnail> makeThumbnail(const ThumbnailKey& key, const std::filesystem::path& cacheFolder);

// The same for a picture already in memory whose file `key` was taken of (a save's flattened
// picture, just written): nothing is read, and the shrunk picture is kept as its file.
Result<MadeThumbnail> makeThumbnailFrom(const ThumbnailKey& key, const Image& picture,
                                        const std::filesystem::path& cacheFolder);

// Removes every thumbnail file of `picture` (all sides, all versions) from `cacheFolder`.
void removeThumbnailFiles(const std::filesystem::path& picture, const std::filesystem::path& cacheFolder);

}  // namespace quorlith
