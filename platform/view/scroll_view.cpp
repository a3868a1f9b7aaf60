/*
 * Keeps the content offset in the bounds origin and clamps it against the content size. Zooming
 * sets the zooming view's transform and makes the content size the view's zoomed size, which
 * clamps the offset again.
 */
#include "platform/view/scroll_view.h"

#include <algorithm>
#include <cmath>

namespace quorlith {

void ScrollView::setContentSize(Size size) {
  if (size == contentSize_) return;
  contentSize_ = size;
  // The largest allowed offset depends on the content size, so the current offset is clamped
  // again.
  setContentOffset(contentOffset());
  setNeedsDisplay();
}

void ScrollView::setContentOffset(Point offset) {
  Size view = bounds().size;
  auto clampAxis = [](double value, double content, double visible) {
    if (std::isnan(value)) return 0.0;
    // E.g. content 500 and visible 200: x 400 becomes 300. Content smaller than the view pins the
    // offset at 0.
    return std::clamp(value, 0.0, std::max(0.0, content - visible));
  };
  Point clamped{clampAxis(offset.x, contentSize_.width, view.width),
                clampAxis(offset.y, contentSize_.height, view.height)};
  // An unchanged offset sets no bounds and fires no onDidScroll.
  if (clamped == contentOffset()) return;
  setBounds({clamped, view});
  if (onDidScroll) onDidScroll(*this);
}

void ScrollView::setZoomingView(const std::shared_ptr<View>& view) {
  zoomingView_ = view;
  applyZoom();
}

void ScrollView::setZoomLimits(double minimum, double maximum) {
  minimumZoom_ = minimum;
  maximumZoom_ = maximum;
}

void ScrollView::setZoomScale(double scale) {
  if (std::isnan(scale)) return;
  // std::max keeps the upper bound at least as large as the lower one, which std::clamp requires.
  zoomScale_ = std::clamp(scale, minimumZoom_, std::max(minimumZoom_, maximumZoom_));
  applyZoom();
}

// The zoomed view sits at the content origin and the content is exactly its zoomed size; the
// owner recentres it from onDidZoom when it is smaller than the scroll view.
void ScrollView::applyZoom() {
  auto view = zoomingView();
  if (!view) return;
  Size s = view->bounds().size;
  view->setTransform(AffineTransform::scale(zoomScale_, zoomScale_));
  view->setCenter({s.width * zoomScale_ / 2, s.height * zoomScale_ / 2});
  setContentSize({s.width * zoomScale_, s.height * zoomScale_});
  if (onDidZoom) onDidZoom(*this);
}

void ScrollView::zoomToRect(const Rect& rect) {
  Rect r = rect.standardized();
  Size view = bounds().size;
  if (r.isEmpty() || view.width <= 0 || view.height <= 0) return;
  // The lines below use the clamped zoomScale_. E.g. view 300×200 and rect 100×100 centred at (50,
  // 50): scale 2, offset (−50, 0), clamped to (0, 0).
  setZoomScale(std::min(view.width / r.width(), view.height / r.height()));
  Point middle = r.center();
  setContentOffset({middle.x * zoomScale_ - view.width / 2, middle.y * zoomScale_ - view.height / 2});
}

}  // namespace quorlith
