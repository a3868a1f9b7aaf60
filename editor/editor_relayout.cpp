// The editor after the window changed size. Nothing about the project changes: the views that
// frame it move to where EditorLayout puts them on the new screen, and the canvas is fitted to
// the new working area as it was when the editor opened.

#include <algorithm>
#include <iterator>

#include "editor/drawing_view_controller.h"
#include "editor/editor_artwork.h"
#include "editor/hold_button.h"

namespace quorlith {

void MVDrawingViewController::screenDidChange(const Screen& screen) {
  Screen kept = screen;
  kept.scale = services_.screen.scale;  // the canvas's points were sized for this scale
  kept.nativeBounds = {kept.bounds.width * kept.scale, kept.bounds.height * kept.scale};
  services_.screen = kept;
  layout_ = EditorLayout(kept);
  const double previousHeight = view_->bounds().height();
  view_->setFrame(kept.boundsRect());
  if (!touchView) return;  // not loaded yet: it builds for this screen
  touchView->setFrame(layout_.touchArea());
  projectScrollView->setFrame(touchView->bounds());
  relayOutControls();
  relayOutSaveMenu();
  relayOutPanels(previousHeight);
  refitCanvas();
  if (guides_) guides_->relayOut();  // the tutorial, the hint and the guide over the new screen
  if (vcor_) vcor_->relayOut();  // the effects screen in front fills the new screen
}

// Open panels stay open at their places on the new screen, keeping what they show.
void MVDrawingViewController::relayOutPanels(double previousHeight) {
  if (textTool_) textTool_->relayOut();
  if (drawingPanel_) drawingPanel_->relayOut();
  const Size screen = view_->bounds().size;
  if (childPanel_ && isChildViewShowing) {
    const double height = layout_.childPanelHeight();
    childPanel_->layOut(screen.width, height);
    childPanel_->view()->setFrame(Rect::make(0, layout_.touchArea().maxY() - height, screen.width, height));
    liftExtraButtons(height);
  } else if (childPanel_) {  // sliding away: it goes on from below the new screen's edge
    const double height = childPanel_->heightValue();
    childPanel_->view()->setCenter({screen.width / 2, screen.height + height});
  }
  if (!toolSettingsPanel_) return;
  const auto& colorPanel = toolSettingsPanel_->view();
  const Rect home = layout_.colorPanelFrame();
  if (colorPanel->frame().minY() < previousHeight) {
    toolSettingsPanel_->relayOut(home, services_.screen);
  } else {  // sliding away: it goes on from below the new screen's edge
    colorPanel->setCenter({home.midX(), screen.height + colorPanel->bounds().height()});
  }
}

void MVDrawingViewController::relayOutControls() {
  const std::shared_ptr<Button> border[] = {sendBackButton, resizeOkButton, resizeDeleteButton, sendFrontButton};
  for (int i = 0; i < 4; ++i) {
    border[i]->setFrame(layout_.resizeButtonFrame(i));
    border[i]->setCornerRadius(layout_.buttonSide() / 2);
  }
  const std::shared_ptr<Button> extras[] = {undoButton, redoButton, zoomMinusButton, zoomPlusButton};
  const Rect homes[] = {layout_.undoButtonFrame(), layout_.redoButtonFrame(), layout_.zoomMinusButtonFrame(),
                        layout_.zoomPlusButtonFrame()};
  for (int i = 0; i < 4; ++i) {
    extras[i]->setFrame(homes[i]);
    extras[i]->setCornerRadius(layout_.buttonSide() / 2);
    zoomButtonsHome_[i] = extras[i]->center();
  }
  // An open panel keeps the four lifted above it.
  liftExtraButtons(isRightTabsShowing ? layout_.textPanelHeight() : 0);

  topBar->setFrame(layout_.topBarFrame());
  const double barWidth = topBar->bounds().width();
  titleLabel->setFrame(Rect::make(60, 0, barWidth - 120, 44));
  workspaceColorButton->setFrame(Rect::make(barWidth - 48, 2, 40, 40));

  const Rect bar = layout_.toolbarFrame();
  bottomToolbar->setFrame(Rect::make(bar.minX(), bar.minY(), bar.width(), view_->bounds().height() - bar.minY()));
  // Each tab's picture is cut to its size, so it is drawn again with its caption under it.
  const std::pair<std::shared_ptr<Button>, EditorIcon> tabs[] = {{wallpaperTabButton, EditorIcon::Wallpaper},
                                                                  {brandTabButton, EditorIcon::Brand},
                                                                  {vectorTabButton, EditorIcon::Vector},
                                                                  {textTabButton, EditorIcon::Text},
                                                                  {saveTabButton, EditorIcon::Save}};
  const double tabWidth = bar.width() / std::size(tabs);
  for (std::size_t i = 0; i < std::size(tabs); ++i) {
    const auto& [tab, icon] = tabs[i];
    tab->setFrame(Rect::make(static_cast<double>(i) * tabWidth, 0, tabWidth, bar.height()));
    tab->setImage(captionedButtonPicture(tab->bounds().size, icon, services_.screen.scale));
    for (const auto& caption : tab->subviews())
      caption->setFrame(Rect::make(0, bar.height() / 2 + 4, tabWidth, caption->frame().height()));
  }
  updateEmojiTabImagesWithActiveTab(stack_ ? stack_->activeTabName : "");  // the shipped pictures, if any
}

void MVDrawingViewController::liftExtraButtons(double height) {
  const std::shared_ptr<Button> extras[] = {undoButton, redoButton, zoomMinusButton, zoomPlusButton};
  for (int i = 0; i < 4; ++i) extras[i]->setCenter(zoomButtonsHome_[i] - Point{0, height});
}

// The menu's six buttons are cut to the panel's width, so the menu is built again in its place.
void MVDrawingViewController::relayOutSaveMenu() {
  const bool open = !saveMenuView->isHidden() && stack_ && stack_->activeTabName == "Save";
  saveMenuView->removeFromSuperview();
  buildSaveMenu();
  saveMenuView->removeFromSuperview();
  view_->insertSubviewBelow(saveMenuView, *bottomToolbar);
  if (!open) return;
  saveMenuView->setFrame(layout_.textPanelFrame());
  saveMenuView->setHidden(false);
}

// The opening fit: the whole canvas with a margin, centred in what the panels leave of the area.
void MVDrawingViewController::refitCanvas() {
  minimumZoomScale = openingMinimumZoom();
  maximumZoomScale = std::max(kMaximumZoomScale, minimumZoomScale);
  withZoomLimits([this] {
    zoomToOpeningFit();
    centerScrollViewContents();
    projectScrollView->setZoomLimits(0, 0);
  });
  openingZoomScale = projectScrollView->zoomScale();
  placeCheckerboard();
  checkerBoardImageView->setHidden(false);
}

// The whole canvas with a margin: on a phone fitted to the scroll view, on the desktop window to
// the area under the top bar (EditorLayout::canvasArea), both within the zoom limits.
void MVDrawingViewController::zoomToOpeningFit() {
  const Size canvas = layerContainerView->bounds().size;
  const Rect margin = Rect::make(0, 0, 1.2 * canvas.width, 1.2 * canvas.height);
  if (!services_.screen.isDesktop()) return projectScrollView->zoomToRect(margin);
  const Size area = layout_.canvasArea().size;
  projectScrollView->setZoomScale(std::min(area.width / margin.width(), area.height / margin.height()));
  projectScrollView->setContentOffset({0, 0});
}

// The least zoom the canvas opens at. A phone fills the screen along the project's long side; the
// desktop window, often wider than the project is, shows the whole project instead.
double MVDrawingViewController::openingMinimumZoom() const {
  const double W = std::max(1.0, projectSize_.width), H = std::max(1.0, projectSize_.height);
  if (services_.screen.isDesktop()) {
    const Size area = layout_.canvasArea().size;
    return std::min(area.width / W, area.height / H);
  }
  const Size screen = view_->bounds().size;
  return W < H ? screen.height / H : screen.width / W;
}

}  // namespace quorlith
