#pragma once
// The window's side of dropping and pasting pictures: files dropped on the window, Ctrl+V and
// Ctrl+C while no text is being edited (while one is, they stay the text's), and the system
// clipboard as the editor's PictureClipboard. It watches the window through an event filter and
// hands everything to the screen in view by name ("importDroppedFiles:", "pasteImage",
// "copySelectedLayer") through the window's onAction.
//
// Pictures decoded on a worker come back through the main queue's cross-thread poster; this
// wakes the window for them.
//
//   shell::DropAndPaste dropAndPaste(window, queue);   // for as long as the window lives

#include <QObject>

#include "platform/ui/picture_clipboard.h"
#include "shell/app_window.h"

class QMimeData;

namespace quorlith::shell {

// The system clipboard: a picture, or local files copied in a file manager.
class QtPictureClipboard final : public PictureClipboard {
 public:
  ClipboardContent content() const override;
  Result<void> setPicture(const Image& picture) override;
};

// The local files among dropped or pasted data, in their order.
std::vector<std::filesystem::path> localFilesOf(const QMimeData& data);

class DropAndPaste final : public QObject {
 public:
  DropAndPaste(AppWindow& window, MainQueue& queue);
  ~DropAndPaste() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool handleKey(const QKeyEvent& key);

  AppWindow& window_;
  MainQueue& queue_;
  QtPictureClipboard clipboard_;
  ScopedPictureClipboard installed_{clipboard_};
};

}  // namespace quorlith::shell
