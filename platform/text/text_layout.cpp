#include "platform/text/text_layout.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QImage>
#include <QPaintEngine>
#include <QPainterPath>
#include <QRawFont>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <map>

#include "platform/image/qt_bridge.h"
#include "platform/text/font_book.h"
#include "platform/text/utf_offsets.h"

namespace quorlith {

namespace {

// Layout happens on a 72 dots-per-inch device, so a font of n points is n units tall whatever the
// screen, and the same layout draws at any scale.
const QImage& pointDevice() {
  static const QImage device = [] {
    QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
    image.setDotsPerMeterX(2835);
    image.setDotsPerMeterY(2835);
    return image;
  }();
  return device;
}

QFont qfontFor(const TextAttributes& attributes) {
  const Font font = attributes.effectiveFont();
  const ResolvedFace resolved = FontBook::resolve(font.name);
  QFont q;
  if (!resolved.face.systemFamily.empty()) {
    q.setFamilies({QString::fromStdString(resolved.face.systemFamily)});
    q.setStyleName(QString::fromStdString(resolved.face.style));
  }
  q.setPointSizeF(FontBook::usablePointSize(font.pointSize));
  // Unhinted outlines keep advances proportional to the size, so measuring and drawing at any
  // scale agree.
  q.setHintingPreference(QFont::PreferNoHinting);
  if (attributes.kern && std::isfinite(*attributes.kern) && *attributes.kern != 0)
    q.setLetterSpacing(QFont::AbsoluteSpacing, *attributes.kern);
  return q;
}

QColor qcolorOf(Color c) {
  auto unit = [](double v) { return static_cast<float>(std::clamp(v, 0.0, 1.0)); };
  return QColor::fromRgbF(unit(c.red), unit(c.green), unit(c.blue), unit(c.alpha));
}

Qt::Alignment qtAlignment(TextAlignment alignment) {
  switch (alignment) {
    case TextAlignment::Left: return Qt::AlignLeft | Qt::AlignAbsolute;
    case TextAlignment::Center: return Qt::AlignHCenter;
    case TextAlignment::Right: return Qt::AlignRight | Qt::AlignAbsolute;
    case TextAlignment::Justified: return Qt::AlignJustify;
    case TextAlignment::Natural: break;
  }
  return Qt::AlignLeading;
}

bool isParagraphBreak(char16_t c) { return c == u'\n' || c == u'\r' || c == u'\u2029'; }

}  // namespace

struct TextLayout::Impl {
  struct Run {  // an attribute run in UTF-16 indices
    std::size_t start, end;
    const TextAttributes* attributes;
  };
  struct Paragraph {
    std::size_t start, end, next;  // its text is [start, end); the next paragraph starts at next
    ParagraphStyle style;
    std::unique_ptr<QTextLayout> layout;
  };
  struct Line {
    std::size_t paragraph;
    int index;               // the QTextLine's number in its paragraph
    std::size_t start, end;  // UTF-16, without the paragraph break
    double top, height, ascent;
  };

  AttributedString text;
  Utf16Text utf16;
  std::vector<Run> runs;
  std::vector<Paragraph> paragraphs;
  std::vector<Line> lines;
  std::vector<LineFragment> fragments;
  double width = 0;
  Size size;
  bool truncated = false;

