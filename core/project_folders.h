#pragma once
// Which entries of "drawings" are projects, and which one is the previous version that our own
// save set aside. A folder is a project when its name can be a project's (a plain file name: not
// hidden, at most 200 bytes, no separators), it is a real folder holding "layers.txt", and it is
// not a save backup. The listing, the gallery and the editor all ask these functions, so every
// folder listed also opens.
//
// A save backup is P"_bak" holding the marker file ".quorlith-save-backup" whose text is P's
// name. The save writes the marker into P just before renaming P to P"_bak"; any other "_bak"
// folder (one copied from a phone, or a project that happens to have such a name) is a project
// like any other. When another project already has the name P"_bak", the save sets P aside as
// the hidden "."P"_bak" instead, so twin projects "Summer" and "Summer_bak" both save. A marker
// left in a folder whose name does not match it is stale and means nothing.
//
//   if (!isProjectFolderName(drawingID)) return refuse();
//   if (std::optional<fs::path> project = projectOfSaveBackup(entry)) recoverInterruptedSave(*project);

#include <filesystem>
#include <optional>
#include <string_view>

namespace quorlith {

inline constexpr std::string_view kSaveBackupMarker = ".quorlith-save-backup";

// Whether a folder of this name under "drawings" can be a project.
bool isProjectFolderName(std::string_view name);

// P"_bak", the name a save gives P's previous version, and "."P"_bak", the name it takes when
// P"_bak" is another project.
std::filesystem::path saveBackupFolderOf(const std::filesystem::path& project);
std::filesystem::path hiddenSaveBackupFolderOf(const std::filesystem::path& project);
// P's own save backup under either name, when one is there.
std::optional<std::filesystem::path> saveBackupOf(const std::filesystem::path& project);

// The project whose previous version `folder` is, when it is our own save's backup.
std::optional<std::filesystem::path> projectOfSaveBackup(const std::filesystem::path& folder);
bool isSaveBackup(const std::filesystem::path& folder);

// A project the editor opens: a real folder with a project name and "layers.txt", not a backup.
bool isOpenableProjectFolder(const std::filesystem::path& folder);

}  // namespace quorlith
