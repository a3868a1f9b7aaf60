#pragma once
// Shortcuts: the window's keys, each mapped to an action of the screen in view by name (the
// editor's action table), or to one of the window's own (Quit, Help). Keys follow the desktop's
// standard bindings where it has one (QKeySequence::Undo, Save, …), so they read as the desktop
// writes them in the help overlay.
//
//   if (const Shortcut* s = shortcutFor(*event)) runAction(s->action, s->args);
//   const Shortcut* undo = shortcutNamed("Undo");

#include <QKeyEvent>
#include <QKeySequence>
#include <QList>
#include <QString>
#include <string>
#include <string_view>
#include <vector>

namespace quorlith::shell {

// Who answers a shortcut: the screen in view through its action, or the window itself.
enum class ShortcutRole { ScreenAction, Quit, Help };

struct Shortcut {
  std::string name;         // "Undo", "NudgeLeftFar", … (what session scripts name)
  std::string description;  // one line for the help overlay
  QList<QKeySequence> keys;
  ShortcutRole role = ShortcutRole::ScreenAction;
  std::string action;  // the screen's action, for ScreenAction
  std::vector<std::string> args;
};

const std::vector<Shortcut>& shortcuts();
const Shortcut* shortcutNamed(std::string_view name);
// The shortcut a key press stands for, if any.
const Shortcut* shortcutFor(const QKeyEvent& event);
// The keys as the desktop writes them, e.g. "Ctrl+Z".
QString keysText(const Shortcut& shortcut);

}  // namespace quorlith::shell
