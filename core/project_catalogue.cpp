#include "core/project_catalogue.h"

#include <algorithm>
#include <system_error>

#include "core/device_check.h"
#include "core/project_file_system.h"
#include "core/project_files.h"
#include "core/project_folders.h"
#include "core/project_store.h"
#include "platform/log/log.h"

namespace quorlith {
namespace fs = std::filesystem;

namespace {

// The entries of a folder; none when it is missing or unreadable, what was read when reading
// stops half-way.
std::vector<fs::path> entriesOf(const fs::path& folder) {
  std::vector<fs::path> entries;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
    entries.push_back(it->path());
  return entries;
}

bool isProjectFolder(const fs::path& entry) {
  return isRealDirectory(entry) && entryExists(entry / ProjectFile::kLayers);
}

bool isKept(const fs::path& entry, const std::set<std::string>& keepNames) {
  if (keepNames.contains(entry.filename().string())) return true;
  // The backup of the open project is its previous version while it is being saved.
  std::optional<fs::path> project = projectOfBackup(entry);
  return project && keepNames.contains(project->filename().string());
}

// One item with its contents; a half-made copy is taken away again.
bool copyItem(const fs::path& from, const fs::path& to) {
  std::error_code error;
  fs::copy(from, to, fs::copy_options::recursive, error);
  if (!error) {
    // The copy keeps the author's save date, so premade projects list in the order they were made.
    std::error_code dated;
    fs::file_time_type saved = fs::last_write_time(from / ProjectFile::kLayers, dated);
    if (!dated) fs::last_write_time(to / ProjectFile::kLayers, saved, dated);
    return true;
  }
  diagnostic("Premade copy failed: " + from.filename().string() + ": " + error.message());
  if (Result<void> removed = ProjectFileSystem::standard().removeTree(to); !removed)
    diagnostic(removed.error().message);
  return false;
}

}  // namespace

ProjectCatalogue::ProjectCatalogue() : drawings_(quorlith::drawingsDirectory()) {}
ProjectCatalogue::ProjectCatalogue(fs::path drawingsFolder) : drawings_(std::move(drawingsFolder)) {}

std::optional<fs::file_time_type> ProjectCatalogue::modDateForFileAtPath(const fs::path& path) {
  std::error_code error;
  fs::file_time_type date = fs::last_write_time(path, error);
  if (error) return std::nullopt;
  return date;
}

std::vector<fs::path> ProjectCatalogue::populateDrawings(SaveRecovery recovery) const {
  if (recovery == SaveRecovery::Settle) recoverInterruptedSaves(drawings_);
  struct Listed {
    fs::path folder;
    fs::file_time_type date;
  };
  std::vector<Listed> listed;
  for (const fs::path& entry : entriesOf(drawings_)) {
    // Only what the editor opens: no hidden or over-long names, no backup of a save under way.
    if (!isOpenableProjectFolder(entry)) continue;
    if (std::optional<fs::file_time_type> date = modDateForFileAtPath(entry / ProjectFile::kLayers))
      listed.push_back({entry, *date});
  }
  std::sort(listed.begin(), listed.end(), [](const Listed& a, const Listed& b) {
    if (a.date != b.date) return a.date > b.date;
    return a.folder.filename() < b.folder.filename();
  });
  std::vector<fs::path> drawings;
  for (Listed& entry : listed) drawings.push_back(std::move(entry.folder));
  return drawings;
}

void ProjectCatalogue::cleanupOrphanedDrawings(const std::set<std::string>& keepNames) const {
  for (const fs::path& entry : entriesOf(drawings_)) {
    if (isKept(entry, keepNames) || isProjectFolder(entry)) continue;
    // Next to our own save's backup, this is the save's unfinished folder: recovery settles it.
    // Next to any other "_bak" folder it is just an entry without a project.
    if (saveBackupOf(entry)) continue;
    diagnostic("Removing a drawings entry that is not a project: " + entry.filename().string());
    if (Result<void> removed = ProjectFileSystem::standard().removeTree(entry); !removed)
      diagnostic(removed.error().message);
  }
}

std::optional<std::string> ProjectCatalogue::premadeDeviceSubfolder(const Screen& screen) {
  // A set keeps its geometry in points of the scale it was laid out for, so the screen's scale
  // chooses: another scale would open every project shrunk or grown about its top-left corner.
  if (screen.scale < kPremadeTwoTimesFrom) return "Desktop";
  if (screen.scale < kPremadeThreeTimesFrom) return "iPhone 6";
  if (CurrentDeviceCheck(screen).is736High()) return "iPhone 6+";
  return std::nullopt;
}

PremadeCopyReport ProjectCatalogue::copyPremadeTemplatesDirectory(const fs::path& resourcesFolder,
                                                                  std::string_view name, const Screen& screen) const {
  PremadeCopyReport report;
  report.source = resourcesFolder / name;
  if (std::optional<std::string> subfolder = premadeDeviceSubfolder(screen)) report.source /= *subfolder;

  std::error_code error;
  if (fs::is_directory(drawings_, error)) {
    diagnostic("Directory exists! " + drawings_.string());
  } else {
    // The documents folder is always there on the phone; here a fresh home may not have it yet.
    fs::create_directories(drawings_, error);
    if (error) diagnostic("Cannot create " + drawings_.string() + ": " + error.message());
  }

  std::vector<fs::path> items = entriesOf(report.source);
  std::sort(items.begin(), items.end());
  for (const fs::path& item : items) {
    const std::string itemName = item.filename().string();
    const fs::path target = drawings_ / itemName;
    if (entryExists(target)) {
      diagnostic("File exists: " + target.string());
      report.skipped.push_back(itemName);
    } else if (copyItem(item, target)) {
      report.copied.push_back(itemName);
    } else {
      report.skipped.push_back(itemName);
    }
  }
  return report;
}

std::optional<PremadeCopyReport> ProjectCatalogue::copyPremadeTemplatesOnce(UserDefaults& defaults,
                                                                             const fs::path& resourcesFolder,
                                                                             const Screen& screen) const {
  if (defaults.boolForKey(kCopyPremadeDesignsOneTimeKey)) return std::nullopt;
  // Stored before copying: the copy is offered once, even if it is cut short.
  defaults.setBool(kCopyPremadeDesignsOneTimeKey, true);
  if (Result<void> saved = defaults.synchronize(); !saved) diagnostic(saved.error().message);
  return copyPremadeTemplatesDirectory(resourcesFolder, kPremadeTemplatesFolderName, screen);
}

}  // namespace quorlith
