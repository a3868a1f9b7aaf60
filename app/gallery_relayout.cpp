// The gallery after the window changed size: everything it shows is rebuilt from its data, so the
// bar, the carousel and its buttons sit where a gallery opened on that screen would put them.

#include <algorithm>
#include <string>

#include "app/covered_screen.h"
#include "app/drawings_view_controller.h"
#include "core/project_catalogue_sizes.h"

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
  carousel_->setHintLayer(navigator_.hintLayer());
  view_->insertSubviewBelow(carousel_->view(), *navigationBar);
  carousel_->setUp();
  carousel_->didMoveToWindow();
  carousel_->reloadData();
  if (shown > 0) carousel_->scrollToItemAtIndex(shown, 0);

  customPreviewSize = device_.is568High() ? 50 : device_.isTablet() ? 200 : 100;
  setUpLoadingHud();
  setupBGAnimation();
  // Under the editor the gallery is hidden: its rebuilt animations rest with it until it is shown.
  if (view_->isHidden()) coverScreen(*view_, Coverage::Covered);

  // The new-project size the dialog proposes is the screen's, so it follows the window; an open
  // dialog says the new one, and its preview takes the new proportions and resting place at once.
  const Size proposed = defaultCustomProjectSize(services_.screen);
  defaultProjectSizeWidth = static_cast<int>(proposed.width);
  defaultProjectSizeHeight = static_cast<int>(proposed.height);
  if (!customAnimationView || !customAnimationView->superview() || !widthTextField || !heightTextField) return;
  if (customAnimationView->center().y < 0) return;  // sliding away with the dialog
  widthTextField->placeholder = "Width: " + std::to_string(defaultProjectSizeWidth) + " pixels";
  heightTextField->placeholder = "Height: " + std::to_string(defaultProjectSizeHeight) + " pixels";
  const int width = projectSizeFieldValue(widthTextField->text), height = projectSizeFieldValue(heightTextField->text);
  const bool untouched = width <= 0 && height <= 0;
  const Size proportions = untouched ? screen.bounds
                                     : Size{width > 0 ? double(width) : defaultProjectSizeWidth,
                                            height > 0 ? double(height) : defaultProjectSizeHeight};
  const double fit = customPreviewSize / std::max(proportions.width, proportions.height);
  const Size shape{proportions.width * fit, proportions.height * fit};
  customAnimationView->setBounds(Rect::make(0, 0, shape.width, shape.height));
  customAnimationView->setCenter(previewRestingCenter(untouched));
}

}  // namespace quorlith