  void splitRuns();
  void splitParagraphs();
  std::unique_ptr<QTextLayout> makeLayout(const Paragraph& p, bool wraps) const;
  const TextAttributes& attributesAt16(std::size_t index) const;
  void breakLines(double lineWidth);
  void measureLine(Line& line) const;
  void placeLines();
  QTextLine qline(const Line& line) const { return paragraphs[line.paragraph].layout->lineAt(line.index); }
  std::size_t lineIndexFor(std::size_t index16) const;
  void drawRuns(QPainter& painter, const std::optional<Shadow>& shadow) const;
  void drawLine(QPainter& painter, const Line& line, const Run& run) const;
  void drawGlyphsOnPdf(QPainter& painter, const Line& line, std::size_t from, std::size_t to,
                       const QList<QGlyphRun>& glyphRuns, const QColor& colour) const;
};

void TextLayout::Impl::splitRuns() {
  for (const AttributedString::Run& run : text.runs()) {
    runs.push_back({utf16.utf16Index(run.range.location), utf16.utf16Index(run.range.end()), &run.attributes});
  }
}

// The attributes of the character at a UTF-16 index; at the end, those of the last character.
const TextAttributes& TextLayout::Impl::attributesAt16(std::size_t index) const {
  if (index >= utf16.text.size()) return *runs.back().attributes;
  auto it = std::upper_bound(runs.begin(), runs.end(), index, [](std::size_t i, const Run& r) { return i < r.start; });
  return *std::prev(it)->attributes;
}

void TextLayout::Impl::splitParagraphs() {
  const std::u16string& s = utf16.text;
  std::size_t start = 0;
  while (true) {
    std::size_t end = start;
    while (end < s.size() && !isParagraphBreak(s[end])) ++end;
    std::size_t next = std::min(end + 1, s.size());
    if (end < s.size() && s[end] == u'\r' && next < s.size() && s[next] == u'\n') ++next;
    paragraphs.push_back({start, end, next, attributesAt16(start).effectiveParagraphStyle(), nullptr});
    if (end == s.size()) break;
    start = next;
  }
}

std::unique_ptr<QTextLayout> TextLayout::Impl::makeLayout(const Paragraph& p, bool wraps) const {
  QString qtext = QString::fromUtf16(utf16.text.data() + p.start, static_cast<qsizetype>(p.end - p.start));
  auto layout = std::make_unique<QTextLayout>(qtext, qfontFor(attributesAt16(p.start)), &pointDevice());
  QList<QTextLayout::FormatRange> formats;
  for (const Run& run : runs) {
    const std::size_t from = std::max(run.start, p.start), to = std::min(run.end, p.end);
    if (from >= to) continue;
    QTextCharFormat format;
    format.setFont(qfontFor(*run.attributes));
    formats.push_back({static_cast<int>(from - p.start), static_cast<int>(to - from), format});
  }
  layout->setFormats(formats);
  QTextOption option(qtAlignment(p.style.alignment));
  option.setUseDesignMetrics(true);
  option.setWrapMode(wraps ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
  layout->setTextOption(option);
  return layout;
}

void TextLayout::Impl::breakLines(double lineWidth) {
  lines.clear();
  for (std::size_t p = 0; p < paragraphs.size(); ++p) {
    QTextLayout& layout = *paragraphs[p].layout;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
      line.setLineWidth(lineWidth);
      const std::size_t start = paragraphs[p].start + static_cast<std::size_t>(line.textStart());
      lines.push_back({p, line.lineNumber(), start, start + static_cast<std::size_t>(line.textLength()), 0, 0, 0});
    }
    layout.endLayout();
  }
}

// A line is as tall as its tallest font's ascender, descender and leading, from our own metrics
// rather than Qt's, so substituted faces keep the line height the phone's faces have.
void TextLayout::Impl::measureLine(Line& line) const {
  double ascent = 0, descent = 0, leading = 0;
  auto include = [&](const TextAttributes& attributes) {
    FontMetrics m = FontBook::metrics(attributes.effectiveFont());
    ascent = std::max(ascent, m.ascender);
    descent = std::max(descent, -m.descender);
    leading = std::max(leading, m.leading);
  };
  if (line.start == line.end) {
    include(attributesAt16(line.start));
  } else {
    for (const Run& run : runs)
      if (run.start < line.end && run.end > line.start) include(*run.attributes);
  }
  line.ascent = ascent;
  line.height = ascent + descent + leading;
}

void TextLayout::Impl::placeLines() {
  double y = 0;
  double widest = 0;
  fragments.clear();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    Line& line = lines[i];
    const Paragraph& p = paragraphs[line.paragraph];
    if (i > 0) {
      y += lines[i - 1].paragraph == line.paragraph
               ? p.style.lineSpacing
               : paragraphs[line.paragraph - 1].style.paragraphSpacing + p.style.paragraphSpacingBefore;
    }
    measureLine(line);
    line.top = y;
    QTextLine q = qline(line);
    q.setPosition(QPointF(0, line.top + line.ascent - q.ascent()));
    const QRectF used = q.naturalTextRect();
    const bool lastOfParagraph = i + 1 == lines.size() || lines[i + 1].paragraph != line.paragraph;
    const std::size_t end16 = lastOfParagraph ? p.next : line.end;
    const std::size_t start8 = utf16.utf8Offset(line.start), end8 = utf16.utf8Offset(end16);
    fragments.push_back({Rect::make(used.x(), line.top, q.naturalTextWidth(), line.height), line.top + line.ascent,
                         TextRange{start8, end8 - start8}});
    widest = std::max(widest, q.naturalTextWidth());
    y += line.height;
  }
  size = {widest, y};
}

