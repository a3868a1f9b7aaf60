/*
 * Takes an exclusive, non-blocking flock on the app home's lock file and ties it to the object's
 * descriptor. take() gives a held lock, a not-held one (descriptor -1) when another process holds
 * it, or an error. Moves leave -1 behind, so only one object ever closes the descriptor.
 */
#include "cli/app_home_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/instance/single_instance.h"

namespace quorlith::cli {

Result<AppHomeLock> AppHomeLock::take(const std::filesystem::path& appHome) {
  const std::filesystem::path file = appHome / SingleInstance::kLockName;
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return Error{"cannot open " + file.string() + ": " + std::strerror(errno)};
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return AppHomeLock(fd);
  const int reason = errno;
  ::close(fd);
  // EWOULDBLOCK means someone else holds the lock; the descriptor is already closed, so a not-held
  // lock owns nothing.
  if (reason == EWOULDBLOCK) return AppHomeLock(-1);
  return Error{"cannot lock " + file.string() + ": " + std::strerror(reason)};
}

AppHomeLock::AppHomeLock(AppHomeLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

AppHomeLock& AppHomeLock::operator=(AppHomeLock&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

AppHomeLock::~AppHomeLock() {
  if (fd_ >= 0) ::close(fd_);  // closing the only descriptor releases the lock
}

}  // namespace quorlith::cli
