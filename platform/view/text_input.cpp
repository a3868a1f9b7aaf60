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
  view.replaceCharacters({view.caretIndex(), 0}, sanitizedUtf8(utf8));
}

void deleteBackward(TextView& view) {
  if (!view.isEditable() || view.caretIndex() == 0) return;
  const std::size_t caret = view.caretIndex();
  const std::size_t start = previousCharacterOffset(view.text(), caret);
  view.replaceCharacters({start, caret - start}, "");
}

void moveCaret(TextView& view, CaretMove move) {
  const std::string& text = view.text();
  switch (move) {
    case CaretMove::Left: view.setCaretIndex(previousCharacterOffset(text, view.caretIndex())); break;
    case CaretMove::Right: view.setCaretIndex(nextCharacterOffset(text, view.caretIndex())); break;
    case CaretMove::Start: view.setCaretIndex(0); break;
    case CaretMove::End: view.setCaretIndex(text.size()); break;
  }
}

}  // namespace quorlith
