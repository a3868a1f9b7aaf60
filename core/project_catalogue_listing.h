#pragma once
// What the catalogue shows of each project, for scripts and developers: its identifier (the
// folder name), its size in pixels (from "flat.png"), its title and when it was last saved.
// Newest first, as the gallery lists them; reading changes nothing beyond the settling of
// interrupted saves that a listing does unless told to leave them (SaveRecovery::LeaveAlone).
//
//   for (const CatalogueEntry& entry : describeDrawings(ProjectCatalogue()))
//     std::cout << entry.id << " " << formatModificationDate(*entry.modified) << "\n";

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/project_catalogue.h"
#include "platform/geometry/geometry.h"

namespace quorlith {

struct CatalogueEntry {
  std::string id;                  // the folder name
  std::filesystem::path folder;
  Size pixelSize;                  // 0 × 0 when "flat.png" cannot be read
  std::optional<std::string> title;
  std::optional<std::filesystem::file_time_type> modified;  // of "layers.txt"
};

std::vector<CatalogueEntry> describeDrawings(const ProjectCatalogue& catalogue,
                                             SaveRecovery recovery = SaveRecovery::Settle);

// "2026-12-13T21:54:21Z": UTC, whole seconds.
std::string formatModificationDate(std::filesystem::file_time_type date);

}  // namespace quorlith
