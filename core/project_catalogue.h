#pragma once
// ProjectCatalogue: the project folders under "drawings" as the gallery sees them — which
// entries are projects, their order, the clearing of broken entries, and the premade projects
// copied in on first use. A folder is a project when it is a real folder (not a link) holding
// "layers.txt"; it is listed when the editor can open it too (isOpenableProjectFolder: no hidden
// or over-long name, not a save's backup). A save rewrites "layers.txt", so the last saved
// project lists first. No operation reports errors: an unreadable folder lists as empty, a
// failed copy or removal is skipped.
//
//   ProjectCatalogue catalogue;   // documents/"drawings"
//   std::vector<std::filesystem::path> drawings = catalogue.populateDrawings();
//
// Threads: every operation is meant to run on the main queue. Saves run there too, so the
// cleanup never looks at a folder in the middle of a save; it still skips the open project and
// any folder whose twin is our own save's backup (a save that was interrupted and not yet
// recovered).

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/project_catalogue_sizes.h"
#include "platform/defaults/user_defaults.h"
#include "platform/device/screen.h"

namespace quorlith {

// The resource folder of premade projects, and the preference that lets them be copied once.
inline constexpr std::string_view kPremadeTemplatesFolderName = "Premade Templates";
inline constexpr std::string_view kCopyPremadeDesignsOneTimeKey = "CopyPremadeDesignsOneTime";

// What one premade copy did.
struct PremadeCopyReport {
  std::filesystem::path source;      // the folder the items came from (with its device subfolder)
  std::vector<std::string> copied;   // item names, in name order
  std::vector<std::string> skipped;  // already present in "drawings", or failed to copy
};

// Whether a listing first settles saves that a crash interrupted (which writes), or only looks,
// as it must while another process (a running window) may be saving.
enum class SaveRecovery { Settle, LeaveAlone };

class ProjectCatalogue {
 public:
  ProjectCatalogue();  // documents/"drawings"
  explicit ProjectCatalogue(std::filesystem::path drawingsFolder);

  const std::filesystem::path& drawingsDirectory() const { return drawings_; }

  // Settles saves that a crash interrupted (unless told to leave them), then lists the projects
  // that open newest first by the modification date of their "layers.txt" (equal dates by name).
  // Full paths.
  std::vector<std::filesystem::path> populateDrawings(SaveRecovery recovery = SaveRecovery::Settle) const;

  // The file's modification date, or nothing when it cannot be read.
  static std::optional<std::filesystem::file_time_type> modDateForFileAtPath(const std::filesystem::path& path);

  // Removes every entry that is not a project: files, links (the link only, never what it points
  // to) and folders without "layers.txt", with their contents. Never removes a folder named in
  // keepNames (the open project) or its "_bak" folder, nor a folder whose "_bak" twin is our own
  // save's backup. Folders holding "layers.txt" stay even when they are not listed.
  // The gallery runs it once, 4 seconds after it loads.
  void cleanupOrphanedDrawings(const std::set<std::string>& keepNames = {}) const;

  // The subfolder of the premade projects laid out for this screen's scale: "iPhone 6" (the 2×
  // set) below 2.5, else the 3× set: "iPhone 6+" on phones 736 high, the folder itself elsewhere.
  static constexpr double kPremadeTwoTimesFrom = 1.5;
  static constexpr double kPremadeThreeTimesFrom = 2.5;
  static std::optional<std::string> premadeDeviceSubfolder(const Screen& screen);

  // Copies each item of resourcesFolder/name[/device subfolder] into "drawings" (made when
  // missing), skipping names already there. Logs "Directory exists! %@" and "File exists: %@".
  PremadeCopyReport copyPremadeTemplatesDirectory(const std::filesystem::path& resourcesFolder,
                                                  std::string_view name, const Screen& screen) const;

  // The copy above with "Premade Templates", only while "CopyPremadeDesignsOneTime" is false;
  // the preference is set and written to disk before copying. Nothing when it was already done.
  std::optional<PremadeCopyReport> copyPremadeTemplatesOnce(UserDefaults& defaults,
                                                            const std::filesystem::path& resourcesFolder,
                                                            const Screen& screen) const;

 private:
  std::filesystem::path drawings_;
};

}  // namespace quorlith
