/*
 * Saves pictures into a folder as numbered files: writeNow chooses the bytes (the picture's own
 * JPEG or PNG encoding when it carries one, otherwise a fresh PNG), reserves a free name and
 * writes the file atomically. write does all of this at once but reports on the queue's next turn.
 */
#include "platform/ui/photo_album.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

#include "platform/files/file_writer.h"
#include "platform/image/image_source.h"
#include "platform/paths/paths.h"

namespace quorlith {
namespace fs = std::filesystem;

namespace {

// Sets extension as a second result: .jpg for a JPEG source, otherwise .png.
Result<std::vector<uint8_t>> albumBytes(const Image& picture, const char*& extension) {
  if (EncodedBytes source = encodedSourceOf(picture)) {
    if (std::optional<ImageFormat> format = encodedFormatOf(*source)) {
      extension = *format == ImageFormat::Jpeg ? ".jpg" : ".png";
      return std::vector<uint8_t>(*source);
    }
  }
  extension = ".png";
  return picture.encode(ImageFormat::Png);
}

// Claims the next number free in either format with an exclusive create, so that the album
// counts up in the order pictures arrive and two writes never share a name.
Result<fs::path> claimName(const fs::path& folder, const char* extension) {
  // Example: with "Quorlith 1.png" and "Quorlith 2.jpg" present, 3 is the first number tried with
  // open.
  for (int n = 1; n < 1000000; ++n) {
    const std::string stem = "Quorlith " + std::to_string(n);
    std::error_code ec;
    if (fs::exists(folder / (stem + ".png"), ec) || fs::exists(folder / (stem + ".jpg"), ec)) continue;
    fs::path file = folder / (stem + extension);
    // O_EXCL fails with EEXIST if the name was taken since the check, and the loop moves on;
    // O_NOFOLLOW refuses a link at that name. The empty file reserves the name.
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd >= 0) {
      ::close(fd);
      return file;
    }
    // Any other open error stops the search.
    if (errno != EEXIST) return Error{"cannot write in " + folder.string() + ": " + std::strerror(errno)};
  }
  return Error{"the album " + folder.string() + " is full"};
}

}  // namespace

FolderPhotoAlbum::FolderPhotoAlbum(MainQueue& queue, fs::path folder)
    : queue_(queue), folder_(std::move(folder)) {}

Result<fs::path> FolderPhotoAlbum::writeNow(const Image& picture) const {
  if (!refusal_.empty()) return Error{refusal_};
  if (picture.isNull()) return Error{"there is no picture to save"};
  // An empty folder_ means the default album path.
  const fs::path folder = folder_.empty() ? Paths::photoAlbum() : folder_;
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) return Error{"cannot make the album " + folder.string() + ": " + ec.message()};
  const char* extension = ".png";
  Result<std::vector<uint8_t>> bytes = albumBytes(picture, extension);
  if (!bytes) return bytes.error();
  Result<fs::path> file = claimName(folder, extension);
  if (!file) return file.error();
  if (Result<void> written = writeFileAtomically(*file, *bytes); !written) {
    // Removes the reserved empty file so its number is free again.
    fs::remove(*file, ec);
    return written.error();
  }
  return *file;
}

void FolderPhotoAlbum::write(const Image& picture, PhotoAlbumCompletion completion) {
  Result<fs::path> saved = writeNow(picture);
  // Written now, reported later, so callers hear the result only after write has returned.
  queue_.runNextTurn([completion = std::move(completion), saved = std::move(saved)] {
    if (completion) completion(saved);
  });
}

}  // namespace quorlith
