#include "export/share_targets.h"

namespace quorlith {
namespace {

// Placeholder until the ring arrives: nothing opens.
class NoShareTargets final : public ShareTools {
 public:
  void shareDrawingTapped() override {}
  void closeShareBubble() override {}
  bool isShareMenuShowing() const override { return false; }
  void saveMenuActionEmail() override {}
  std::vector<ExportToolAction> actions() override { return {}; }
};

}  // namespace

std::unique_ptr<ShareTools> makeShareTargets(ExportHost&, ExportTools&) {
  return std::make_unique<NoShareTargets>();
}

}  // namespace quorlith
