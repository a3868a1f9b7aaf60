/*
 * Keeps edits as groups of inverse actions. Registrations fill open_ until the outermost
 * endUndoGrouping files it on the undo stack. Undo and redo hand the top group to replay, whose
 * own group catches what the actions register and lands on the opposite stack. depth_ and mode_
 * decide which calls are allowed.
 */
#include "platform/undo/undo_manager.h"

#include <algorithm>
#include <stdexcept>

namespace quorlith {
namespace {

// The name getters return this by reference, so it must outlive any call.
const std::string kNoName;

template <typename Stack>
void trimOldest(Stack& stack, std::size_t levels) {
  // Levels 0 means no limit; otherwise the oldest groups at the front go, e.g. 5 groups at 3
  // levels erases the first 2.
  if (levels > 0 && stack.size() > levels)
    stack.erase(stack.begin(), stack.begin() + static_cast<std::ptrdiff_t>(stack.size() - levels));
}

}  // namespace

void UndoManager::setLevelsOfUndo(std::size_t levels) {
  levels_ = levels;
  trimOldest(undoStack_, levels_);
  trimOldest(redoStack_, levels_);
}

void UndoManager::beginUndoGrouping() {
  // Only the outermost begin starts a fresh group; nested begins add to the same one.
  if (depth_ == 0) open_ = Group{};
  ++depth_;
}

void UndoManager::endUndoGrouping() {
  // While an undo or redo runs, the outermost level is the manager's own group.
  const int floor = mode_ == Mode::Normal ? 0 : 1;
  if (depth_ <= floor)
    throw std::logic_error("endUndoGrouping without a matching beginUndoGrouping");
  if (--depth_ > 0) return;
  Group closed = std::move(open_);
  open_ = Group{};
  // An empty group is dropped without notifying the observer.
  if (closed.entries.empty()) return;
  pushUndoGroup(std::move(closed));
  notify(Change::Registered);
}

void UndoManager::registerUndo(const void* target, Action inverse) {
  if (depth_ == 0) throw std::logic_error("registerUndo outside an undo group");
  // During undo or redo the registrations are the replay's output, so the redo stack must survive
  // them.
  if (mode_ == Mode::Normal) redoStack_.clear();
  open_.entries.push_back(Entry{target, std::move(inverse)});
}

void UndoManager::setActionName(std::string name) {
  // With no open group and nothing to undo, the name is dropped.
  if (depth_ > 0)
    open_.name = std::move(name);
  else if (!undoStack_.empty())
    undoStack_.back().name = std::move(name);
}

void UndoManager::undo() {
  if (depth_ > 0 || mode_ != Mode::Normal)
    throw std::logic_error("undo while an undo group is open or an undo is running");
  if (!undoStack_.empty()) replay(undoStack_, Mode::Undoing, Change::Undone);
}

void UndoManager::redo() {
  if (depth_ > 0 || mode_ != Mode::Normal)
    throw std::logic_error("redo while an undo group is open or an undo is running");
  if (!redoStack_.empty()) replay(redoStack_, Mode::Redoing, Change::Redone);
}

// Runs the top group of `from` backwards inside a group of the manager's own, which then lands
// on the opposite stack.
void UndoManager::replay(std::vector<Group>& from, Mode mode, Change change) {
  Group group = std::move(from.back());
  from.pop_back();
  mode_ = mode;
  // depth_ 1 stands for the manager's own group, so actions may open and close nested groups but
  // cannot close this one.
  depth_ = 1;
  open_ = Group{{}, group.name};
  // Puts the manager back to Normal at depth 0 even when an action throws.
  struct Restore {
    UndoManager& manager;
    ~Restore() {
      manager.mode_ = Mode::Normal;
      manager.depth_ = 0;
    }
  } restore{*this};

  for (auto entry = group.entries.rbegin(); entry != group.entries.rend(); ++entry)
    if (entry->action) entry->action();

  Group produced = std::move(open_);
  open_ = Group{};
  if (!produced.entries.empty()) {
    // The output of an undo goes straight onto the redo stack, untrimmed; the output of a redo
    // goes through pushUndoGroup and is trimmed.
    if (mode == Mode::Undoing)
      redoStack_.push_back(std::move(produced));
    else
      pushUndoGroup(std::move(produced));
  }
  // Reset before notify so the observer sees a settled manager and may itself call undo or redo.
  mode_ = Mode::Normal;
  depth_ = 0;
  notify(change);
}

void UndoManager::pushUndoGroup(Group group) {
  undoStack_.push_back(std::move(group));
  trimOldest(undoStack_, levels_);
}

const std::string& UndoManager::undoActionName() const {
  return undoStack_.empty() ? kNoName : undoStack_.back().name;
}

const std::string& UndoManager::redoActionName() const {
  return redoStack_.empty() ? kNoName : redoStack_.back().name;
}

void UndoManager::removeAllActions() {
  undoStack_.clear();
  redoStack_.clear();
  // Keeps depth_ and the open group's name, so a group still being built can be closed as usual.
  open_.entries.clear();
  notify(Change::Cleared);
}

void UndoManager::removeAllActions(const void* target) {
  auto belongs = [target](const Entry& e) { return e.target == target; };
  auto prune = [&](std::vector<Group>& stack) {
    for (Group& g : stack) std::erase_if(g.entries, belongs);
    // Groups whose every entry belonged to the target leave the stacks; the open group stays even
    // when emptied and is dropped when it closes.
    std::erase_if(stack, [](const Group& g) { return g.entries.empty(); });
  };
  prune(undoStack_);
  prune(redoStack_);
  std::erase_if(open_.entries, belongs);
  notify(Change::Cleared);
}

void UndoManager::notify(Change change) {
  if (observer_) observer_(change);
}

}  // namespace quorlith
