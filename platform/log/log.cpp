#include "platform/log/log.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace quorlith {
namespace {

// The log is the one piece of process-wide state besides the main queue; everything runs on
// the main thread, so no lock is needed.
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
  if (innermostCapture) innermostCapture->lines_.emplace_back(line);
  if (verboseFlag()) std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

void setVerboseLogging(bool on) { verboseFlag() = on; }
bool verboseLogging() { return verboseFlag(); }

LogCapture::LogCapture() : outer_(innermostCapture) { innermostCapture = this; }
LogCapture::~LogCapture() { innermostCapture = outer_; }

bool LogCapture::contains(std::string_view fragment) const {
  for (const auto& line : lines_)
    if (line.find(fragment) != std::string::npos) return true;
  return false;
}

}  // namespace quorlith
