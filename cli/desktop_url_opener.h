#pragma once
// DesktopUrlOpener: hands web and mail links to the desktop's default handler. Links come from
// configuration and screens, so only the "http", "https" and "mailto" schemes are opened; any
// other (a file, a program's own scheme) is refused and logged.
//
//   DesktopUrlOpener urls;   urls.open("https://example.org/apps", [](bool opened) { … });

#include "platform/ui/url_opener.h"

namespace quorlith::cli {

class DesktopUrlOpener final : public UrlOpener {
 public:
  bool canOpen(std::string_view url) const override;
  void open(std::string url, std::function<void(bool opened)> completion = {}) override;
};

}  // namespace quorlith::cli
