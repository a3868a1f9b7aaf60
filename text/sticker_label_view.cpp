#include "text/sticker_label_view.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "core/label_state.h"
#include "platform/log/log.h"
#include "platform/text/caret_moves.h"
#include "platform/text/text_layout.h"

namespace quorlith {

namespace {

// Caret places are kept in characters, so a remembered place survives the bytes of a typed or
// deleted character, however many there are.
std::size_t characterIndexOf(std::string_view text, std::size_t offset) {
  const std::vector<std::size_t> boundaries = characterBoundaries(text);
  return static_cast<std::size_t>(std::upper_bound(boundaries.begin(), boundaries.end(), offset) - boundaries.begin()) - 1;
}

std::optional<std::size_t> offsetOfCharacter(std::string_view text, std::size_t index) {
  const std::vector<std::size_t> boundaries = characterBoundaries(text);
  if (index >= boundaries.size()) return std::nullopt;
  return boundaries[index];
}

}  // namespace

std::shared_ptr<StickerLabelView> StickerLabelView::make(const Rect& frame, TextMeasure measure) {
  auto label = std::make_shared<StickerLabelView>(frame);
  label->measure_ = std::move(measure);
  label->setup(frame);
  // Once more after setup, as the label always did; a fitted width is its own fixed point.
  label->fitWidthToContent();
  return label;
}

void StickerLabelView::setup(const Rect& frame) {
  Size size = bounds().size;
  if (size.width < kSmallestStickerLabelSide) size.width = kSmallestStickerLabelSide;
  if (size.height < kSmallestStickerLabelSide) size.height = kSmallestStickerLabelSide;
  setBounds({bounds().origin, size});
  setTag(-1);  // a tap on a label being edited selects no other layer
  setBackgroundColor(Color::clear());
  setAutoresizesSubviews(true);
  setupLabelTextView();
  setShowsContentShadow(true);
  // The bar and the text view may be held past the label (by a window handing them a key):
  // what they call reaches the label only while it lives.
  const std::weak_ptr<StickerLabelView> self = std::static_pointer_cast<StickerLabelView>(shared_from_this());
  auto forward = [self](void (StickerLabelView::*button)()) {
    return [self, button] {
      if (auto label = self.lock()) (label.get()->*button)();
    };
  };
  keyboardBar_ = KeyboardBar::make(frame.size.width, {forward(&StickerLabelView::leftFromKeyboardClicked),
                                                      forward(&StickerLabelView::rightFromKeyboardClicked),
                                                      forward(&StickerLabelView::doneBtnFromKeyboardClicked)});
  textView_->setInputAccessoryView(keyboardBar_);  // the window shows it above the keyboard while typing
  // Escape in the window ends typing as the bar's Done does, so the owner shows the border again.
  textView_->onFinishRequested = [done = forward(&StickerLabelView::doneBtnFromKeyboardClicked)](TextView&) { done(); };
  fitFontSizeToRect(this->frame());
  fitWidthToContent();
}

void StickerLabelView::setupLabelTextView() {
  textView_ = std::make_shared<AttributedTextView>(insetTextViewFrame());
  textView_->setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight);
  textView_->setClipsToBounds(true);
  textView_->setBackgroundColor(Color::clear());
  textView_->setEditable(true);
  textView_->setText(kStickerLabelPlaceholder);
  const std::weak_ptr<StickerLabelView> self = std::static_pointer_cast<StickerLabelView>(shared_from_this());
  textView_->shouldChangeText = [self](TextView& view, TextRange, std::string_view replacement) {
    auto label = self.lock();
    return !label || label->shouldChangeText(view.caretIndex(), replacement);
  };
  textView_->onTextChanged = [self](TextView&) {
    if (auto label = self.lock()) label->textDidChange();
  };
  textView_->onBeginEditing = [self](TextView&) {
    auto label = self.lock();
    if (label && label->delegate_) label->delegate_->labelViewDidStartEditing(*label);
  };
  insertSubview(textView_, 0);
}

Rect StickerLabelView::insetTextViewFrame() const {
  const Rect b = bounds();
  return {{b.origin.x + kStickerLabelInset, b.origin.y + kStickerLabelInset},
          {std::max(0.0, b.size.width - 2 * kStickerLabelInset), std::max(0.0, b.size.height - 2 * kStickerLabelInset)}};
}

void StickerLabelView::fitFontSizeToRect(const Rect& rect) {
  AttributedString text(textView_->text(), textView_->textAttributes());
  const double size = quorlith::fitFontSizeToRect(text, textView_->fontName(), rect, measure_);
  // A restyle like any other: the rebuild drops the view's alignment, which a reopened label has.
  restyle([size](AttributedTextView& view) { view.setFontSize(size); });
}

