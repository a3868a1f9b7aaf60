/*
 * Builds the effects preview: a clipping view holding a zoomable scroll view whose content is a
 * white image view of the project's size in points. The first non-null picture schedules a
 * one-shot timer on the main queue, which fits the zoom after kZoomFitDelay. After that, refit()
 * repeats the fit only once a fit has happened, and each zoom step re-centres the content. The
 * destructor invalidates the timer, because its callback captures this.
 */
#include "effects/screen/stretch_image_view.h"

namespace quorlith {

std::shared_ptr<StretchImageView> StretchImageView::make(const Rect& frame, Size projectSize, MainQueue& queue) {
  auto preview = std::make_shared<StretchImageView>(frame, projectSize, queue);
  preview->build();
  return preview;
}

StretchImageView::StretchImageView(const Rect& frame, Size projectSize, MainQueue& queue)
    : View(frame), projectSize_(projectSize), queue_(queue) {}

void StretchImageView::build() {
  setName("StretchImageView");
  setClipsToBounds(true);
  scrollView_ = std::make_shared<ScrollView>(bounds());
  scrollView_->setName("previewScrollView");
  scrollView_->setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight);
  addSubview(scrollView_);
  // A project size that was never stored (zero) still gives the picture a place to show.
  const Size size{std::max(projectSize_.width, 1.0), std::max(projectSize_.height, 1.0)};
  imageView_ = std::make_shared<ImageView>(Rect{{0, 0}, size});
  imageView_->setName("previewImageView");
  imageView_->setBackgroundColor(Color::white(1));
  imageView_->setUserInteractionEnabled(true);
  scrollView_->addSubview(imageView_);
  scrollView_->setZoomingView(imageView_);
  // On each zoom step, content smaller than the scroll view is centred rather than left at its
  // origin.
  scrollView_->onDidZoom = [this](ScrollView&) { centreContent(); };
}

StretchImageView::~StretchImageView() { fitTimer_.invalidate(); }

void StretchImageView::setImage(Image picture) {
  // Only the first picture triggers the delayed fit. Later pictures keep whatever zoom the preview
  // has.
  const bool first = !imageView_->hasImage();
  imageView_->setImage(std::move(picture));
  if (first && imageView_->hasImage())
    fitTimer_ = queue_.scheduleTimer(kZoomFitDelay, Repeat::No, [this] { fitZoom(); });
}

void StretchImageView::addToParentView(View& parent) {
  setFrame(parent.bounds());
  setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight);
  parent.addSubview(shared_from_this());
}

void StretchImageView::resetZoomScale(bool /*animated*/) {
  // The fitted zoom is the minimum that fitZoom set, so this returns to it. The animated flag is
  // not used.
  scrollView_->setZoomScale(scrollView_->minimumZoomScale());
  centreContent();
}

void StretchImageView::refit() {
  if (fitted_) fitZoom();
}

// A portrait project fits the preview's height, any other its width.
void StretchImageView::fitZoom() {
  // Set first, so refit() knows that later size changes must fit again.
  fitted_ = true;
  scrollView_->setFrame(bounds());
  const double pw = std::max(projectSize_.width, 1.0), ph = std::max(projectSize_.height, 1.0);
  // For example, a 540×960 portrait project in a 375×500 preview gives 500/960 ≈ 0.52. A 540×540
  // project is not portrait, so in the same preview it gives 375/540 ≈ 0.69.
  const double minimum = pw < ph ? bounds().height() / ph : scrollView_->bounds().width() / pw;
  scrollView_->setZoomLimits(minimum, kMaximumZoom);
  scrollView_->setZoomScale(minimum);
  Rect frame = scrollView_->frame();
  frame.origin.y = 0;
  scrollView_->setFrame(frame);
  centreContent();
}

void StretchImageView::centreContent() {
  const Size content = scrollView_->contentSize();
  const Rect area = scrollView_->bounds();
  // On an axis where the content is larger than the area, the offset is 0, so the content can
  // scroll. For example, 300 points of content in a 500-point area gives dy = 100 and a centre y
  // of 250.
  const double dx = std::max(0.0, (area.width() - content.width) / 2);
  const double dy = std::max(0.0, (area.height() - content.height) / 2);
  imageView_->setCenter({content.width / 2 + dx, content.height / 2 + dy});
}

}  // namespace quorlith
