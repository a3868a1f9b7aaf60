#pragma once
// AttributedTextView: the editable text of a sticker label, styled as one piece. Each styling
// property is stored and, once set, enters `textAttributes`; a rebuild replaces the text's
// styling by exactly `textAttributes`, so the whole text always carries one style. Properties
// never set stay out of the attributes (their initial values only matter once set).
//
// Fill opacity is kept apart as textAlpha and folded into the fill colour when it is set; setting
// the fill colour again brings back the colour's own opacity, until textAlpha is set again.
// The view's own alignment is a separate property: a rebuild shows the alignment of
// `textAttributes`, and the owner re-applies the view's alignment afterwards.
//
//   auto text = std::make_shared<AttributedTextView>(Rect::make(19, 19, 120, 40));
//   text->setFontName("Georgia");  text->setForegroundColor(Color::fromRGB(0x212121));

#include <optional>
#include <string>

#include "platform/color/color.h"
#include "platform/geometry/geometry.h"
#include "platform/text/shadow.h"
#include "platform/text/text_layout.h"
#include "platform/text/text_attributes.h"
#include "platform/view/text_view.h"

namespace quorlith {

class AttributedTextView : public TextView {
 public:
  explicit AttributedTextView(const Rect& frame);

  const TextAttributes& textAttributes() const { return attributes_; }
  void setTextAttributes(const TextAttributes& attributes) { attributes_ = attributes; }  // no rebuild

  double textAlpha() const { return textAlpha_; }
  void setTextAlpha(double alpha);
  const std::string& fontName() const { return fontName_; }
  void setFontName(const std::string& name);
  double fontSize() const { return fontSize_; }
  void setFontSize(double points);
  const std::optional<Color>& foregroundColor() const { return foregroundColor_; }
  void setForegroundColor(const Color& color);
  const std::optional<Color>& strokeColor() const { return strokeColor_; }
  void setStrokeColor(const Color& color);
  // Percent of the point size: negative fills and outlines, positive outlines only.
  double strokeWidth() const { return strokeWidth_; }
  void setStrokeWidth(double percent);
  // 0 none, 1 single, 2 thick, 9 double.
  int underline() const { return underline_; }
  void setUnderline(int code);

  // The view's background, with its own opacity when one is set; not part of the text.
  const std::optional<Color>& textBackgroundColor() const { return textBackgroundColor_; }
  void setTextBackgroundColor(const Color& color);
  const std::optional<double>& textBackgroundAlpha() const { return textBackgroundAlpha_; }
  void setTextBackgroundAlpha(double alpha);

  const ParagraphStyle& paragraphStyle() const { return paragraphStyle_; }
  void setParagraphStyle(const ParagraphStyle& style);  // enters the attributes; no rebuild
  void setParagraphAlignment(TextAlignment alignment);
  void setLineSpacing(double points);
  void setParagraphSpacing(double points);

  const std::optional<Shadow>& shadow() const { return shadow_; }
  void setShadow(const std::optional<Shadow>& shadow);
  // A new text shadow with these values, set through setShadow.
  AttributedTextView& shadowWithColor(const Color& color, Size offset, double blurRadius);
  // Written into the shadow there is (none when the shadow was taken away).
  void setTextShadowOffset(Size offset);
  void setTextShadowColor(const Color& color);
  void setTextShadowBlur(double radius);

  // The view's own alignment: shown at once, and again whenever the owner re-applies it.
  TextAlignment viewAlignment() const { return viewAlignment_; }
  void setViewAlignment(TextAlignment alignment);

  // The text again, carrying exactly `textAttributes`.
  void rebuild();
  // The caret before `offset`, in the view's bounds, covering the font's ascent and descent.
  // The layout it measures on is kept while the text, its styling and the width stay the same,
  // so moving the caret through a long text lays it out once.
  Rect caretRectFor(std::size_t offset) const;

 private:
  void writeShadowKey();
  const TextLayout& caretLayout(double width) const;

  struct CaretLayout {
    AttributedString text;
    double width;
    TextLayout layout;
  };
  mutable std::optional<CaretLayout> caretLayout_;

  TextAttributes attributes_;
  double textAlpha_ = 1;
  std::string fontName_ = "HelveticaNeue";
  double fontSize_ = 20;
  std::optional<Color> foregroundColor_;
  std::optional<Color> strokeColor_;
  double strokeWidth_ = 5;
  int underline_ = 0;
  std::optional<Color> textBackgroundColor_;
  std::optional<double> textBackgroundAlpha_;
  ParagraphStyle paragraphStyle_;
  std::optional<Shadow> shadow_ = Shadow{};
  TextAlignment viewAlignment_ = TextAlignment::Natural;
};

}  // namespace quorlith
