/*
 * Draws brand pictures with Qt on premultiplied ARGB canvases and hands them over as Image values
 * through imageFromQImage or imageFromOpaqueSurface. drawBadge asks badgeCanvas for one shape's
 * Layered outlines. badgeCanvas then paints any shape-specific back pieces, the shadow, rim, face
 * and ring through paintLayers, and any front decorations. It finishes with paintGlyph, which
 * renders an SVG or icon-font glyph into its own tile and recolours it. The only shared state is
 * glyphFontId, so loadGlyphFont must succeed before drawing any badge whose glyph has no SVG file.
 * drawClipArt, previewOnBackdrop, actionIcon and tinted each paint one picture independently.
 */
#include "resources/tools/brand_badges.h"

#include <QFont>
#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <numbers>
#include <vector>

#include "platform/image/qt_bridge.h"
#include "resources/tools/palette.h"

namespace quorlith::art {
namespace {

constexpr double kPi = std::numbers::pi;
// Sets the width of every badge canvas and the long side of every clip-art picture; badge outlines
// are laid out in these 1024 units, and only the canvas height changes from shape to shape.
constexpr int kLongSide = 1024;

QColor qcolor(Color c) { return QColor::fromRgbF(float(c.red), float(c.green), float(c.blue), float(c.alpha)); }
// Scales red, green and blue by `by` and keeps alpha, so 0.5 halves each channel; the ribbon tails
// and the banner folds use it.
QColor darker(Color c, double by) { return qcolor(Color::rgba(c.red * by, c.green * by, c.blue * by, c.alpha)); }

// Holds the application-font id that loadGlyphFont stores; it stays -1 until a font loads, and
// paintGlyph then finds no family and fails.
std::atomic<int> glyphFontId{-1};

// The set is built once on first call and shared by colourway and colourwayCount. Fields run face,
// rim, ring, glyph, and the light variants are derived from these entries rather than stored.
const std::vector<Colourway>& colourways() {
  static const std::vector<Colourway> set = {
      {Color::fromRGB(0xE5484D), Color::fromRGB(0xB8323A), Color::fromRGB(0xFFF6E9), Color::fromRGB(0xFFF6E9)},
      {Color::fromRGB(0xF5B942), Color::fromRGB(0xC98A1C), Color::fromRGB(0xFFFFFF), Color::fromRGB(0x1B2240)},
      {Color::fromRGB(0x2F6FB2), Color::fromRGB(0x1D4E8A), Color::fromRGB(0x6AACE2), Color::fromRGB(0xFFFFFF)},
      {Color::fromRGB(0x3FB8AF), Color::fromRGB(0x2A857E), Color::fromRGB(0xFFF6E9), Color::fromRGB(0xFFFFFF)},
      {Color::fromRGB(0x1B2240), Color::fromRGB(0x2C3A6B), Color::fromRGB(0xF5B942), Color::fromRGB(0xF5B942)},
      {Color::fromRGB(0x7B3F8C), Color::fromRGB(0x552A63), Color::fromRGB(0xF3C6E8), Color::fromRGB(0xFFFFFF)},
      {Color::fromRGB(0x8FD9B6), Color::fromRGB(0x4FA882), Color::fromRGB(0xFFFFFF), Color::fromRGB(0x1B4D3E)},
      {Color::fromRGB(0xF48FB1), Color::fromRGB(0xD0618A), Color::fromRGB(0xFFFFFF), Color::fromRGB(0xFFFFFF)},
      {Color::fromRGB(0x2E7D4F), Color::fromRGB(0x1F5636), Color::fromRGB(0xF5B942), Color::fromRGB(0xFFF6E9)},
      {Color::fromRGB(0xF57C32), Color::fromRGB(0xC4561A), Color::fromRGB(0xFFE0B2), Color::fromRGB(0xFFFFFF)},
      {Color::fromRGB(0x37373F), Color::fromRGB(0x1E1E24), Color::fromRGB(0xF5B942), Color::fromRGB(0xF5B942)},
      {Color::fromRGB(0xFFF6E9), Color::fromRGB(0xE5484D), Color::fromRGB(0xE5484D), Color::fromRGB(0xE5484D)},
      {Color::fromRGB(0x6AACE2), Color::fromRGB(0x2F6FB2), Color::fromRGB(0xFFFFFF), Color::fromRGB(0x1B2240)},
      {Color::fromRGB(0xB39DDB), Color::fromRGB(0x7E57C2), Color::fromRGB(0xFFFFFF), Color::fromRGB(0xFFFFFF)},
  };
  return set;
}

// The canvas is premultiplied ARGB filled with transparency, so anything left unpainted stays
// see-through in the finished picture.
QImage transparentCanvas(int width, int height) {
  QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  return image;
}

// The glyph painted into a square of `side` pixels centred on `centre`.
Result<void> paintGlyph(QPainter& painter, const Glyph& glyph, QPointF centre, double side, Color colour) {
  // Rounds the side to whole pixels and never goes below one: 459.6 becomes a 460-pixel tile.
  const int pixels = std::max(1, int(std::lround(side)));
  QImage tile = transparentCanvas(pixels, pixels);
  {
    QPainter p(&tile);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // An SVG file takes precedence; the code point is used only when no file is given.
    if (!glyph.svgFile.empty()) {
      QSvgRenderer renderer(QString::fromStdString(glyph.svgFile.string()));
      if (!renderer.isValid()) return Error{"cannot read " + glyph.svgFile.string()};
      const QSizeF natural = renderer.defaultSize();
      // Scales uniformly to the tile's tighter side and centres the drawing: a 16 by 12 drawing in
      // a 460 tile gets fit 28.75, is drawn 460 by 345 and starts 57.5 pixels down.
      const double fit = std::min(pixels / natural.width(), pixels / natural.height());
      const QSizeF drawn = natural * fit;
      renderer.render(&p, QRectF((pixels - drawn.width()) / 2, (pixels - drawn.height()) / 2, drawn.width(), drawn.height()));
    } else {
      // Looks up the families of the font registered by loadGlyphFont; without a successful load
      // there are none and the badge fails.
      const QStringList families = QFontDatabase::applicationFontFamilies(glyphFontId.load());
      if (families.isEmpty()) return Error{"the icon font is not loaded"};
      QFont font(families.front());
      font.setPixelSize(pixels);
      p.setFont(font);
      // The pen only has to be opaque, because the fill below replaces its colour while keeping
      // the antialiased coverage.
      p.setPen(Qt::black);
      p.drawText(QRectF(0, 0, pixels, pixels), Qt::AlignCenter, QString::fromUcs4(&glyph.codePoint, 1));
    }
    // SourceIn keeps each pixel's alpha and swaps its colour for `colour`, so SVG and font glyphs
    // both come out in one flat tint whatever colours they were drawn in.
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(tile.rect(), qcolor(colour));
  }
  // Offsets by half the rounded side: a 460-pixel tile centred on 512,512 has its top-left corner
  // at 282,282.
  painter.drawImage(QPointF(centre.x() - pixels / 2.0, centre.y() - pixels / 2.0), tile);
  return {};
}

// Samples `points` angles round `centre`, starting at the top (minus pi/2) and turning clockwise
// on screen; `radiusAt` gets the same angle. The loop includes `points`, so the last sample
// repeats the first before the path closes.
QPainterPath radialOutline(QPointF centre, int points, const auto& radiusAt) {
  QPainterPath path;
  for (int i = 0; i <= points; ++i) {
    const double a = 2 * kPi * i / points - kPi / 2;
    const QPointF p = centre + QPointF(std::cos(a), std::sin(a)) * radiusAt(a);
    i == 0 ? path.moveTo(p) : path.lineTo(p);
  }
  path.closeSubpath();
  return path;
}

QPainterPath circlePath(QPointF centre, double radius) {
  QPainterPath path;
  path.addEllipse(centre, radius, radius);
  return path;
}

// Vertices start at angle `turn` and step evenly; turn 0 puts the first vertex straight to the
// right of centre.
QPainterPath regularPolygon(QPointF centre, int sides, double radius, double turn) {
  QPainterPath path;
  for (int i = 0; i < sides; ++i) {
    const double a = turn + 2 * kPi * i / sides;
    const QPointF p = centre + QPointF(std::cos(a), std::sin(a)) * radius;
    i == 0 ? path.moveTo(p) : path.lineTo(p);
  }
  path.closeSubpath();
  return path;
}

QPainterPath polygonPath(std::initializer_list<QPointF> points) {
  QPainterPath path;
  path.addPolygon(QPolygonF(QList<QPointF>(points)));
  path.closeSubpath();
  return path;
}

QPainterPath shieldPath(double inset) {
  QPainterPath path;
  const double l = 150 + inset, r = 874 - inset, top = 50 + inset;
  path.moveTo(512, top);
  path.cubicTo(620, top + 70, 740, top + 80, r, top + 40);
  path.lineTo(r, 520);
  path.cubicTo(r, 760, 680, 900, 512, 980 - inset * 1.4);
  path.cubicTo(344, 900, l, 760, l, 520);
  path.lineTo(l, top + 40);
  path.cubicTo(284, top + 80, 404, top + 70, 512, top);
  path.closeSubpath();
  return path;
}

// Builds a rounded rectangle shrunk by `inset`, with its corner radius shrinking too. Only the
// inset-0 rim gets the pointed tail merged in, so face and ring stay plain rounded rectangles and
// the tail shows in the rim colour.
QPainterPath speechBubble(double inset) {
  QPainterPath path;
  path.addRoundedRect(QRectF(50 + inset, 50 + inset, 924 - 2 * inset, 620 - 2 * inset), 150 - inset, 150 - inset);
  if (inset == 0) path = path.united(polygonPath({{260, 600}, {420, 600}, {210, 860}}));
  return path;
}

// A rim, a face inside it, a thin ring and the glyph: the layout most shapes share.
struct Layered {
  QPainterPath rim, face, ring;
  QPointF glyphCentre;
  double glyphSide;
};

// Paints back to front: the shadow, the rim, then the face over it so only a band of rim shows
// round the edge, then the 10-pixel ring stroke.
void paintLayers(QPainter& p, const Layered& l, const Colourway& c) {
  p.fillPath(l.rim.translated(0, 14), QColor(0, 0, 0, 40));  // a soft drop under the badge
  p.fillPath(l.rim, qcolor(c.rim));
  p.fillPath(l.face, qcolor(c.face));
  if (!l.ring.isEmpty()) p.strokePath(l.ring, QPen(qcolor(c.ring), 10));
}

// The ribbon tails hanging below a rosette or an award seal.
void paintTails(QPainter& p, const Colourway& c, QPointF centre, double drop) {
  // Each side gets a five-point strip from the centre row down to `drop`, notched 70 above its
  // bottom; for the rosette, centre y 560 and drop 440 put the tail ends at y 1000, just inside
  // the canvas.
  const QColor tail = darker(c.rim, 0.92);
  for (int side : {-1, 1}) {
    const double x0 = centre.x() + side * 60, x1 = centre.x() + side * 250;
    p.fillPath(polygonPath({{x0, centre.y()}, {x0 + side * 140, centre.y()},
                            {x1 + side * 20, centre.y() + drop}, {x1 - side * 60, centre.y() + drop - 70},
                            {x1 - side * 170, centre.y() + drop}}),
               tail);
  }
}

// Picks outlines and canvas height by shape, then paints back pieces, layers, front dots and the
// glyph; that order decides what covers what.
Result<QImage> badgeCanvas(const BadgeRecipe& recipe) {
  const Colourway c = colourway(recipe.colourwayIndex);
  const QPointF mid(512, 512);
  Layered l;
  int height = kLongSide;
  switch (recipe.shape) {
    case BadgeShape::Circle:
      l = {circlePath(mid, 470), circlePath(mid, 420), circlePath(mid, 385), mid, 460};
      break;
    case BadgeShape::Shield:
      l = {shieldPath(0), shieldPath(44), shieldPath(78), {512, 470}, 400};
      break;
    case BadgeShape::Rosette: {
      const QPointF centre(512, 420);
      // A radius of 390 plus or minus 26 with 28 waves gives 28 scallops between 364 and 416. The
      // first sample, where a + pi/2 is 0, is a scallop peak, and 560 samples give each scallop 20
      // points.
      l = {radialOutline(centre, 560, [](double a) { return 390 + 26 * std::cos(28 * (a + kPi / 2)); }),
           circlePath(centre, 320), circlePath(centre, 285), centre, 330};
      break;
    }
    case BadgeShape::Starburst:
      l = {radialOutline(mid, 48, [](double) { return 0.0; }), circlePath(mid, 375), circlePath(mid, 340), mid, 400};
      // The radius-0 outline is discarded and the rim rebuilt as 48 vertices alternating 490 and
      // 420, giving 24 spikes with the first tip at the top.
      l.rim = QPainterPath();
      for (int i = 0; i < 48; ++i) {
        const double a = 2 * kPi * i / 48 - kPi / 2;
        const QPointF p = mid + QPointF(std::cos(a), std::sin(a)) * (i % 2 ? 420 : 490);
        i == 0 ? l.rim.moveTo(p) : l.rim.lineTo(p);
      }
      l.rim.closeSubpath();
      break;
    case BadgeShape::RoundedSquare: {
      QPainterPath rim, face, ring;
      rim.addRoundedRect(QRectF(60, 60, 904, 904), 190, 190);
      face.addRoundedRect(QRectF(100, 100, 824, 824), 160, 160);
      ring.addRoundedRect(QRectF(140, 140, 744, 744), 130, 130);
      l = {rim, face, ring, mid, 470};
      break;
    }
    case BadgeShape::Hexagon:
      // The canvas keeps its 1024 width but has only 900 rows, which is all the hexagon below
      // needs.
      height = 900;
      // At radius 490 round y 450, the top and bottom edges sit 424.4 from centre, spanning about
      // 25.6 to 874.4 inside the 900-row canvas.
      l = {regularPolygon({512, 450}, 6, 490, 0), regularPolygon({512, 450}, 6, 445, 0),
           regularPolygon({512, 450}, 6, 405, 0), {512, 450}, 420};
      break;
    case BadgeShape::Banner:
      height = 520;
      // The band runs from y 90 to 360 and has no ring; the glyph is centred in it at y 225 with a
      // 190-pixel tile.
      l = {polygonPath({{140, 90}, {884, 90}, {884, 360}, {140, 360}}), polygonPath({{140, 120}, {884, 120}, {884, 330}, {140, 330}}),
           {}, {512, 225}, 190};
      break;
    case BadgeShape::Seal:
      l = {radialOutline(mid, 72, [](double) { return 0.0; }), circlePath(mid, 400), circlePath(mid, 360), mid, 400};
      // Rebuilds the rim as the starburst does, with 72 vertices alternating 490 and 455 for 36
      // shallow teeth.
      l.rim = QPainterPath();
      for (int i = 0; i < 72; ++i) {
        const double a = 2 * kPi * i / 72 - kPi / 2;
        const QPointF p = mid + QPointF(std::cos(a), std::sin(a)) * (i % 2 ? 455 : 490);
        i == 0 ? l.rim.moveTo(p) : l.rim.lineTo(p);
      }
      l.rim.closeSubpath();
      break;
    case BadgeShape::Tag:
      height = 620;
      // The rim's point reaches x 40 and the face's x 100; the glyph is centred at 620 in the wide
      // rectangular part, clear of the hole.
      l = {polygonPath({{40, 310}, {260, 60}, {984, 60}, {984, 560}, {260, 560}}),
           polygonPath({{100, 310}, {285, 100}, {944, 100}, {944, 520}, {285, 520}}), {}, {620, 310}, 340};
      // The hole, cut through rim and face alike by the even-odd fill.
      l.rim.addEllipse(QPointF(250, 310), 42, 42);
      l.face.addEllipse(QPointF(250, 310), 42, 42);
      break;
    case BadgeShape::Bubble:
      height = 900;
      l = {speechBubble(0), speechBubble(40), speechBubble(75), {512, 360}, 380};
      break;
  }
  QImage image = transparentCanvas(kLongSide, height);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  // The folded ends are painted first, so the band that paintLayers paints afterwards covers their
  // inner parts.
  if (recipe.shape == BadgeShape::Banner) {
    // Folded ends behind the band: a notched flag each side and the dark fold joining it.
    for (int side : {-1, 1}) {
      // `inner` is the band's edge, `outer` the flag's tip and `back` where the flag tucks under
      // the band; side -1 mirrors the right end's 884, 1004 and 784 onto 140, 20 and 240.
      const double inner = side < 0 ? 140 : 884, outer = side < 0 ? 20 : 1004, back = side < 0 ? 240 : 784;
      const QPainterPath end = polygonPath({{back, 200}, {outer, 200}, {outer - side * 90, 315}, {outer, 430}, {back, 430}});
      p.fillPath(end.translated(0, 12), QColor(0, 0, 0, 40));
      p.fillPath(end, darker(c.rim, 0.9));
      p.fillPath(polygonPath({{inner, 360}, {back, 430}, {back, 360}}), darker(c.rim, 0.55));
    }
  }
  // The tails go down before the layers, so the rosette's rim covers their tops.
  if (recipe.shape == BadgeShape::Rosette) paintTails(p, c, {512, 560}, 440);
  paintLayers(p, l, c);
  // Two ring-coloured dots flank the glyph on its row: at x 250 and 774 on the banner, and at x
  // 400 and 840 on the tag, either side of its glyph centre at 620.
  if (recipe.shape == BadgeShape::Banner || recipe.shape == BadgeShape::Tag) {
    QPainterPath dots;
    const double y = l.glyphCentre.y();
    for (double x : recipe.shape == BadgeShape::Banner ? std::vector<double>{250, 774} : std::vector<double>{400, 840})
      dots.addEllipse(QPointF(x, y), 18, 18);
    p.fillPath(dots, qcolor(c.ring));
  }
  // A glyph that cannot be drawn fails the whole badge instead of yielding a blank one.
  if (auto drawn = paintGlyph(p, recipe.glyph, l.glyphCentre, l.glyphSide, c.glyph); !drawn) return drawn.error();
  return image;
}

}  // namespace

Colourway colourway(int index) {
  const auto& set = colourways();
  // Wraps the index over twice the set size. With 14 entries, index 3 gives entry 3, index 17
  // gives entry 3's light variant, and index 31 wraps back to entry 3.
  const std::size_t i = static_cast<std::size_t>(index) % (2 * set.size());
  const Colourway& base = set[i % set.size()];
  if (i < set.size()) return base;
  // The cream colourway's light variant would repeat the coral one's, so it takes the night.
  const Color deep = base.face == Color::fromRGB(0xFFF6E9) ? palette::kNight : base.face;
  return {Color::fromRGB(0xFFFCF6), deep, deep, deep};
}

// Counts base entries only; colourway accepts twice as many indices before the set repeats.
int colourwayCount() { return static_cast<int>(colourways().size()); }

Result<void> loadGlyphFont(const std::filesystem::path& ttfFile) {
  const int id = QFontDatabase::addApplicationFont(QString::fromStdString(ttfFile.string()));
  // Qt reports failure with a negative id; glyphFontId then keeps whatever it held before.
  if (id < 0) return Error{"cannot load the icon font " + ttfFile.string()};
  glyphFontId = id;
  return {};
}

// Converts the finished canvas; an error from an unreadable SVG or a missing font passes through
// unchanged.
Result<Image> drawBadge(const BadgeRecipe& recipe) {
  auto canvas = badgeCanvas(recipe);
  if (!canvas) return canvas.error();
  return imageFromQImage(std::move(*canvas));
}

Result<Image> drawClipArt(const std::filesystem::path& svgFile) {
  QSvgRenderer renderer(QString::fromStdString(svgFile.string()));
  if (!renderer.isValid()) return Error{"cannot read " + svgFile.string()};
  // Takes the size from the viewBox first and falls back to the renderer's default size; a drawing
  // with neither is refused rather than divided by zero.
  QSizeF natural = renderer.viewBoxF().size();
  if (natural.isEmpty()) natural = renderer.defaultSize();
  if (natural.isEmpty()) return Error{svgFile.string() + " has no size"};
  // The long side fills 1024 less a 40-pixel margin on each side: a 200 by 100 viewBox gets fit
  // 4.72 and becomes a 1024 by 552 picture.
  const double margin = 40, fit = (kLongSide - 2 * margin) / std::max(natural.width(), natural.height());
  const int width = int(std::lround(natural.width() * fit + 2 * margin));
  const int height = int(std::lround(natural.height() * fit + 2 * margin));
  QImage image = transparentCanvas(width, height);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  renderer.render(&p, QRectF(margin, margin, width - 2 * margin, height - 2 * margin));
  // Ends painting before the image is moved out, because the painter still targets it until then.
  p.end();
  return imageFromQImage(std::move(image));
}

Image previewOnBackdrop(const Image& design, int pixels) {
  QImage cell(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
  // The backdrop is opaque; the design is fitted into 84 percent of the side and centred, so a
  // 1024 by 552 badge in a 240 cell is drawn about 201.6 by 108.7.
  cell.fill(QColor(0xF2, 0xEF, 0xEA));
  const QImage& source = qimageOf(design);
  const double room = pixels * 0.84, fit = room / std::max(source.width(), source.height());
  const QSizeF drawn(source.width() * fit, source.height() * fit);
  QPainter p(&cell);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.setRenderHint(QPainter::Antialiasing);
  p.drawImage(QRectF((pixels - drawn.width()) / 2, (pixels - drawn.height()) / 2, drawn.width(), drawn.height()), source);
  p.end();
  return imageFromOpaqueSurface(std::move(cell));
}

Image actionIcon(ActionIcon icon, int pixels) {
  QImage cell(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
  cell.fill(QColor(0x3C, 0x3C, 0x3C));
  QPainter p(&cell);
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(pixels / 24.0, pixels / 24.0);  // drawn on a 24-unit grid, like the picker's own cells
  if (icon == ActionIcon::ColourSwatches) {
    const QColor swatches[] = {QColor(0xE5, 0x39, 0x35), QColor(0xFD, 0xD8, 0x35), QColor(0x43, 0xA0, 0x47),
                               QColor(0x1E, 0x88, 0xE5)};
    for (int i = 0; i < 4; ++i) {
      QPainterPath swatch;
      // Lays the swatches out in a two by two grid: columns and rows start at 3.5 and 12.5, each
      // swatch is 8 units, and one unit separates neighbours.
      swatch.addRoundedRect(QRectF(3.5 + (i % 2) * 9, 3.5 + (i / 2) * 9, 8, 8), 1.2, 1.2);
      p.fillPath(swatch, swatches[i]);
    }
  } else {
    // The camera is only outlined: the pen traces the body with its raised top and the lens
    // circle, and the painter's default brush leaves both unfilled.
    QPen pen(Qt::white, 1.8);
    pen.setJoinStyle(Qt::RoundJoin);
    p.setPen(pen);
    p.drawPolygon(QPolygonF({{3, 7}, {8, 7}, {10, 4}, {14, 4}, {16, 7}, {21, 7}, {21, 19}, {3, 19}}));
    p.drawEllipse(QRectF(8.5, 9.5, 7, 7));
  }
  p.end();
  return imageFromOpaqueSurface(std::move(cell));
}

Image tinted(const Image& picture, Color colour) {
  // Copies first, so the source picture keeps its colours; SourceIn then recolours every pixel
  // while keeping its alpha, and the source's scale carries over.
  QImage copy = qimageOf(picture).copy();
  QPainter p(&copy);
  p.setCompositionMode(QPainter::CompositionMode_SourceIn);
  p.fillRect(copy.rect(), qcolor(colour));
  p.end();
  return imageFromQImage(std::move(copy), picture.scale());
}

}  // namespace quorlith::art