std::size_t TextLayout::Impl::lineIndexFor(std::size_t index16) const {
  std::size_t p = 0;
  while (p + 1 < paragraphs.size() && paragraphs[p + 1].start <= index16) ++p;
  const std::size_t local = std::min(index16, paragraphs[p].end) - paragraphs[p].start;
  const int number = paragraphs[p].layout->lineForTextPosition(static_cast<int>(local)).lineNumber();
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (lines[i].paragraph == p && lines[i].index == std::max(number, 0)) return i;
  return lines.size() - 1;
}

TextLayout::TextLayout(const AttributedString& text, double width) : impl_(std::make_unique<Impl>()) {
  Impl& d = *impl_;
  d.text = text;
  d.utf16 = Utf16Text::from(d.text.string());
  d.splitRuns();
  d.splitParagraphs();
  const bool bounded = std::isfinite(width);
  for (Impl::Paragraph& p : d.paragraphs) p.layout = d.makeLayout(p, bounded);
  if (bounded) {
    d.width = std::clamp(width, 0.0, 1e6);  // wider than any canvas; keeps Qt's fixed point in range
    d.breakLines(d.width);
  } else {
    // Without a width the lines align within the widest one: measure first, then lay out again.
    d.breakLines(1e6);
    double widest = 0;
    for (const Impl::Line& line : d.lines) widest = std::max(widest, d.qline(line).naturalTextWidth());
    d.width = widest;
    d.breakLines(widest);
  }
  d.placeLines();
}

TextLayout::~TextLayout() = default;
TextLayout::TextLayout(TextLayout&&) noexcept = default;
TextLayout& TextLayout::operator=(TextLayout&&) noexcept = default;

const AttributedString& TextLayout::text() const { return impl_->text; }
bool TextLayout::isTruncated() const { return impl_->truncated; }
double TextLayout::width() const { return impl_->width; }
Size TextLayout::size() const { return impl_->size; }
std::size_t TextLayout::lineCount() const { return impl_->lines.size(); }
const std::vector<LineFragment>& TextLayout::lines() const { return impl_->fragments; }

namespace {

// Where truncation starts trying beginnings of a long text, in bytes.
constexpr std::size_t kFirstTruncationProbe = 4096;

// The largest offset at most `offset` that does not split a UTF-8 sequence.
std::size_t characterBoundaryAtOrBefore(const std::string& s, std::size_t offset) {
  offset = std::min(offset, s.size());
  while (offset > 0 && offset < s.size() && (static_cast<unsigned char>(s[offset]) & 0xC0) == 0x80) --offset;
  return offset;
}

// The text up to `cut`, without the spaces before it, followed by an ellipsis in the style of the
// character before it.
AttributedString ellipsized(const AttributedString& text, std::size_t cut) {
  const std::string& s = text.string();
  std::size_t end = cut;
  while (end > 0 && (s[end - 1] == ' ' || s[end - 1] == '\t')) --end;
  AttributedString shortened = text.substring({0, end});
  shortened.replaceCharacters({end, 0}, "\u2026");
  return shortened;
}

}  // namespace

