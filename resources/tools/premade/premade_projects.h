#pragma once
// The premade projects the app ships: each is a small table of picture layers over a background
// colour with words in front, laid out in project pixels so one table serves every screen scale.
// Adding a project is adding one function to premade_projects.cpp and listing it in
// premadeProjects().
//
//   for (const PremadeProject& p : premadeProjects(iconFolder)) writePremadeProject(p, 3, folder / p.identifier);

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/color/color.h"
#include "platform/geometry/geometry.h"
#include "platform/image/image.h"
#include "platform/result/result.h"
#include "resources/tools/premade/premade_text.h"

namespace quorlith {

struct PremadeLayer {
  std::string kind;  // the stored layer name: "Brand" for designs, "Extra" for shapes
  std::function<Result<Image>(double scale)> picture;  // drawn for a screen scale
  Point centre;      // in project pixels
  double turn = 0;   // radians, clockwise on screen
};

struct PremadeProject {
  std::string identifier;  // the folder name: a fixed canonical upper-case UUID
  std::string title;       // written to "title.txt"
  Size pixels;             // the project's size
  Color background;        // the canvas colour
  std::vector<PremadeLayer> layers;  // back to front
  std::vector<PremadeText> texts;    // text layers in front of the pictures, back to front
};

// Newest first: the gallery lists them in this order.
std::vector<PremadeProject> premadeProjects(const std::filesystem::path& iconFolder);

}  // namespace quorlith
