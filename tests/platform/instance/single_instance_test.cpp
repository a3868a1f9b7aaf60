/*
 * Exercises SingleInstance for one app home. The first claim gets an instance that owns a Unix
 * datagram socket, and any later claim succeeds but holds no instance. handOver sends a known
 * action name to that socket, and the running instance drains queued names through
 * readPendingActions, with its descriptor pollable for readiness. The tests also cover a socket
 * left behind by a crash, refusal of unknown names before sending, filtering of arbitrary
 * datagrams, and a clear error when the socket path would be too long.
 */
#include "platform/instance/single_instance.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <fstream>

#include "tests/support/temp_dir.h"

namespace quorlith {
namespace {
namespace fs = std::filesystem;
using testing::TempDir;

const std::vector<std::string> kActions = {"FlyerPortrait", "FlyerLandscape", "NewProjectBox"};

bool readable(int fd) {
  pollfd entry{fd, POLLIN, 0};
  // A timeout of 0 makes poll return at once, so this reports whether a datagram is already queued
  // without blocking.
  return ::poll(&entry, 1, 0) == 1 && (entry.revents & POLLIN);
}

sockaddr_un addressOf(const fs::path& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // Copying at most size - 1 bytes keeps the last byte as the zero from the `{}` initialisation,
  // so an overlong path is cut off but still terminated.
  std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
  return address;
}

// A message as any local program could send it, bypassing handOver's own checks.
void sendRaw(const fs::path& socketPath, const std::string& message) {
  // With datagrams, each sendto arrives as one separate message, which is how the running instance
  // sees it.
  const int fd = ::socket(AF_UNIX, SOCK_DGRAM, 0);
  ASSERT_GE(fd, 0);
  const sockaddr_un address = addressOf(socketPath);
  // The full length must be sent in one datagram.
  EXPECT_EQ(::sendto(fd, message.data(), message.size(), 0, reinterpret_cast<const sockaddr*>(&address), sizeof address),
            static_cast<ssize_t>(message.size()));
  ::close(fd);
}

TEST(SingleInstance, TheFirstClaimsAndASecondHandsItsActionOver) {
  TempDir home;
  Result<InstanceClaim> first = SingleInstance::claim(home.path() / "app", kActions);
  ASSERT_TRUE(first) << first.error().message;
  ASSERT_TRUE(first->instance);
  SingleInstance& running = *first->instance;
  struct stat info{};
  ASSERT_EQ(::stat(running.socketPath().c_str(), &info), 0);
  EXPECT_TRUE(S_ISSOCK(info.st_mode));
  // Only the owner may connect to the socket.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_FALSE(readable(running.fileDescriptor()));

  Result<InstanceClaim> second = SingleInstance::claim(home.path() / "app", kActions);
  ASSERT_TRUE(second) << second.error().message;
  // The second claim is a success without an instance, not an error.
  EXPECT_FALSE(second->instance) << "another process of this home is the running app";

  for (const char* action : {"FlyerLandscape", "NewProjectBox"}) {
    Result<HandOver> handed = SingleInstance::handOver(home.path() / "app", action, kActions);
    ASSERT_TRUE(handed) << handed.error().message;
    EXPECT_EQ(*handed, HandOver::Delivered);
  }
  EXPECT_TRUE(readable(running.fileDescriptor()));
  // The two datagrams are drained in the order they were sent, and a second read finds the queue
  // empty.
  EXPECT_EQ(running.readPendingActions(), (std::vector<std::string>{"FlyerLandscape", "NewProjectBox"}));
  EXPECT_TRUE(running.readPendingActions().empty());
  EXPECT_FALSE(readable(running.fileDescriptor()));
}

TEST(SingleInstance, WithoutARunningAppTheCallerStartsItself) {
  TempDir home;
  // With nothing claimed, handOver returns NoRunningInstance rather than an error, so the caller
  // knows to start the app itself.
  Result<HandOver> none = SingleInstance::handOver(home.path(), "FlyerPortrait", kActions);
  ASSERT_TRUE(none) << none.error().message;
  EXPECT_EQ(*none, HandOver::NoRunningInstance);

  fs::path socketPath;
  {
    // The claim lives only inside this block, and destroying it must delete the socket file.
    InstanceClaim claim = SingleInstance::claim(home.path(), kActions).value();
    ASSERT_TRUE(claim.instance);
    socketPath = claim.instance->socketPath();
  }
  EXPECT_FALSE(fs::exists(socketPath)) << "an app that ends removes its socket";
  EXPECT_EQ(SingleInstance::handOver(home.path(), "FlyerPortrait", kActions).value(), HandOver::NoRunningInstance);
  EXPECT_TRUE(SingleInstance::claim(home.path(), kActions).value().instance) << "the home is free again";
}

TEST(SingleInstance, ASocketLeftByACrashedAppIsReplaced) {
  TempDir home;
  const fs::path socketPath = home.path() / "instance.sock";
  // What a crash leaves: a bound socket nobody reads, and an unlocked lock file.
  const int stale = ::socket(AF_UNIX, SOCK_DGRAM, 0);
  const sockaddr_un address = addressOf(socketPath);
  // bind creates the socket file, and closing the descriptor leaves that file behind with nobody
  // reading it.
  ASSERT_EQ(::bind(stale, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  ::close(stale);
  std::ofstream(home.path() / "instance.lock") << "";

  Result<InstanceClaim> claim = SingleInstance::claim(home.path(), kActions);
  ASSERT_TRUE(claim) << claim.error().message;
  ASSERT_TRUE(claim->instance);
  // Delivery to the new instance shows that the claim took over the stale path.
  ASSERT_EQ(SingleInstance::handOver(home.path(), "FlyerPortrait", kActions).value(), HandOver::Delivered);
  EXPECT_EQ(claim->instance->readPendingActions(), std::vector<std::string>{"FlyerPortrait"});
}

TEST(SingleInstance, OnlyAcceptedActionsGetThrough) {
  TempDir home;
  InstanceClaim claim = SingleInstance::claim(home.path(), kActions).value();
  ASSERT_TRUE(claim.instance);

  // Differences in case, an embedded newline, an empty name and a trailing space are each refused.
  for (const std::string bad : {"Delete", "flyerportrait", "FlyerPortrait\nNewProjectBox", "", "FlyerPortrait "}) {
    Result<HandOver> handed = SingleInstance::handOver(home.path(), bad, kActions);
    EXPECT_FALSE(handed) << bad;
    if (!handed) {
      EXPECT_NE(handed.error().message.find("unknown action"), std::string::npos);
    }
  }
  EXPECT_FALSE(readable(claim.instance->fileDescriptor())) << "refused before anything is sent";

  // Other local programs may write anything to the socket.
  for (const std::string& raw : {std::string("rm -rf ~\n"), std::string("FlyerPortrait\nNewProjectBox\n"),
                                 std::string(10000, 'A'), std::string("\n"), std::string("NewProjectBox\n\n"),
                                 std::string("FlyerLandscape")})
    sendRaw(claim.instance->socketPath(), raw);
  // A datagram counts only when it is exactly one listed name. A second name, a blank line, an
  // extra newline, an unknown word or a long run of bytes discards it.
  EXPECT_EQ(claim.instance->readPendingActions(), std::vector<std::string>{"FlyerLandscape"})
      << "a name with or without its newline, nothing else";
}

TEST(SingleInstance, AnAppHomeTooDeepForASocketIsAClearError) {
  TempDir home;
  // A 120-character component on top of the temporary directory is longer than a Unix socket path
  // can hold. The claim must refuse with "too long" instead of truncating the path.
  const fs::path deep = home.path() / std::string(120, 'd');
  Result<InstanceClaim> claim = SingleInstance::claim(deep, kActions);
  ASSERT_FALSE(claim);
  EXPECT_NE(claim.error().message.find("too long"), std::string::npos) << claim.error().message;
}

}  // namespace
}  // namespace quorlith