TextLayout TextLayout::truncated(const AttributedString& text, double width, std::size_t maximumLines) {
  if (maximumLines == 0) return TextLayout(text, width);
  // Lines are filled front to back, so a beginning of the text that overflows the limit is cut
  // exactly as the whole text would be. Laying out growing beginnings keeps the cost to about
  // what the kept lines need: a long text in a small label is never laid out whole (a long run
  // without break opportunities costs the line breaker time growing with the square of its length).
  for (std::size_t length = kFirstTruncationProbe; length < text.length(); length *= 2) {
    const std::size_t cut = characterBoundaryAtOrBefore(text.string(), length);
    if (cut == 0) continue;
    AttributedString beginning = text.substring({0, cut});
    if (TextLayout(beginning, width).lineCount() > maximumLines) return truncatedOverflowing(beginning, width, maximumLines);
  }
  return truncatedOverflowing(text, width, maximumLines);
}

TextLayout TextLayout::truncatedOverflowing(const AttributedString& text, double width, std::size_t maximumLines) {
  TextLayout full(text, width);
  if (full.lineCount() <= maximumLines) return full;
  // Candidate cuts: every character boundary from the start of the last kept line to the end of
  // its paragraph. More text never takes fewer lines, so the longest cut that fits is found by
  // bisection.
  const Impl& d = *full.impl_;
  const Impl::Line& last = d.lines[maximumLines - 1];
  const std::size_t paragraphEnd = d.paragraphs[last.paragraph].end;
  const QString qtext = QString::fromUtf16(d.utf16.text.data(), static_cast<qsizetype>(d.utf16.text.size()));
  QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, qtext);
  std::vector<std::size_t> cuts{d.utf16.utf8Offset(last.start)};
  characters.setPosition(static_cast<qsizetype>(last.start));
  for (qsizetype next = characters.toNextBoundary(); next > 0 && static_cast<std::size_t>(next) <= paragraphEnd;
       next = characters.toNextBoundary()) {
    cuts.push_back(d.utf16.utf8Offset(static_cast<std::size_t>(next)));
  }
  std::size_t lo = 0, hi = cuts.size() - 1;  // cuts[lo] fits; find the last that does
  while (lo < hi) {
    const std::size_t mid = (lo + hi + 1) / 2;
    if (TextLayout(ellipsized(text, cuts[mid]), width).lineCount() <= maximumLines) {
      lo = mid;
    } else {
      hi = mid - 1;
    }
  }
  TextLayout result(ellipsized(text, cuts[lo]), width);
  result.impl_->truncated = true;
  return result;
}

Rect TextLayout::caretRect(std::size_t offset) const {
  const Impl& d = *impl_;
  const std::size_t index16 = d.utf16.utf16Index(std::min(offset, d.text.length()));
  const Impl::Line& line = d.lines[d.lineIndexFor(index16)];
  const Impl::Paragraph& p = d.paragraphs[line.paragraph];
  const std::size_t local = std::min(index16, p.end) - p.start;
  const double x = d.qline(line).cursorToX(static_cast<int>(local));
  return Rect::make(x, line.top, 2, line.height);
}

std::size_t TextLayout::offsetAt(Point point) const {
  const Impl& d = *impl_;
  std::size_t i = 0;
  while (i + 1 < d.lines.size() && point.y >= d.lines[i].top + d.lines[i].height) ++i;
  const Impl::Line& line = d.lines[i];
  const int local = d.qline(line).xToCursor(point.x, QTextLine::CursorBetweenCharacters);
  return d.utf16.utf8Offset(d.paragraphs[line.paragraph].start + static_cast<std::size_t>(local));
}

std::size_t TextLayout::offsetAbove(std::size_t offset) const {
  const Impl& d = *impl_;
  const std::size_t i = d.lineIndexFor(d.utf16.utf16Index(std::min(offset, d.text.length())));
  if (i == 0) return 0;
  const Rect caret = caretRect(offset);
  return offsetAt({caret.origin.x, d.lines[i - 1].top + d.lines[i - 1].height / 2});
}

