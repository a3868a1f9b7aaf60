/*
 * Implements `quorlith inspect`: the arguments are scanned for one project folder and an optional
 * `--json` switch, then an application object able to read pictures is made and held while
 * `inspectProject` reports on the folder. The report is printed as text or JSON on standard
 * output. Usage problems and a failed inspection go to standard error with the usage exit code.
 * `--help` returns at once, unless an earlier argument has already failed.
 */
#include <memory>

#include "cli/commands.h"
#include "cli/headless_application.h"
#include "core/project_report.h"

namespace quorlith::cli {

namespace {

constexpr const char* kInspectUsage =
    "Usage: quorlith inspect PROJECT_DIR [--json]\n"
    "Lists a project folder's layers front to back (kind, visibility, transparency, picture file and\n"
    "size, state record, label record), its title and the size of flat.png. Changes nothing.\n";

}  // namespace

int runInspectCommand(const Args& args, std::ostream& out, std::ostream& err) {
  std::string folder;
  bool json = false;
  for (const std::string& arg : args) {
    if (arg == "--help" || arg == "-h") {
      out << kInspectUsage;
      return kExitOk;
    }
    if (arg == "--json") {
      json = true;
    } else if (!arg.empty() && arg[0] == '-') {
      err << "quorlith inspect: unknown option '" << arg << "'\n" << kInspectUsage;
      return kExitUsage;
    } else if (folder.empty()) {
      folder = arg;
    } else {
      err << "quorlith inspect: one project folder at a time\n" << kInspectUsage;
      return kExitUsage;
    }
  }
  if (folder.empty()) {
    err << kInspectUsage;
    return kExitUsage;
  }
  // Held until the function returns, because `inspectProject` reads picture files. It is null when
  // the caller already runs an application, as tests do.
  const auto application = makeHeadlessApplication(HeadlessNeeds::Pictures);
  Result<ProjectReport> report = inspectProject(folder);
  if (!report) {
    err << "quorlith inspect: " << report.error().message << "\n";
    // A folder that cannot be inspected exits with the usage code, not a failure code.
    return kExitUsage;
  }
  out << (json ? reportJson(*report) : reportText(*report));
  return kExitOk;
}

}  // namespace quorlith::cli
