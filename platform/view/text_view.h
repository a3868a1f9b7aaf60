#pragma once
// TextView: holds editable attributed text, the caret position and whether the view has the
// editing focus (the keyboard goes to it). It does no layout: measuring, drawing and caret
// geometry belong to the text engine, which reads these fields. At most one text view of a tree
// has the focus; taking it ends editing in the one that had it.
//
//   auto field = std::make_shared<TextView>(Rect::make(0, 0, 300, 80));
//   field->setText("Grand opening");  field->beginEditing();

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/color/color.h"
#include "platform/text/attributed_string.h"
#include "platform/text/font.h"
#include "platform/view/view.h"

namespace quorlith {

class TextView : public View {
 public:
  using View::View;

  const AttributedString& attributedText() const { return text_; }
  // Replaces text and styling and puts the caret at the end; reports through onTextChanged.
  void setAttributedText(AttributedString text);
  const std::string& text() const { return text_.string(); }  // UTF-8
  // Replaces the characters, which take the style of the first old one; the caret goes to the
  // end; reports through onTextChanged when the text differs.
  void setText(std::string text);

  // Whole-text styling: the getters read the first character (or the empty text's style).
  Font font() const { return text_.attributesAt(0).effectiveFont(); }
  void setFont(Font font);
  Color textColor() const { return text_.attributesAt(0).effectiveForegroundColor(); }
  void setTextColor(Color color);
  TextAlignment alignment() const { return text_.attributesAt(0).effectiveParagraphStyle().alignment; }
  void setAlignment(TextAlignment alignment);  // keeps the line and paragraph spacing

  // Room left free at each end of every line, inside the bounds: the text wraps at the bounds'
  // width less twice this.
  double lineFragmentPadding() const { return lineFragmentPadding_; }
  void setLineFragmentPadding(double points);

  // Typing: replaces the characters of `range` by `utf8` (which takes the style of the text it
  // joins) and puts the caret after it, once shouldChangeText allows it; then reports through
  // onTextChanged, so a handler there sees, and may move, the caret typing left.
  void replaceCharacters(TextRange range, std::string_view utf8);

  // Byte offset into the UTF-8 text, on a character boundary, between 0 and the text's length.
  std::size_t caretIndex() const { return caret_; }
  void setCaretIndex(std::size_t index);  // also drops the selection

  // The selected characters: they start at the caret and reach `length` bytes past it (an empty
  // range when nothing is selected). Typing, setting the text and moving the caret drop it.
  TextRange selectedRange() const { return {caret_, selectionLength_}; }
  // Cut to the text and widened to whole characters at both ends.
  void setSelectedRange(TextRange range);
  std::string selectedText() const { return text_.string().substr(caret_, selectionLength_); }
  // The end of the selection that extending moves (Shift with an arrow): the far end, unless the
  // selection was last extended towards the start. The other end is the anchor.
  std::size_t selectionActiveEnd() const { return activeAtStart_ ? caret_ : caret_ + selectionLength_; }
  // Moves the active end to `index` (on a character boundary) and keeps the anchor where it is.
  void extendSelection(std::size_t index);

  // What the keyboard shows above itself while this view edits (a bar of buttons, say); the
  // window lays it out along the bottom of the screen. Not part of the view tree until then.
  const std::shared_ptr<View>& inputAccessoryView() const { return inputAccessory_; }
  void setInputAccessoryView(std::shared_ptr<View> view) { inputAccessory_ = std::move(view); }

  bool isEditable() const { return editable_; }
  void setEditable(bool editable);  // taking editing away also ends editing

  bool isEditing() const { return editing_; }
  // Takes the editing focus: false (and nothing changes) when the view is not editable.
  bool beginEditing();
  void endEditing();

  // Asked before typing changes the text, with the range and its replacement; false refuses the
  // change. The handler may change the text itself: the range then applies to the text it leaves,
  // cut to its length.
  std::function<bool(TextView&, TextRange range, std::string_view replacement)> shouldChangeText;
  std::function<void(TextView&)> onTextChanged;
  std::function<void(TextView&)> onBeginEditing;
  std::function<void(TextView&)> onEndEditing;
  // Asked when the user ends typing with a key (Escape) instead of the owner's own button; without
  // it, editing simply ends.
  std::function<void(TextView&)> onFinishRequested;

 private:
  void restyle(const std::function<void(AttributedString&)>& change);
  AttributedString text_;
  std::size_t caret_ = 0;
  std::size_t selectionLength_ = 0;
  bool activeAtStart_ = false;  // which end of the selection extending moves
  std::shared_ptr<View> inputAccessory_;
  double lineFragmentPadding_ = 0;
  bool editable_ = true;
  bool editing_ = false;
};

}  // namespace quorlith
