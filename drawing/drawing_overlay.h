#pragma once
// DrawingOverlayView: the transparent overlay of shape mode. It lies over the canvas and draws the
// chosen shape under one finger — the freehand pen, a line, an arrow, a rectangle or an ellipse,
// outlined or filled — in the line colour and width, shown at the view's opacity. When the finger
// lifts (or its touch is cancelled, or the recogniser is taken away mid-stroke) the stroke has
// ended: a touch shorter than 0.1 seconds clears the overlay first, so a quick tap leaves no mark,
// and the delegate hears of the end on the next turn of the main queue, once the canvas's own tap
// handling for the same touch has run.
//
// The pen draws each movement's curve into tiles over the curve's own box, so a long stroke costs
// the same per movement on any canvas; the other shapes are drawn anew over the box they reach.
//
// The overlay itself takes no touches, so taps reach the layers under it; its recogniser watches
// the canvas surface while the overlay is shown and touch-enabled.
//
//   auto overlay = std::make_shared<DrawingOverlayView>(canvas->bounds(), screen.scale, queue);
//   overlay->setToolKind(ShapeKind::Arrow);  canvas->addSubview(overlay);
//   canvas->addGestureRecognizer(overlay->touchRecognizer());  Image drawn = overlay->picture();

#include <memory>
#include <optional>
#include <vector>

#include "drawing/drag_gesture_recognizer.h"
#include "drawing/shape_geometry.h"
#include "drawing/stroke_picture.h"
#include "platform/image/image.h"
#include "platform/runloop/main_queue.h"
#include "platform/view/image_view.h"
#include "platform/view/view.h"

namespace quorlith {

class DrawingOverlayView;

class DrawingOverlayDelegate {
 public:
  virtual ~DrawingOverlayDelegate() = default;
  // A stroke has ended and is drawn (or cleared, for a quick touch).
  virtual void drawingOverlayDidEndStroke(DrawingOverlayView& overlay) = 0;
};

class DrawingOverlayView final : public View, private DragGestureRecognizerDelegate {
 public:
  static constexpr double kQuickTouch = 0.1;  // seconds

  DrawingOverlayView(const Rect& frame, double scale, MainQueue& queue);
  ~DrawingOverlayView() override;

  ShapeKind toolKind() const { return kind_; }
  void setToolKind(ShapeKind kind) { kind_ = kind; }
  const Color& lineColor() const { return lineColor_; }
  void setLineColor(const Color& color) { lineColor_ = color; }
  double lineWidth() const { return lineWidth_; }
  void setLineWidth(double width) { lineWidth_ = width; }
  double lineOpacity() const { return lineOpacity_; }
  void setLineOpacity(double opacity) { lineOpacity_ = opacity; }

  // Touches reach the overlay through its recogniser; switching them off ends a stroke under way.
  bool isTouchEnabled() const { return touchRecognizer_->isEnabled(); }
  void setTouchEnabled(bool enabled);
  const std::shared_ptr<DragGestureRecognizer>& touchRecognizer() const { return touchRecognizer_; }
  void setDelegate(DrawingOverlayDelegate* delegate) { delegate_ = delegate; }

  // Removes everything drawn.
  void clear();
  bool isEmpty() const { return shapes_.empty() && !current_ && (!penLayer_ || penLayer_->picture().isEmpty()); }
  // The overlay's content as a transparent picture of its size at its scale, seen at the view's
  // opacity as it is shown; null for an overlay without area.
  Image picture() const;
  // The same pixels over the box of what was drawn only, and where that box lies in the overlay's
  // pixels; a null picture when nothing was drawn. Cheaper than picture() on a large canvas.
  Image drawnPicture(PixelRect& box) const;
  // A stroke under way ends as if its finger had lifted (the recogniser is being taken away).
  void endStrokeAsLift();
  bool isStroking() const { return finger_.has_value(); }

  // The fingers, in window coordinates (the recogniser's and scripts' way in).
  void strokeBegan(const Touch& touch);
  void strokeMoved(const Touch& touch);
  void strokeEnded(const Touch& touch);

 private:
  void gestureRecognizerBeganWithTouches(DragGestureRecognizer&, const std::vector<Touch>& touches) override;
  void gestureRecognizerMovedWithTouches(DragGestureRecognizer&, const std::vector<Touch>& touches) override;
  void gestureRecognizerEndedWithTouches(DragGestureRecognizer&, const std::vector<Touch>& touches) override;
  const Touch* ourFinger(const std::vector<Touch>& touches) const;
  void updateCurrentShape(Point at);
  void redraw();
  void notifyNextTurn();
  Color shapeColor() const;
  StrokeView& penLayer();

  double scale_;
  MainQueue& queue_;
  std::shared_ptr<DragGestureRecognizer> touchRecognizer_;
  std::shared_ptr<ImageView> content_;  // the drawn shapes, over the box they reach
  std::shared_ptr<StrokeView> penLayer_;  // the pen's curves, made on its first stroke
  DrawingOverlayDelegate* delegate_ = nullptr;
  ShapeKind kind_ = ShapeKind::Pen;
  Color lineColor_ = Color::black();
  double lineWidth_ = 10;
  double lineOpacity_ = 1;
  std::vector<Shape> shapes_;      // finished strokes not yet cleared
  std::optional<Shape> current_;   // the stroke under way
  std::optional<PenTrace> pen_;
  std::optional<int> finger_;      // the touch the stroke follows
  Point start_;
  double startTime_ = 0;
  Point lastLocation_;
  double lastTime_ = 0;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace quorlith
