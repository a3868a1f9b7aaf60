#pragma once
// StickerLabelView: the label of a text layer. A transparent view holding one editable
// AttributedTextView inset by 19 points on every side (the inset follows the label as it is
// resized); the label carries the geometry and the drop shadow drawn from everything in it, the
// text view the text and its style.
//
// A new label starts with "New Text" at the font size that fills the frame it was asked for, then
// fits its width to the text; it is never made smaller than 25 × 25. The first keystroke replaces
// the placeholder, once per label. While the user types, the label keeps its width fitted to the
// text and the caret where the typing left it; the keyboard bar moves the caret and ends editing.
// The owner hears about editing and every layout pass through its StickerLabelViewDelegate.
//
// The StickerLabelBase setters re-apply the view's alignment after restyling the text, so a label
// set up field by field (as a project opening does) shows the alignment it was given.
//
//   auto label = StickerLabelView::make(Rect::make(0, 0, 253, 253));
//   label->setDelegate(this);  label->labelTextView().beginEditing();

#include <memory>
#include <string>

#include "core/sticker_label.h"
#include "text/attributed_text_view.h"
#include "text/keyboard_bar.h"
#include "text/text_fitting.h"

namespace quorlith {

class StickerLabelView;

// What the owner of a label hears. Only the start of editing may be left unanswered.
class StickerLabelViewDelegate {
 public:
  virtual ~StickerLabelViewDelegate() = default;
  virtual void labelViewDidStartEditing(StickerLabelView&) {}
  virtual void labelTextChanged(StickerLabelView& label) = 0;
  virtual void setUpResizeButtonsAndView(StickerLabelView& label) = 0;
};

inline constexpr double kStickerLabelInset = 19;
inline constexpr double kSmallestStickerLabelSide = 25;
inline constexpr const char* kStickerLabelPlaceholder = "New Text";

class StickerLabelView final : public StickerLabelBase {
 public:
  // Views join their superview only once they are shared, so labels are made here. `measure`
  // sizes text for both fitting rules.
  static std::shared_ptr<StickerLabelView> make(const Rect& frame, TextMeasure measure = engineTextMeasure());
  using StickerLabelBase::StickerLabelBase;

  // The delegate is not owned: its owner clears it before going away.
  void setDelegate(StickerLabelViewDelegate* delegate) { delegate_ = delegate; }
  StickerLabelViewDelegate* delegate() const { return delegate_; }

  AttributedTextView& labelTextView() const { return *textView_; }
  KeyboardBar& keyboardBar() const { return *keyboardBar_; }
  double globalInset() const { return kStickerLabelInset; }
  bool showsContentShadow() const { return showsContentShadow_; }
  bool placeholderCleared() const { return oneTimeTextReplacement_; }

  // The font size at which the text fills `rect`, set on the text view; the alignment stays.
  void fitFontSizeToRect(const Rect& rect);
  // The label's size follows the text; a layout pass when the size changed.
  void fitWidthToContent();
  // What the owner calls whenever it re-syncs the text layer: the width fit, never the font size.
  void updateFont() { fitWidthToContent(); }
  // Tells the delegate the label's geometry may have changed.
  void layoutSubviews();

  // The keyboard bar's three buttons.
  void leftFromKeyboardClicked();
  void rightFromKeyboardClicked();
  void doneBtnFromKeyboardClicked();

  // StickerLabelBase
  std::string text() const override { return textView_->text(); }
  void setText(const std::string& text) override;
  std::string fontName() const override { return textView_->fontName(); }
  void setFontName(const std::string& name) override;
  double fontSize() const override { return textView_->fontSize(); }
  void setFontSize(double points) override;
  Font font() const override { return textView_->font(); }
  void setFont(const Font& font) override { textView_->setFont(font); }
  // The outline width and text shadow the text is drawn with, which is what a project keeps: a
  // label never given them has none, whatever its text view would start them at when set.
  std::optional<Shadow> textShadow() const override { return textView_->textAttributes().shadow; }
  void setTextShadow(const std::optional<Shadow>& shadow) override;
  double textViewAlpha() const override { return textView_->alpha(); }
  void setTextViewAlpha(double alpha) override { textView_->setAlpha(alpha); }
  std::optional<Color> textColor() const override { return textView_->foregroundColor(); }
  void setTextColor(const Color& color) override;
  std::optional<Color> strokeColor() const override { return textView_->strokeColor(); }
  void setStrokeColor(const Color& color) override;
  double strokeWidth() const override { return textView_->textAttributes().strokeWidth.value_or(0); }
  void setStrokeWidth(double width) override;
  int underlineStyle() const override { return textView_->underline(); }
  void setUnderlineStyle(int code) override;
  int textAlignment() const override { return static_cast<int>(textView_->viewAlignment()); }
  void setTextAlignment(int code) override;
  Rect textViewBounds() const override { return textView_->bounds(); }
  void setTextViewBounds(const Rect& bounds) override { textView_->setBounds(bounds); }
  void setShowsContentShadow(bool on) override;
  void endEditing() override { textView_->endEditing(); }

 protected:
  void boundsSizeDidChange(Size oldSize) override;

 private:
  void setup(const Rect& frame);
  void setupLabelTextView();
  Rect insetTextViewFrame() const;
  void restyle(const std::function<void(AttributedTextView&)>& change);
  bool shouldChangeText(std::size_t selectionStart, std::string_view replacement);
  void textDidChange();

  StickerLabelViewDelegate* delegate_ = nullptr;
  TextMeasure measure_;
  std::shared_ptr<AttributedTextView> textView_;
  std::shared_ptr<KeyboardBar> keyboardBar_;
  // The caret after the last change, in characters from the start; none at the end of the text.
  std::optional<std::size_t> cursorPlace_;
  // The replacement of the last change: empty for a deletion.
  std::string textForDelete_;
  bool oneTimeTextReplacement_ = false;
  bool showsContentShadow_ = false;
  bool typing_ = false;
};

// Makes StickerLabelViews for the text layers of a project being opened.
class StickerLabelViewFactory final : public StickerLabelFactory {
 public:
  std::shared_ptr<StickerLabelBase> makeStickerLabel(const Rect& frame) override {
    return StickerLabelView::make(frame);
  }
};

// One factory for every editor: it keeps no state, so sharing it is safe.
StickerLabelFactory& stickerLabelViewFactory();

}  // namespace quorlith
