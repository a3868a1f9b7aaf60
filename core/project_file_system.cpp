/*
 * Performs the checked file operations of a save with std::filesystem and POSIX calls, turning
 * each failure into an Error that names the operation and the entry's file name. The standard
 * instance holds no state, so one shared object serves every caller. entryExists and
 * isRealDirectory inspect the entry itself and never look through a link.
 */
#include "core/project_file_system.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/files/file_writer.h"

namespace quorlith {
namespace fs = std::filesystem;
namespace {

// Only the last path component goes into the message, for example: could not write "title.txt": No
// space left on device.
Error failure(const std::string& doing, const fs::path& path, const std::string& reason) {
  return Error{"could not " + doing + " \"" + path.filename().string() + "\": " + reason};
}

}  // namespace

ProjectFileSystem& ProjectFileSystem::standard() {
  static ProjectFileSystem instance;  // stateless
  return instance;
}

Result<void> ProjectFileSystem::writeFile(const fs::path& file, std::span<const uint8_t> bytes) {
  // The helper returns an errno value, and 0 on success.
  if (int error = writeFileAtomicallyWithErrno(file, bytes)) return failure("write", file, std::strerror(error));
  return {};
}

Result<void> ProjectFileSystem::createDirectories(const fs::path& folder) {
  std::error_code error;
  fs::create_directories(folder, error);
  if (error) return failure("create the folder", folder, error.message());
  // create_directories reports no error when a link to a folder is already at the path; this check
  // refuses that, because the folder must be real.
  if (!isRealDirectory(folder)) return failure("create the folder", folder, "something else is in the way");
  return {};
}

Result<void> ProjectFileSystem::rename(const fs::path& from, const fs::path& to) {
  // Checked first because rename would otherwise replace an existing file or empty folder at the
  // target.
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
  // errno is copied before close, which may change it.
  int savedErrno = errno;
  ::close(fd);
  if (result != 0) return failure("flush the folder", folder, std::strerror(savedErrno));
  return {};
}

bool entryExists(const fs::path& path) {
  std::error_code error;
  // symlink_status does not follow a link, so a broken link still counts; an error reading the
  // status counts as absent.
  return fs::symlink_status(path, error).type() != fs::file_type::not_found && !error;
}

bool isRealDirectory(const fs::path& path) {
  std::error_code error;
  // On error the status type is none, so an unreadable path is not a directory.
  return fs::symlink_status(path, error).type() == fs::file_type::directory;
}

}  // namespace quorlith
