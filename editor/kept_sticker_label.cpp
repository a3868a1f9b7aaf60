/*
 * Stores every label field in its own member and mirrors the shown ones onto an inner,
 * non-interactive Label. Setters that change what is seen store and then call refresh; the others
 * only store.
 */
#include "editor/kept_sticker_label.h"

#include "core/label_state.h"

namespace quorlith {

std::shared_ptr<KeptStickerLabel> KeptStickerLabel::make(const Rect& frame) {
  auto label = std::make_shared<KeptStickerLabel>(frame);
  label->setTag(-1);  // a tap on a label being edited selects no other layer
  // The inner label starts at the creation bounds; refresh resizes and centres it later.
  label->shown_ = std::make_shared<Label>(label->bounds());
  label->shown_->setNumberOfLines(0);
  label->shown_->setUserInteractionEnabled(false);
  label->addSubview(label->shown_);
  label->refresh();
  return label;
}

void KeptStickerLabel::setText(const std::string& text) {
  text_ = std::string(labelTextWithinCap(text));
  refresh();
}

void KeptStickerLabel::setFont(const Font& font) {
  font_ = font;
  refresh();
}

void KeptStickerLabel::setTextViewAlpha(double alpha) {
  textViewAlpha_ = alpha;
  refresh();
}

void KeptStickerLabel::setTextColor(const Color& color) {
  textColor_ = color;
  refresh();
}

void KeptStickerLabel::setTextAlignment(int code) {
  alignment_ = code;
  refresh();
}

void KeptStickerLabel::setTextViewBounds(const Rect& bounds) {
  textViewBounds_ = bounds;
  refresh();
}

void KeptStickerLabel::refresh() {
  // A label built by the inherited constructor instead of make has no inner label, so its setters
  // only store.
  if (!shown_) return;
  shown_->setText(text_);
  shown_->setFont(font_);
  shown_->setTextColor(textColor_.value_or(Color::black()));
  shown_->setAlpha(textViewAlpha_);
  // Codes outside 0 to 2 show as 0: a stored 5 displays as 0 but is kept as 5.
  shown_->setAlignment(static_cast<LabelAlignment>(alignment_ >= 0 && alignment_ <= 2 ? alignment_ : 0));
  // An empty text view box falls back to the label's bounds; standardizing lets a box of width -40
  // show 40 wide.
  const Rect box = textViewBounds_.isEmpty() ? bounds() : textViewBounds_;
  shown_->setBounds(Rect{{0, 0}, box.standardized().size});
  shown_->setCenter(bounds().center());
}

}  // namespace quorlith
