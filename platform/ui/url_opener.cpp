/*
 * A test opener that decides by scheme alone, records each request and calls the completion
 * synchronously.
 */
#include "platform/ui/url_opener.h"

#include "platform/log/log.h"

namespace quorlith {

bool RecordingUrlOpener::canOpen(std::string_view url) const {
  // A URL without a colon, or one starting with a colon, has no scheme and never opens; scheme
  // matching is case-sensitive.
  const auto colon = url.find(':');
  return colon != std::string_view::npos && colon > 0 && schemes_.count(url.substr(0, colon)) > 0;
}

void RecordingUrlOpener::open(std::string url, std::function<void(bool opened)> completion) {
  const bool opened = canOpen(url);
  diagnostic((opened ? "opened URL " : "no app for URL ") + url);
  requested_.push_back(url);
  if (opened) opened_.push_back(url);
  if (completion) completion(opened);
}

}  // namespace quorlith
