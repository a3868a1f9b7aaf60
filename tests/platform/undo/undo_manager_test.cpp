/*
 * Checks UndoManager, where each undo step is a group of inverse actions opened with
 * beginUndoGrouping and closed with endUndoGrouping. registerUndo is only allowed inside a group.
 * An inverse registered while undoing goes onto the redo stack, and one registered while redoing
 * goes back onto the undo stack, which is how Mover gets redo for free. The tests cover walking
 * the history, what clears redo, nested groups, the levels limit, removal by target, and the
 * change observer with action names. They also show that misuse throws std::logic_error but leaves
 * the manager usable.
 */
#include "platform/undo/undo_manager.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace quorlith {
namespace {

// A movable thing whose move registers its own inverse, the way the editor's move does: undoing
// a move is itself a move, so the redo step comes from the undo.
struct Mover {
  UndoManager& undo;
  int position = 0;
  void moveTo(int target) {
    undo.beginUndoGrouping();
    // The inverse captures the position before the change, so it must be registered before
    // position is set.
    undo.registerUndo(this, [this, back = position] { moveTo(back); });
    undo.endUndoGrouping();
    position = target;
  }
};

TEST(UndoManager, UndoAndRedoWalkTheHistoryThroughSelfRegisteringInverses) {
  UndoManager undo;
  Mover m{undo};
  m.moveTo(1);
  m.moveTo(2);
  m.moveTo(3);

  struct Step {
    char op;  // 'u'ndo or 'r'edo
    int position;
    bool canUndo, canRedo;
  };
  // Undoing past the first move or redoing past the last does nothing and changes neither flag.
  const Step steps[] = {{'u', 2, true, true},  {'u', 1, true, true}, {'u', 0, false, true},
                        {'u', 0, false, true}, {'r', 1, true, true}, {'r', 2, true, true},
                        {'u', 1, true, true},  {'r', 2, true, true}, {'r', 3, true, false},
                        {'r', 3, true, false}};
  for (const Step& s : steps) {
    s.op == 'u' ? undo.undo() : undo.redo();
    SCOPED_TRACE(std::string(1, s.op) + " to " + std::to_string(s.position));
    EXPECT_EQ(m.position, s.position);
    EXPECT_EQ(undo.canUndo(), s.canUndo);
    EXPECT_EQ(undo.canRedo(), s.canRedo);
  }
}

TEST(UndoManager, OnlyANewEditClearsRedo) {
  UndoManager undo;
  Mover m{undo};
  for (int i = 1; i <= 3; ++i) m.moveTo(i);
  undo.undo();
  undo.undo();
  undo.undo();
  undo.redo();  // registers an undo step while redoing: the rest of the redo stack stays
  // Three steps were undone and one redone, so two are left to redo.
  EXPECT_EQ(undo.redoCount(), 2u);

  undo.beginUndoGrouping();  // an empty group is no edit
  undo.endUndoGrouping();
  EXPECT_EQ(undo.redoCount(), 2u);

  m.moveTo(7);
  EXPECT_FALSE(undo.canRedo());
  undo.undo();
  // The move to 7 started from 1, the position after the single redo.
  EXPECT_EQ(m.position, 1);
}

TEST(UndoManager, AGroupIsOneStepUndoneInReverseOrderAndNestedGroupsJoinIt) {
  UndoManager undo;
  std::vector<std::string> ran;
  auto note = [&](std::string name) { return [&ran, name] { ran.push_back(name); }; };
  undo.beginUndoGrouping();
  undo.registerUndo(nullptr, note("label"));
  undo.beginUndoGrouping();
  undo.registerUndo(nullptr, note("picture"));
  undo.endUndoGrouping();
  EXPECT_EQ(undo.undoCount(), 0u);  // nothing lands until the outer group closes
  undo.registerUndo(nullptr, note("border"));
  undo.endUndoGrouping();

  EXPECT_EQ(undo.undoCount(), 1u);
  undo.undo();
  // Inverses run newest first: border, then picture, then label.
  EXPECT_EQ(ran, (std::vector<std::string>{"border", "picture", "label"}));
  EXPECT_FALSE(undo.canRedo());  // these inverses registered nothing back
}

TEST(UndoManager, LevelsLimitDropsTheOldestGroups) {
  UndoManager undo;
  undo.setLevelsOfUndo(3);
  Mover m{undo};
  for (int i = 1; i <= 5; ++i) m.moveTo(i);
  // Five moves with a limit of 3 keep only the moves to 3, 4 and 5.
  EXPECT_EQ(undo.undoCount(), 3u);
  while (undo.canUndo()) undo.undo();
  EXPECT_EQ(m.position, 2);  // the moves to 1 and 2 are gone

  undo.setLevelsOfUndo(1);  // lowering the limit trims at once
  // Three redo steps are cut to one, keeping the next to redo, which moves back to 3.
  EXPECT_EQ(undo.redoCount(), 1u);
  undo.redo();
  EXPECT_EQ(m.position, 3);
}

TEST(UndoManager, RemoveAllActionsEmptiesBothStacksOrJustOneTargetsActions) {
  UndoManager undo;
  Mover a{undo}, b{undo};
  a.moveTo(1);
  b.moveTo(1);
  a.moveTo(2);
  undo.undo();

  // Undoing a's move to 2 put a's inverse on the redo stack; removing a's actions empties that
  // stack and leaves b's single step.
  undo.removeAllActions(&a);
  EXPECT_EQ(undo.undoCount(), 1u);
  EXPECT_EQ(undo.redoCount(), 0u);
  undo.undo();
  EXPECT_EQ(b.position, 0);

  a.moveTo(5);
  undo.undo();
  b.moveTo(3);
  undo.removeAllActions();
  EXPECT_FALSE(undo.canUndo());
  EXPECT_FALSE(undo.canRedo());
}

TEST(UndoManager, ObserverSeesTheStateAfterEachChangeAndNamesFollowTheGroup) {
  UndoManager undo;
  Mover m{undo};
  std::vector<std::string> seen;
  undo.setChangeObserver([&](UndoManager::Change change) {
    // The name is picked by the Change value cast to int.
    const char* names[] = {"registered", "undone", "redone", "cleared"};
    seen.push_back(std::string(names[int(change)]) + (undo.canUndo() ? " U" : "") +
                   (undo.canRedo() ? " R" : ""));
  });
  m.moveTo(1);
  // A name given after the group closed belongs to that group and travels with it to the redo
  // stack and back.
  undo.setActionName("Move");
  undo.undo();
  EXPECT_EQ(undo.redoActionName(), "Move");
  undo.redo();
  EXPECT_EQ(undo.undoActionName(), "Move");
  undo.removeAllActions();
  // Clearing drops the names along with the steps.
  EXPECT_EQ(undo.undoActionName(), "");
  EXPECT_EQ(seen, (std::vector<std::string>{"registered U", "undone R", "redone U", "cleared"}));
}

TEST(UndoManager, MisuseIsAProgrammerErrorAndLeavesTheManagerUsable) {
  UndoManager undo;
  Mover m{undo};
  EXPECT_THROW(undo.registerUndo(nullptr, [] {}), std::logic_error);
  EXPECT_THROW(undo.endUndoGrouping(), std::logic_error);

  undo.beginUndoGrouping();
  EXPECT_THROW(undo.undo(), std::logic_error);
  undo.endUndoGrouping();

  undo.beginUndoGrouping();
  undo.registerUndo(nullptr, [&] { undo.undo(); });
  undo.endUndoGrouping();
  undo.beginUndoGrouping();
  // Undo opens its own group while it runs the inverses, and this inverse closes that group early.
  undo.registerUndo(nullptr, [&] { undo.endUndoGrouping(); });
  undo.endUndoGrouping();
  EXPECT_THROW(undo.undo(), std::logic_error);  // ends the manager's own group
  EXPECT_THROW(undo.undo(), std::logic_error);  // undo from inside an undo

  // After both throws the failing steps are gone, and a new move undoes normally.
  m.moveTo(4);
  undo.undo();
  EXPECT_EQ(m.position, 0);
  EXPECT_FALSE(undo.isUndoing());
}

}  // namespace
}  // namespace quorlith
