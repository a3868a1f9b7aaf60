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

// Changes the text without the caret jump of setText(), then puts the caret where it belongs.
static void replaceText(TextView& view, std::string text, std::size_t caret) {
  view.setText(std::move(text));
  view.setCaretIndex(caret);
}

void insertText(TextView& view, std::string_view utf8) {
  if (!view.isEditable() || utf8.empty()) return;
  std::string clean = sanitizedUtf8(utf8);
  std::string text = view.text();
  std::size_t caret = view.caretIndex();
  text.insert(caret, clean);
  replaceText(view, std::move(text), caret + clean.size());
}

void deleteBackward(TextView& view) {
  if (!view.isEditable() || view.caretIndex() == 0) return;
  std::string text = view.text();
  std::size_t caret = view.caretIndex();
  std::size_t start = previousCharacterOffset(text, caret);
  text.erase(start, caret - start);
  replaceText(view, std::move(text), start);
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
