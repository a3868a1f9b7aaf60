// The editor's Text tab: opening and closing the text panel that the text tool brings, and what
// the tool asks of the editor (the border around a text layer, manipulation mode).
#include "editor/drawing_view_controller.h"
#include "platform/log/log.h"

namespace quorlith {

void MVDrawingViewController::buildTextTool() {
  if (!services_.textToolFactory) return;
  textTool_ = services_.textToolFactory->makeTextTool(*this);
  view_->insertSubviewBelow(textTool_->view(), *bottomToolbar);
  textTabButton->setAction("showEmojiTextTool", [this] { showEmojiTextTool(); });
  actions_.add("showEmojiTextTool", [this] { showEmojiTextTool(); });
  for (auto& action : textTool_->actions()) {
    if (action.usage.empty())
      actions_.add(action.name, [run = action.run] { (void)run({}); });
    else
      actions_.addWithArguments(action.name, action.usage, action.run);
  }
}

void MVDrawingViewController::showEmojiTextTool() {
  if (!textTool_) return;
  toggleRightTab("Text", &MVDrawingViewController::showEmojiTextTool, &MVDrawingViewController::openTextPanel,
                 &MVDrawingViewController::closeTextPanel);
}

void MVDrawingViewController::openTextPanel() {
  // The panel ends a picture's selection; a text being typed into keeps its label and border.
  if (!stack_->currentlyEditingLabel) hideResizeBorder();
  markRightTabOpen("Text", "Text Options");
  view_->bringSubviewToFront(*textTool_->view());
  view_->bringSubviewToFront(*bottomToolbar);
  textTool_->open();
  placeExtraToTop(layout_.textPanelHeight());
  centerScrollViewContentsAnimatedUP();
}

void MVDrawingViewController::closeTextPanel() {
  textTool_->close();
  saveMenuView->setHidden(true);
  markRightTabClosed();
}

// A relayout of the label being typed into: the border goes, the keyboard stays.
void MVDrawingViewController::hideResizeBorderKeepingEditing() { resizingBorderView->setHidden(true); }

void MVDrawingViewController::setUpResizeButtonsAndView(StickerLabelBase& label) {
  label.setUserInteractionEnabled(false);
  diagnostic("Set Up Resize Buttons ");
  if (auto picture = stack_->activeImageView()) resizingBorderView->setFrame(picture->frame());
  resizingBorderView->setHidden(false);
  layerContainerViewMain->bringSubviewToFront(*resizingBorderView);
  disableResizeGestures = false;
  slideBorderButtons(true, nullptr);
}

}  // namespace quorlith
