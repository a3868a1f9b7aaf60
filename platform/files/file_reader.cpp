/*
 * Opens a path read-only without blocking, refuses anything that is not a regular file, and wraps
 * the descriptor in a move-only OpenFile that closes it on destruction. openIfPresent is the base:
 * open and the two free read functions build on it, turning a missing entry into an error or into
 * an empty optional. readAll reads the whole file with pread under a byte cap, growing its buffer
 * when the file is larger than fstat said. byteCountText words sizes for the error messages.
 */
#include "platform/files/file_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

namespace quorlith {
namespace {

std::string kindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder, not a file";
  if (S_ISFIFO(mode)) return "a FIFO, not a file";
  if (S_ISSOCK(mode)) return "a socket, not a file";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device, not a file";
  return "not a regular file";
}

Error failure(const std::filesystem::path& path, const std::string& reason) { return Error{path.string() + ": " + reason}; }

// ENOTDIR counts as missing too: for a/b where a is a plain file there is no entry b.
bool meansMissing(int error) { return error == ENOENT || error == ENOTDIR; }

}  // namespace

Result<std::optional<OpenFile>> OpenFile::openIfPresent(const std::filesystem::path& path, LinkPolicy links) {
  // Non-blocking so that opening a FIFO returns at once; the type check below then refuses it.
  int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
  // With O_NOFOLLOW, a link as the last component makes open fail with ELOOP, which gets its own
  // message below.
  if (links == LinkPolicy::Refuse) flags |= O_NOFOLLOW;
  int fd;
  // Retried when a signal interrupts open, so EINTR never becomes an error.
  do {
    fd = ::open(path.c_str(), flags);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    const int error = errno;
    if (meansMissing(error)) return std::optional<OpenFile>();
    if (error == ELOOP && links == LinkPolicy::Refuse) return failure(path, "a symbolic link, which is not followed");
    return failure(path, std::strerror(error));
  }
  struct stat info {};
  // errno is copied before close, because close may change it.
  if (::fstat(fd, &info) != 0) {
    const int error = errno;
    ::close(fd);
    return failure(path, std::strerror(error));
  }
  // The type is checked on the open descriptor, not the path, so the entry cannot change between
  // the check and the reads.
  if (!S_ISREG(info.st_mode)) {
    ::close(fd);
    return failure(path, kindOf(info.st_mode));
  }
  return std::optional<OpenFile>(OpenFile(fd, static_cast<uint64_t>(info.st_size), path));
}

Result<OpenFile> OpenFile::open(const std::filesystem::path& path, LinkPolicy links) {
  Result<std::optional<OpenFile>> opened = openIfPresent(path, links);
  if (!opened) return opened.error();
  if (!*opened) return failure(path, "no such file");
  return std::move(**opened);
}

// The moved-from object gets fd -1, so its destructor closes nothing.
OpenFile::OpenFile(OpenFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), size_(other.size_), path_(std::move(other.path_)) {}

OpenFile& OpenFile::operator=(OpenFile&& other) noexcept {
  // A self-move does nothing; otherwise the old descriptor is closed before the new one is taken
  // over.
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
    size_ = other.size_;
    path_ = std::move(other.path_);
  }
  return *this;
}

OpenFile::~OpenFile() {
  if (fd_ >= 0) ::close(fd_);
}

Result<std::vector<uint8_t>> OpenFile::readAll(size_t maxBytes) {
  const auto tooLarge = [&](uint64_t size) {
    return failure(path_, "too large (" + byteCountText(size) + "; the limit is " + byteCountText(maxBytes) + ")");
  };
  if (size_ > maxBytes) return tooLarge(size_);
  // One byte more than the size fstat gave shows a file that grew since; it is still capped.
  std::vector<uint8_t> bytes(static_cast<size_t>(size_) + 1);
  size_t got = 0;
  while (true) {
    // A full buffer means the file holds at least that many bytes. Past the cap it fails;
    // otherwise the buffer doubles, up to maxBytes + 1. For size 10 and cap 100 the buffer grows
    // 11, 22, 44, 88, 101.
    if (got == bytes.size()) {
      if (bytes.size() > maxBytes) return tooLarge(bytes.size());
      bytes.resize(std::min<size_t>(bytes.size() * 2, maxBytes + 1));
    }
    // pread at offset got reads from the start whatever the descriptor's position; a return of 0
    // is end of file.
    const ssize_t n = ::pread(fd_, bytes.data() + got, bytes.size() - got, static_cast<off_t>(got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return failure(path_, std::string("cannot read (") + std::strerror(errno) + ")");
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  if (got > maxBytes) return tooLarge(got);
  bytes.resize(got);
  return bytes;
}

Result<std::optional<std::vector<uint8_t>>> readFileIfPresent(const std::filesystem::path& path, size_t maxBytes,
                                                              LinkPolicy links) {
  Result<std::optional<OpenFile>> file = OpenFile::openIfPresent(path, links);
  if (!file) return file.error();
  if (!*file) return std::optional<std::vector<uint8_t>>();
  Result<std::vector<uint8_t>> bytes = (*file)->readAll(maxBytes);
  if (!bytes) return bytes.error();
  return std::optional<std::vector<uint8_t>>(std::move(*bytes));
}

Result<std::vector<uint8_t>> readWholeFile(const std::filesystem::path& path, size_t maxBytes, LinkPolicy links) {
  Result<OpenFile> file = OpenFile::open(path, links);
  if (!file) return file.error();
  return file->readAll(maxBytes);
}

std::string byteCountText(uint64_t bytes) {
  // Uses the largest unit that divides exactly: 65536 gives "64 KiB", 1536 gives "1536 bytes".
  if (bytes >= (uint64_t{1} << 20) && bytes % (uint64_t{1} << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
  if (bytes >= 1024 && bytes % 1024 == 0) return std::to_string(bytes >> 10) + " KiB";
  return std::to_string(bytes) + " bytes";
}

}  // namespace quorlith
