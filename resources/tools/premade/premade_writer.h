#pragma once
// Saves a premade project with the app's own storage code: the layers and the text layers go into
// a LayerStack on a canvas of the project's size in points for one screen scale, and
// saveDrawingToDirectory writes the folder ("layers.txt", pictures, state and label records,
// "title.txt", "flat.png"). The folder is then opened again, labels and all, to prove it loads. Layer identifiers derive from the project's, so every build
// writes the same files.
//
//   Result<void> done = writePremadeProject(project, 2, templates / "iPhone 6" / project.identifier);

#include <chrono>
#include <filesystem>

#include "platform/result/result.h"
#include "resources/tools/premade/premade_projects.h"

namespace quorlith {

Result<void> writePremadeProject(const PremadeProject& project, double screenScale, const std::filesystem::path& folder);

// The identifier of layer `index` (from the back) of a project: the project's own UUID with the
// last group's final digits replaced, still canonical.
std::string premadeLayerIdentifier(const std::string& projectIdentifier, int index);

// Gives the project's "layers.txt" a fixed date, `rank` hours before a fixed moment, so the
// gallery lists the set in table order (rank 0 newest).
Result<void> datePremadeProject(const std::filesystem::path& folder, int rank);

}  // namespace quorlith
