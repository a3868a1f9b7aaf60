#pragma once
// The activity (share) sheet: hands items — pictures, texts, files — to whatever the user picks
// (save, copy, another app). On a tablet it comes up in a pop-over at the anchor. The completion
// says whether an activity ran and which one; a cancelled sheet reports nothing done.
//
//   sheet.present({.items = {picture}, .completion = [&](ActivityOutcome o) { … }});
//   recording.complete("save-to-album");

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/image/image.h"
#include "platform/result/result.h"
#include "platform/ui/popover_anchor.h"

namespace quorlith {

using ActivityItem = std::variant<Image, std::string, std::filesystem::path>;

struct ActivityOutcome {
  bool completed = false;
  std::string activity{};  // which one ran; empty when cancelled
};

struct ActivityRequest {
  std::vector<ActivityItem> items{};
  std::optional<PopoverAnchor> anchor{};
  std::function<void(ActivityOutcome)> completion{};
};

class ActivitySheetPresenter {
 public:
  virtual ~ActivitySheetPresenter() = default;
  virtual void present(ActivityRequest request) = 0;  // replaces a sheet already showing
  virtual void dismiss() = 0;                         // closes without a completion
};

class RecordingActivitySheet final : public ActivitySheetPresenter {
 public:
  void present(ActivityRequest request) override;
  void dismiss() override { visible_.reset(); }

  const ActivityRequest* visible() const { return visible_ ? &*visible_ : nullptr; }
  const std::vector<ActivityRequest>& history() const { return history_; }
  // Closes the sheet and reports `activity` as done (or, for cancel, nothing done).
  Result<void> complete(std::string activity);
  Result<void> cancel();

 private:
  Result<void> finish(ActivityOutcome outcome);
  std::optional<ActivityRequest> visible_;
  std::vector<ActivityRequest> history_;
};

}  // namespace quorlith
