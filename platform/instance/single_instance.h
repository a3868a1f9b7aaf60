#pragma once
// SingleInstance: one running app per app home. The running app holds a lock file in the app home
// and listens on a datagram socket beside it ("instance.sock", readable and writable by the user
// alone). A second start asking for an action hands the action's name to the running app and
// ends; the running app reads it when its descriptor becomes readable. The lock dies with its
// process, so a socket left by a crashed app is known to be stale and is replaced.
//
//   InstanceClaim claim = SingleInstance::claim(Paths::appHome(), names).value();
//   if (!claim.instance) SingleInstance::handOver(Paths::appHome(), "FlyerPortrait", names);
//   watch(claim.instance->fileDescriptor(), [&] { for (auto& a : claim.instance->readPendingActions()) run(a); });
//
// Messages are one line each, the action's name; only the names given as accepted ones are
// passed on, anything else (unknown names, several lines, oversized messages) is dropped with a
// diagnostic. Nothing here blocks the running app: its socket never waits.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/result/result.h"

namespace quorlith {

class SingleInstance;

struct InstanceClaim {
  // Null when another process is the running app of this app home.
  std::unique_ptr<SingleInstance> instance;
};

enum class HandOver { Delivered, NoRunningInstance };

class SingleInstance {
 public:
  static constexpr std::string_view kSocketName = "instance.sock";
  static constexpr std::string_view kLockName = "instance.lock";
  static constexpr std::size_t kLongestAction = 64;

  // Becomes the running app of `appHome` (created when missing) unless another process is.
  static Result<InstanceClaim> claim(const std::filesystem::path& appHome,
                                     std::vector<std::string> acceptedActions);
  // From a second start: gives `action` to the running app. NoRunningInstance when none runs (the
  // caller then starts the app itself); an error for an action not accepted or a socket that
  // does not answer.
  static Result<HandOver> handOver(const std::filesystem::path& appHome, std::string_view action,
                                   const std::vector<std::string>& acceptedActions);

  ~SingleInstance();  // removes the socket and releases the lock
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  // Readable (poll/select, a socket notifier) when actions are waiting.
  int fileDescriptor() const { return socket_; }
  // The accepted actions received since the last call, oldest first; never waits.
  std::vector<std::string> readPendingActions();
  const std::filesystem::path& socketPath() const { return socketPath_; }

 private:
  SingleInstance(int lock, int socket, std::filesystem::path socketPath, std::vector<std::string> accepted);

  int lock_ = -1;
  int socket_ = -1;
  std::filesystem::path socketPath_;
  std::vector<std::string> accepted_;
};

}  // namespace quorlith
