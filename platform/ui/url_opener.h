#pragma once
// Opening URLs in other apps (a social app's library link, the store page, a mail link). The
// completion says whether some app took the URL.
//
//   if (urls.canOpen("instagram://app")) urls.open(link, [](bool opened) { … });

#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace quorlith {

class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  virtual bool canOpen(std::string_view url) const = 0;
  virtual void open(std::string url, std::function<void(bool opened)> completion = {}) = 0;
};

// Records every URL asked for. Only schemes registered as installed open; "http", "https" and
// "mailto" are, the others (an app's own scheme) not until a test adds them. The completion runs
// before open() returns.
class RecordingUrlOpener final : public UrlOpener {
 public:
  void addScheme(std::string scheme) { schemes_.insert(std::move(scheme)); }
  bool canOpen(std::string_view url) const override;
  void open(std::string url, std::function<void(bool opened)> completion = {}) override;

  const std::vector<std::string>& requested() const { return requested_; }
  const std::vector<std::string>& opened() const { return opened_; }

 private:
  std::set<std::string, std::less<>> schemes_{"http", "https", "mailto"};
  std::vector<std::string> requested_;
  std::vector<std::string> opened_;
};

}  // namespace quorlith
