#pragma once
// The developer log. Lines written with diagnostic() are never shown to the user: they go to
// standard error when verbose logging is on, and to a capture buffer when a test asks for it.
//
//   diagnostic("filteredImage is nil !!!");
//   LogCapture capture; ...; EXPECT_TRUE(capture.contains("nil"));

#include <string>
#include <string_view>
#include <vector>

namespace quorlith {

void diagnostic(std::string_view line);

// Verbose logging copies every diagnostic line to standard error ($QUORLITH_VERBOSE=1 turns it on).
void setVerboseLogging(bool on);
bool verboseLogging();

// While alive, records every diagnostic line (captures nest; the innermost one records).
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<std::string>& lines() const { return lines_; }
  bool contains(std::string_view fragment) const;

 private:
  friend void diagnostic(std::string_view line);
  std::vector<std::string> lines_;
  LogCapture* outer_;
};

}  // namespace quorlith
