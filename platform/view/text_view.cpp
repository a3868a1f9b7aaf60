#include "platform/view/text_view.h"

#include <algorithm>
#include <functional>

namespace quorlith {

namespace {

// Steps back to the start of a UTF-8 sequence so the caret never splits a character.
std::size_t codePointBoundary(const std::string& text, std::size_t index) {
  index = std::min(index, text.size());
  while (index > 0 && index < text.size() && (static_cast<unsigned char>(text[index]) & 0xC0) == 0x80) --index;
  return index;
}

void forEachTextView(View& view, const std::function<void(TextView&)>& visit) {
  if (auto* text = dynamic_cast<TextView*>(&view)) visit(*text);
  for (const auto& child : view.subviews()) forEachTextView(*child, visit);
}

}  // namespace

void TextView::setText(std::string text) {
  caret_ = text.size();
  if (text == text_) return;
  text_ = std::move(text);
  setNeedsDisplay();
  if (onTextChanged) onTextChanged(*this);
}

void TextView::setFont(Font font) { assign(font_, font); }
void TextView::setTextColor(Color color) { assign(textColor_, color); }
void TextView::setAlignment(LabelAlignment alignment) { assign(alignment_, alignment); }

void TextView::setCaretIndex(std::size_t index) { assign(caret_, codePointBoundary(text_, index)); }

void TextView::setEditable(bool editable) {
  editable_ = editable;
  if (!editable) endEditing();
}

bool TextView::beginEditing() {
  if (!editable_) return false;
  if (editing_) return true;
  // The keyboard serves one text view at a time.
  View* top = this;
  for (auto up = superview(); up; up = up->superview()) top = up.get();
  forEachTextView(*top, [this](TextView& other) {
    if (&other != this) other.endEditing();
  });
  editing_ = true;
  setNeedsDisplay();
  if (onBeginEditing) onBeginEditing(*this);
  return true;
}

void TextView::endEditing() {
  if (!editing_) return;
  editing_ = false;
  setNeedsDisplay();
  if (onEndEditing) onEndEditing(*this);
}

}  // namespace quorlith
