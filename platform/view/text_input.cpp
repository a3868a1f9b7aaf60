#include "platform/view/text_input.h"

#include <string>

#include "platform/text/caret_moves.h"
#include "platform/text/utf_offsets.h"

namespace quorlith {

std::shared_ptr<TextView> focusedTextView(View& root) {
  if (auto* field = dynamic_cast<TextView*>(&root); field && field->isEditing())
    return std::static_pointer_cast<TextView>(root.shared_from_this());
  for (const auto& child : root.subviews())
    if (auto found = focusedTextView(*child)) return found;
  return nullptr;
}

void insertText(TextView& view, std::string_view utf8) {
  if (!view.isEditable() || utf8.empty()) return;
  view.replaceCharacters(view.selectedRange(), sanitizedUtf8(utf8));
}

void deleteBackward(TextView& view) {
  if (!view.isEditable()) return;
  if (view.selectedRange().length > 0) return view.replaceCharacters(view.selectedRange(), "");
  if (view.caretIndex() == 0) return;
  const std::size_t caret = view.caretIndex();
  const std::size_t start = previousCharacterOffset(view.text(), caret);
  view.replaceCharacters({start, caret - start}, "");
}

void moveCaret(TextView& view, CaretMove move) {
  const std::string& text = view.text();
  const TextRange selection = view.selectedRange();
  if (selection.length > 0 && (move == CaretMove::Left || move == CaretMove::Right))
    return view.setCaretIndex(move == CaretMove::Left ? selection.location : selection.location + selection.length);
  switch (move) {
    case CaretMove::Left: view.setCaretIndex(previousCharacterOffset(text, view.caretIndex())); break;
    case CaretMove::Right: view.setCaretIndex(nextCharacterOffset(text, view.caretIndex())); break;
    case CaretMove::Start: view.setCaretIndex(0); break;
    case CaretMove::End: view.setCaretIndex(text.size()); break;
  }
}

}  // namespace quorlith

namespace quorlith {

void selectAll(TextView& view) { view.setSelectedRange(view.attributedText().fullRange()); }

std::string copySelection(const TextView& view) { return view.selectedText(); }

std::string cutSelection(TextView& view) {
  std::string taken = view.selectedText();
  if (taken.empty() || !view.isEditable()) return {};
  view.replaceCharacters(view.selectedRange(), "");
  return taken;
}

}  // namespace quorlith
