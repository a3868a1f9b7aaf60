/*
 * A text view whose styling is one attribute set covering the whole text. Most setters store their
 * property, write it into attributes_ and call rebuild, which wraps the plain text in attributes_
 * again. The exceptions are setParagraphStyle, which waits for the next rebuild, and the two
 * background setters, which go to the view's background instead. Fill opacity is folded into the
 * fill colour when it is set. caretRectFor measures on a TextLayout that is cached until the text,
 * its styling or the width changes.
 */
#include "text/attributed_text_view.h"

#include <cmath>

#include "platform/text/font_book.h"
#include "platform/text/text_layout.h"

namespace quorlith {

namespace {

// The phone's text container leaves this much free at each end of a line.
constexpr double kLineFragmentPadding = 5;

}  // namespace

AttributedTextView::AttributedTextView(const Rect& frame) : TextView(frame) {
  // Matches the phone's text container, so text breaks at the same points as it would there.
  setLineFragmentPadding(kLineFragmentPadding);
}

// Any styling on part of the text is dropped here, because the new string carries only
// attributes_.
void AttributedTextView::rebuild() { setAttributedText(AttributedString(text(), attributes_)); }

void AttributedTextView::setTextAlpha(double alpha) {
  textAlpha_ = alpha;
  // The fill attribute is cleared first, so with no fill colour stored, setting the alpha leaves
  // the fill attribute unset rather than inventing a colour.
  attributes_.foregroundColor.reset();
  if (foregroundColor_) attributes_.foregroundColor = foregroundColor_->withAlpha(alpha);
  rebuild();
}

void AttributedTextView::setFontName(const std::string& name) {
  fontName_ = name;
  // Routed through setFontSize so the font attribute is rebuilt from the new name and the stored
  // size.
  setFontSize(fontSize_);
}

void AttributedTextView::setFontSize(double points) {
  fontSize_ = points;
  // A size no font can have leaves the text to the default font.
  attributes_.font.reset();
  // An empty name also leaves the font unset; fontSize_ keeps whatever was passed, so
  // setFontSize(0) stores 0 but drops the font attribute.
  if (!fontName_.empty() && std::isfinite(points) && points > 0) attributes_.font = Font{fontName_, points};
  rebuild();
}

void AttributedTextView::setForegroundColor(const Color& color) {
  foregroundColor_ = color;
  // The colour goes in as given, with its own opacity; textAlpha_ is kept but not applied until
  // setTextAlpha is called again.
  attributes_.foregroundColor = color;
  rebuild();
}

void AttributedTextView::setStrokeColor(const Color& color) {
  strokeColor_ = color;
  attributes_.strokeColor = color;
  rebuild();
}

void AttributedTextView::setStrokeWidth(double percent) {
  strokeWidth_ = percent;
  attributes_.strokeWidth = percent;
  rebuild();
}

void AttributedTextView::setUnderline(int code) {
  underline_ = code;
  // The code is cast without a check, so only the documented codes (0, 1, 2, 9) name an underline
  // style.
  attributes_.underline = static_cast<UnderlineStyle>(code);
  rebuild();
}

void AttributedTextView::setTextBackgroundColor(const Color& color) {
  textBackgroundColor_ = color;
  // Only the view's background changes; attributes_ and the text are untouched, so no rebuild is
  // needed.
  setBackgroundColor(color);
}

void AttributedTextView::setTextBackgroundAlpha(double alpha) {
  textBackgroundAlpha_ = alpha;
  // The alpha is applied only when a background colour is already stored; with none, the
  // background is cleared and the alpha is merely remembered.
  setBackgroundColor(textBackgroundColor_ ? std::optional<Color>(textBackgroundColor_->withAlpha(alpha)) : std::nullopt);
}

void AttributedTextView::setParagraphStyle(const ParagraphStyle& style) {
  paragraphStyle_ = style;
  attributes_.paragraphStyle = style;
}

void AttributedTextView::setParagraphAlignment(TextAlignment alignment) {
  paragraphStyle_.alignment = alignment;
  // The whole stored paragraph style is copied in, so line and paragraph spacing set earlier
  // survive a change of alignment.
  attributes_.paragraphStyle = paragraphStyle_;
  rebuild();
}

void AttributedTextView::setLineSpacing(double points) {
  paragraphStyle_.lineSpacing = points;
  attributes_.paragraphStyle = paragraphStyle_;
  rebuild();
}

void AttributedTextView::setParagraphSpacing(double points) {
  paragraphStyle_.paragraphSpacing = points;
  attributes_.paragraphStyle = paragraphStyle_;
  rebuild();
}

void AttributedTextView::writeShadowKey() {
  // An absent shadow is copied as well, so setShadow(std::nullopt) takes the shadow out of the
  // text on the rebuild.
  attributes_.shadow = shadow_;
  rebuild();
}

void AttributedTextView::setShadow(const std::optional<Shadow>& shadow) {
  shadow_ = shadow;
  writeShadowKey();
}

AttributedTextView& AttributedTextView::shadowWithColor(const Color& color, Size offset, double blurRadius) {
  setShadow(Shadow{offset, blurRadius, color});
  return *this;
}

void AttributedTextView::setTextShadowOffset(Size offset) {
  // With no shadow these three setters change nothing, but they still rebuild the text.
  if (shadow_) shadow_->offset = offset;
  writeShadowKey();
}

void AttributedTextView::setTextShadowColor(const Color& color) {
  if (shadow_) shadow_->color = color;
  writeShadowKey();
}

void AttributedTextView::setTextShadowBlur(double radius) {
  if (shadow_) shadow_->blurRadius = radius;
  writeShadowKey();
}

void AttributedTextView::setViewAlignment(TextAlignment alignment) {
  viewAlignment_ = alignment;
  setAlignment(alignment);
}

const TextLayout& AttributedTextView::caretLayout(double width) const {
  // Comparing the whole attributed string catches a change of styling as well as of characters, so
  // a new font size forces a new layout.
  if (!caretLayout_ || caretLayout_->width != width || !(caretLayout_->text == attributedText())) {
    caretLayout_.reset();
    caretLayout_.emplace(CaretLayout{attributedText(), width, TextLayout(attributedText(), width)});
  }
  return caretLayout_->layout;
}

Rect AttributedTextView::caretRectFor(std::size_t offset) const {
  // Capping the padding at half the width keeps the layout width from going negative: bounds 6
  // wide with padding 5 give padding 3 and a layout width of 0.
  const double padding = std::min(lineFragmentPadding(), bounds().width() / 2);
  Rect caret = caretLayout(bounds().width() - 2 * padding).caretRect(offset);
  const Font font = attributedText().attributesAt(offset).effectiveFont();
  // Descender is taken as negative, as font metrics usually report it, so the height spans ascent
  // and descent: a 20-point font with descender -4 gives a caret 24 high.
  caret.size.height = font.pointSize - FontBook::metrics(font).descender;
  // The layout's coordinates start at the inset text container, so x is shifted by the bounds'
  // origin plus the padding, and y by the bounds' origin only.
  caret.origin.x += bounds().minX() + padding;
  caret.origin.y += bounds().minY();
  return caret;
}

}  // namespace quorlith
