#pragma once
// BitmapContext: a drawing surface of a size in points and a scale (pixels = points × scale),
// opaque or with alpha. Coordinates are points with the origin at the top left. Drawing state
// (transform, clip, alpha, blend mode) is saved and restored in a stack.
//
//   BitmapContext ctx({540, 540}, 2, Opacity::Transparent);
//   ctx.fillRect(Rect::make(0, 0, 10, 10), Color::black());  Image picture = ctx.makeImage();

#include <memory>
#include <vector>

#include "platform/color/color.h"
#include "platform/geometry/geometry.h"
#include "platform/image/image.h"

namespace quorlith {

enum class Opacity { Opaque, Transparent };

enum class BlendMode {
  Normal, Multiply, Screen, Overlay, Darken, Lighten, ColorDodge, ColorBurn, SoftLight, HardLight,
  Difference, Exclusion, Clear, Copy, SourceIn, SourceOut, SourceAtop, DestinationOver,
  DestinationIn, DestinationOut, DestinationAtop, Xor, PlusLighter
};

enum class LineCap { Butt, Round, Square };
enum class LineJoin { Miter, Round, Bevel };

// A path of straight and curved segments in points.
class Path {
 public:
  void moveTo(Point p);
  void lineTo(Point p);
  void quadTo(Point control, Point end);
  void curveTo(Point control1, Point control2, Point end);
  void addRect(const Rect& r);
  void addEllipse(const Rect& r);
  void addRoundedRect(const Rect& r, double radius);
  void close();
  bool isEmpty() const { return elements_.empty(); }
  Rect bounds() const;

  enum class Kind { Move, Line, Quad, Curve, Close };
  struct Element {
    Kind kind;
    Point points[3];
  };
  const std::vector<Element>& elements() const { return elements_; }

 private:
  std::vector<Element> elements_;
};

class BitmapContext {
 public:
  // An empty size gives a 1 × 1 pixel surface, so callers never meet a null context.
  BitmapContext(Size sizeInPoints, double scale, Opacity opacity);
  ~BitmapContext();
  BitmapContext(const BitmapContext&) = delete;
  BitmapContext& operator=(const BitmapContext&) = delete;

  Size size() const;
  double scale() const;
  int pixelWidth() const;
  int pixelHeight() const;

  void save();
  void restore();
  void concatenate(const AffineTransform& t);  // applies before the current transform
  AffineTransform currentTransform() const;
  void clipToRect(const Rect& r);
  void clipToPath(const Path& p);
  void setAlpha(double alpha);  // multiplies with what is drawn
  void setBlendMode(BlendMode mode);
  void setShadow(Size offset, double blur, Color color);  // until restore(); blur 0 and clear colour: none
  void clearShadow();

  void clear(Color color = Color::clear());  // fills everything, ignoring clip and blend
  void fillRect(const Rect& r, Color color);
  void fillPath(const Path& p, Color color);
  void strokePath(const Path& p, Color color, double lineWidth, LineCap cap = LineCap::Round,
                  LineJoin join = LineJoin::Round);
  void drawImage(const Image& image, const Rect& destination);
  // Repeats the image from the context origin, each tile at the image's own point size.
  void drawTiledImage(const Image& image, const Rect& area);

  // A snapshot of the pixels so far; the context can go on drawing.
  Image makeImage() const;

  struct Impl;
  Impl* impl() { return impl_.get(); }

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace quorlith
