#include "platform/log/log.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace quorlith {
namespace {

// The log is process-wide state that workers reach too: the capture chain, its lines and the
// writes to standard error all go under this lock.
std::mutex logLock;
LogCapture* innermostCapture = nullptr;

bool& verboseFlag() {
  static bool flag = [] {
    const char* value = std::getenv("QUORLITH_VERBOSE");
    return value && *value && std::strcmp(value, "0") != 0;
  }();
  return flag;
}

}  // namespace

void diagnostic(std::string_view line) {
  const std::lock_guard lock(logLock);
  if (innermostCapture) innermostCapture->lines_.emplace_back(line);
  if (verboseFlag()) std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

void setVerboseLogging(bool on) { verboseFlag() = on; }
bool verboseLogging() { return verboseFlag(); }

LogCapture::LogCapture() {
  const std::lock_guard lock(logLock);
  outer_ = innermostCapture;
  innermostCapture = this;
}

LogCapture::~LogCapture() {
  const std::lock_guard lock(logLock);
  innermostCapture = outer_;
}

bool LogCapture::contains(std::string_view fragment) const {
  const std::lock_guard lock(logLock);
  for (const auto& line : lines_)
    if (line.find(fragment) != std::string::npos) return true;
  return false;
}

}  // namespace quorlith
