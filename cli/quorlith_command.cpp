/*
 * Dispatches the `quorlith` command line on its first argument. Help and version print and exit.
 * Each subcommand word runs its own command with the remaining arguments. Any other word is an
 * unknown command. Everything else, including no arguments or a first argument starting with a
 * dash, opens the app window with the full argument list.
 */
#include <string_view>

#include "cli/commands.h"

namespace quorlith::cli {
namespace {

constexpr std::string_view kUsage =
    "Usage: quorlith [--device NAME] [--zoom FACTOR] [--screenshot FILE [--wait S]] [--call ACTION]\n"
    "                [--project ID | --size WxH]\n"
    "                                                      open the app window on the gallery\n"
    "       quorlith --action FlyerPortrait|FlyerLandscape|NewProjectBox\n"
    "                                                      a quick action, in the running window if any\n"
    "       quorlith --install-desktop-entry               add the app and its quick actions to the desktop\n"
    "       quorlith --list-devices                        list the device profiles\n"
    "       quorlith archive dump FILE [--json]            decode a keyed archive or property list\n"
    "       quorlith demo [--home DIR] [--out FILE]        walk through the app headless\n"
    "       quorlith inspect PROJECT_DIR [--json]          list a project folder's layers and files\n"
    "       quorlith effects list|apply ...                list the effects, apply one to a picture\n"
    "       quorlith export PROJECT --format png|jpeg|pdf -o FILE [--size WxH] [--vector] ...\n"
    "                                                      export a stored project\n"
    "       quorlith list [--json] [--home DIR]            list the stored projects, newest first\n"
    "       quorlith play SCRIPT.jsonl [--home DIR] [--device NAME]\n"
    "                                                      run a session script headless\n"
    "       quorlith --help | --version\n";

}  // namespace

int runQuorlith(const Args& args, std::ostream& out, std::ostream& err) {
  if (!args.empty()) {
    const std::string& first = args.front();
    // Example: "quorlith list --json" passes {"--json"} to `runListCommand`.
    Args rest(args.begin() + 1, args.end());
    if (first == "--help" || first == "-h" || first == "help") {
      out << "Quorlith composes flyers, invitations and brand graphics.\n\n" << kUsage;
      return kExitOk;
    }
    if (first == "--version") {
      out << "quorlith " << QUORLITH_VERSION << "\n";
      return kExitOk;
    }
    if (first == "archive") return runArchiveCommand(rest, out, err);
    if (first == "demo") return runDemoCommand(rest, out, err);
    if (first == "effects") return runEffectsCommand(rest, out, err);
    if (first == "export") return runExportCommand(rest, out, err);
    if (first == "inspect") return runInspectCommand(rest, out, err);
    if (first == "list") return runListCommand(rest, out, err);
    if (first == "play") return runPlayCommand(rest, out, err);
    // A bare word that names no subcommand, or an empty argument, is refused with the usage text.
    // For example, "quorlith lst" ends here.
    if (first.empty() || first[0] != '-') {
      err << "quorlith: unknown command '" << first << "'\n" << kUsage;
      return kExitUsage;
    }
  }
  // Window options such as "--device ipad" reach here whole, first argument included.
  return runAppWindow(args, out, err);
}

}  // namespace quorlith::cli
