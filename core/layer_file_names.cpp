/*
 * Reserves the project's own three file names at construction, then claims each layer's three
 * names as a unit: all are checked before any is inserted, so a refused layer leaves the taken set
 * unchanged and a later layer may still claim them.
 */
#include "core/layer_file_names.h"

#include "core/project_files.h"

namespace quorlith {

LayerFileNames::LayerFileNames()
    : taken_{std::string(ProjectFile::kLayers), std::string(ProjectFile::kTitle), std::string(ProjectFile::kFlat)} {}

std::array<std::string, 3> LayerFileNames::namesOf(const MVDrawingLayer& layer) {
  return {layer.layerID, pictureFileName(layer), labelFileName(layer.layerID)};
}

std::optional<std::string> LayerFileNames::claim(const MVDrawingLayer& layer) {
  const std::array<std::string, 3> names = namesOf(layer);
  for (const std::string& name : names)
    if (taken_.contains(name)) return name;
  taken_.insert(names.begin(), names.end());
  return std::nullopt;
}

}  // namespace quorlith
