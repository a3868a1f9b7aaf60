#pragma once
// StretchImageView: the effects screen's preview. A scroll view fills it; inside, a white picture
// view of the project's size in points shows the picture stretched to that size, so a reduced
// preview and the full-size picture look alike. The first picture it is given is fitted one
// second later: the whole project in view, at most a 2× zoom; while zooming the picture stays
// centred in the preview.
//
//   auto preview = StretchImageView::make(frame, Size{540, 540}, queue);
//   preview->setImage(picture);   // fitted a second later

#include <memory>

#include "platform/runloop/main_queue.h"
#include "platform/view/image_view.h"
#include "platform/view/scroll_view.h"

namespace quorlith {

class StretchImageView final : public View {
 public:
  static constexpr double kZoomFitDelay = 1.0;
  static constexpr double kMaximumZoom = 2.0;

  // `projectSize`: the canvas size in points ("projectSizeWidth" × "projectSizeHeight").
  static std::shared_ptr<StretchImageView> make(const Rect& frame, Size projectSize, MainQueue& queue);
  StretchImageView(const Rect& frame, Size projectSize, MainQueue& queue);  // make() builds it
  ~StretchImageView() override;

  const Image& image() const { return imageView_->image(); }
  void setImage(Image picture);
  // Fills the parent and resizes with it.
  void addToParentView(View& parent);
  // Back to the fitted zoom (the minimum).
  void resetZoomScale(bool animated);
  // The preview changed size: the zoom is fitted again at once, when it was fitted before.
  void refit();

  ScrollView& scrollView() { return *scrollView_; }
  ImageView& imageView() { return *imageView_; }

 private:
  void build();
  void fitZoom();
  void centreContent();

  Size projectSize_;
  MainQueue& queue_;
  std::shared_ptr<ScrollView> scrollView_;
  std::shared_ptr<ImageView> imageView_;
  Timer fitTimer_;
  bool fitted_ = false;
};

}  // namespace quorlith
