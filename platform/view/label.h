#pragma once
// Label: a short read-only text drawn by the renderer inside the bounds, vertically centred.
// Takes no touches until enabled, like the phone's labels.
//
//   auto title = std::make_shared<Label>(Rect::make(0, 0, 200, 30), "Project saved");
//   title->setAlignment(LabelAlignment::Center);

#include <string>

#include "platform/color/color.h"
#include "platform/text/font.h"
#include "platform/text/text_attributes.h"
#include "platform/view/view.h"

namespace quorlith {

// Labels place their lines like attributed text does (stored codes 0 left, 1 centre, 2 right).
using LabelAlignment = TextAlignment;

class Label : public View {
 public:
  Label();
  explicit Label(const Rect& frame, std::string text = {});

  const std::string& text() const { return text_; }  // UTF-8
  void setText(std::string text);
  const Font& font() const { return font_; }
  void setFont(Font font);
  Color textColor() const { return textColor_; }
  void setTextColor(Color color);
  LabelAlignment alignment() const { return alignment_; }
  void setAlignment(LabelAlignment alignment);
  // 0 means as many lines as the height allows; longer text is cut with an ellipsis.
  int numberOfLines() const { return numberOfLines_; }
  void setNumberOfLines(int lines);

 private:
  std::string text_;
  Font font_;
  Color textColor_ = Color::black();
  LabelAlignment alignment_ = LabelAlignment::Left;
  int numberOfLines_ = 1;
};

}  // namespace quorlith
