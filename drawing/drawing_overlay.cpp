/*
 * Implements the shape overlay. The recogniser's callbacks feed strokeBegan, strokeMoved and
 * strokeEnded, which follow one finger and either extend the pen's curve on a StrokeView made on
 * first use, or rebuild the shape under way. Finished shapes collect in shapes_, and redraw
 * renders them, with the current shape, into one ImageView framed to their pixel-snapped box. A
 * stroke's end reaches the delegate on the next queue turn, guarded by a shared flag that the
 * destructor clears. picture and drawnPicture merge the pen layer and the shapes image into one
 * picture at the view's opacity.
 */
#include "drawing/drawing_overlay.h"

#include <cmath>

#include "platform/image/bitmap_context.h"

namespace quorlith {

DrawingOverlayView::DrawingOverlayView(const Rect& frame, double scale, MainQueue& queue)
    : View(frame), scale_(scale > 0 ? scale : 1), queue_(queue) {
  setName("drawingView");
  setTag(-1);  // not a layer
  setUserInteractionEnabled(false);
  touchRecognizer_ = std::make_shared<DragGestureRecognizer>();
  touchRecognizer_->setName("drawingView");
  touchRecognizer_->setDelegate(this);
  content_ = std::make_shared<ImageView>(Rect{});
  content_->setUserInteractionEnabled(false);
}

// Clearing the flag makes an end-of-stroke notice already queued by notifyNextTurn do nothing,
// even though it still holds this pointer.
DrawingOverlayView::~DrawingOverlayView() {
  *alive_ = false;
  touchRecognizer_->setDelegate(nullptr);
}

void DrawingOverlayView::setTouchEnabled(bool enabled) {
  // A stroke under way is finished as a lift first, so it is kept (or cleared if quick) and
  // reported rather than left with its finger set.
  if (!enabled) endStrokeAsLift();
  touchRecognizer_->setEnabled(enabled);
}

void DrawingOverlayView::clear() {
  shapes_.clear();
  current_.reset();
  pen_.reset();
  if (penLayer_) {
    penLayer_->removeFromSuperview();
    penLayer_ = nullptr;
  }
  redraw();
}

// The opacity scales the colour's own alpha: alpha 0.8 at opacity 0.5 draws at 0.4.
Color DrawingOverlayView::shapeColor() const { return lineColor_.withAlpha(lineColor_.alpha * lineOpacity_); }

StrokeView& DrawingOverlayView::penLayer() {
  if (!penLayer_) {
    penLayer_ = std::make_shared<StrokeView>(Rect{{0, 0}, bounds().size}, scale_);
    addSubview(penLayer_);
  }
  return *penLayer_;
}

const Touch* DrawingOverlayView::ourFinger(const std::vector<Touch>& touches) const {
  for (const Touch& t : touches)
    if (finger_ && t.id == *finger_) return &t;
  return nullptr;
}

void DrawingOverlayView::gestureRecognizerBeganWithTouches(DragGestureRecognizer&, const std::vector<Touch>& touches) {
  // Only the first touch starts a stroke, and only when no finger is being followed; other fingers
  // are ignored.
  if (!finger_ && !touches.empty()) strokeBegan(touches.front());
}

void DrawingOverlayView::gestureRecognizerMovedWithTouches(DragGestureRecognizer&, const std::vector<Touch>& touches) {
  if (const Touch* t = ourFinger(touches)) strokeMoved(*t);
}

void DrawingOverlayView::gestureRecognizerEndedWithTouches(DragGestureRecognizer&, const std::vector<Touch>& touches) {
  if (const Touch* t = ourFinger(touches)) strokeEnded(*t);
}

void DrawingOverlayView::strokeBegan(const Touch& touch) {
  if (finger_) return;  // one finger draws
  finger_ = touch.id;
  // Touches arrive in window coordinates; start and last location are kept in the overlay's own.
  start_ = lastLocation_ = convertPointFrom(touch.location, nullptr);
  startTime_ = lastTime_ = touch.timestamp;
  if (kind_ == ShapeKind::Pen) {
    pen_.emplace(start_);  // nothing to draw until the finger moves
    return;
  }
  updateCurrentShape(start_);
  redraw();
}

void DrawingOverlayView::updateCurrentShape(Point at) {
  current_ = shapeBetween(kind_, start_, at, shapeColor(), lineWidth_);
}

void DrawingOverlayView::strokeMoved(const Touch& touch) {
  if (!finger_ || touch.id != *finger_) return;
  lastLocation_ = convertPointFrom(touch.location, nullptr);
  lastTime_ = touch.timestamp;
  if (pen_) {
    // Each movement draws only the curve that moveTo returns, over that curve's reach on the pen
    // layer; no full redraw follows.
    const Shape curve{pen_->moveTo(lastLocation_), shapeColor(), lineWidth_, LineCap::Round, false};
    penLayer().drawWithin(curve.reach(), [&](BitmapContext& surface) { curve.draw(surface); });
    return;
  }
  updateCurrentShape(lastLocation_);
  redraw();
}

void DrawingOverlayView::strokeEnded(const Touch& touch) {
  if (!finger_ || touch.id != *finger_) return;
  finger_.reset();
  // The finished shape joins shapes_ before the quick-touch test, so clear() below drops it along
  // with everything else.
  if (current_) shapes_.push_back(std::move(*current_));
  current_.reset();
  pen_.reset();
  // Quickness is measured from the first touch: down at 2.00 and up at 2.06 is 0.06 seconds, under
  // 0.1, so the whole overlay is cleared, earlier shapes and pen layer too.
  if (touch.timestamp - startTime_ < kQuickTouch) {
    clear();  // a quick tap leaves no mark
  } else {
    redraw();
  }
  // Sent for every end, a cleared tap included.
  notifyNextTurn();
}

void DrawingOverlayView::endStrokeAsLift() {
  if (!finger_) return;
  // The made-up lift uses the last point seen, turned back into window coordinates as strokeEnded
  // expects, timed now.
  strokeEnded(Touch{*finger_, convertPointTo(lastLocation_, nullptr), TouchPhase::Ended, queue_.now()});
}

void DrawingOverlayView::notifyNextTurn() {
  queue_.runAfter(0, [alive = std::weak_ptr<bool>(alive_), this] {
    auto flag = alive.lock();
    if (flag && *flag && delegate_) delegate_->drawingOverlayDidEndStroke(*this);
  });
}

void DrawingOverlayView::redraw() {
  Rect reach{};
  bool any = false;
  auto add = [&](const Shape& s) {
    const Rect r = s.reach();
    // A shape with neither width nor height adds nothing; a flat line with width only still
    // counts.
    if (r.width() <= 0 && r.height() <= 0) return;
    reach = any ? reach.unionWith(r) : r;
    any = true;
  };
  for (const Shape& s : shapes_) add(s);
  if (current_) add(*current_);
  if (!content_->superview()) addSubview(content_);  // not in the constructor: no owner yet
  const Rect box = any ? reach.intersection(bounds()) : Rect{};
  if (!any || box.width() <= 0 || box.height() <= 0) {
    content_->setImage(Image());
    content_->setFrame(Rect{});
    return;
  }
  // Whole pixels, so the content lines up with the picture the overlay gives at the end.
  const Rect snapped = Rect::make(std::floor(box.minX() * scale_) / scale_, std::floor(box.minY() * scale_) / scale_,
                                  0, 0);
  // At scale 2, a box from x 10.3 to 50.2 snaps to 10.0 and 50.5, pixels 20 to 101: an area 81
  // pixels wide.
  const Rect area = Rect::make(snapped.minX(), snapped.minY(),
                               std::ceil(box.maxX() * scale_) / scale_ - snapped.minX(),
                               std::ceil(box.maxY() * scale_) / scale_ - snapped.minY());
  BitmapContext surface(area.size, scale_, Opacity::Transparent);
  surface.concatenate(AffineTransform::translation(-area.minX(), -area.minY()));
  for (const Shape& s : shapes_) s.draw(surface);
  if (current_) current_->draw(surface);
  content_->setFrame(area);
  content_->setImage(surface.takeImage());
}

Image DrawingOverlayView::picture() const {
  const Size size = bounds().size;
  if (!(size.width > 0 && size.height > 0)) return {};
  PixelRect box;
  const Image part = drawnPicture(box);
  BitmapContext whole(size, scale_, Opacity::Transparent);
  if (!part.isNull())
    whole.drawImage(part.withScale(scale_), Rect::make(box.x / scale_, box.y / scale_, box.width / scale_, box.height / scale_));
  return whole.takeImage();
}

Image DrawingOverlayView::drawnPicture(PixelRect& box) const {
  box = {};
  const Size size = bounds().size;
  if (!(size.width > 0 && size.height > 0)) return {};
  // The small tolerance keeps a size that lands a hair over a whole pixel count, say 200.0000001,
  // from gaining an extra pixel.
  const PixelRect whole{0, 0, static_cast<int>(std::ceil(size.width * scale_ - 1e-6)),
                        static_cast<int>(std::ceil(size.height * scale_ - 1e-6))};
  if (penLayer_ && !penLayer_->picture().isEmpty()) box = penLayer_->picture().drawnBox();
  if (content_->hasImage()) {
    const Rect f = content_->frame();
    // redraw snaps the shapes' frame to whole pixels, so rounding it back gives their exact pixel
    // origin.
    const PixelRect shapes{static_cast<int>(std::lround(f.minX() * scale_)), static_cast<int>(std::lround(f.minY() * scale_)),
                           content_->image().pixelWidth(), content_->image().pixelHeight()};
    box = unionOf(box, shapes);
  }
  box = intersectionOf(box, whole);
  if (box.width <= 0 || box.height <= 0) return {};

  // Everything drawn, in the box's pixels, then seen once at the view's opacity.
  BitmapContext drawn(Size{double(box.width), double(box.height)}, 1, Opacity::Transparent);
  drawn.concatenate(AffineTransform::translation(-box.x, -box.y));
  if (penLayer_ && !penLayer_->picture().isEmpty()) {
    const PixelRect pen = penLayer_->picture().drawnBox();
    drawn.drawImage(penLayer_->picture().region(pen).withScale(1), Rect::make(pen.x, pen.y, pen.width, pen.height));
  }
  if (content_->hasImage()) {
    const Rect f = content_->frame();
    drawn.drawImage(content_->image().withScale(1),
                    Rect::make(std::lround(f.minX() * scale_), std::lround(f.minY() * scale_),
                               content_->image().pixelWidth(), content_->image().pixelHeight()));
  }
  if (alpha() >= 1) return drawn.takeImage();
  BitmapContext seen(Size{double(box.width), double(box.height)}, 1, Opacity::Transparent);
  // The view's alpha is applied once to the merged image, so where pen and shapes overlap they are
  // not faded twice.
  seen.setAlpha(alpha());
  seen.drawImage(drawn.takeImage(), Rect::make(0, 0, box.width, box.height));
  return seen.takeImage();
}

}  // namespace quorlith
