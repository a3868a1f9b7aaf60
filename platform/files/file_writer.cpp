#include "platform/files/file_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace quorlith {
namespace {

bool writeAll(int fd, std::span<const uint8_t> bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n == 0) errno = EIO;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

int writeFileAtomicallyWithErrno(const std::filesystem::path& file, std::span<const uint8_t> bytes) {
  // A leading dot keeps the unfinished file out of listings; mkstemp makes the name unique.
  std::string pattern = (file.parent_path() / ("." + file.filename().string() + ".XXXXXX")).string();
  int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (fd < 0) return errno;
  ::fchmod(fd, 0644);  // mkstemp makes it private; the finished file reads like any other
  // Each step runs only when the ones before it worked; errno then tells the first failure.
  bool ok = writeAll(fd, bytes) && ::fsync(fd) == 0;
  int savedErrno = errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    savedErrno = errno;
  }
  if (ok && ::rename(pattern.c_str(), file.c_str()) != 0) {
    ok = false;
    savedErrno = errno;
  }
  if (ok) return 0;
  ::unlink(pattern.c_str());
  return savedErrno;
}

Result<void> writeFileAtomically(const std::filesystem::path& file, std::span<const uint8_t> bytes) {
  if (int error = writeFileAtomicallyWithErrno(file, bytes))
    return Error{"cannot write " + file.string() + ": " + std::strerror(error)};
  return Result<void>::success();
}

}  // namespace quorlith
