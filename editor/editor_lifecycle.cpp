// The editor's ends (Save, Exit, Delete, the quick-action exit and the tear-down) and the panels
// of its bottom toolbar: the save menu and the picture libraries.
#include <tuple>

#include "content/design_catalogue.h"
#include "core/project_store.h"
#include "editor/drawing_view_controller.h"
#include "editor/editor_artwork.h"
#include "platform/log/log.h"
#include "platform/paths/paths.h"

namespace quorlith {
namespace {

// The gap between telling the delegate and clearCacheTemp tearing the views down.
constexpr double kCloseDelay = 0.2;
constexpr double kToolbarPause = 0.6;
const Color kActiveTab = Color::fromRGB(0x6AACE2);

}  // namespace

// --- Save, Exit, Delete ---

void MVDrawingViewController::saveMenuActionSave() {
  if (isEnding_) return;  // one save at a time: a second press would tell the gallery twice
  // isEnding_ makes Save, Exit and Delete presses return early until saveFailed clears it.
  isEnding_ = true;
  isSaving_ = true;
  setStartedEditing(false);
  services_.presenters.hud.show(HudMessage::busy());
  // The busy HUD is shown first, and the save itself starts a hundredth of a second later.
  later(0.01, [this] { deleyedSaveView(); });
}

void MVDrawingViewController::deleyedSaveView() {
  hideResizeBorder();
  // With no changes, nothing is written. A new drawing's folder is removed, with the result
  // ignored, and the gallery hears of a cancel instead of a save.
  if (!stack_->didUserMakeChanges) {
    if (isNewDrawing) (void)deleteCurrentDrawing();
    delegate_.viewControllerDidCancelDrawing(*this);
    later(kCloseDelay, [this] { clearCacheTemp(); });
    settleSave(UnsavedWorkAnswer::Discard);  // nothing was left to save
    return;
  }
  // The save runs on the next turn so that the progress indicator shows first.
  nextTurn([this] {
    // A failure keeps the editor open through saveFailed; success goes on to finishSave.
    if (Result<void> saved = saveCurrentDrawing(); !saved)
      saveFailed(saved.error());
    else
      finishSave();
  });
}

Result<void> MVDrawingViewController::saveCurrentDrawing() {
  hideResizeBorder();
  Result<void> saved =
      saveDrawingToDirectory(*stack_, photoDirectory(drawingID), FlatCopy::Yes, drawingTitle, services_.files);
  // Flattening let the canvas show at its own size; the editor may stay open after a failure.
  projectScrollView->setZoomLimits(0, 0);
  projectScrollView->setScrollEnabled(false);
  return saved;
}

void MVDrawingViewController::finishSave() {
  // On a tablet the delegate is told one second later. delayedSaveForiPad hides the border and
  // clears started-editing again before settling.
  if (isTablet()) {
    later(1.0, [this] { delayedSaveForiPad(); });
    return;
  }
  // The delegate is told first, teardown follows after kCloseDelay, and the save is settled as
  // Saved right away.
  delegate_.viewControllerDidSaveDrawing(*this);
  later(kCloseDelay, [this] { clearCacheTemp(); });
  settleSave(UnsavedWorkAnswer::Saved);
}

void MVDrawingViewController::delayedSaveForiPad() {
  hideResizeBorder();
  delegate_.viewControllerDidSaveDrawing(*this);
  later(kCloseDelay, [this] { clearCacheTemp(); });
  setStartedEditing(false);
  settleSave(UnsavedWorkAnswer::Saved);
}

// Nothing was written: the user hears why, and the project stays open with every change.
void MVDrawingViewController::saveFailed(const Error& error) {
  diagnostic("save failed: " + error.message);
  services_.presenters.hud.dismiss();
  // Clearing isEnding_ lets Save be pressed again. setStartedEditing(true) marks the still-open
  // project as being edited.
  isEnding_ = false;
  setStartedEditing(true);
  StyledAppearance look;
  look.look = StyledLook::Error;
  look.iconTint = Color::white(1);
  services_.presenters.alerts.present(
      Alert::styled(look, "Project not saved", error.message, {{"OK", ButtonStyle::Cancel}}));
  settleSave(UnsavedWorkAnswer::Stay);
}

Result<void> MVDrawingViewController::deleteCurrentDrawing() {
  // A drawing with no ID has no folder, so this reports success without touching files.
  if (drawingID.empty()) return {};
  return deleteDrawingFolder(photoDirectory(drawingID), services_.files);
}

void MVDrawingViewController::leaveAfter(void (MVDrawingViewControllerDelegate::*tell)(MVDrawingViewController&),
                                         bool deleteFolder) {
  // Set before anything else so later presses are ignored. A failed folder removal is only logged;
  // the delegate is told through the member pointer `tell` regardless, and teardown follows.
  isEnding_ = true;
  if (deleteFolder)
    if (Result<void> removed = deleteCurrentDrawing(); !removed) diagnostic(removed.error().message);
  (delegate_.*tell)(*this);
  later(kCloseDelay, [this] { clearCacheTemp(); });
}

void MVDrawingViewController::saveMenuActionExit() {
  if (isEnding_) return;
  setStartedEditing(false);
  // With changes, the user confirms first. Otherwise the editor leaves at once and deletes the
  // folder only for a new drawing.
  if (stack_->didUserMakeChanges)
    cancelConfirmation();
  else
    leaveAfter(&MVDrawingViewControllerDelegate::viewControllerDidCancelDrawing, isNewDrawing);
}

void MVDrawingViewController::cancelConfirmation() {
  services_.presenters.alerts.present(Alert::warning(
      "Canceling Changes", "Are you sure you want to exit without saving?",
      {{"Cancel Changes & Exit",
        [this] { leaveAfter(&MVDrawingViewControllerDelegate::viewControllerDidCancelDrawing, isNewDrawing); }},
       // Staying means the editor is still open.
       {"Cancel", ButtonStyle::Cancel, [this] { setStartedEditing(true); }}}));
}

void MVDrawingViewController::saveMenuActionDelete() {
  if (isEnding_) return;
  setStartedEditing(false);
  // Asks first unless this is an unchanged new drawing, which is removed without a prompt.
  if (stack_->didUserMakeChanges || !isNewDrawing)
    deleteConfirmation();
  else
    leaveAfter(&MVDrawingViewControllerDelegate::viewControllerDidDeleteDrawing, true);
}

void MVDrawingViewController::deleteConfirmation() {
  // Deletes before leaving, so leaveAfter gets false and does not delete again. A failure leaves
  // the editor open.
  auto deleteNow = [this] {
    if (Result<void> removed = deleteCurrentDrawing(); !removed) {
      // The folder is still there, so the gallery is not told otherwise.
      setStartedEditing(true);
      services_.presenters.alerts.present(
          Alert::plain("Project not deleted", removed.error().message, {{"OK", ButtonStyle::Cancel}}));
      return;
    }
    leaveAfter(&MVDrawingViewControllerDelegate::viewControllerDidDeleteDrawing, false);
  };
  services_.presenters.alerts.present(Alert::warning(
      "Deleting Drawing", "Are you sure?",
      {{"Delete Drawing", deleteNow}, {"Cancel", ButtonStyle::Cancel, [this] { setStartedEditing(true); }}}));
}

void MVDrawingViewController::saveCurrentDrawingXA() {
  if (tornDown_ || isLeavingUnsaved_) return;  // two quick actions answered together leave once
  isLeavingUnsaved_ = true;
  setStartedEditing(false);
  // isEnding_ also makes the save menu's actions return early while this exit runs.
  isEnding_ = true;
  nextTurn([this] {
    // The new drawing's folder is removed 0.1 s later, after the delegate has been told; a failure
    // is only logged.
    if (isNewDrawing)
      later(0.1, [this] {
        if (Result<void> removed = deleteCurrentDrawing(); !removed) diagnostic(removed.error().message);
      });
    delegate_.viewControllerDidCancelDrawing(*this);
    later(kCloseDelay, [this] { clearCacheTemp(); });
    dismissEditor();
  });
}

void MVDrawingViewController::clearCacheTemp() {
  // tornDown_ makes the teardown run once; later scheduled calls return here.
  if (tornDown_) return;
  zoomRepeat = false;
  // Zoom repetition stops before the views it acts on go away.
  zoomTimer_.invalidate();
  if (textTool_) textTool_->view()->removeFromSuperview();
  textTool_.reset();
  if (drawingPanel_) drawingPanel_->view()->removeFromSuperview();
  drawingPanel_.reset();
  if (drawingTools_) drawingTools_->tearDown();
  // The panels are released before the stack is torn down.
  stack_->tearDown();
  for (const auto& gone : {touchView, saveMenuView}) gone->removeFromSuperview();
  if (childPanel_) childPanel_->view()->removeFromSuperview();
  if (toolSettingsPanel_) toolSettingsPanel_->view()->removeFromSuperview();
  childPanel_.reset();
  toolSettingsPanel_.reset();
  undoManager_.removeAllActions();
  services_.presenters.alerts.dismissAll();
  // Set only after everything is released, so a call arriving midway would not be skipped.
  tornDown_ = true;
  diagnostic("Old Views released from memory");
  dismissEditor();
}

void MVDrawingViewController::dismissEditor() {
  dismissed_ = true;
  delegate_.dismissDrawingViewController(*this, Animated::Yes);
}

// --- The save menu ---

void MVDrawingViewController::toggleRightTab(const char* tab, void (MVDrawingViewController::*toggle)(),
                                             void (MVDrawingViewController::*open)(),
                                             void (MVDrawingViewController::*close)()) {
  // There are three cases. If the same tab is open, it closes. If nothing is open, it opens. If
  // another panel is open, everything closes and toggle runs again after kPanelSwitchDelay, by
  // which time nothing is open, so it opens.
  if (stack_->activeTabName == tab) {
    (this->*close)();
  } else if (!isChildViewShowing && !isRightTabsShowing) {
    (this->*open)();
  } else {
    closeAllViews();
    later(kPanelSwitchDelay, [this, toggle] { (this->*toggle)(); });
  }
}

void MVDrawingViewController::markRightTabOpen(const char* tab, const char* title) {
  // Called by openSaveMenu before its slide-in animation starts. It sets the shared tab state and
  // pauses the toolbar for kToolbarPause.
  isRightTabsShowing = true;
  temporarilyDisableToolBar(kToolbarPause);
  titleLabel->setText(title);
  stack_->activeTabName = tab;
  updateEmojiTabImagesWithActiveTab(tab);
}

void MVDrawingViewController::markRightTabClosed() {
  temporarilyDisableToolBar(kToolbarPause);
  isRightTabsShowing = false;
  titleLabel->setText("");
  stack_->activeTabName = "";
  updateEmojiTabImagesWithActiveTab("");
  // The four corner buttons return to their homes and the canvas is recentred downwards.
  placeExtraToBottom();
  centerScrollViewContentsAnimatedDown();
}

void MVDrawingViewController::showSaveMenu() {
  toggleRightTab("Save", &MVDrawingViewController::showSaveMenu, &MVDrawingViewController::openSaveMenu,
                 &MVDrawingViewController::closeSaveMenu);
}

void MVDrawingViewController::openSaveMenu() {
  hideResizeBorder();  // a panel ends the selection, so a drag over the canvas moves nothing
  workspaceColorButton->setTintColor(Color::white(1));
  // The active picture stops taking touches while the menu is open.
  if (auto picture = stack_->activeImageView()) picture->setUserInteractionEnabled(false);
  markRightTabOpen("Save", "Save Options");
  const Rect home = layout_.textPanelFrame();
  saveMenuView->setHidden(false);
  view_->bringSubviewToFront(*saveMenuView);
  view_->bringSubviewToFront(*bottomToolbar);
  // Slides to the text panel's centre, while placeExtraToTop lifts the corner buttons by the same
  // height.
  saveMenuView->animate(services_.queue, AnimationTiming{0.6}, [&] { saveMenuView->setCenter(home.center()); });
  placeExtraToTop(home.height());
  centerScrollViewContentsAnimatedUP();
}

void MVDrawingViewController::closeSaveMenu() {
  const Rect home = layout_.textPanelFrame();
  // A centre half the menu's height below the view's bottom puts the whole menu just off screen.
  const Point away{home.midX(), view_->bounds().height() + home.height() / 2};
  // A weak reference, so the animation's completion does not keep the menu alive.
  std::weak_ptr<View> menu = saveMenuView;
  saveMenuView->animate(services_.queue, AnimationTiming{0.4}, [&] { saveMenuView->setCenter(away); }, [this, menu](Finished) {
    // Hidden only when it was not opened again meanwhile.
    if (auto shown = menu.lock(); shown && !isRightTabsShowing) shown->setHidden(true);
  });
  workspaceColorButton->setTintColor(Color::clear());
  markRightTabClosed();
}

void MVDrawingViewController::closeAllViews() {
  // Closes at most one of the text, vector or save panels, checked in that order. The child panel
  // and tool settings are checked separately, and the tab name is cleared last.
  if (stack_->activeTabName == "Text")
    closeTextPanel();
  else if (stack_->activeTabName == "Vector")
    closeVectorPanel();
  else if (stack_->activeTabName == "Save" || isRightTabsShowing)
    closeSaveMenu();
  if (isChildViewShowing) closeChildPanel();
  if (toolSettingsPanel_) closeToolSettings();
  stack_->activeTabName = "";
}

// --- The picture libraries ---

void MVDrawingViewController::showWallpapers() {
  // The same three cases as toggleRightTab, except the picker opens directly.
  if (stack_->activeTabName == "Wallpaper") {
    closeChildPanel();
  } else if (!isChildViewShowing && !isRightTabsShowing) {
    stack_->activeTabName = "Wallpaper";
    if (auto picture = stack_->activeImageView()) picture->setUserInteractionEnabled(false);
    showEmojiPicker("brandWallpaper");
    updateEmojiTabImagesWithActiveTab("Wallpaper");
  } else {
    closeAllViews();
    later(kPanelSwitchDelay, [this] { showWallpapers(); });
  }
}

void MVDrawingViewController::showbrandDesigns() {
  if (stack_->activeTabName == "Brand") {
    closeChildPanel();
  } else if (!isChildViewShowing && !isRightTabsShowing) {
    stack_->activeTabName = "Brand";
    if (auto picture = stack_->activeImageView()) picture->setUserInteractionEnabled(false);
    showEmojiPicker("brandDesign");
    updateEmojiTabImagesWithActiveTab("Brand");
  } else {
    closeAllViews();
    later(kPanelSwitchDelay, [this] { showbrandDesigns(); });
  }
}

void MVDrawingViewController::showEmojiPicker(const std::string& libraryName) {
  hideResizeBorder();  // a panel ends the selection, so a drag over the canvas moves nothing
  temporarilyDisableToolBar(0.4);
  isChildViewShowing = true;
  const double height = layout_.childPanelHeight();
  // Each opening builds a new panel and replaces any earlier one held in childPanel_.
  childPanel_ = std::make_unique<MVBrushSettingsViewController>(
      libraryName, height, *this, services_.screen,
      PickerPanelServices{services_.queue, services_.defaults, Paths::resources()});
  const auto& panel = childPanel_->view();
  // Starts just below the screen, beneath the toolbar in stacking order, so it rises from behind
  // it.
  panel->setFrame(Rect::make(0, view_->bounds().height(), view_->bounds().width(), height));
  view_->insertSubviewBelow(panel, *bottomToolbar);
  const double top = layout_.touchArea().maxY() - height;
  // Its bottom edge ends at the touch area's lower edge: centre y = top + height/2.
  panel->animate(services_.queue, AnimationTiming{0.4}, [&] { panel->setCenter({panel->center().x, top + height / 2}); });
  placeExtraToTop(height);
  centerScrollViewContentsAnimatedUP();
}

void MVDrawingViewController::closeChildPanel() {
  if (childPanel_) {
    // A strong copy, so the completion can remove this panel even after childPanel_ has changed.
    std::shared_ptr<View> panel = childPanel_->view();
    const Point away = panel->center() + Point{0, view_->bounds().height()};
    panel->animate(services_.queue, AnimationTiming{0.6}, [&] { panel->setCenter(away); }, [this, panel](Finished) {
      panel->removeFromSuperview();
      // childPanel_ is reset only if it still holds this panel, so a panel opened during the slide
      // survives.
      if (childPanel_ && childPanel_->view() == panel) childPanel_.reset();
    });
  }
  // The tab state is cleared now instead of when the animation ends, so a new tab can open at
  // once.
  placeExtraToBottom();
  titleLabel->setText("");
  stack_->activeTabName = "";
  updateEmojiTabImagesWithActiveTab("");
  isChildViewShowing = false;
  temporarilyDisableToolBar(0.4);
  centerScrollViewContentsAnimatedDown();
}

void MVDrawingViewController::closePickers() { closeAllViews(); }

// The picker ends the selection; the placed photo is selected afresh.
void MVDrawingViewController::importAction() {
  hideResizeBorder();
  photoImport_->importAction();
}

void MVDrawingViewController::showMapImport() { diagnostic("The map import is not available yet"); }

void MVDrawingViewController::temporarilyDisableToolBar(double seconds) {
  bottomToolbar->setUserInteractionEnabled(false);
  // Each call schedules its own re-enable, so the toolbar works again at the earliest scheduled
  // time.
  later(seconds, [this] { bottomToolbar->setUserInteractionEnabled(true); });
}

void MVDrawingViewController::placeExtraToTop(double height) {
  const std::shared_ptr<Button> extras[] = {undoButton, redoButton, zoomMinusButton, zoomPlusButton};
  view_->animate(services_.queue, AnimationTiming{0.4}, [&] {
    // zoomButtonsHome_ follows the same order as extras: undo, redo, minus, plus. Subtracting the
    // height lifts each button straight up.
    for (int i = 0; i < 4; ++i) extras[i]->setCenter(zoomButtonsHome_[i] - Point{0, height});
  });
}

void MVDrawingViewController::placeExtraToBottom() {
  const std::shared_ptr<Button> extras[] = {undoButton, redoButton, zoomMinusButton, zoomPlusButton};
  view_->animate(services_.queue, AnimationTiming{0.4}, [&] {
    for (int i = 0; i < 4; ++i) extras[i]->setCenter(zoomButtonsHome_[i]);
  });
}

// Every tab shows its plain picture, the open one its "-active" picture. While the resources
// folder lacks a tab's picture, the tab keeps its drawn icon and the open one is highlighted.
void MVDrawingViewController::updateEmojiTabImagesWithActiveTab(const std::string& tabName) {
  // The tab name is copied into the closure because the caller's string may be gone after 0.05 s.
  later(0.05, [this, tabName] {
    const std::tuple<const char*, const char*, std::shared_ptr<Button>, EditorIcon> tabs[] = {
        {"Wallpaper", "MemeWallpaper-mini", wallpaperTabButton, EditorIcon::Wallpaper},
        {"Save", "save-mini", saveTabButton, EditorIcon::Save},
        {"Text", "EmojiText-mini", textTabButton, EditorIcon::Text},
        {"Brand", "MemeIcon-mini", brandTabButton, EditorIcon::Brand},
        {"Vector", "VectorIcon-mini", vectorTabButton, EditorIcon::Vector}};
    const double scale = services_.screen.scale;
    for (const auto& [name, picture, button, icon] : tabs) {
      const bool active = tabName == name;
      // An active Save tab looks for "save-mini-active".
      const std::string pictureName = active ? std::string(picture) + "-active" : std::string(picture);
      button->setImageName(pictureName);
      const Size size = button->bounds().size;
      // A shipped picture is used as it is with no tint. Otherwise the drawn icon is used, and
      // only the active tab is tinted.
      if (Result<Image> shipped = loadDesignPicture(Paths::resources(), pictureName, "png"); shipped) {
        button->setImage(captionedButtonPicture(size, *shipped, scale));
        button->setTintColor(std::nullopt);  // the active picture carries its own colour
      } else {
        button->setImage(captionedButtonPicture(size, icon, scale));
        button->setTintColor(active ? std::optional<Color>(kActiveTab) : std::nullopt);
      }
    }
  });
}

}  // namespace quorlith
