#pragma once
// UndoManager: a stack of undo groups, each a list of inverse actions. Grouping is always
// explicit: an edit opens a group, registers the calls that take it back, and closes it; one
// undo runs the top group's actions in reverse registration order. While an undo runs, whatever
// the actions register becomes the matching redo group, and while a redo runs, the new undo
// group — so an inverse that is itself an undoable call gives redo for free. A new registration
// outside undo and redo clears the redo stack. With a levels limit the oldest group goes first.
//
//   undo.beginUndoGrouping();  undo.registerUndo(&view, [&] { move(view, oldCentre); });
//   undo.endUndoGrouping();    undo.undo();   // the view is back at oldCentre
//
// Registering outside a group, ending a group that was not begun, and undoing or redoing while a
// group is open or from inside an undo action are programmer errors (std::logic_error), as they
// are on the platform: a stray registration would otherwise quietly split one edit into two.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace quorlith {

class UndoManager {
 public:
  using Action = std::function<void()>;
  enum class Change { Registered, Undone, Redone, Cleared };

  UndoManager() = default;
  UndoManager(const UndoManager&) = delete;
  UndoManager& operator=(const UndoManager&) = delete;

  // 0 means no limit. Lowering the limit drops the oldest groups at once.
  void setLevelsOfUndo(std::size_t levels);
  std::size_t levelsOfUndo() const { return levels_; }

  // Groups nest; an inner group becomes part of the outer one. An empty group leaves no trace.
  void beginUndoGrouping();
  void endUndoGrouping();
  int groupingLevel() const { return depth_; }

  // `target` identifies who the action belongs to, for removeAllActions(target); may be null.
  void registerUndo(const void* target, Action inverse);
  // Names the open group, or the top undo group when none is open ("Move", "Delete").
  void setActionName(std::string name);

  bool canUndo() const { return !undoStack_.empty(); }
  bool canRedo() const { return !redoStack_.empty(); }
  void undo();  // nothing to undo: no effect
  void redo();
  bool isUndoing() const { return mode_ == Mode::Undoing; }
  bool isRedoing() const { return mode_ == Mode::Redoing; }
  const std::string& undoActionName() const;  // empty when unnamed or nothing to undo
  const std::string& redoActionName() const;
  std::size_t undoCount() const { return undoStack_.size(); }
  std::size_t redoCount() const { return redoStack_.size(); }

  void removeAllActions();
  // Drops the actions registered for `target` from both stacks; groups left empty go too.
  void removeAllActions(const void* target);

  // Called after a group is recorded, an undo or redo, and a removal, e.g. to enable buttons.
  void setChangeObserver(std::function<void(Change)> observer) { observer_ = std::move(observer); }

 private:
  struct Entry {
    const void* target;
    Action action;
  };
  struct Group {
    std::vector<Entry> entries;
    std::string name;
  };
  enum class Mode { Normal, Undoing, Redoing };

  void replay(std::vector<Group>& from, Mode mode, Change change);
  void pushUndoGroup(Group group);
  void notify(Change change);

  std::vector<Group> undoStack_;  // oldest first
  std::vector<Group> redoStack_;
  Group open_;
  int depth_ = 0;
  std::size_t levels_ = 0;
  Mode mode_ = Mode::Normal;
  std::function<void(Change)> observer_;
};

}  // namespace quorlith
