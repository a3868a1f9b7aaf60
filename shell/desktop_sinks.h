#pragma once
// The desktop's sinks behind the share sheet and the PDF menu: Qt's save dialog, the system
// clipboard, and the desktop's handler for a file's type (QDesktopServices, which starts the
// handler directly, with no shell between).
//
//   shell::QtSaveFileChooser chooser;  chooser.setParent(&window);
//   DesktopSinks sinks{chooser, clipboard, launcher};

#include <QWidget>
#include <QPointer>

#include "platform/ui/desktop_sinks.h"

namespace quorlith::shell {

// A save dialog in the user's Pictures folder (Documents for other files) with the suggested
// name filled in; it does not block the window's main queue while it shows.
class QtSaveFileChooser final : public SaveFileChooser {
 public:
  void setParent(QWidget* parent) { parent_ = parent; }
  void choose(SaveFileRequest request, std::function<void(std::optional<std::filesystem::path>)> done) override;

 private:
  QPointer<QWidget> parent_;
};

// Puts a picture on the system clipboard, as the share sheet's Copy and the editor's Ctrl+C do.
Result<void> copyPictureToSystemClipboard(const Image& picture);

class QtClipboard final : public Clipboard {
 public:
  Result<void> setImage(const Image& picture) override;
  Result<void> setText(const std::string& text) override;
};

class QtFileLauncher final : public FileLauncher {
 public:
  Result<void> open(const std::filesystem::path& file) override;
};

}  // namespace quorlith::shell
