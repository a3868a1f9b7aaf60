/*
 * Binds editor actions to names in an action table: nudging and deleting the selected layer,
 * closing panels or ending the selection, zoom steps, zoom to fit and zoom about a point. Actions
 * that take arguments parse their strings strictly and return an error instead of acting on bad
 * input. Nudge and delete do nothing while a text view has focus. Every zoom goes through
 * zoomKeeping, which keeps a chosen screen point over the same canvas point.
 */
#include "editor/keyboard_commands.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>

#include "editor/background_color_panel.h"
#include "editor/drawing_view_controller.h"
#include "platform/view/text_input.h"

namespace quorlith {
namespace {

// Only a whole string that parses as a finite number passes: "12abc", "", " 5", "+5" and "inf" all
// give nullopt.
std::optional<double> numberFrom(const std::string& text) {
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

// The view a nudge moves: what a drag on the selected layer would move, nothing without a selection.
std::shared_ptr<View> selectedLayerView(MVDrawingViewController& editor) {
  // A hidden border means there is no selection.
  if (!editor.isBorderVisible()) return nullptr;
  auto layer = editor.layerStack().activeLayer();
  if (!layer || !layer->imageView) return nullptr;
  // For a text layer, the label being edited moves, not its picture view.
  if (layer->isText()) return editor.layerStack().currentlyEditingLabel;
  return layer->imageView->hasImage() ? layer->imageView : nullptr;
}

bool isTyping(MVDrawingViewController& editor) { return editor.view() && focusedTextView(*editor.view()) != nullptr; }

void nudge(MVDrawingViewController& editor, Point by) {
  auto target = selectedLayerView(editor);
  if (!target || isTyping(editor)) return;
  const Point from = target->center();
  // A nudge of (-10, 0) from centre (100, 50) asks for (90, 50), with the old centre passed along.
  editor.setTranslate({from.x + by.x, from.y + by.y}, target, from);
  editor.updateStrokeBorder();
  editor.layerStack().didUserMakeChanges = true;
}

void deleteSelectedLayer(MVDrawingViewController& editor) {
  // Backspace and Delete belong to the text while one is typed.
  if (!editor.isBorderVisible() || isTyping(editor)) return;
  editor.resizeDeleteButtonPressed();
}

bool isPanelOpen(MVDrawingViewController& editor) {
  // A tag lookup that answers with the editor's own view does not count as an open panel.
  const auto colourPanel = editor.view()->viewWithTag(BackgroundColorPanel::kViewTag);
  return editor.isChildViewShowing || editor.isRightTabsShowing || !editor.layerStack().activeTabName.empty() ||
         (colourPanel && colourPanel != editor.view());
}

void closePanelOrEndSelection(MVDrawingViewController& editor) {
  // When a panel and a selection are both present, only closeAllViews runs, so a second call is
  // needed to hide the border.
  if (isPanelOpen(editor))
    editor.closeAllViews();
  else if (editor.isBorderVisible())
    editor.hideResizeBorder();
}

// Zooms at once (no animation: a key or a wheel notch is already a step) within the editor's zoom
// limits; the scroll view's limits go back to 0 afterwards, as after every zoom step.
void zoomKeeping(MVDrawingViewController& editor, double scale, Point onScreen) {
  ScrollView& scroll = *editor.projectScrollView;
  // The screen point is taken into canvas space before the zoom. Afterwards the offset is shifted
  // by the amount it drifted: a point at (200, 300) that lands at (260, 330) moves the offset by
  // (60, 30).
  const Point canvasPoint = editor.layerContainerView->convertPointFrom(onScreen, nullptr);
  noteZoomMoving(editor, 0);  // wheel notches and touchpad pinches come in quick runs
  scroll.setZoomLimits(editor.minimumZoomScale, editor.maximumZoomScale);
  scroll.setZoomScale(scale);
  editor.centerScrollViewContents();
  const Point landed = editor.layerContainerView->convertPointTo(canvasPoint, nullptr);
  const Point offset = scroll.contentOffset();
  scroll.setContentOffset({offset.x + landed.x - onScreen.x, offset.y + landed.y - onScreen.y});
  scroll.setZoomLimits(0, 0);
  // The checkerboard follows the canvas frame after the zoom, because the scale and offset have
  // changed.
  editor.checkerBoardImageView->setFrame(editor.layerContainerViewMain->frame());
}

Point middleOfView(MVDrawingViewController& editor) {
  const ScrollView& scroll = *editor.projectScrollView;
  return scroll.convertPointTo(scroll.bounds().center(), nullptr);
}

void zoomToFit(MVDrawingViewController& editor) {
  // Zooms back to the opening scale, then resets the offset to the origin and centres again.
  zoomKeeping(editor, editor.openingZoomScale, middleOfView(editor));
  editor.projectScrollView->setContentOffset({0, 0});
  editor.centerScrollViewContents();
  editor.checkerBoardImageView->setFrame(editor.layerContainerViewMain->frame());
}

Result<void> nudgeAction(MVDrawingViewController& editor, const ActionArgs& args) {
  // Any count other than two arguments makes both values empty, so the call ends in the usage
  // error.
  std::optional<double> dx = args.size() == 2 ? numberFrom(args[0]) : std::nullopt;
  std::optional<double> dy = args.size() == 2 ? numberFrom(args[1]) : std::nullopt;
  if (!dx || !dy) return Error{"nudgeSelectedLayer: takes two numbers of points, such as \"-10\" \"0\""};
  nudge(editor, {*dx, *dy});
  return {};
}

Result<void> zoomAboutPointAction(MVDrawingViewController& editor, const ActionArgs& args) {
  std::optional<double> factor = args.size() == 3 ? numberFrom(args[0]) : std::nullopt;
  std::optional<double> x = args.size() == 3 ? numberFrom(args[1]) : std::nullopt;
  std::optional<double> y = args.size() == 3 ? numberFrom(args[2]) : std::nullopt;
  // A factor multiplies the current scale: 2 at zoom 1.5 asks for 3. Zero or a negative factor is
  // refused.
  if (!factor || !x || !y || *factor <= 0) return Error{"zoomAboutPoint: takes a factor above 0 and a point X Y"};
  zoomKeeping(editor, editor.zoomScale() * *factor, {*x, *y});
  return {};
}

}  // namespace

void registerKeyboardCommands(MVDrawingViewController& editor, ActionTable& actions) {
  // The actions hold a plain pointer, so the editor must outlive the table they are added to.
  MVDrawingViewController* e = &editor;
  actions.addWithArguments("nudgeSelectedLayer:", "DX DY", [e](const ActionArgs& args) { return nudgeAction(*e, args); });
  actions.add("deleteSelectedLayer", [e] { deleteSelectedLayer(*e); });
  actions.add("closePanelOrEndSelection", [e] { closePanelOrEndSelection(*e); });
  // The key steps add or subtract a fixed amount about the middle of the view, unlike
  // zoomAboutPoint's factor.
  actions.add("zoomInStep", [e] { zoomKeeping(*e, e->zoomScale() + kKeyboardZoomStep, middleOfView(*e)); });
  actions.add("zoomOutStep", [e] { zoomKeeping(*e, e->zoomScale() - kKeyboardZoomStep, middleOfView(*e)); });
  actions.add("zoomToFit", [e] { zoomToFit(*e); });
  actions.addWithArguments("zoomAboutPoint:", "FACTOR X Y",
                           [e](const ActionArgs& args) { return zoomAboutPointAction(*e, args); });
}

}  // namespace quorlith
