/*
 * Opens a link with the desktop's default handler only when canOpen accepts it: the text must
 * parse in Qt's strict mode, and its lower-cased scheme must be http, https or mailto.
 */
#include "cli/desktop_url_opener.h"

#include <QDesktopServices>
#include <QUrl>

#include "platform/log/log.h"

namespace quorlith::cli {

bool DesktopUrlOpener::canOpen(std::string_view url) const {
  const QUrl parsed(QString::fromUtf8(url.data(), static_cast<qsizetype>(url.size())), QUrl::StrictMode);
  const QString scheme = parsed.scheme().toLower();
  return parsed.isValid() && (scheme == "http" || scheme == "https" || scheme == "mailto");
}

void DesktopUrlOpener::open(std::string url, std::function<void(bool opened)> completion) {
  bool opened = false;
  if (canOpen(url))
    opened = QDesktopServices::openUrl(QUrl(QString::fromStdString(url), QUrl::StrictMode));
  else
    diagnostic("not opening \"" + url + "\": only web and mail links are opened");
  // Runs before open returns, and reports false for a refused link as well.
  if (completion) completion(opened);
}

}  // namespace quorlith::cli
