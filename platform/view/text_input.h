#pragma once
// Text input: what the keyboard does to the text view that has the editing focus. The window
// turns key presses and input-method commits into these calls; session scripts type through the
// same ones, so typed text behaves alike everywhere.
//
//   if (auto field = focusedTextView(*root)) insertText(*field, "Sale!");
//   deleteBackward(*field);

#include <memory>
#include <string>
#include <string_view>

#include "platform/view/text_view.h"
#include "platform/view/view.h"

namespace quorlith {

enum class CaretMove { Left, Right, Start, End };

// The editing text view of the tree under `root`, or null when none is editing.
std::shared_ptr<TextView> focusedTextView(View& root);

// Inserts UTF-8 text in place of the selection, or at the caret (invalid bytes become U+FFFD),
// and moves the caret past it.
void insertText(TextView& view, std::string_view utf8);
// Deletes the selection, or else the character before the caret (a whole emoji or letter with
// its marks).
void deleteBackward(TextView& view);
// Moves the caret; with a selection, Left and Right land on its start and end.
void moveCaret(TextView& view, CaretMove move);
// Shift with an arrow, Home or End: the selection's moving end goes one character, or to the start
// or end of the text; the end it started from stays.
void extendSelection(TextView& view, CaretMove move);
// The caret place nearest a point in the view's own coordinates, as the text is drawn there.
std::size_t caretOffsetAt(const TextView& view, Point point);
// A tap inside the text being edited: the caret goes to the nearest place between characters.
void placeCaret(TextView& view, Point point);
// Escape: the view's owner ends typing as its own Done does (onFinishRequested), else editing ends.
void finishEditing(TextView& view);

// The editing commands. The clipboard belongs to the caller (the system's in the window, a
// recorded one in scripts), so these only read and change the text view.
void selectAll(TextView& view);
// The selected text, which cutting also deletes (through the view's owner, like typing); empty
// when nothing is selected, and then nothing changes.
std::string copySelection(const TextView& view);
std::string cutSelection(TextView& view);

}  // namespace quorlith
