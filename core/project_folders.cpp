#include "core/project_folders.h"

#include <fstream>
#include <iterator>
#include <string>

#include "core/project_file_system.h"
#include "core/project_files.h"

namespace quorlith {
namespace fs = std::filesystem;
namespace {

// Longer than any project name, so that a marker naming one is read whole.
constexpr std::uintmax_t kLongestMarker = 256;

// The marker's text, or nothing when there is no marker file (a link does not count).
std::optional<std::string> markerText(const fs::path& folder) {
  const fs::path marker = folder / kSaveBackupMarker;
  std::error_code error;
  if (fs::symlink_status(marker, error).type() != fs::file_type::regular) return std::nullopt;
  if (fs::file_size(marker, error) > kLongestMarker || error) return std::nullopt;
  std::ifstream in(marker, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

bool isProjectFolderName(std::string_view name) { return isPlainFileName(name); }

fs::path saveBackupFolderOf(const fs::path& project) {
  fs::path backup = project;
  backup += std::string(ProjectFile::kBackupSuffix);
  return backup;
}

fs::path hiddenSaveBackupFolderOf(const fs::path& project) {
  return project.parent_path() / ("." + saveBackupFolderOf(project).filename().string());
}

std::optional<fs::path> saveBackupOf(const fs::path& project) {
  for (const fs::path& backup : {saveBackupFolderOf(project), hiddenSaveBackupFolderOf(project)})
    if (projectOfSaveBackup(backup) == project) return backup;
  return std::nullopt;
}

std::optional<fs::path> projectOfSaveBackup(const fs::path& folder) {
  std::string name = folder.filename().string();
  if (name.starts_with('.')) name.erase(0, 1);  // the hidden form, beside a project named P"_bak"
  const std::string_view suffix = ProjectFile::kBackupSuffix;
  if (name.size() <= suffix.size() || !name.ends_with(suffix) || !isRealDirectory(folder)) return std::nullopt;
  const std::string project = name.substr(0, name.size() - suffix.size());
  // The marker must name this very folder's project: one left in P itself says "P" and is stale.
  if (markerText(folder) != project) return std::nullopt;
  return folder.parent_path() / project;
}

bool isSaveBackup(const fs::path& folder) { return projectOfSaveBackup(folder).has_value(); }

bool isOpenableProjectFolder(const fs::path& folder) {
  return isProjectFolderName(folder.filename().string()) && isRealDirectory(folder) &&
         entryExists(folder / ProjectFile::kLayers) && !isSaveBackup(folder);
}

}  // namespace quorlith
