#include "platform/view/label.h"

#include <algorithm>

namespace quorlith {

// Labels take no touches until someone enables them, as on the phone.
Label::Label() { setUserInteractionEnabled(false); }

Label::Label(const Rect& frame, std::string text) : View(frame), text_(std::move(text)) {
  setUserInteractionEnabled(false);
}

void Label::setText(std::string text) { assign(text_, text); }
void Label::setFont(Font font) { assign(font_, font); }
void Label::setTextColor(Color color) { assign(textColor_, color); }
void Label::setAlignment(LabelAlignment alignment) { assign(alignment_, alignment); }
void Label::setNumberOfLines(int lines) { assign(numberOfLines_, std::max(0, lines)); }

}  // namespace quorlith
