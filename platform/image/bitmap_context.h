#pragma once
// BitmapContext: a drawing surface of a size in points and a scale (pixels = points × scale),
// opaque or with alpha. Coordinates are points with the origin at the top left. Drawing state
// (transform, clip, alpha, blend mode, shadow) is saved and restored in a stack.
//
// A transparent context starts fully transparent. An opaque one starts opaque black, as the
// phone's opaque bitmaps do, keeps no alpha (whatever is left see-through shows black) and its
// snapshots have no alpha channel. Everything is drawn antialiased and images are resampled
// smoothly.
//
//   BitmapContext ctx({540, 540}, 2, Opacity::Transparent);
//   ctx.fillRect(Rect::make(0, 0, 10, 10), Color::black());  Image picture = ctx.makeImage();

#include <memory>
#include <initializer_list>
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

enum class PathEnd { Open, Closed };

// A path of straight and curved segments in points.
class Path {
 public:
  // Straight segments through the points in turn, starting a new subpath at the first.
  void addPolyline(std::initializer_list<Point> points, PathEnd end = PathEnd::Open);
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
  struct Impl;

  // Pixel sizes round up. An empty size gives a 1 × 1 pixel surface, so callers never meet a null
  // context.
  BitmapContext(Size sizeInPoints, double scale, Opacity opacity);
  // A context over a surface made elsewhere, such as a vector page (qt_bridge.h, contextOnDevice).
  explicit BitmapContext(std::unique_ptr<Impl> impl);
  ~BitmapContext();
  BitmapContext(const BitmapContext&) = delete;
  BitmapContext& operator=(const BitmapContext&) = delete;

  Size size() const;
  double scale() const;
  int pixelWidth() const;
  int pixelHeight() const;
  // Whether drawing lands on a vector page (a PDF) rather than in pixels: text stays text and
  // pictures keep all their pixels; only shadows and the like are made as pictures, at scale().
  bool drawsVectors() const;

  void save();
  void restore();
  void concatenate(const AffineTransform& t);  // applies before the current transform
  AffineTransform currentTransform() const;     // user points to page points; the scale is not in it
  void clipToRect(const Rect& r);
  void clipToPath(const Path& p);
  void setAlpha(double alpha);  // multiplies with what is drawn (replaces the previous alpha)
  void setBlendMode(BlendMode mode);
  // Until restore(). Every later drawing casts a shadow of `color` offset by `offset` page points
  // (y down), blurred by `blur` points (a Gaussian of standard deviation blur / 2); the transform
  // does not turn or scale it. A clear colour means no shadow.
  void setShadow(Size offset, double blur, Color color);
  void clearShadow();

  void clear(Color color = Color::clear());  // fills everything, ignoring clip and blend
  void fillRect(const Rect& r, Color color);
  void fillPath(const Path& p, Color color);
  void strokePath(const Path& p, Color color, double lineWidth, LineCap cap = LineCap::Round,
                  LineJoin join = LineJoin::Round);
  // A picture that would shrink to less than half its pixels is first resampled by area (see
  // shrunkForDrawing) so it does not shimmer; callers drawing it again can keep that copy.
  void drawImage(const Image& image, const Rect& destination);
  // Repeats the image from the context origin, each tile at the image's own point size.
  void drawTiledImage(const Image& image, const Rect& area);

  // A snapshot of the pixels so far; the context can go on drawing. Null for a vector page.
  Image makeImage() const;
  // The pixels themselves, without a copy, for a context that is done: afterwards it only has a
  // 1 × 1 scratch surface, so it is of no further use.
  Image takeImage();

  // How many surface pixels `r`'s width and height span under the current transform, measured
  // along its own (possibly turned) sides.
  Size pixelSizeOf(const Rect& r) const;
  // What drawImage draws for `image` spanning `pixels`: a smooth copy of about that many pixels
  // when the picture would shrink to less than half, else the picture itself.
  static Image shrunkForDrawing(const Image& image, Size pixels);

  Impl* impl() { return impl_.get(); }

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace quorlith
