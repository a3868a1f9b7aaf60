// The "shortcut" step: a window key by its name, run on the screen in view as the window runs it.
#include "app/window_actions.h"
#include "cli/session_player.h"
#include "shell/shortcuts.h"

namespace quorlith::cli {

SessionPlayer::StepResult SessionPlayer::shortcut(const QJsonValue& value) {
  const shell::Shortcut* named = value.isString() ? shell::shortcutNamed(value.toString().toStdString()) : nullptr;
  if (!named) return StepError{"shortcut takes a name such as \"Undo\", \"NudgeLeftFar\" or \"Escape\""};
  if (named->role != shell::ShortcutRole::ScreenAction)
    return StepError{"\"" + named->name + "\" belongs to the window; scripts have no window to quit or to show help in"};
  if (Result<void> done = runWindowAction(*root_, named->action, named->args); !done)
    return StepError{done.error().message};
  return std::nullopt;
}

}  // namespace quorlith::cli