std::size_t TextLayout::offsetBelow(std::size_t offset) const {
  const Impl& d = *impl_;
  const std::size_t i = d.lineIndexFor(d.utf16.utf16Index(std::min(offset, d.text.length())));
  if (i + 1 >= d.lines.size()) return d.text.length();
  const Rect caret = caretRect(offset);
  return offsetAt({caret.origin.x, d.lines[i + 1].top + d.lines[i + 1].height / 2});
}

// ---- drawing

namespace {

QPainterPath outlineOf(const QList<QGlyphRun>& glyphRuns) {
  QPainterPath path;
  for (const QGlyphRun& run : glyphRuns) {
    const QRawFont font = run.rawFont();
    const QList<quint32> glyphs = run.glyphIndexes();
    const QList<QPointF> positions = run.positions();
    for (qsizetype i = 0; i < glyphs.size() && i < positions.size(); ++i)
      path.addPath(font.pathForGlyph(glyphs[i]).translated(positions[i]));
  }
  return path;
}

// Whether each glyph is the one the font's character map gives its character, so a PDF reader
// reads the glyphs back as the words. Ligatures and alternates (a script face's "th" or "ff") are not.
bool readsBack(const QList<QGlyphRun>& glyphRuns, const QString& text) {
  if (glyphRuns.size() != 1) return false;
  return glyphRuns[0].rawFont().glyphIndexesForString(text) == glyphRuns[0].glyphIndexes();
}

}  // namespace

// Glyphs a reader reads back go on the page as text in their embedded face. Others go as their
// outlines, with the words written invisibly over them in a plain face stretched to their width,
// so they can still be found and selected.
void TextLayout::Impl::drawGlyphsOnPdf(QPainter& painter, const Line& line, std::size_t from, std::size_t to,
                                       const QList<QGlyphRun>& glyphRuns, const QColor& colour) const {
  const QString text = QString::fromStdU16String(utf16.text.substr(from, to - from));
  if (readsBack(glyphRuns, text)) {
    painter.setPen(colour);
    for (const QGlyphRun& glyphs : glyphRuns) painter.drawGlyphRun(QPointF(0, 0), glyphs);
    return;
  }
  if (colour.alpha() > 0) painter.fillPath(outlineOf(glyphRuns), colour);
  const QTextLine q = qline(line);
  const int start = static_cast<int>(from - paragraphs[line.paragraph].start);
  const double x1 = q.cursorToX(start), x2 = q.cursorToX(start + static_cast<int>(to - from));
  // A monospaced face joins no letters into ligatures.
  QFont plain(QStringLiteral("monospace"));
  plain.setStyleHint(QFont::Monospace);
  plain.setPointSizeF(std::max(1.0, line.ascent));
  plain.setHintingPreference(QFont::PreferNoHinting);
  const double width = QFontMetricsF(plain, const_cast<QImage*>(&pointDevice())).horizontalAdvance(text);
  if (!(width > 0)) return;
  painter.save();
  painter.translate(std::min(x1, x2), line.top + line.ascent);
  painter.scale(std::abs(x2 - x1) / width, 1);
  painter.setFont(plain);
  painter.setPen(QColor(Qt::transparent));
  painter.drawText(QPointF(0, 0), text);
  painter.restore();
}

