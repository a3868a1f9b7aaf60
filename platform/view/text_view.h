#pragma once
// TextView: holds editable text with its style, the caret position and whether the view has the
// editing focus (the keyboard goes to it). It does no layout: measuring, drawing and caret
// geometry belong to the text engine, which reads these fields. At most one text view of a tree
// has the focus; taking it ends editing in the one that had it.
//
//   auto field = std::make_shared<TextView>(Rect::make(0, 0, 300, 80));
//   field->setText("Grand opening");  field->beginEditing();

#include <cstddef>
#include <functional>
#include <string>

#include "platform/color/color.h"
#include "platform/text/font.h"
#include "platform/view/label.h"
#include "platform/view/view.h"

namespace quorlith {

class TextView : public View {
 public:
  using View::View;

  const std::string& text() const { return text_; }  // UTF-8
  // Replaces the text and puts the caret at its end; reports through onTextChanged.
  void setText(std::string text);
  const Font& font() const { return font_; }
  void setFont(Font font);
  Color textColor() const { return textColor_; }
  void setTextColor(Color color);
  LabelAlignment alignment() const { return alignment_; }
  void setAlignment(LabelAlignment alignment);

  // Byte offset into the UTF-8 text, kept between 0 and the text's length.
  std::size_t caretIndex() const { return caret_; }
  void setCaretIndex(std::size_t index);

  bool isEditable() const { return editable_; }
  void setEditable(bool editable);  // taking editing away also ends editing

  bool isEditing() const { return editing_; }
  // Takes the editing focus: false (and nothing changes) when the view is not editable.
  bool beginEditing();
  void endEditing();

  std::function<void(TextView&)> onTextChanged;
  std::function<void(TextView&)> onBeginEditing;
  std::function<void(TextView&)> onEndEditing;

 private:
  std::string text_;
  Font font_;
  Color textColor_ = Color::black();
  LabelAlignment alignment_ = LabelAlignment::Left;
  std::size_t caret_ = 0;
  bool editable_ = true;
  bool editing_ = false;
};

}  // namespace quorlith
