/*
 * Keyboard commands as free functions on a TextView. Every change to the text goes through
 * replaceCharacters, so shouldChangeText and onTextChanged see typing, deleting and cutting alike.
 * Caret and selection moves take their next place from previousCharacterOffset and
 * nextCharacterOffset. They then hand it to setCaretIndex or extendSelection, which snap it to a
 * character start.
 */
#include "platform/view/text_input.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/text/caret_moves.h"
#include "platform/text/text_layout.h"
#include "platform/text/utf_offsets.h"

namespace quorlith {

std::shared_ptr<TextView> focusedTextView(View& root) {
  // Depth-first, the root before its subviews; the first editing view wins. beginEditing keeps at
  // most one per tree.
  if (auto* field = dynamic_cast<TextView*>(&root); field && field->isEditing())
    return std::static_pointer_cast<TextView>(root.shared_from_this());
  for (const auto& child : root.subviews())
    if (auto found = focusedTextView(*child)) return found;
  return nullptr;
}

void insertText(TextView& view, std::string_view utf8) {
  // Empty input returns before shouldChangeText is asked, so no change is reported.
  if (!view.isEditable() || utf8.empty()) return;
  view.replaceCharacters(view.selectedRange(), sanitizedUtf8(utf8));
}

void deleteBackward(TextView& view) {
  if (!view.isEditable()) return;
  // A selection is deleted whole. With no selection and the caret at 0, nothing happens.
  if (view.selectedRange().length > 0) return view.replaceCharacters(view.selectedRange(), "");
  if (view.caretIndex() == 0) return;
  const std::size_t caret = view.caretIndex();
  // The range runs from the previous character's start up to the caret, so a multi-byte character
  // goes in one step.
  const std::size_t start = previousCharacterOffset(view.text(), caret);
  view.replaceCharacters({start, caret - start}, "");
}

void moveCaret(TextView& view, CaretMove move) {
  const std::string& text = view.text();
  const TextRange selection = view.selectedRange();
  // With a selection, Left and Right only collapse it to one end. Start and End go through
  // setCaretIndex, which drops the selection too.
  if (selection.length > 0 && (move == CaretMove::Left || move == CaretMove::Right))
    return view.setCaretIndex(move == CaretMove::Left ? selection.location : selection.location + selection.length);
  switch (move) {
    case CaretMove::Left: view.setCaretIndex(previousCharacterOffset(text, view.caretIndex())); break;
    case CaretMove::Right: view.setCaretIndex(nextCharacterOffset(text, view.caretIndex())); break;
    case CaretMove::Start: view.setCaretIndex(0); break;
    case CaretMove::End: view.setCaretIndex(text.size()); break;
  }
}

void extendSelection(TextView& view, CaretMove move) {
  const std::string& text = view.text();
  // With no selection the active end is the caret itself, so the first Shift-arrow starts a
  // selection there.
  const std::size_t active = view.selectionActiveEnd();
  switch (move) {
    case CaretMove::Left: view.extendSelection(previousCharacterOffset(text, active)); break;
    case CaretMove::Right: view.extendSelection(nextCharacterOffset(text, active)); break;
    case CaretMove::Start: view.extendSelection(0); break;
    case CaretMove::End: view.extendSelection(text.size()); break;
  }
}

// Laid out as the renderer draws a text view: from the top, inside the line padding.
std::size_t caretOffsetAt(const TextView& view, Point point) {
  const Rect box = view.bounds().standardized();
  // Capping the padding at half the width keeps the wrap width at zero or above. Example: width 10
  // with padding 8 uses padding 5 and wraps at 0.
  const double padding = std::min(view.lineFragmentPadding(), box.width() / 2);
  TextLayout layout(view.attributedText(), box.width() - 2 * padding);
  // The point is moved into layout coordinates by taking off the box's origin and the left
  // padding.
  const std::size_t offset = layout.offsetAt({point.x - box.minX() - padding, point.y - box.minY()});
  // The layout's places are the characters' edges; a whole character is never split.
  const std::vector<std::size_t> edges = characterBoundaries(view.text());
  // Rounds up to the next character edge, and past the last one to the text's end. Example: edges
  // {0, 4, 5} and offset 2 give 4.
  auto at = std::lower_bound(edges.begin(), edges.end(), offset);
  return at == edges.end() ? view.text().size() : *at;
}

void placeCaret(TextView& view, Point point) { view.setCaretIndex(caretOffsetAt(view, point)); }

void finishEditing(TextView& view) {
  // When set, the handler replaces the default entirely: editing ends only if the handler ends it.
  if (view.onFinishRequested)
    view.onFinishRequested(view);
  else
    view.endEditing();
}

}  // namespace quorlith

namespace quorlith {

// setSelectedRange cuts the range to the text and widens it to whole characters.
void selectAll(TextView& view) { view.setSelectedRange(view.attributedText().fullRange()); }

std::string copySelection(const TextView& view) { return view.selectedText(); }

std::string cutSelection(TextView& view) {
  std::string taken = view.selectedText();
  // An empty selection or a read-only view returns nothing and leaves the text as it is.
  if (taken.empty() || !view.isEditable()) return {};
  view.replaceCharacters(view.selectedRange(), "");
  return taken;
}

}  // namespace quorlith
