// The gallery after the window changed size: everything it shows is rebuilt from its data, so the
// bar, the carousel and its buttons sit where a gallery opened on that screen would put them.

#include "app/drawings_view_controller.h"

namespace quorlith {

void MVDrawingsViewController::screenDidChange(const Screen& screen) {
  services_.screen = screen;  // device_ reads this screen, so the device class follows at once
  view_->setFrame(screen.boundsRect());
  if (!loaded_) return;

  const double barHeight = navigationBar->bounds().height();
  navigationBar->setFrame(Rect::make(0, 0, screen.bounds.width, barHeight));
  for (const auto& piece : navigationBar->subviews())
    piece->setFrame(Rect::make(0, piece->frame().minY(), screen.bounds.width, piece->frame().height()));

  const int shown = carousel_->currentItemIndex();
  carousel_->view()->removeFromSuperview();
  Rect carouselFrame = Rect::make(0, barHeight, screen.bounds.width, screen.bounds.height - barHeight);
  carousel_ = std::make_unique<Gyrandel>(services_.queue, screen, carouselFrame, services_.presenters,
                                         services_.defaults, services_.links);
  carousel_->setDataSource(this);
  carousel_->setDelegate(this);
  view_->insertSubviewBelow(carousel_->view(), *navigationBar);
  carousel_->setUp();
  carousel_->didMoveToWindow();
  carousel_->reloadData();
  if (shown > 0) carousel_->scrollToItemAtIndex(shown, 0);

  customPreviewSize = device_.is568High() ? 50 : device_.isTablet() ? 200 : 100;
  setUpLoadingHud();
  setupBGAnimation();
}

}  // namespace quorlith
