/*
 * Builds a script-facing description of each listed project from the catalogue's ordered folders,
 * and formats file dates as UTC timestamp text.
 */
#include "core/project_catalogue_listing.h"

#include <chrono>
#include <cstdio>

#include "core/project_files.h"

namespace quorlith {

std::vector<CatalogueEntry> describeDrawings(const ProjectCatalogue& catalogue, SaveRecovery recovery) {
  std::vector<CatalogueEntry> entries;
  // Order and save recovery come from populateDrawings; each entry then reads its own flat.png
  // header, title file and layers.txt date, so an unreadable part leaves that field empty or zero
  // instead of failing the listing.
  for (const std::filesystem::path& folder : catalogue.populateDrawings(recovery)) {
    CatalogueEntry entry;
    entry.id = folder.filename().string();
    entry.folder = folder;
    entry.pixelSize = projectPixelSize(folder);
    entry.title = readTitleFile(folder);
    entry.modified = ProjectCatalogue::modDateForFileAtPath(folder / ProjectFile::kLayers);
    entries.push_back(std::move(entry));
  }
  return entries;
}

std::string formatModificationDate(std::filesystem::file_time_type date) {
  // The file_clock time becomes system time cut to whole seconds; splitting it at the day boundary
  // gives the calendar date and the time of day.
  const auto utc = std::chrono::floor<std::chrono::seconds>(std::chrono::file_clock::to_sys(date));
  const auto day = std::chrono::floor<std::chrono::days>(utc);
  const std::chrono::year_month_day ymd(day);
  const std::chrono::hh_mm_ss time(utc - day);
  char text[32];
  // The 20-character text for a four-digit year, plus its terminator, fits the 32-byte buffer.
  std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02dZ", int(ymd.year()), unsigned(ymd.month()),
                unsigned(ymd.day()), int(time.hours().count()), int(time.minutes().count()),
                int(time.seconds().count()));
  return text;
}

}  // namespace quorlith
