#pragma once
// ProjectFileSystem: the file operations a save makes, each checked and reported. Files are
// written atomically (a temporary file in the same folder, flushed to disk, then renamed over
// the target), so a file is either its old self or completely new, never half written. Folder
// removal never follows a symbolic link out of the folder: the link itself is removed.
//
// A save takes the file system as a parameter so that tests can make any step fail.
//
//   ProjectFileSystem& fs = ProjectFileSystem::standard();
//   if (Result<void> r = fs.writeFile(folder / "title.txt", bytes); !r) return r.error();

#include <cstdint>
#include <filesystem>
#include <span>

#include "platform/result/result.h"

namespace quorlith {

class ProjectFileSystem {
 public:
  virtual ~ProjectFileSystem() = default;
  static ProjectFileSystem& standard();

  virtual Result<void> writeFile(const std::filesystem::path& file, std::span<const uint8_t> bytes);
  virtual Result<void> createDirectories(const std::filesystem::path& folder);
  // Fails when the target exists (a folder is never merged into another).
  virtual Result<void> rename(const std::filesystem::path& from, const std::filesystem::path& to);
  // The entry and, for a real folder, everything in it; nothing when it does not exist.
  virtual Result<void> removeTree(const std::filesystem::path& entry);
  // Makes the folder's list of entries durable (renames and new files survive a power cut).
  virtual Result<void> syncDirectory(const std::filesystem::path& folder);
};

// Whether something (a file, folder or link, even a broken one) exists at the path.
bool entryExists(const std::filesystem::path& path);
// A real folder, not a link to one.
bool isRealDirectory(const std::filesystem::path& path);

}  // namespace quorlith
