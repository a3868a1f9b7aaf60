/*
 * Gives the screens one factory that builds an ExportTool for a host and the share targets over
 * those exports.
 */
#include "export/export_tools_factory.h"

#include "export/export_tool.h"
#include "export/share_targets.h"

namespace quorlith {
namespace {

class ExportSubsystemFactory final : public ExportToolsFactory {
 public:
  std::unique_ptr<ExportTools> makeExportTools(ExportHost& host) override {
    return std::make_unique<ExportTool>(host);
  }
  std::unique_ptr<ShareTools> makeShareTools(ExportHost& host, ExportTools& exports) override {
    return makeShareTargets(host, exports);
  }
};

}  // namespace

ExportToolsFactory& exportToolsFactory() {
  // One factory for the whole program, built on the first call.
  static ExportSubsystemFactory factory;
  return factory;
}

}  // namespace quorlith
