/*
 * Makes one process the running app of an app home and lets later starts pass it action names.
 * claim takes an exclusive flock on the lock file, then binds a nonblocking datagram socket under
 * a per-process name, restricts it to mode 0600 and renames it over the shared socket path.
 * handOver probes that same lock: if it can be taken, nothing runs; otherwise it sends one
 * newline-ended name to the socket. The running instance drains its socket with readPendingActions
 * and keeps only the names it was given as accepted. The lock is held for the instance's whole
 * life, and the socket path is removed before the lock is let go.
 */
#include "platform/instance/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>
#include <utility>

#include "platform/log/log.h"

namespace quorlith {
namespace fs = std::filesystem;

namespace {

// Reads errno at call time, so call it before anything else can change errno.
std::string systemError(const std::string& what) { return what + ": " + std::strerror(errno); }

// Closes the descriptor it owns when it goes out of scope, so every early return in claim and
// handOver closes what was opened (and releases a flock on it).
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd = -1) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }
  // Gives up ownership without closing, for handing the descriptor to a SingleInstance.
  int release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

// sun_path must hold the text plus its terminating NUL, so a path of sizeof(sun_path) bytes or
// more is refused.
Result<sockaddr_un> socketAddress(const fs::path& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string text = path.string();
  if (text.size() >= sizeof(address.sun_path))
    return Error{"the app home's path is too long for the instance socket (" + std::to_string(text.size()) +
                 " bytes, at most " + std::to_string(sizeof(address.sun_path) - 1) + "): " + text};
  std::memcpy(address.sun_path, text.c_str(), text.size() + 1);
  return address;
}

// Only exact, whole-name matches count.
bool isAccepted(std::string_view name, const std::vector<std::string>& accepted) {
  return std::find(accepted.begin(), accepted.end(), name) != accepted.end();
}

// An outside name quoted for a message, or left out when it would garble a terminal.
std::string quoted(std::string_view name) {
  // Only printable ASCII (0x20 to 0x7e) of at most kLongestAction bytes is echoed; a name with a
  // newline or a control byte gets the fixed placeholder.
  const bool printable = name.size() <= SingleInstance::kLongestAction &&
                         std::all_of(name.begin(), name.end(), [](unsigned char c) { return c >= 0x20 && c < 0x7f; });
  return printable ? "\"" + std::string(name) + "\"" : std::string("(unprintable or too long)");
}

std::string acceptedList(const std::vector<std::string>& accepted) {
  std::string list;
  for (const std::string& name : accepted) list += (list.empty() ? "" : ", ") + name;
  return list;
}

// The lock file open (created when missing), or an error.
Result<int> openLock(const fs::path& file) {
  // O_NOFOLLOW makes the open fail when the lock path is a symlink; mode 0600 applies only when
  // the file is created.
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return Error{systemError("cannot open " + file.string())};
  return fd;
}

}  // namespace

SingleInstance::SingleInstance(int lock, int socket, fs::path socketPath, std::vector<std::string> accepted)
    : lock_(lock), socket_(socket), socketPath_(std::move(socketPath)), accepted_(std::move(accepted)) {}

// The socket path is removed while the lock is still held: a new claimant cannot have renamed its
// own socket into place yet, so this never deletes a successor's socket.
SingleInstance::~SingleInstance() {
  std::error_code ec;
  fs::remove(socketPath_, ec);
  if (socket_ >= 0) ::close(socket_);
  if (lock_ >= 0) ::close(lock_);  // closing the only descriptor releases the lock
}

