#pragma once
// KeptStickerLabel: the label of a stored text layer while the editor has no text tool to make
// real ones. It keeps every stored field exactly as it was read, so that saving the project
// writes the same label record back instead of dropping the text, and it shows the text in its
// font and fill colour, centred in its text view's bounds.
//
//   KeptStickerLabelFactory labels;   stack.labelFactory = &labels;
//   loadDrawingLayers(stack, folder);   // text layers keep their labels

#include <memory>
#include <optional>
#include <string>

#include "core/sticker_label.h"
#include "platform/view/label.h"

namespace quorlith {

class KeptStickerLabel final : public StickerLabelBase {
 public:
  // Views join their superview only once they are shared, so the label is made here.
  static std::shared_ptr<KeptStickerLabel> make(const Rect& frame);
  using StickerLabelBase::StickerLabelBase;

  std::string text() const override { return text_; }
  void setText(const std::string& text) override;
  std::string fontName() const override { return fontName_; }
  void setFontName(const std::string& name) override { fontName_ = name; }
  double fontSize() const override { return fontSize_; }
  void setFontSize(double points) override { fontSize_ = points; }
  Font font() const override { return font_; }
  void setFont(const Font& font) override;
  std::optional<Shadow> textShadow() const override { return textShadow_; }
  void setTextShadow(const std::optional<Shadow>& shadow) override { textShadow_ = shadow; }
  double textViewAlpha() const override { return textViewAlpha_; }
  void setTextViewAlpha(double alpha) override;
  std::optional<Color> textColor() const override { return textColor_; }
  void setTextColor(const Color& color) override;
  std::optional<Color> strokeColor() const override { return strokeColor_; }
  void setStrokeColor(const Color& color) override { strokeColor_ = color; }
  double strokeWidth() const override { return strokeWidth_; }
  void setStrokeWidth(double width) override { strokeWidth_ = width; }
  int underlineStyle() const override { return underline_; }
  void setUnderlineStyle(int code) override { underline_ = code; }
  int textAlignment() const override { return alignment_; }
  void setTextAlignment(int code) override;
  Rect textViewBounds() const override { return textViewBounds_; }
  void setTextViewBounds(const Rect& bounds) override;
  void setShowsContentShadow(bool) override {}
  void endEditing() override {}

 private:
  void refresh();

  std::string text_;
  std::string fontName_ = "HelveticaNeue";
  double fontSize_ = 20;
  Font font_{"HelveticaNeue", 20};
  std::optional<Shadow> textShadow_;
  double textViewAlpha_ = 1;
  std::optional<Color> textColor_;
  std::optional<Color> strokeColor_;
  double strokeWidth_ = 0;
  int underline_ = 0;
  int alignment_ = 1;
  Rect textViewBounds_;
  std::shared_ptr<Label> shown_;
};

class KeptStickerLabelFactory final : public StickerLabelFactory {
 public:
  std::shared_ptr<StickerLabelBase> makeStickerLabel(const Rect& frame) override {
    return KeptStickerLabel::make(frame);
  }
};

}  // namespace quorlith
