#include "core/project_file_system.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>
#include <string>

namespace quorlith {
namespace fs = std::filesystem;
namespace {

Error failure(const std::string& doing, const fs::path& path, const std::string& reason) {
  return Error{"could not " + doing + " \"" + path.filename().string() + "\": " + reason};
}

std::string temporaryName(const fs::path& file) {
  static thread_local std::mt19937_64 random{std::random_device{}()};
  return "." + file.filename().string() + ".saving-" + std::to_string(random() % 1000000000);
}

bool writeAll(int fd, std::span<const uint8_t> bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n == 0) errno = EIO;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

ProjectFileSystem& ProjectFileSystem::standard() {
  static ProjectFileSystem instance;  // stateless
  return instance;
}

Result<void> ProjectFileSystem::writeFile(const fs::path& file, std::span<const uint8_t> bytes) {
  const fs::path temporary = file.parent_path() / temporaryName(file);
  int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) return failure("write", file, std::strerror(errno));
  // Each step runs only when the ones before it worked; errno then tells the first failure.
  bool ok = writeAll(fd, bytes) && ::fsync(fd) == 0;
  int savedErrno = errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    savedErrno = errno;
  }
  if (ok && ::rename(temporary.c_str(), file.c_str()) != 0) {
    ok = false;
    savedErrno = errno;
  }
  if (!ok) {
    ::unlink(temporary.c_str());
    return failure("write", file, std::strerror(savedErrno));
  }
  return {};
}

Result<void> ProjectFileSystem::createDirectories(const fs::path& folder) {
  std::error_code error;
  fs::create_directories(folder, error);
  if (error) return failure("create the folder", folder, error.message());
  if (!isRealDirectory(folder)) return failure("create the folder", folder, "something else is in the way");
  return {};
}

Result<void> ProjectFileSystem::rename(const fs::path& from, const fs::path& to) {
  if (entryExists(to)) return failure("rename to", to, "it already exists");
  std::error_code error;
  fs::rename(from, to, error);
  if (error) return failure("rename", from, error.message());
  return {};
}

Result<void> ProjectFileSystem::removeTree(const fs::path& entry) {
  std::error_code error;
  // remove_all looks at entries without following links: a link inside, or the entry itself
  // being a link, is removed as a link.
  fs::remove_all(entry, error);
  if (error) return failure("remove", entry, error.message());
  return {};
}

Result<void> ProjectFileSystem::syncDirectory(const fs::path& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return failure("flush the folder", folder, std::strerror(errno));
  int result = ::fsync(fd);
  int savedErrno = errno;
  ::close(fd);
  if (result != 0) return failure("flush the folder", folder, std::strerror(savedErrno));
  return {};
}

bool entryExists(const fs::path& path) {
  std::error_code error;
  return fs::symlink_status(path, error).type() != fs::file_type::not_found && !error;
}

bool isRealDirectory(const fs::path& path) {
  std::error_code error;
  return fs::symlink_status(path, error).type() == fs::file_type::directory;
}

}  // namespace quorlith
