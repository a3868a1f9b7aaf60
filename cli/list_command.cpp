/*
 * Implements `quorlith list`: it reads `--json` and `--home`, points the app paths at the chosen
 * home, and makes an application object so picture headers can be read. It then decides whether
 * interrupted saves may be settled, has `describeDrawings` build the entries, and prints them as
 * text lines or one JSON document. Settling is allowed only while this process holds the app home
 * lock. The lock stays in `runListCommand`'s optional until the command returns, so it covers the
 * whole listing.
 */
#include <filesystem>
#include <memory>
#include <optional>

#include "cli/app_home_lock.h"
#include "cli/commands.h"
#include "cli/headless_application.h"
#include "cli/json_writer.h"
#include "core/project_catalogue_listing.h"
#include "platform/archive/json_text.h"
#include "platform/paths/paths.h"

namespace quorlith::cli {

namespace {

namespace fs = std::filesystem;

constexpr const char* kListUsage =
    "Usage: quorlith list [--json] [--home DIR]\n"
    "Lists the stored projects newest first, as the gallery shows them: identifier (folder name),\n"
    "size in pixels (from flat.png), title and when it was last saved (UTC). Like the gallery, it\n"
    "first settles saves that a crash interrupted; while the app runs for the same home it only\n"
    "looks, and says so on standard error.\n"
    "  --home DIR   the app home to look in (default: the app's own)\n";

// Example: a 1080 by 1920 project reads "1080 x 1920". Fractions keep up to three decimals.
std::string sizeText(Size size) {
  return Json::formatNumber(size.width) + " x " + Json::formatNumber(size.height);
}

std::string dateText(const CatalogueEntry& entry) {
  // "unknown" when the entry has no modification date.
  return entry.modified ? formatModificationDate(*entry.modified) : std::string("unknown");
}

void printText(const fs::path& drawings, const std::vector<CatalogueEntry>& entries, std::ostream& out) {
  // The message names the drawings folder, so an empty listing still shows where it looked.
  if (entries.empty()) {
    out << "No projects in " << drawings.string() << "\n";
    return;
  }
  for (const CatalogueEntry& entry : entries) {
    // One line per entry: date, size, identifier, then the quoted title when there is one.
    out << dateText(entry) << "  " << sizeText(entry.pixelSize) << "  " << entry.id;
    if (entry.title) out << "  " << jsonQuoted(*entry.title);  // quoted: a title may hold anything
    out << "\n";
  }
}

void printJson(const fs::path& drawings, const std::vector<CatalogueEntry>& entries, std::ostream& out) {
  Json projects = Json::array();
  for (const CatalogueEntry& entry : entries) {
    Json project = Json::object();
    // A missing title or date is written as JSON null, so every project object has the same five
    // keys.
    project.set("id", entry.id)
        .set("width", entry.pixelSize.width)
        .set("height", entry.pixelSize.height)
        .set("title", entry.title ? Json(*entry.title) : Json())
        .set("modified", entry.modified ? Json(formatModificationDate(*entry.modified)) : Json());
    projects.push(std::move(project));
  }
  Json root = Json::object();
  root.set("drawings", drawings.string()).set("projects", std::move(projects));
  out << root.dump() << "\n";
}

// Settling interrupted saves writes, so it needs the app home to itself: a running window may be
// saving at this very moment. Without the lock the listing only looks.
SaveRecovery claimHome(std::optional<AppHomeLock>& lock, std::ostream& err) {
  std::error_code error;
  // With no home folder there is nothing to settle and no window to collide with, so settling
  // proceeds without a lock.
  if (!fs::is_directory(Paths::appHome(), error)) return SaveRecovery::Settle;  // nothing there to settle
  Result<AppHomeLock> taken = AppHomeLock::take(Paths::appHome());
  // `take` can succeed without holding the lock when another process already has it. Only a held
  // lock permits settling.
  if (taken && taken->held()) {
    lock = std::move(*taken);
    return SaveRecovery::Settle;
  }
  // The reason is either that the app holds the home, or the error from trying to take the lock.
  const std::string why = taken ? "the app is running for " + Paths::appHome().string() : taken.error().message;
  err << "quorlith list: " << why << "; listing without settling interrupted saves\n";
  return SaveRecovery::LeaveAlone;
}

}  // namespace

int runListCommand(const Args& args, std::ostream& out, std::ostream& err) {
  bool json = false;
  std::optional<fs::path> home;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--help" || arg == "-h") {
      out << kListUsage;
      return kExitOk;
    }
    if (arg == "--json") {
      json = true;
    } else if (arg == "--home" && i + 1 < args.size() && !args[i + 1].empty()) {
      // The pre-increment consumes the folder, so the loop does not read it as an argument.
      home = args[++i];
    } else {
      err << "quorlith list: " << (arg == "--home" ? "--home needs a folder" : "unknown argument '" + arg + "'")
          << "\n" << kListUsage;
      return kExitUsage;
    }
  }
  // Only looks: a home that does not exist is not created, it just has no projects.
  if (home) Paths::setAppHome(*home);

  // Must exist before the catalogue is described, because entry sizes come from picture files.
  const auto application = makeHeadlessApplication(HeadlessNeeds::Pictures);
  const ProjectCatalogue catalogue;
  // Declared here so a held lock outlives `describeDrawings` and the printing.
  std::optional<AppHomeLock> lock;
  const SaveRecovery recovery = claimHome(lock, err);
  const std::vector<CatalogueEntry> entries = describeDrawings(catalogue, recovery);
  if (json)
    printJson(catalogue.drawingsDirectory(), entries, out);
  else
    printText(catalogue.drawingsDirectory(), entries, out);
  return kExitOk;
}

}  // namespace quorlith::cli
