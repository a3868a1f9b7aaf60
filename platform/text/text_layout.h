#pragma once
// TextLayout: an AttributedString broken into lines, for measuring, drawing and caret geometry.
// Units are points, the origin is the top left of the first line, y grows downwards. Offsets are
// byte offsets into the UTF-8 text, as in AttributedString.
//
// Lines break at word boundaries (anywhere inside a word longer than the width) and at line and
// paragraph breaks ("\n", "\r\n", "\r", U+2029; U+2028 breaks the line inside a paragraph). A
// line is as tall as the ascender, descender and leading of its tallest font (the phone's
// "font leading" measure); lines of a paragraph are lineSpacing apart, paragraphs
// paragraphSpacing + paragraphSpacingBefore. Lines align within the layout width: the width
// given, or the widest line's when the layout is unbounded.
//
//   TextLayout layout(text, 240);
//   double height = layout.size().height;   layout.draw(context, {19, 19});

#include <cstddef>
#include <limits>
#include <memory>
#include <vector>

#include "platform/geometry/geometry.h"
#include "platform/image/bitmap_context.h"
#include "platform/text/attributed_string.h"

namespace quorlith {

inline constexpr double kUnboundedWidth = std::numeric_limits<double>::infinity();

struct LineFragment {
  Rect rect;         // x where the line's text starts, its used width, its top and its height
  double baseline = 0;
  TextRange range;   // the line's characters, with the paragraph break that ends it
  friend bool operator==(const LineFragment&, const LineFragment&) = default;
};

class TextLayout {
 public:
  // Breaks `text` into lines of at most `width` points; kUnboundedWidth (or NaN) breaks only at
  // line and paragraph breaks. A negative width counts as zero: one character per line.
  explicit TextLayout(const AttributedString& text, double width = kUnboundedWidth);
  // The same, keeping at most `maximumLines` lines (0 keeps all). When text is left over, the
  // last line shows as much of its paragraph as fits before a "…", and text() is that shortened
  // string, which offsets then refer to.
  static TextLayout truncated(const AttributedString& text, double width, std::size_t maximumLines);
  ~TextLayout();
  TextLayout(TextLayout&&) noexcept;
  TextLayout& operator=(TextLayout&&) noexcept;

  const AttributedString& text() const;
  bool isTruncated() const;
  // The width lines align in.
  double width() const;
  // The widest line's used width × the height of all lines. Empty text has one empty line.
  Size size() const;
  std::size_t lineCount() const;
  const std::vector<LineFragment>& lines() const;

  // The caret before the character at `offset`: 2 points wide, as tall as its line. An offset
  // where a line wraps belongs to the line it starts.
  Rect caretRect(std::size_t offset) const;
  // The caret offset nearest to a point (points above the text hit the first line, below it the
  // last).
  std::size_t offsetAt(Point point) const;
  // The caret one line up or down at the same x; from the first line up goes to the start, from
  // the last line down to the end.
  std::size_t offsetAbove(std::size_t offset) const;
  std::size_t offsetBelow(std::size_t offset) const;

  // Draws the text with the layout's origin at `origin` in the context's user space: fill, outline
  // and underline by each run's attributes. A shadow set on the context falls from the text; runs
  // with a shadow attribute cast that shadow instead.
  void draw(BitmapContext& context, Point origin) const;

  struct Impl;

 private:
  // truncated() for a text known to need the cut or short enough to lay out whole.
  static TextLayout truncatedOverflowing(const AttributedString& text, double width, std::size_t maximumLines);
  std::unique_ptr<Impl> impl_;
};

// The size of the text wrapped at `width` (see TextLayout::size).
Size measureText(const AttributedString& text, double width = kUnboundedWidth);
// Lays the text out at the rect's width and draws it from the rect's top left. Lines past the
// rect's bottom are drawn too: clip the context to cut them.
void drawText(BitmapContext& context, const AttributedString& text, const Rect& rect);

}  // namespace quorlith
