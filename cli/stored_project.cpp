#include "cli/stored_project.h"

#include <system_error>

#include "core/project_catalogue_sizes.h"
#include "core/project_folders.h"
#include "core/project_store.h"
#include "text/sticker_label_view.h"

namespace quorlith::cli {

namespace fs = std::filesystem;

namespace {

// Reading only: whatever a crash left of a save is for the app to settle, not for an export.
Result<void> checkReadable(const fs::path& folder) {
  std::error_code error;
  if (!fs::is_directory(folder, error)) return Error{"no project folder at " + folder.string()};
  if (isSaveBackup(folder)) return Error{folder.string() + " is the previous version of a project being saved"};
  if (!isOpenableProjectFolder(folder)) return Error{folder.string() + " is not a project folder (it has no layers.txt)"};
  if (saveBackupOf(folder) || fs::exists(fs::symlink_status(folder / kSaveBackupMarker, error)))
    return Error{"a save of " + folder.string() +
                 " was interrupted; open the app or run quorlith list to settle it first"};
  return {};
}

}  // namespace

fs::path StoredProject::folderFor(const std::string& reference) {
  std::error_code error;
  // A plain name that is not a folder here is a project identifier in the app home.
  if (isProjectFolderName(reference) && !fs::exists(reference, error)) return photoDirectory(reference);
  return reference;
}

StoredProject::StoredProject(Size pixels, double scale)
    : pixels_(pixels),
      main_(std::make_shared<View>(Rect::make(0, 0, pixels.width / scale, pixels.height / scale))),
      container_(std::make_shared<View>(main_->bounds())),
      stack_(main_, container_, scale, queue_, host_) {
  previousMain_ = MainQueue::setMain(&queue_);
  container_->setClipsToBounds(true);
  main_->addSubview(container_);
  stack_.labelFactory = &stickerLabelViewFactory();
}

StoredProject::~StoredProject() {
  stack_.tearDown();
  MainQueue::setMain(previousMain_);
}

Result<std::unique_ptr<StoredProject>> StoredProject::open(const fs::path& folder, double screenScale) {
  if (Result<void> readable = checkReadable(folder); !readable) return readable.error();
  const Size pixels = projectPixelSize(folder);
  if (!(pixels.width > 0) || !(pixels.height > 0))
    return Error{"the project's flat.png, which gives its size, cannot be read in " + folder.string()};
  std::unique_ptr<StoredProject> project(new StoredProject(pixels, screenScale));
  Result<LoadReport> loaded = loadDrawingLayers(project->stack_, folder);
  if (!loaded) return loaded.error();
  // A text layer takes its label's place a second after opening; nothing else is waited for.
  project->queue_.runUntilIdle();
  return project;
}

}  // namespace quorlith::cli
