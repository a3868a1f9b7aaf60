#pragma once
// ScrollView: shows a window onto content larger than itself. The content offset is the bounds
// origin, so subviews scroll by it. One subview may be the zooming view: the zoom scale, kept
// within the minimum and maximum, becomes that view's transform, its frame moves to the content
// origin and the content size follows it. There is no bouncing: offsets stay within the content.
//
//   scroll->setZoomingView(canvas);  scroll->setZoomLimits(0.4, 4);
//   scroll->setZoomScale(1.2);        // canvas->transform() is a 1.2 scale

#include <functional>
#include <memory>

#include "platform/view/view.h"

namespace quorlith {

class ScrollView : public View {
 public:
  using View::View;

  Size contentSize() const { return contentSize_; }
  void setContentSize(Size size);
  Point contentOffset() const { return bounds().origin; }
  // Clamped so the bounds stay within the content (at 0 when the content is smaller).
  void setContentOffset(Point offset);
  bool isScrollEnabled() const { return scrollEnabled_; }
  void setScrollEnabled(bool enabled) { scrollEnabled_ = enabled; }

  std::shared_ptr<View> zoomingView() const { return zoomingView_.lock(); }
  // Must be (or become) a subview; the current zoom scale is applied to it.
  void setZoomingView(const std::shared_ptr<View>& view);
  double zoomScale() const { return zoomScale_; }
  // Clamped to the limits (a maximum below the minimum counts as the minimum).
  void setZoomScale(double scale);
  double minimumZoomScale() const { return minimumZoom_; }
  double maximumZoomScale() const { return maximumZoom_; }
  // Changing the limits leaves the current scale alone until the next setZoomScale.
  void setZoomLimits(double minimum, double maximum);
  void setMinimumZoomScale(double minimum) { setZoomLimits(minimum, maximumZoom_); }
  void setMaximumZoomScale(double maximum) { setZoomLimits(minimumZoom_, maximum); }
  // Zooms so that `rect` (in the zooming view's bounds coordinates) fits the bounds, within
  // the limits, and scrolls its centre to the middle as far as the content allows.
  void zoomToRect(const Rect& rect);

  std::function<void(ScrollView&)> onDidScroll;
  std::function<void(ScrollView&)> onDidZoom;

 private:
  void applyZoom();
  Size contentSize_;
  bool scrollEnabled_ = true;
  std::weak_ptr<View> zoomingView_;
  double zoomScale_ = 1;
  double minimumZoom_ = 1;
  double maximumZoom_ = 1;
};

}  // namespace quorlith
