#pragma once
// A read-only look at a project folder for developers and scripts: the layers front to back with
// their kind, visibility, transparency, picture file and pixel size, state record and label
// record, the title and the size of "flat.png". Nothing in the folder is changed; pictures are
// measured from their headers only.
//
//   Result<ProjectReport> found = inspectProject(folder);
//   std::cout << (json ? reportJson(*found) : reportText(*found));

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/drawing_layer.h"
#include "core/label_state.h"
#include "core/layer_state.h"
#include "platform/result/result.h"

namespace quorlith {

struct InspectedPicture {
  std::string file;
  int width = 0, height = 0;
  std::string problem;  // empty when the header was read
};

struct InspectedLayer {
  MVDrawingLayer layer;  // without a picture view
  std::optional<InspectedPicture> picture;
  std::optional<LayerStateRecord> state;
  std::optional<LabelStateRecord> label;
};

struct ProjectReport {
  std::filesystem::path folder;
  std::vector<InspectedLayer> layers;  // front to back
  std::optional<std::string> title;
  std::optional<InspectedPicture> flat;
  bool backupLeftOver = false;  // an unfinished save left <folder>"_bak" beside it
  std::vector<std::string> notes;
};

// An error when the folder does not exist or is not a project.
Result<ProjectReport> inspectProject(const std::filesystem::path& folder);

std::string reportText(const ProjectReport& report);
std::string reportJson(const ProjectReport& report);

}  // namespace quorlith
