// Asking before work is lost: the window closing, or a quick action arriving, over a project with
// unsaved changes. A desktop user expects to be asked rather than lose edits without a word.
#include "editor/drawing_view_controller.h"

namespace quorlith {

bool MVDrawingViewController::hasUnsavedChanges() const {
  return stack_ && stack_->didUserMakeChanges && !isEnding_ && !tornDown_;
}

void MVDrawingViewController::askAboutUnsavedWork(std::function<void(UnsavedWorkAnswer)> answer) {
  if (isSaving_) {
    // The changes are being written; going before the write would lose them after all.
    waitingForSave_.push_back(std::move(answer));
    return;
  }
  if (!hasUnsavedChanges() && waitingForAnswer_.empty()) {
    answer(UnsavedWorkAnswer::Discard);
    return;
  }
  waitingForAnswer_.push_back(std::move(answer));
  if (waitingForAnswer_.size() > 1) return;  // the question is on screen already
  auto answering = [this, alive = std::weak_ptr<bool>(alive_)](UnsavedWorkAnswer choice) {
    return [this, alive, choice] {
      if (!alive.expired()) answerUnsavedWork(choice);
    };
  };
  services_.presenters.alerts.present(Alert::warning(
      "Unsaved Changes", "Do you want to save the changes to this project? They are lost if you don't save them.",
      {{"Save", answering(UnsavedWorkAnswer::Saved)},
       {"Don't Save", ButtonStyle::Destructive, answering(UnsavedWorkAnswer::Discard)},
       {"Cancel", ButtonStyle::Cancel, answering(UnsavedWorkAnswer::Stay)}}));
}

void MVDrawingViewController::answerUnsavedWork(UnsavedWorkAnswer answer) {
  auto waiting = std::move(waitingForAnswer_);
  waitingForAnswer_.clear();
  if (answer != UnsavedWorkAnswer::Saved) {
    for (auto& tell : waiting) tell(answer);
    return;
  }
  // The answer comes when the save has ended, one way or the other.
  for (auto& tell : waiting) waitingForSave_.push_back(std::move(tell));
  saveMenuActionSave();
}

void MVDrawingViewController::settleSave(UnsavedWorkAnswer answer) {
  isSaving_ = false;
  auto waiting = std::move(waitingForSave_);
  waitingForSave_.clear();
  for (auto& tell : waiting) tell(answer);
}

}  // namespace quorlith
