/*
 * Parses "archive dump FILE [--json]" and runs the dump. runArchiveCommand checks the subcommand,
 * collects one file and the format into a DumpRequest, and hands it to runDump. runDump reads the
 * file's bytes, decodes them as a property list and prints the rendered text. Every failure, bad
 * arguments or bad input alike, ends with the usage exit status.
 */
#include <string_view>

#include "cli/commands.h"
#include "platform/archive/archive_dump.h"
#include "platform/archive/property_list_io.h"

namespace quorlith::cli {
namespace {

constexpr std::string_view kUsage =
    "Usage: quorlith archive dump FILE [--json]\n"
    "\n"
    "Decodes a keyed archive (a project's layers.txt, a layer or label state record, a colour\n"
    "kept in the preferences) or any other property list, binary or XML, and shows every object\n"
    "with its class and keys. An object met again is shown as a reference to its number.\n"
    "\n"
    "  --json   print one JSON object instead of indented text\n";

// One dump's input: the file named on the command line and the output form, text unless --json is
// given.
struct DumpRequest {
  std::string file;
  DumpFormat format = DumpFormat::Text;
};

// Prints the reason, then the full usage text, and gives the usage status for the caller to
// return.
int usageError(std::ostream& err, const std::string& why) {
  err << "quorlith archive: " << why << "\n\n" << kUsage;
  return kExitUsage;
}

int runDump(const DumpRequest& request, std::ostream& out, std::ostream& err) {
  Result<std::vector<uint8_t>> bytes = readFileBytes(request.file, LinkPolicy::Follow);  // named on the command line
  if (!bytes) {
    err << "quorlith archive dump: " << bytes.error().message << "\n";
    return kExitUsage;
  }
  Result<PlistValue> plist = readPropertyList(*bytes);
  if (!plist) {
    const std::string& why = plist.error().message;
    err << "quorlith archive dump: " << request.file << ": not a keyed archive or property list";
    // The decoder's generic rejection adds nothing to the message, so only other reasons are shown
    // in brackets.
    if (why != "not a property list") err << " (" << why << ")";
    err << "\n";
    return kExitUsage;
  }
  Result<std::string> text = dumpPropertyList(*plist, request.format);
  if (!text) {
    err << "quorlith archive dump: " << request.file << ": " << text.error().message << "\n";
    return kExitUsage;
  }
  out << *text;
  return kExitOk;
}

}  // namespace

int runArchiveCommand(const Args& args, std::ostream& out, std::ostream& err) {
  // With no words at all there is nothing to run; help words are answered before the subcommand is
  // checked.
  if (args.empty()) return usageError(err, "say what to do");
  const std::string& command = args.front();
  if (command == "--help" || command == "-h" || command == "help") {
    out << kUsage;
    return kExitOk;
  }
  if (command != "dump") return usageError(err, "unknown command '" + command + "'");

  DumpRequest request;
  bool haveFile = false;
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--help" || arg == "-h") {
      out << kUsage;
      return kExitOk;
    }
    if (arg == "--json") {
      request.format = DumpFormat::Json;
    } else if (arg.size() > 1 && arg[0] == '-') {
      return usageError(err, "unknown option '" + arg + "'");
    } else if (haveFile) {
      return usageError(err, "one file at a time");
    } else {
      request.file = arg;
      haveFile = true;
    }
  }
  if (!haveFile) return usageError(err, "which file?");
  return runDump(request, out, err);
}

}  // namespace quorlith::cli
