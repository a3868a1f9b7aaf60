#include "cli/commands.h"

namespace quorlith::cli {

int runDemoCommand(const Args&, std::ostream&, std::ostream& err) {
  err << "quorlith: not built yet\n";
  return kExitFailure;
}

}  // namespace quorlith::cli
