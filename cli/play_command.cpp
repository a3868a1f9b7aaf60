// quorlith play: runs a session script headless on the virtual clock (see docs/session-scripts.md).
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "cli/commands.h"
#include "cli/headless_application.h"
#include "cli/options.h"
#include "cli/session_player.h"
#include "platform/paths/paths.h"

namespace quorlith::cli {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kUsage =
    "Usage: quorlith play SCRIPT.jsonl [--home DIR] [--device NAME] [--stable-ids]\n"
    "  Runs a session script headless on the virtual clock: one JSON step per line.\n"
    "  --home DIR      the app home to work in (projects and preferences)\n"
    "  --device NAME   the device profile to start with (see quorlith --list-devices)\n"
    "  --stable-ids    dumps show identifiers as #1, #2, ... in order of appearance\n"
    "Dumps go to standard output; notes and errors to standard error. See docs/session-scripts.md.\n";

}  // namespace

int runPlayCommand(const Args& args, std::ostream& out, std::ostream& err) {
  std::optional<fs::path> script;
  std::optional<fs::path> home;
  Screen screen = Screen::desktopDefault();
  bool stableIds = false;
  // `--help` returns at once. Options with values take the next argument through `optionValue`.
  // The first argument without a dash is the script, and a second one is refused.
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--help" || arg == "-h") {
      out << kUsage;
      return kExitOk;
    } else if (arg == "--home") {
      auto value = optionValue(args, i, err);
      if (!value) return kExitUsage;
      home = *value;
    } else if (arg == "--device") {
      auto value = optionValue(args, i, err);
      if (!value) return kExitUsage;
      auto profile = Screen::profile(*value);
      if (!profile) {
        err << "quorlith play: unknown device '" << *value << "' (see quorlith --list-devices)\n";
        return kExitUsage;
      }
      screen = *profile;
    } else if (arg == "--stable-ids") {
      stableIds = true;
    } else if (!arg.empty() && arg[0] == '-') {
      err << "quorlith play: unknown option '" << arg << "'\n" << kUsage;
      return kExitUsage;
    } else if (!script) {
      script = arg;
    } else {
      err << "quorlith play: one script at a time\n" << kUsage;
      return kExitUsage;
    }
  }
  if (!script) {
    err << kUsage;
    return kExitUsage;
  }
  // Unlike `list`, the home is created, with its parents, because a session writes projects and
  // preferences there. Failure here is a runtime failure, not a usage error.
  if (home) {
    std::error_code error;
    fs::create_directories(*home, error);
    if (error) {
      err << "quorlith play: cannot use " << home->string() << " as the app home: " << error.message() << "\n";
      return kExitFailure;
    }
    Paths::setAppHome(*home);
    // Keeps pictures the session saves to the album inside the chosen home, under
    // Pictures/Quorlith.
    Paths::setPhotoAlbum(*home / "Pictures" / "Quorlith");  // a script's album stays in its home
  }

  // A rendering application must exist before the player so that fonts, text and views work. It is
  // held until the script ends.
  const auto application = makeHeadlessApplication(HeadlessNeeds::Rendering);
  // The player gets the script's own folder, the starting screen, the identifier mode and both
  // output streams.
  SessionPlayer player(script->parent_path(), screen, stableIds ? StableIds::Yes : StableIds::No, out, err);
  // The command's exit code is whatever the player returns for the script.
  return player.runFile(*script);
}

}  // namespace quorlith::cli
