#pragma once
// Reading files that came from elsewhere (project folders, premade or copied projects, picked
// photos) without trusting them. A file is opened without following a symbolic link in its last
// name, without blocking (a FIFO or device would otherwise hang the reader), and is read only
// when the open descriptor is a regular file no larger than the caller's cap; then it is read in
// one go. Paths reach the system as the bytes they hold, so names that are not UTF-8 work.
//
//   Result<std::optional<std::vector<uint8_t>>> title = readFileIfPresent(folder / "title.txt", 64 << 10);
//   Result<OpenFile> photo = OpenFile::open(path, LinkPolicy::Follow);  // a file the user named

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/result/result.h"

namespace quorlith {

// Files inside a project are never read through a link; a path a person typed may be one.
enum class LinkPolicy { Refuse, Follow };

// An open regular file, closed when the object goes away.
class OpenFile {
 public:
  // An error names the problem: no such file, a link, a folder, a FIFO or device, or the system's reason.
  static Result<OpenFile> open(const std::filesystem::path& path, LinkPolicy links = LinkPolicy::Refuse);
  // Nothing when no entry has that name; everything else as open().
  static Result<std::optional<OpenFile>> openIfPresent(const std::filesystem::path& path,
                                                       LinkPolicy links = LinkPolicy::Refuse);

  OpenFile(OpenFile&& other) noexcept;
  OpenFile& operator=(OpenFile&& other) noexcept;
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  ~OpenFile();

  int descriptor() const { return fd_; }
  uint64_t size() const { return size_; }  // as the open descriptor reported it
  const std::filesystem::path& path() const { return path_; }

  // The whole file; an error when it holds more than `maxBytes` or a read fails.
  Result<std::vector<uint8_t>> readAll(size_t maxBytes);

 private:
  OpenFile(int fd, uint64_t size, std::filesystem::path path) : fd_(fd), size_(size), path_(std::move(path)) {}
  int fd_ = -1;
  uint64_t size_ = 0;
  std::filesystem::path path_;
};

// The whole file, read safely as above; a missing file is an error.
Result<std::vector<uint8_t>> readWholeFile(const std::filesystem::path& path, size_t maxBytes,
                                           LinkPolicy links = LinkPolicy::Refuse);
// The same, with nothing for a missing file.
Result<std::optional<std::vector<uint8_t>>> readFileIfPresent(const std::filesystem::path& path, size_t maxBytes,
                                                              LinkPolicy links = LinkPolicy::Refuse);

// Byte counts as people read them ("64 KiB", "256 MiB", "1234 bytes").
std::string byteCountText(uint64_t bytes);

}  // namespace quorlith
