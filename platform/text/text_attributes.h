#pragma once
// TextAttributes: the styling a stretch of text carries, as the phone toolkit keys it: font,
// fill and outline colours, outline width, underline, paragraph style, shadow and extra letter
// spacing. Every attribute is optional; an absent one takes the toolkit's default (the font
// Helvetica 12, black fill, no outline, no underline, natural alignment, no shadow).
//
//   TextAttributes a;  a.font = Font{"HelveticaNeue", 40};  a.strokeWidth = -3;
//   Font shown = a.effectiveFont();

#include <optional>

#include "platform/color/color.h"
#include "platform/text/font.h"
#include "platform/text/shadow.h"

namespace quorlith {

// The stored alignment codes: 0 left, 1 centre, 2 right, 3 justified, 4 natural (left for
// left-to-right text, right for right-to-left). Other codes are kept as they are and lay out as
// natural.
enum class TextAlignment : int { Left = 0, Center = 1, Right = 2, Justified = 3, Natural = 4 };

// The stored underline codes: 0 none, 1 single, 2 thick, 9 double. Other codes are kept as they
// are and draw no underline.
enum class UnderlineStyle : int { None = 0, Single = 1, Thick = 2, Double = 9 };

struct ParagraphStyle {
  TextAlignment alignment = TextAlignment::Natural;
  double lineSpacing = 0;             // points added between the lines of a paragraph
  double paragraphSpacing = 0;        // points added after a paragraph that is followed by another
  double paragraphSpacingBefore = 0;  // points added before every paragraph but the first
  friend bool operator==(const ParagraphStyle&, const ParagraphStyle&) = default;
};

struct TextAttributes {
  std::optional<Font> font;
  std::optional<Color> foregroundColor;
  // Outline colour; without one the outline takes the fill colour.
  std::optional<Color> strokeColor;
  // Outline width in percent of the point size: positive draws the outline only, negative fills
  // and outlines, zero fills only.
  std::optional<double> strokeWidth;
  std::optional<UnderlineStyle> underline;
  std::optional<ParagraphStyle> paragraphStyle;
  std::optional<Shadow> shadow;
  std::optional<double> kern;  // points added after every character

  static Font defaultFont() { return Font{"Helvetica", 12}; }

  Font effectiveFont() const { return font.value_or(defaultFont()); }
  Color effectiveForegroundColor() const { return foregroundColor.value_or(Color::black()); }
  Color effectiveStrokeColor() const { return strokeColor.value_or(effectiveForegroundColor()); }
  ParagraphStyle effectiveParagraphStyle() const { return paragraphStyle.value_or(ParagraphStyle{}); }
  UnderlineStyle effectiveUnderline() const { return underline.value_or(UnderlineStyle::None); }

  friend bool operator==(const TextAttributes&, const TextAttributes&) = default;
};

}  // namespace quorlith
