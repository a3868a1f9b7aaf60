// Writes the premade projects into a resources folder:
//   quorlith_make_premade <resources folder> <bootstrap icon folder>
// The set goes four times into "Premade Templates": laid out for 1× screens in "Desktop" (desktop
// windows without HiDPI), for 2× screens in "iPhone 6" (every 2× screen copies from there), for 3×
// screens in "iPhone 6+" (the 736-point phones), and for 3× in the folder itself (the other 3×
// screens). The folder is made afresh, so a project taken out
// of the table disappears from it.
#include <cstdio>
#include <filesystem>
#include <string>

#include "resources/tools/paint_kit.h"
#include "resources/tools/premade/premade_projects.h"
#include "resources/tools/premade/premade_writer.h"

int main(int argc, char** argv) {
  using namespace quorlith;
  namespace fs = std::filesystem;
  art::GraphicsSession session(argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <resources folder> <bootstrap icon folder>\n", argv[0]);
    return 2;
  }
  const fs::path templates = fs::path(argv[1]) / "Premade Templates";
  std::error_code error;
  fs::remove_all(templates, error);
  if (error) {
    std::fprintf(stderr, "cannot clear %s: %s\n", templates.string().c_str(), error.message().c_str());
    return 1;
  }
  struct Layout {
    const char* subfolder;
    double scale;
  } layouts[] = {{"Desktop", 1}, {"iPhone 6", 2}, {"", 3}};
  const std::vector<PremadeProject> projects = premadeProjects(argv[2]);
  for (const Layout& layout : layouts) {
    for (size_t rank = 0; rank < projects.size(); ++rank) {
      const PremadeProject& project = projects[rank];
      fs::path folder = templates / layout.subfolder / project.identifier;
      if (auto written = writePremadeProject(project, layout.scale, folder); !written) {
        std::fprintf(stderr, "%s\n", written.error().message.c_str());
        return 1;
      }
      // The 3× set serves two places; the larger phones get their own copy.
      if (layout.scale == 3) {
        fs::create_directories(templates / "iPhone 6+", error);
        if (!error) fs::copy(folder, templates / "iPhone 6+" / project.identifier, fs::copy_options::recursive, error);
        if (error) {
          std::fprintf(stderr, "cannot copy %s: %s\n", folder.string().c_str(), error.message().c_str());
          return 1;
        }
      }
    }
  }
  // Dates last, after every copy, so each place lists the set in table order.
  for (const char* subfolder : {"", "Desktop", "iPhone 6", "iPhone 6+"})
    for (size_t rank = 0; rank < projects.size(); ++rank)
      if (auto dated = datePremadeProject(templates / subfolder / projects[rank].identifier, static_cast<int>(rank));
          !dated) {
        std::fprintf(stderr, "%s\n", dated.error().message.c_str());
        return 1;
      }
  return 0;
}
