/*
 * Connects a shared file to the desktop sinks. Saving goes through the asynchronous save chooser
 * and then writeSharedFile; opening writes a private copy and then calls the launcher. Each
 * failure becomes a plain alert before the caller is told No.
 */
#include "platform/ui/shared_file_actions.h"

#include <memory>

#include "platform/log/log.h"

namespace quorlith {

void showShareFailure(AlertPresenter& alerts, const std::string& title, const std::string& reason) {
  diagnostic(title + ": " + reason);
  alerts.present(Alert::plain(title, reason, {{"OK", ButtonStyle::Cancel}}));
}

void saveSharedFileAs(SharedFile file, DesktopSinks sinks, AlertPresenter& alerts,
                      std::function<void(SharedFileDone)> done) {
  SaveFileRequest request{file.name, file.filter};
  // The file moves into a shared_ptr so the chooser's callback can hold it until the user picks a
  // path. alerts is captured by reference and must outlive the dialog.
  auto held = std::make_shared<SharedFile>(std::move(file));
  sinks.saveChooser.choose(std::move(request), [held, &alerts, done = std::move(done)](
                                                   std::optional<std::filesystem::path> path) {
    // A cancelled dialog reports No without an alert.
    if (!path) {
      if (done) done(SharedFileDone::No);
      return;
    }
    if (Result<void> written = writeSharedFile(*held, *path); !written) {
      showShareFailure(alerts, "Not Saved", written.error().message);
      if (done) done(SharedFileDone::No);
      return;
    }
    diagnostic("saved " + held->name + " as " + path->string());
    if (done) done(SharedFileDone::Yes);
  });
}

SharedFileDone openSharedFile(const SharedFile& file, DesktopSinks sinks, AlertPresenter& alerts) {
  Result<std::filesystem::path> copy = writePrivateCopy(file);
  if (!copy) {
    showShareFailure(alerts, "Cannot Open", copy.error().message);
    return SharedFileDone::No;
  }
  if (Result<void> opened = sinks.launcher.open(*copy); !opened) {
    showShareFailure(alerts, "Cannot Open", opened.error().message);
    return SharedFileDone::No;
  }
  return SharedFileDone::Yes;
}

}  // namespace quorlith