void StickerLabelView::fitWidthToContent() {
  const Size measured = measure_(textView_->attributedText(), kUnboundedWidth);
  // A change of size brings a layout pass (boundsSizeDidChange); an unchanged size brings none,
  // which ends the exchange with an owner that fits the width again whenever it hears of one.
  setBounds({bounds().origin, labelSizeForContent(measured)});
  textView_->setFrame(insetTextViewFrame());
}

// Whoever sets the size (the width fit, a project being opened, the editor), the text view takes
// the inset box and the owner hears of the new geometry.
void StickerLabelView::boundsSizeDidChange(Size) {
  if (!textView_) return;  // still being built
  // Set outright: a label narrower than twice the inset had no room to keep it by resizing.
  textView_->setFrame(insetTextViewFrame());
  layoutSubviews();
}

void StickerLabelView::layoutSubviews() {
  if (delegate_) delegate_->labelTextChanged(*this);
}

void StickerLabelView::setShowsContentShadow(bool on) {
  showsContentShadow_ = on;
  setShadow(on ? LayerShadow{Color::black(), {0, 5}, 1.0, 4.0} : LayerShadow{Color::clear(), {0, 0}, 0, 0});
}

// ---- typing

bool StickerLabelView::shouldChangeText(std::size_t selectionStart, std::string_view replacement) {
  if (!oneTimeTextReplacement_ && textView_->text() == kStickerLabelPlaceholder) {
    oneTimeTextReplacement_ = true;
    textView_->setText("");  // the keystroke then lands in an empty text
    selectionStart = 0;
  }
  textForDelete_ = std::string(replacement);
  // One character after the caret, in the text before the change: none when at the end.
  const std::string& before = textView_->text();
  cursorPlace_.reset();
  if (selectionStart < before.size()) cursorPlace_ = characterIndexOf(before, selectionStart) + 1;
  typing_ = true;
  return true;
}

void StickerLabelView::textDidChange() {
  if (!typing_) return;  // text set by the program, not typed
  typing_ = false;
  if (textView_->text().empty()) return;
  if (textView_->text().size() > kMaxLabelTextBytes) textView_->setText(std::string(labelTextWithinCap(textView_->text())));
  fitWidthToContent();
  textView_->rebuild();
  textView_->setViewAlignment(textView_->viewAlignment());
  diagnostic(textForDelete_);
  if (!cursorPlace_) return;  // typed at the end: the caret stays at the end
  const std::string& text = textView_->text();
  std::size_t place = *cursorPlace_;
  // After a deletion the caret goes back to where the deleted character was.
  if (textForDelete_.empty() && place >= 2) place -= 2;
  if (auto offset = offsetOfCharacter(text, place)) textView_->setCaretIndex(*offset);
}

// ---- keyboard bar

void StickerLabelView::leftFromKeyboardClicked() {
  const std::size_t caret = textView_->caretIndex();
  if (caret > 0) textView_->setCaretIndex(previousCharacterOffset(textView_->text(), caret));
}

void StickerLabelView::rightFromKeyboardClicked() {
  const std::size_t caret = textView_->caretIndex();
  if (caret < textView_->text().size()) textView_->setCaretIndex(nextCharacterOffset(textView_->text(), caret));
}

void StickerLabelView::doneBtnFromKeyboardClicked() {
  diagnostic("Done Button Clicked.");
  if (delegate_) delegate_->setUpResizeButtonsAndView(*this);
  textView_->endEditing();
}

// ---- styling through the core's interface

void StickerLabelView::restyle(const std::function<void(AttributedTextView&)>& change) {
  change(*textView_);
  textView_->setViewAlignment(textView_->viewAlignment());
}

void StickerLabelView::setText(const std::string& text) {
  textView_->setText(std::string(labelTextWithinCap(text)));
  restyle([](AttributedTextView& view) { view.rebuild(); });
}

void StickerLabelView::setFontName(const std::string& name) {
  restyle([&](AttributedTextView& view) { view.setFontName(name); });
}

void StickerLabelView::setFontSize(double points) {
  restyle([&](AttributedTextView& view) { view.setFontSize(points); });
}

void StickerLabelView::setTextShadow(const std::optional<Shadow>& shadow) {
  restyle([&](AttributedTextView& view) { view.setShadow(shadow); });
}

void StickerLabelView::setTextColor(const Color& color) {
  restyle([&](AttributedTextView& view) { view.setForegroundColor(color); });
}

void StickerLabelView::setStrokeColor(const Color& color) {
  restyle([&](AttributedTextView& view) { view.setStrokeColor(color); });
}

void StickerLabelView::setStrokeWidth(double width) {
  restyle([&](AttributedTextView& view) { view.setStrokeWidth(width); });
}

void StickerLabelView::setUnderlineStyle(int code) {
  restyle([&](AttributedTextView& view) { view.setUnderline(code); });
}

void StickerLabelView::setTextAlignment(int code) { textView_->setViewAlignment(static_cast<TextAlignment>(code)); }

StickerLabelFactory& stickerLabelViewFactory() {
  static StickerLabelViewFactory factory;
  return factory;
}

}  // namespace quorlith
