#pragma once
// StickerLabelBase: what the document core needs of a text layer's label. The label itself (its
// text view, fitting and typing) belongs to the text subsystem, which derives from this class;
// the core only reads and writes the state a project stores, and builds labels through a
// StickerLabelFactory when a project opens.
//
// The label's own geometry (bounds, centre, transform) and its drop shadow (colour, offset,
// opacity, radius) are the View's; everything else here is the inner text view's.
//
//   label->setText("Grand Opening");  label->setCenter(picture->center());
//   LabelStateRecord saved = labelStateOf(*label);

#include <memory>
#include <optional>
#include <string>

#include "platform/color/color.h"
#include "platform/geometry/geometry.h"
#include "platform/text/font.h"
#include "platform/text/shadow.h"
#include "platform/view/view.h"

namespace quorlith {

class StickerLabelBase : public View {
 public:
  using View::View;

  virtual std::string text() const = 0;
  virtual void setText(const std::string& text) = 0;
  // The face name the text view styles with, and its point size.
  virtual std::string fontName() const = 0;
  virtual void setFontName(const std::string& name) = 0;
  virtual double fontSize() const = 0;
  virtual void setFontSize(double points) = 0;
  // The text view's base font.
  virtual Font font() const = 0;
  virtual void setFont(const Font& font) = 0;
  virtual std::optional<Shadow> textShadow() const = 0;
  virtual void setTextShadow(const std::optional<Shadow>& shadow) = 0;
  // The text view's own opacity, which dims fill and outline together.
  virtual double textViewAlpha() const = 0;
  virtual void setTextViewAlpha(double alpha) = 0;
  // Fill and outline colours of the glyphs; none until set.
  virtual std::optional<Color> textColor() const = 0;
  virtual void setTextColor(const Color& color) = 0;
  virtual std::optional<Color> strokeColor() const = 0;
  virtual void setStrokeColor(const Color& color) = 0;
  // Outline width in percent of the point size; negative strokes and fills.
  virtual double strokeWidth() const = 0;
  virtual void setStrokeWidth(double width) = 0;
  // Underline code: 0 none, 1 single, 2 thick, 9 double.
  virtual int underlineStyle() const = 0;
  virtual void setUnderlineStyle(int code) = 0;
  // Alignment code: 0 left, 1 centre, 2 right.
  virtual int textAlignment() const = 0;
  virtual void setTextAlignment(int code) = 0;
  virtual Rect textViewBounds() const = 0;
  virtual void setTextViewBounds(const Rect& bounds) = 0;

  virtual void setShowsContentShadow(bool on) = 0;
  // The text view gives up the keyboard focus.
  virtual void endEditing() = 0;
};

// Makes labels for the text layers of a project being opened.
class StickerLabelFactory {
 public:
  virtual ~StickerLabelFactory() = default;
  virtual std::shared_ptr<StickerLabelBase> makeStickerLabel(const Rect& frame) = 0;
};

}  // namespace quorlith