void TextLayout::Impl::drawLine(QPainter& painter, const Line& line, const Run& run) const {
  const Paragraph& p = paragraphs[line.paragraph];
  const std::size_t from = std::max(run.start, line.start), to = std::min(run.end, line.end);
  if (from >= to) return;
  const TextAttributes& a = *run.attributes;
  const QTextLine q = qline(line);
  const QList<QGlyphRun> glyphRuns = q.glyphRuns(static_cast<int>(from - p.start), static_cast<int>(to - from));
  const double pointSize = FontBook::usablePointSize(a.effectiveFont().pointSize);
  const double strokePercent = a.strokeWidth && std::isfinite(*a.strokeWidth) ? *a.strokeWidth : 0;
  const QColor fill = qcolorOf(a.effectiveForegroundColor());

  // Positive widths outline only, negative ones fill and outline, as the phone does. A PDF page
  // keeps outline-only words as invisible text under their outline, so they can be found.
  const bool onPdf = painter.paintEngine() && painter.paintEngine()->type() == QPaintEngine::Pdf;
  if (onPdf) {
    drawGlyphsOnPdf(painter, line, from, to, glyphRuns, strokePercent <= 0 ? fill : QColor(Qt::transparent));
  } else if (strokePercent <= 0) {
    painter.setPen(fill);
    for (const QGlyphRun& glyphs : glyphRuns) painter.drawGlyphRun(QPointF(0, 0), glyphs);
  }
  if (strokePercent != 0) {
    QPen pen(qcolorOf(a.effectiveStrokeColor()), std::abs(strokePercent) * pointSize / 100);
    pen.setJoinStyle(Qt::MiterJoin);
    pen.setMiterLimit(5);  // Qt counts half widths: the usual limit of 10 line widths
    painter.strokePath(outlineOf(glyphRuns), pen);
  }

  const UnderlineStyle underline = a.effectiveUnderline();
  if (underline != UnderlineStyle::Single && underline != UnderlineStyle::Thick && underline != UnderlineStyle::Double)
    return;
  // The underline spans the run's part of the line, without the spaces the line ends with.
  std::size_t visibleEnd = line.end;
  while (visibleEnd > line.start && QChar(utf16.text[visibleEnd - 1]).isSpace()) --visibleEnd;
  const std::size_t underlineEnd = std::min(to, visibleEnd);
  if (from >= underlineEnd) return;
  const double x1 = q.cursorToX(static_cast<int>(from - p.start));
  const double x2 = q.cursorToX(static_cast<int>(underlineEnd - p.start));
  const FontMetrics m = FontBook::metrics(a.effectiveFont());
  const double thickness = m.underlineThickness * (underline == UnderlineStyle::Thick ? 2 : 1);
  const double y = line.top + line.ascent - m.underlinePosition;
  const QRectF bar(std::min(x1, x2), y - thickness / 2, std::abs(x2 - x1), thickness);
  painter.fillRect(bar, fill);
  if (underline == UnderlineStyle::Double) painter.fillRect(bar.translated(0, 2 * thickness), fill);
}

void TextLayout::Impl::drawRuns(QPainter& painter, const std::optional<Shadow>& shadow) const {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(Qt::NoBrush);
  for (const Line& line : lines) {
    for (const Run& run : runs)
      if (run.attributes->shadow == shadow) drawLine(painter, line, run);
  }
  painter.restore();
}

void TextLayout::draw(BitmapContext& context, Point origin) const {
  const Impl& d = *impl_;
  // Glyphs reach past their line boxes (accents, swashes, outlines): give the shadow room.
  double margin = 0;
  std::vector<std::optional<Shadow>> shadows;
  for (const Impl::Run& run : d.runs) {
    const Font font = run.attributes->effectiveFont();
    const double stroke = run.attributes->strokeWidth.value_or(0);
    const double pointSize = FontBook::usablePointSize(font.pointSize);
    margin = std::max(margin, pointSize + std::abs(std::isfinite(stroke) ? stroke : 0) * pointSize / 100);
    if (std::find(shadows.begin(), shadows.end(), run.attributes->shadow) == shadows.end())
      shadows.push_back(run.attributes->shadow);
  }
  const Rect reach = Rect::make(origin.x - margin, origin.y - margin, std::max(d.width, d.size.width) + 2 * margin,
                                d.size.height + 2 * margin);
  for (const std::optional<Shadow>& shadow : shadows) {
    if (shadow) {
      context.save();
      context.setShadow(shadow->offset, shadow->blurRadius, shadow->effectiveColor());
    }
    paintWithContextShadow(context, reach, [&](QPainter& painter) {
      painter.save();
      painter.translate(origin.x, origin.y);
      d.drawRuns(painter, shadow);
      painter.restore();
    });
    if (shadow) context.restore();
  }
}

Size measureText(const AttributedString& text, double width) { return TextLayout(text, width).size(); }

void drawText(BitmapContext& context, const AttributedString& text, const Rect& rect) {
  const Rect box = rect.standardized();
  TextLayout(text, box.width()).draw(context, box.origin);
}

}  // namespace quorlith
