/*
 * Holds the window's shortcut table, built once on first use, and the lookups over it: by name for
 * session scripts, by key press for the window, and as readable text for the help overlay. Each
 * entry lists the desktop's standard bindings first, and extra keys are appended only when the
 * standard ones lack them. Both lookups walk the table in order and return the first match, so
 * when two entries share a key the earlier one wins.
 */
#include "shell/shortcuts.h"

#include <algorithm>

namespace quorlith::shell {
namespace {

// keyBindings may give several sequences, or none where the platform has no binding. The extras
// are added after them without duplicates, so a platform that already binds Ctrl+Q to Quit lists
// it once.
QList<QKeySequence> standard(QKeySequence::StandardKey key, QList<QKeySequence> extra = {}) {
  QList<QKeySequence> keys = QKeySequence::keyBindings(key);
  for (const QKeySequence& more : extra)
    if (!keys.contains(more)) keys.append(more);
  return keys;
}

QList<QKeySequence> plain(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  return {QKeySequence(QKeyCombination(modifiers, key))};
}

Shortcut onScreen(std::string name, std::string description, QList<QKeySequence> keys, std::string action,
                  std::vector<std::string> args = {}) {
  return {std::move(name), std::move(description), std::move(keys), ShortcutRole::ScreenAction, std::move(action),
          std::move(args)};
}

std::vector<Shortcut> makeShortcuts() {
  // For ScreenAction entries the action name and its string args are handed on as written; the
  // nudge args give the horizontal step, then the vertical one. Quit and Help carry no action,
  // because the window answers them itself.
  return {
      onScreen("Undo", "Undo", standard(QKeySequence::Undo), "undoNew"),
      onScreen("Redo", "Redo", standard(QKeySequence::Redo), "redoNew"),
      onScreen("Save", "Save the project", standard(QKeySequence::Save), "saveMenuActionSave"),
      onScreen("Delete", "Delete the selected layer", {QKeySequence(Qt::Key_Delete), QKeySequence(Qt::Key_Backspace)},
               "deleteSelectedLayer"),
      onScreen("Escape", "Close the panel or dialog, end the selection", plain(Qt::Key_Escape), "closePanelOrEndSelection"),
      // Ctrl+= too: on most layouts the plus sign needs Shift.
      onScreen("ZoomIn", "Zoom in", standard(QKeySequence::ZoomIn, {QKeySequence(Qt::CTRL | Qt::Key_Equal)}), "zoomInStep"),
      onScreen("ZoomOut", "Zoom out", standard(QKeySequence::ZoomOut), "zoomOutStep"),
      onScreen("ZoomToFit", "Fit the canvas to the window", plain(Qt::Key_0, Qt::ControlModifier), "zoomToFit"),
      onScreen("NudgeLeft", "Move the selected layer one point", plain(Qt::Key_Left), "nudgeSelectedLayer:", {"-1", "0"}),
      onScreen("NudgeRight", "Move the selected layer one point", plain(Qt::Key_Right), "nudgeSelectedLayer:", {"1", "0"}),
      onScreen("NudgeUp", "Move the selected layer one point", plain(Qt::Key_Up), "nudgeSelectedLayer:", {"0", "-1"}),
      onScreen("NudgeDown", "Move the selected layer one point", plain(Qt::Key_Down), "nudgeSelectedLayer:", {"0", "1"}),
      onScreen("NudgeLeftFar", "Move the selected layer ten points", plain(Qt::Key_Left, Qt::ShiftModifier),
               "nudgeSelectedLayer:", {"-10", "0"}),
      onScreen("NudgeRightFar", "Move the selected layer ten points", plain(Qt::Key_Right, Qt::ShiftModifier),
               "nudgeSelectedLayer:", {"10", "0"}),
      onScreen("NudgeUpFar", "Move the selected layer ten points", plain(Qt::Key_Up, Qt::ShiftModifier),
               "nudgeSelectedLayer:", {"0", "-10"}),
      onScreen("NudgeDownFar", "Move the selected layer ten points", plain(Qt::Key_Down, Qt::ShiftModifier),
               "nudgeSelectedLayer:", {"0", "10"}),
      {"Quit", "Quit (asks about unsaved work)", standard(QKeySequence::Quit, {QKeySequence(Qt::CTRL | Qt::Key_Q)}),
       ShortcutRole::Quit, {}, {}},
      {"Help", "Show or hide this list", standard(QKeySequence::HelpContents, {QKeySequence(Qt::Key_F1), QKeySequence("?")}),
       ShortcutRole::Help, {}, {}},
  };
}

// Only an exact match counts, so a single pressed key never matches a longer sequence because it
// begins with that key.
bool matches(const Shortcut& shortcut, const QKeySequence& pressed) {
  return std::any_of(shortcut.keys.begin(), shortcut.keys.end(),
                     [&](const QKeySequence& key) { return key.matches(pressed) == QKeySequence::ExactMatch; });
}

}  // namespace

const std::vector<Shortcut>& shortcuts() {
  // Built on the first call and kept for the program's life, so the references and pointers handed
  // out by the lookups below stay valid.
  static const std::vector<Shortcut> table = makeShortcuts();
  return table;
}

// Case-sensitive comparison with the name; nullptr for a name not in the table.
const Shortcut* shortcutNamed(std::string_view name) {
  for (const Shortcut& shortcut : shortcuts())
    if (shortcut.name == name) return &shortcut;
  return nullptr;
}

const Shortcut* shortcutFor(const QKeyEvent& event) {
  // The keypad flag is dropped so that a key pressed on the numeric keypad matches the same
  // shortcut as the main key.
  const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
  const auto key = static_cast<Qt::Key>(event.key());
  QList<QKeySequence> candidates{QKeySequence(QKeyCombination(modifiers, key))};
  // A symbol typed with Shift ("+", "?") is written without it.
  const bool symbol = key >= Qt::Key_Space && key <= Qt::Key_AsciiTilde && !(key >= Qt::Key_A && key <= Qt::Key_Z);
  // Example: "?" typed with Shift arrives as Key_Question plus Shift, and the second candidate,
  // without Shift, matches the Help entry's plain "?". Letters are left out so that Shift still
  // tells combinations like Ctrl+Shift+Z apart from Ctrl+Z.
  if (symbol && (modifiers & Qt::ShiftModifier))
    candidates.append(QKeySequence(QKeyCombination(modifiers & ~Qt::ShiftModifier, key)));
  // The press as typed is tried against the whole table before the form without Shift.
  for (const QKeySequence& pressed : candidates)
    for (const Shortcut& shortcut : shortcuts())
      if (matches(shortcut, pressed)) return &shortcut;
  return nullptr;
}

QString keysText(const Shortcut& shortcut) {
  QStringList written;
  for (const QKeySequence& key : shortcut.keys) {
    // NativeText uses the platform's own spelling of the keys. Empty texts are skipped, and
    // sequences that render alike are written once.
    const QString text = key.toString(QKeySequence::NativeText);
    if (!text.isEmpty() && !written.contains(text)) written.append(text);
  }
  return written.join(", ");
}

}  // namespace quorlith::shell
