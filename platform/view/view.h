#pragma once
// View: a rectangle in a tree of views, the building block of every screen.
//
// Geometry is the phone toolkit's model. `bounds` is the view's own coordinate system (origin
// and size); `center` places the bounds' midpoint in the superview's coordinates; `transform`
// applies about that centre. `frame` is derived: the upright box around the transformed bounds,
// in the superview's coordinates. Subviews are kept back to front (index 0 is drawn first) and
// sit in their parent's bounds coordinates, so moving the parent's bounds origin scrolls them.
//
// Views live in std::shared_ptr (make them with std::make_shared): a view holds its subviews
// strongly and its superview weakly, so a view taken off its superview stays alive for whoever
// else holds it. Every change bumps the generation of the tree the view is in, which tells the
// window it has to draw again. Everything happens on the main thread.
//
//   auto canvas = std::make_shared<View>(Rect::make(0, 0, 540, 540));
//   canvas->addSubview(std::make_shared<View>(Rect::make(10, 10, 100, 50)));

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/color/color.h"
#include "platform/geometry/geometry.h"
#include "platform/image/image.h"
#include "platform/runloop/animation.h"
#include "platform/view/transform3d.h"

namespace quorlith {

class GestureRecognizer;

// How a picture fills its view (image views; the renderer reads it).
enum class ContentMode {
  ScaleToFill, ScaleAspectFit, ScaleAspectFill, Redraw, Center,
  Top, Bottom, Left, Right, TopLeft, TopRight, BottomLeft, BottomRight
};

// The drop shadow of a view's layer, with the toolkit's defaults: an opacity of 0 draws nothing.
struct LayerShadow {
  Color color = Color::black();
  Size offset{0, -3};
  double opacity = 0;
  double radius = 3;
  friend bool operator==(const LayerShadow&, const LayerShadow&) = default;
};

// How a view follows when its superview's bounds change size (combine with |).
enum class Autoresizing : unsigned {
  None = 0,
  FlexibleLeftMargin = 1, FlexibleWidth = 2, FlexibleRightMargin = 4,
  FlexibleTopMargin = 8, FlexibleHeight = 16, FlexibleBottomMargin = 32,
};
constexpr Autoresizing operator|(Autoresizing a, Autoresizing b) {
  return static_cast<Autoresizing>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr bool has(Autoresizing mask, Autoresizing flag) {
  return (static_cast<unsigned>(mask) & static_cast<unsigned>(flag)) != 0;
}

enum class AnimationCurve { EaseInOut, EaseIn, EaseOut, Linear };

// What the screen shows of a view at one moment: the model values, or values between the old and
// the new ones while an animation runs. The renderer draws these.
struct ViewPresentation {
  Rect bounds;
  Point center;
  AffineTransform transform;
  double alpha = 1;
  std::optional<Color> backgroundColor;
};

class View : public std::enable_shared_from_this<View> {
 public:
  View();
  explicit View(const Rect& frame);
  virtual ~View();
  View(const View&) = delete;
  View& operator=(const View&) = delete;

  // --- Geometry ---
  const Rect& bounds() const { return bounds_; }
  void setBounds(const Rect& bounds);  // keeps the centre
  Point center() const { return center_; }
  void setCenter(Point center);
  const AffineTransform& transform() const { return transform_; }
  void setTransform(const AffineTransform& transform);  // about the centre; keeps centre and bounds
  // The layer's 3-D transform (identity by default): applied about the centre after `transform`,
  // then seen flat, so m34 gives perspective. `frame` ignores it, as the toolkit's frame is only
  // meaningful without one; drawing, hit testing and point conversion follow it.
  const Transform3D& layerTransform() const { return layerTransform_; }
  void setLayerTransform(const Transform3D& transform);
  bool hasLayerTransform() const { return !layerTransform_.isIdentity(); }
  Rect frame() const;
  // With the identity transform: centre = the frame's midpoint, bounds size = the frame's size
  // (the bounds origin is kept). With any other transform the outcome is undefined, as on the
  // phone: set the transform to identity first, then the frame, then the transform again.
  void setFrame(const Rect& frame);

  Autoresizing autoresizingMask() const { return autoresizing_; }
  void setAutoresizingMask(Autoresizing mask) { autoresizing_ = mask; }
  bool autoresizesSubviews() const { return autoresizesSubviews_; }
  void setAutoresizesSubviews(bool on) { autoresizesSubviews_ = on; }

  // --- Appearance ---
  double alpha() const { return alpha_; }
  void setAlpha(double alpha);  // clamped to 0–1; applies to the view and its subviews as a group
  bool isHidden() const { return hidden_; }
  void setHidden(bool hidden);
  bool clipsToBounds() const { return clipsToBounds_; }
  void setClipsToBounds(bool clips);
  const std::optional<Color>& backgroundColor() const { return backgroundColor_; }
  void setBackgroundColor(std::optional<Color> color);
  // A picture repeated over the bounds from their origin, drawn above the background colour.
  const std::optional<Image>& backgroundPattern() const { return backgroundPattern_; }
  void setBackgroundPattern(std::optional<Image> pattern);
  double cornerRadius() const { return cornerRadius_; }
  void setCornerRadius(double radius);
  double borderWidth() const { return borderWidth_; }
  void setBorderWidth(double width);
  Color borderColor() const { return borderColor_; }
  void setBorderColor(Color color);
  const LayerShadow& shadow() const { return shadow_; }
  void setShadow(const LayerShadow& shadow);
  ContentMode contentMode() const { return contentMode_; }
  void setContentMode(ContentMode mode);

  // --- Identity ---
  int tag() const { return tag_; }
  void setTag(int tag) { tag_ = tag; }
  const std::string& name() const { return name_; }  // for dumps and debugging only
  void setName(std::string name) { name_ = std::move(name); }
  // This view or the first in depth-first order (back to front at each level) with the tag.
  std::shared_ptr<View> viewWithTag(int tag);

  // --- Interaction ---
  bool isUserInteractionEnabled() const { return userInteractionEnabled_; }
  void setUserInteractionEnabled(bool enabled) { userInteractionEnabled_ = enabled; }

  // --- The tree ---
  std::shared_ptr<View> superview() const { return superview_.lock(); }
  const std::vector<std::shared_ptr<View>>& subviews() const { return subviews_; }
  // The topmost ancestor (this view when it has no superview).
  std::shared_ptr<View> root();
  std::optional<std::size_t> indexOfSubview(const View& view) const;
  bool isDescendantOf(const View& ancestor) const;  // true for the view itself

  // Adding a view takes it off its old superview first. Adding a view to itself or to one of its
  // own descendants is a programmer error (std::invalid_argument).
  void addSubview(std::shared_ptr<View> view);  // in front of all others
  // At `index` counted from the back, clamped to the end. A view already here is taken out
  // first, so `index` is its final position.
  void insertSubview(std::shared_ptr<View> view, std::size_t index);
  // `sibling` must be a subview of this view (std::invalid_argument otherwise).
  void insertSubviewAbove(std::shared_ptr<View> view, const View& sibling);
  void insertSubviewBelow(std::shared_ptr<View> view, const View& sibling);
  // These do nothing for a view that is not a subview.
  void bringSubviewToFront(const View& view);
  void sendSubviewToBack(const View& view);
  void moveSubview(const View& view, std::size_t position);  // final position, clamped
  // Swaps the subviews at two positions; std::out_of_range when either is not a position.
  void exchangeSubviews(std::size_t first, std::size_t second);
  void removeFromSuperview();

  // --- Coordinates ---
  // Maps a point from this view's bounds coordinates to its superview's (layer transforms left
  // out: these serve vectors and upright trees).
  AffineTransform transformToSuperview() const;
  // Maps a point from this view's bounds coordinates to its root's (layer transforms left out).
  AffineTransform transformToRoot() const;
  // The same with layer transforms, seen flat: what the screen shows.
  ProjectiveTransform projectionToSuperview() const;
  ProjectiveTransform projectionToRoot() const;
  // Points and rects between this view and another view; `other` null means the root's
  // coordinates. Views in different trees meet through their roots' coordinates. A rect converts
  // to the upright box around its transformed corners. Converting into a view with a singular
  // transform (scaled to 0) gives NaN coordinates.
  Point convertPointTo(Point point, const View* other) const;
  Point convertPointFrom(Point point, const View* other) const;
  Rect convertRectTo(const Rect& rect, const View* other) const;
  Rect convertRectFrom(const Rect& rect, const View* other) const;

  // --- Hit testing ---
  // The frontmost view under `point` (in this view's coordinates): subviews front to back, then
  // this view. Hidden views, views with alpha below 0.01 and views with user interaction off are
  // skipped with their subviews; a point outside a view's bounds misses the view and its
  // subviews, whether or not it clips.
  virtual std::shared_ptr<View> hitTest(Point point);
  virtual bool pointInside(Point point) const;

  // --- Gesture recognisers ---
  // The view owns its recognisers. These three are defined by platform/gestures, which a
  // program links when it attaches recognisers.
  void addGestureRecognizer(std::shared_ptr<GestureRecognizer> recognizer);
  void removeGestureRecognizer(const GestureRecognizer& recognizer);
  const std::vector<std::shared_ptr<GestureRecognizer>>& gestureRecognizers() const { return recognizers_; }

  // --- Change tracking ---
  // Grows with every change to any view of the tree this view is in; the window draws again
  // when it differs from the one it last drew.
  std::uint64_t treeGeneration() const;
  // Records a change of this view (subclasses call it from their setters).
  void setNeedsDisplay();

  // --- Animation ---
  // The runloop's animate() (changes at once, completion on the queue after delay + duration)
  // plus what the screen shows meanwhile: views of this view's subtree whose bounds, centre,
  // transform, alpha or background colour the changes altered move from the old values to the
  // new ones on the queue's clock. A view already moving starts from where it is shown.
  void animate(MainQueue& queue, AnimationTiming timing, const std::function<void()>& changes,
               std::function<void(Finished)> completion = {},
               AnimationCurve curve = AnimationCurve::EaseInOut);
  // What the screen shows at `now` (seconds on the main queue's clock).
  ViewPresentation presentation(double now) const;
  // True while any view of this view's subtree is still animating at `now`.
  bool isAnimating(double now) const;

 protected:
  // Called after the bounds' size changed (and the autoresizing subviews followed), however it was
  // set: a view that arranges its content by size lays it out again here.
  virtual void boundsSizeDidChange(Size /*oldSize*/) {}
  // Assigns and records the change only when the value differs.
  template <typename T>
  void assign(T& field, const T& value) {
    if (field == value) return;
    field = value;
    setNeedsDisplay();
  }

 private:
  struct Animation {
    ViewPresentation from;  // what the screen showed when the animation began
    double start = 0;       // on the queue's clock, after the delay
    double duration = 0;
    AnimationCurve curve = AnimationCurve::EaseInOut;
  };
  View* topmost() const;
  void adoptSubview(const std::shared_ptr<View>& view, std::size_t index);
  void detachSubviewAt(std::size_t index);
  void resizeSubviews(Size oldSize);
  void applyAutoresizing(Size oldSuperSize, Size newSuperSize);

  Rect bounds_;
  Point center_;
  AffineTransform transform_;
  Transform3D layerTransform_;
  Autoresizing autoresizing_ = Autoresizing::None;
  bool autoresizesSubviews_ = true;

  double alpha_ = 1;
  bool hidden_ = false;
  bool clipsToBounds_ = false;
  std::optional<Color> backgroundColor_;
  std::optional<Image> backgroundPattern_;
  double cornerRadius_ = 0;
  double borderWidth_ = 0;
  Color borderColor_ = Color::black();
  LayerShadow shadow_;
  ContentMode contentMode_ = ContentMode::ScaleToFill;

  int tag_ = 0;
  std::string name_;
  bool userInteractionEnabled_ = true;

  std::weak_ptr<View> superview_;
  std::vector<std::shared_ptr<View>> subviews_;
  std::vector<std::shared_ptr<GestureRecognizer>> recognizers_;

  std::uint64_t generation_ = 0;  // meaningful on the root only
  std::optional<Animation> animation_;
};

}  // namespace quorlith
