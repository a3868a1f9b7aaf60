#pragma once
// The subcommands of the quorlith program. Each takes the words after its own name and returns
// the process exit status: 0 success, 1 failure while working, 2 a bad command line or input.
//
//   return runArchiveCommand(args);   // "quorlith archive dump FILE --json"

#include <ostream>
#include <string>
#include <vector>

namespace quorlith::cli {

using Args = std::vector<std::string>;

enum ExitStatus { kExitOk = 0, kExitFailure = 1, kExitUsage = 2 };

int runArchiveCommand(const Args& args, std::ostream& out, std::ostream& err);
int runDemoCommand(const Args& args, std::ostream& out, std::ostream& err);
int runEffectsCommand(const Args& args, std::ostream& out, std::ostream& err);
int runExportCommand(const Args& args, std::ostream& out, std::ostream& err);
int runInspectCommand(const Args& args, std::ostream& out, std::ostream& err);
int runListCommand(const Args& args, std::ostream& out, std::ostream& err);
int runPlayCommand(const Args& args, std::ostream& out, std::ostream& err);
int runAppWindow(const Args& args, std::ostream& out, std::ostream& err);

// The top level: parses global options and dispatches to the commands above.
int runQuorlith(const Args& args, std::ostream& out, std::ostream& err);

}  // namespace quorlith::cli