Result<InstanceClaim> SingleInstance::claim(const fs::path& appHome, std::vector<std::string> acceptedActions) {
  std::error_code ec;
  fs::create_directories(appHome, ec);
  if (ec) return Error{"cannot create the app home " + appHome.string() + ": " + ec.message()};

  Result<int> opened = openLock(appHome / kLockName);
  if (!opened) return opened.error();
  FileDescriptor lock(*opened);
  // EWOULDBLOCK means another process holds the lock; any other failure is reported as an error.
  if (::flock(lock.get(), LOCK_EX | LOCK_NB) != 0) {
    // An empty claim (null instance) tells the caller to hand its action over instead.
    if (errno == EWOULDBLOCK) return InstanceClaim{};
    return Error{systemError("cannot lock " + (appHome / kLockName).string())};
  }

  const fs::path socketPath = appHome / kSocketName;
  // Bound under a private name, made the user's alone, then renamed into place: no one else can
  // ever reach it, and the rename replaces a socket left by a crashed app in one step.
  const fs::path staging = appHome / (std::string(kSocketName) + "." + std::to_string(::getpid()));
  // Checked only for its length; the staging address, which is longer, is the one bound below.
  Result<sockaddr_un> address = socketAddress(socketPath);
  if (!address) return address.error();
  address = socketAddress(staging);
  if (!address) return address.error();

  // Nonblocking, so a read by the running app never waits even without MSG_DONTWAIT.
  FileDescriptor socket(::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
  if (socket.get() < 0) return Error{systemError("cannot make the instance socket")};
  ::unlink(staging.c_str());
  // The stale staging file, for example one left by an earlier process with the same pid, is
  // unlinked just before so that bind does not fail with EADDRINUSE.
  if (::bind(socket.get(), reinterpret_cast<const sockaddr*>(&*address), sizeof(sockaddr_un)) != 0)
    return Error{systemError("cannot bind " + staging.string())};
  // The socket is still under its private name here, so no other process can send to it before it
  // is restricted.
  if (::chmod(staging.c_str(), 0600) != 0) {
    ::unlink(staging.c_str());
    return Error{systemError("cannot restrict " + staging.string())};
  }
  struct stat old{};
  // lstat looks at the path itself, not a symlink's target; rename cannot put a socket over a
  // directory, hence the clearer error.
  if (::lstat(socketPath.c_str(), &old) == 0) {
    if (S_ISDIR(old.st_mode)) {
      ::unlink(staging.c_str());
      return Error{socketPath.string() + " is a folder; the instance socket cannot take its place"};
    }
    diagnostic("an instance socket left by an app that did not end cleanly is replaced: " + socketPath.string());
  }
  if (::rename(staging.c_str(), socketPath.c_str()) != 0) {
    const std::string reason = systemError("cannot put the instance socket in place at " + socketPath.string());
    ::unlink(staging.c_str());
    return Error{reason};
  }
  // Only after every step has succeeded do the lock and the socket leave their guards.
  return InstanceClaim{std::unique_ptr<SingleInstance>(
      new SingleInstance(lock.release(), socket.release(), socketPath, std::move(acceptedActions)))};
}

Result<HandOver> SingleInstance::handOver(const fs::path& appHome, std::string_view action,
                                          const std::vector<std::string>& acceptedActions) {
  if (!isAccepted(action, acceptedActions))
    return Error{"unknown action " + quoted(action) + " (known: " + acceptedList(acceptedActions) + ")"};

  // Whoever holds the lock is the running app; a lock we can take means none runs.
  std::error_code ec;
  // Checking for the file first avoids creating a lock file, through O_CREAT, when no app has ever
  // run here.
  if (!fs::exists(appHome / kLockName, ec)) return HandOver::NoRunningInstance;
  Result<int> opened = openLock(appHome / kLockName);
  if (!opened) return opened.error();
  FileDescriptor lock(*opened);
  // Taking the lock proves no one holds it; it is released again when lock goes out of scope.
  if (::flock(lock.get(), LOCK_EX | LOCK_NB) == 0) return HandOver::NoRunningInstance;
  if (errno != EWOULDBLOCK) return Error{systemError("cannot check the lock " + (appHome / kLockName).string())};

  Result<sockaddr_un> address = socketAddress(appHome / kSocketName);
  if (!address) return address.error();
  // This sending socket is left blocking.
  FileDescriptor socket(::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0));
  if (socket.get() < 0) return Error{systemError("cannot make a socket")};
  const std::string message = std::string(action) + "\n";
  // The running app may have taken the lock a moment before its socket is in place, or be too
  // busy to have read earlier messages: try for two seconds.
  constexpr auto kPatience = std::chrono::seconds(2);
  const auto giveUp = std::chrono::steady_clock::now() + kPatience;
  for (;;) {
    // MSG_NOSIGNAL keeps a failed send from raising SIGPIPE.
    const ssize_t sent = ::sendto(socket.get(), message.data(), message.size(), MSG_NOSIGNAL,
                                  reinterpret_cast<const sockaddr*>(&*address), sizeof(sockaddr_un));
    if (sent == static_cast<ssize_t>(message.size())) return HandOver::Delivered;
    // ENOENT: the socket is not renamed into place yet; ECONNREFUSED: nothing is bound at the
    // path; EAGAIN: the receiver's queue is full. Any other failure, or a short send, ends at
    // once.
    const bool worthWaiting = sent < 0 && (errno == ENOENT || errno == ECONNREFUSED || errno == EAGAIN);
    if (!worthWaiting || std::chrono::steady_clock::now() >= giveUp)
      return Error{systemError("the running app does not answer at " + (appHome / kSocketName).string())};
    // Retrying every 50 ms within the 2-second limit gives about 40 attempts.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

std::vector<std::string> SingleInstance::readPendingActions() {
  std::vector<std::string> actions;
  std::array<char, kLongestAction + 2> buffer{};
  for (;;) {
    // MSG_TRUNC makes recv return the datagram's full length even when it is cut to the buffer,
    // which is what exposes oversized messages.
    const ssize_t length = ::recv(socket_, buffer.data(), buffer.size(), MSG_DONTWAIT | MSG_TRUNC);
    if (length < 0) {
      if (errno == EINTR) continue;
      if (errno != EAGAIN && errno != EWOULDBLOCK) diagnostic(systemError("instance socket"));
      break;
    }
    // The buffer holds kLongestAction + 2 bytes (66), so any longer message is dropped whole
    // rather than read as a cut-off name.
    if (static_cast<std::size_t>(length) > buffer.size()) {
      diagnostic("an oversized message to the running app is ignored");
      continue;
    }
    std::string_view message(buffer.data(), static_cast<std::size_t>(length));
    // One trailing newline is stripped, so "Open\n" becomes "Open". "a\nb\n" becomes "a\nb", which
    // matches no accepted name and is dropped.
    if (!message.empty() && message.back() == '\n') message.remove_suffix(1);
    if (!isAccepted(message, accepted_)) {
      diagnostic("a message to the running app is ignored: unknown action " + quoted(message));
      continue;
    }
    actions.emplace_back(message);
  }
  return actions;
}

}  // namespace quorlith
