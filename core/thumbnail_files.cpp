#include "core/thumbnail_files.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <optional>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/files/file_reader.h"
#include "platform/files/file_writer.h"

namespace quorlith {
namespace {

namespace fs = std::filesystem;

// Our own thumbnails are a few hundred pixels on a side; anything larger is not one of them.
constexpr size_t kMaxThumbnailFileBytes = size_t{8} << 20;

// FNV-1a, 64 bits: stable across runs and builds, which a file name must be.
std::uint64_t digest(std::string_view bytes) {
  std::uint64_t hash = 0xcbf29ce484222325ull;
  for (unsigned char c : bytes) {
    hash ^= c;
    hash *= 0x100000001b3ull;
  }
  return hash;
}

std::string hex(std::uint64_t value) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text(16, '0');
  for (int i = 15; i >= 0; --i, value >>= 4) text[static_cast<size_t>(i)] = kDigits[value & 0xF];
  return text;
}

std::string picturePrefix(const fs::path& picture) { return hex(digest(picture.native())) + "-"; }

// The picture fitted inside a square of `side` pixels; nothing when it fits already.
std::optional<PixelRect> shrunkSize(const Image& picture, int side) {
  const int longest = std::max(picture.pixelWidth(), picture.pixelHeight());
  if (longest <= side) return std::nullopt;
  const double factor = double(side) / longest;
  return PixelRect{0, 0, std::max(1, int(std::lround(picture.pixelWidth() * factor))),
                   std::max(1, int(std::lround(picture.pixelHeight() * factor)))};
}

std::optional<Image> readCachedThumbnail(const fs::path& file, int side) {
  auto bytes = readFileIfPresent(file, kMaxThumbnailFileBytes);
  if (!bytes || !*bytes) return std::nullopt;
  auto picture = Image::decode(**bytes);
  if (!picture) return std::nullopt;
  // A file that is not what we would have written is made again.
  if (picture->isNull() || std::max(picture->pixelWidth(), picture->pixelHeight()) > side) return std::nullopt;
  return std::move(picture).value();
}

// Files of the same picture at the same side but an older version.
void removeOlderVersions(const fs::path& cacheFolder, const std::string& prefix, const std::string& current) {
  std::error_code ec;
  for (fs::directory_iterator it(cacheFolder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name != current && name.starts_with(prefix)) fs::remove(it->path(), ec);
  }
}

void keepThumbnailFile(const Image& thumbnail, const ThumbnailKey& key, const fs::path& cacheFolder) {
  std::error_code ec;
  fs::create_directories(cacheFolder, ec);
  const std::string name = thumbnailFileName(key);
  if (Result<void> written = thumbnail.writeFile(cacheFolder / name, ImageFormat::Png); !written) return;
  removeOlderVersions(cacheFolder, picturePrefix(key.picture) + std::to_string(key.side) + "-", name);
}

enum class KeepFile { No, Yes };

// The picture fitted into the key's square; a shrunk one is also kept as its file.
Image shrinkAndKeep(const Image& picture, const ThumbnailKey& key, const fs::path& cacheFolder, KeepFile keep) {
  std::optional<PixelRect> shrunk = shrunkSize(picture, key.side);
  if (!shrunk) return picture;
  Image thumbnail = picture.scaledTo(shrunk->width, shrunk->height);
  if (!cacheFolder.empty() && keep == KeepFile::Yes) keepThumbnailFile(thumbnail, key, cacheFolder);
  return thumbnail;
}

}  // namespace

std::string ThumbnailKey::text() const {
  return picture.native() + '\n' + std::to_string(modifiedNanoseconds) + '\n' + std::to_string(bytes) + '\n' +
         std::to_string(side);
}

Result<ThumbnailKey> thumbnailKeyOf(const fs::path& picture, int side) {
  struct stat info {};
  // lstat: a link in place of the picture is refused, not followed.
  if (::lstat(picture.c_str(), &info) != 0) return Error{picture.string() + ": " + std::strerror(errno)};
  if (S_ISLNK(info.st_mode)) return Error{picture.string() + ": a link, not read"};
  if (!S_ISREG(info.st_mode)) return Error{picture.string() + ": not a regular file"};
  if (static_cast<std::uint64_t>(info.st_size) > Image::kMaxFileBytes)
    return Error{picture.string() + ": too large to be a picture the app reads"};
  ThumbnailKey key;
  key.picture = picture;
  key.modifiedNanoseconds = std::int64_t(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
  key.bytes = static_cast<std::uint64_t>(info.st_size);
  key.side = side;
  return key;
}

std::string thumbnailFileName(const ThumbnailKey& key) {
  return picturePrefix(key.picture) + std::to_string(key.side) + "-" + hex(digest(key.text())) + ".png";
}

Result<MadeThumbnail> makeThumbnail(const ThumbnailKey& key, const fs::path& cacheFolder) {
  if (key.side <= 0) return Error{"a thumbnail needs a side of at least one pixel"};
  if (!cacheFolder.empty()) {
    if (auto cached = readCachedThumbnail(cacheFolder / thumbnailFileName(key), key.side))
      return MadeThumbnail{std::move(*cached), ThumbnailOrigin::CachedFile};
  }
  auto bytes = readWholeFile(key.picture, Image::kMaxFileBytes);
  if (!bytes) return bytes.error();
  auto decoded = Image::decode(*bytes);
  if (!decoded) return Error{key.picture.string() + ": " + decoded.error().message};
  // A picture rewritten since its key was taken is shown, but not kept under the old key.
  const KeepFile keep = bytes->size() == key.bytes ? KeepFile::Yes : KeepFile::No;
  return MadeThumbnail{shrinkAndKeep(*decoded, key, cacheFolder, keep), ThumbnailOrigin::Decoded};
}

Result<MadeThumbnail> makeThumbnailFrom(const ThumbnailKey& key, const Image& picture, const fs::path& cacheFolder) {
  if (key.side <= 0) return Error{"a thumbnail needs a side of at least one pixel"};
  if (picture.isNull()) return Error{key.picture.string() + ": an empty picture has no thumbnail"};
  return MadeThumbnail{shrinkAndKeep(picture, key, cacheFolder, KeepFile::Yes), ThumbnailOrigin::FromPicture};
}

void removeThumbnailFiles(const fs::path& picture, const fs::path& cacheFolder) {
  removeOlderVersions(cacheFolder, picturePrefix(picture), std::string());
}

}  // namespace quorlith
