/*
 * Holds the attributed text, a caret byte offset, a selection length after it and a flag saying
 * which end of the selection moves. Every caret or selection position is snapped with
 * codePointBoundary so it never lands inside a UTF-8 sequence. Typing goes through
 * replaceCharacters: shouldChangeText may refuse it, and onTextChanged hears each change it
 * allows. beginEditing climbs to the tree's top view and ends editing in every other TextView
 * there before taking the focus.
 */
#include "platform/view/text_view.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace quorlith {

namespace {

// Steps back to the start of a UTF-8 sequence so the caret never splits a character.
std::size_t codePointBoundary(const std::string& text, std::size_t index) {
  // Out-of-range indices clamp to the end. Bytes of the form 10xxxxxx continue a sequence, so the
  // loop steps back over them; an index at the end is never moved.
  index = std::min(index, text.size());
  while (index > 0 && index < text.size() && (static_cast<unsigned char>(text[index]) & 0xC0) == 0x80) --index;
  return index;
}

void forEachTextView(View& view, const std::function<void(TextView&)>& visit) {
  // Visits the view itself before its subviews, so a TextView at the top is included.
  if (auto* text = dynamic_cast<TextView*>(&view)) visit(*text);
  for (const auto& child : view.subviews()) forEachTextView(*child, visit);
}

}  // namespace

void TextView::setAttributedText(AttributedString text) {
  // Only the string is compared, so a change of style alone redraws but is not reported.
  bool changed = text.string() != text_.string();
  text_ = std::move(text);
  caret_ = text_.length();
  selectionLength_ = 0;
  activeAtStart_ = false;
  setNeedsDisplay();
  if (changed && onTextChanged) onTextChanged(*this);
}

void TextView::setText(std::string text) {
  bool changed = text != text_.string();
  // This calls the string's own replaceCharacters, so shouldChangeText is not asked. Unchanged
  // text still resets the caret and selection, without a redraw.
  if (changed) text_.replaceCharacters(text_.fullRange(), text);
  caret_ = text_.length();
  selectionLength_ = 0;
  activeAtStart_ = false;
  if (!changed) return;
  setNeedsDisplay();
  if (onTextChanged) onTextChanged(*this);
}

void TextView::restyle(const std::function<void(AttributedString&)>& change) {
  // Styling is compared against a full copy, so only a real change redraws. Styling never calls
  // onTextChanged.
  AttributedString before = text_;
  change(text_);
  if (!(before == text_)) setNeedsDisplay();
}

void TextView::setFont(Font font) {
  restyle([&](AttributedString& s) { s.setFont(font); });
}

void TextView::setTextColor(Color color) {
  restyle([&](AttributedString& s) { s.setForegroundColor(color); });
}

void TextView::setAlignment(TextAlignment alignment) {
  // The first character's paragraph style is copied so the other fields survive when it is applied
  // to the whole text.
  ParagraphStyle style = text_.attributesAt(0).effectiveParagraphStyle();
  style.alignment = alignment;
  restyle([&](AttributedString& s) { s.setParagraphStyle(style); });
}

void TextView::setLineFragmentPadding(double points) {
  // NaN, infinities and negative values all become 0.
  assign(lineFragmentPadding_, std::isfinite(points) ? std::max(0.0, points) : 0.0);
}

void TextView::replaceCharacters(TextRange range, std::string_view utf8) {
  // A refusal leaves the text, caret and selection untouched and reports nothing. The length is
  // read only after the handler runs, since it may have changed the text.
  if (shouldChangeText && !shouldChangeText(*this, range, utf8)) return;
  const std::size_t length = text_.length();
  // The start is clamped and snapped back to a character start, and the length is cut to what
  // remains after it.
  range.location = codePointBoundary(text_.string(), std::min(range.location, length));
  range.length = std::min(range.length, length - range.location);
  text_.replaceCharacters(range, utf8);
  // Measured on the text as it came out: invalid bytes may have grown into U+FFFD characters.
  caret_ = codePointBoundary(text_.string(), range.location + (text_.length() - (length - range.length)));
  selectionLength_ = 0;
  activeAtStart_ = false;
  setNeedsDisplay();
  // Every allowed change is reported, so whoever was asked first always hears how it ended.
  if (onTextChanged) onTextChanged(*this);
}

void TextView::setCaretIndex(std::size_t index) {
  // Redraws here only when a selection disappears.
  if (selectionLength_ != 0) setNeedsDisplay();
  selectionLength_ = 0;
  activeAtStart_ = false;
  assign(caret_, codePointBoundary(text_.string(), index));
}

void TextView::extendSelection(std::size_t index) {
  // The anchor is the end that does not move: the far end when the start is active. Example: caret
  // 4, length 3, start active gives anchor 7; extending to 2 selects {2, 5} with the start still
  // active.
  const std::size_t anchor = activeAtStart_ ? caret_ + selectionLength_ : caret_;
  const std::size_t active = codePointBoundary(text_.string(), index);
  setSelectedRange({std::min(anchor, active), active < anchor ? anchor - active : active - anchor});
  // Set after setSelectedRange, because that call clears the flag.
  activeAtStart_ = active < anchor;
}

void TextView::setSelectedRange(TextRange range) {
  const std::string& text = text_.string();
  const std::size_t from = std::min(range.location, text.size());
  const std::size_t start = codePointBoundary(text, from);
  std::size_t end = from + std::min(range.length, text.size() - from);  // no overflow near SIZE_MAX
  while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
  activeAtStart_ = false;
  // An unchanged range skips the redraw, but the flag above is already cleared.
  if (start == caret_ && end - start == selectionLength_) return;
  caret_ = start;
  selectionLength_ = end - start;
  setNeedsDisplay();
}

void TextView::setEditable(bool editable) {
  editable_ = editable;
  if (!editable) endEditing();
}

bool TextView::beginEditing() {
  if (!editable_) return false;
  // Already editing: true, with no second onBeginEditing.
  if (editing_) return true;
  // The keyboard serves one text view at a time.
  View* top = this;
  for (auto up = superview(); up; up = up->superview()) top = up.get();
  // Each other view's onEndEditing fires before this view's onBeginEditing.
  forEachTextView(*top, [this](TextView& other) {
    if (&other != this) other.endEditing();
  });
  editing_ = true;
  setNeedsDisplay();
  if (onBeginEditing) onBeginEditing(*this);
  return true;
}

void TextView::endEditing() {
  // Ending twice fires onEndEditing only once.
  if (!editing_) return;
  editing_ = false;
  setNeedsDisplay();
  if (onEndEditing) onEndEditing(*this);
}

}  // namespace quorlith
