#pragma once
// AppHomeLock: the lock that the running app holds on its app home (SingleInstance's lock file),
// taken without waiting by a headless command that would write into the home. While a window
// holds it the command must not write there: the window may be saving a project at that moment.
// Only the lock is taken, never the instance socket, so quick actions still reach a window.
//
//   Result<AppHomeLock> lock = AppHomeLock::take(Paths::appHome());
//   if (lock && lock->held()) settleInterruptedSaves(); else lookOnly();

#include <filesystem>

#include "platform/result/result.h"

namespace quorlith::cli {

class AppHomeLock {
 public:
  // Held: this process has the lock until the object goes. Not held: a running app has it. An
  // error when the lock file cannot be opened or locked at all.
  static Result<AppHomeLock> take(const std::filesystem::path& appHome);

  AppHomeLock(AppHomeLock&& other) noexcept;
  AppHomeLock& operator=(AppHomeLock&& other) noexcept;
  AppHomeLock(const AppHomeLock&) = delete;
  AppHomeLock& operator=(const AppHomeLock&) = delete;
  ~AppHomeLock();

  bool held() const { return fd_ >= 0; }

 private:
  explicit AppHomeLock(int fd) : fd_(fd) {}
  int fd_ = -1;
};

}  // namespace quorlith::cli
