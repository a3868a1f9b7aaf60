// Taking hold of layers: selection by tap, the resize border and its buttons, the move, pinch and
// rotation handlers, and the undoable set operations behind Undo and Redo.
#include "editor/drawing_view_controller.h"
#include "platform/log/log.h"

namespace quorlith {
namespace {

// Seconds each border button takes to slide into or out of its row. The pressed button's pulse
// runs on its own shorter timings.
constexpr double kBorderButtonSlide = 0.2;

}  // namespace

// The border counts as shown exactly when resizingBorderView is not hidden; the buttons' own
// hidden flags are never consulted. That is why the slide-out completions check this again before
// hiding a button.
bool MVDrawingViewController::isBorderVisible() const { return !resizingBorderView->isHidden(); }

// --- Modes ---

void MVDrawingViewController::setUpGestures() {
  // Leaves drawing mode and makes the active picture take touches, then puts the pan, pinch and
  // rotation recognisers on the scroll view. Each is added only when the scroll view does not
  // already hold it, so running this on every tap does not stack copies.
  if (drawingTools_) drawingTools_->leaveDrawingMode();
  if (auto picture = stack_->activeImageView()) picture->setUserInteractionEnabled(true);
  for (const std::shared_ptr<GestureRecognizer>& recognizer :
       {std::static_pointer_cast<GestureRecognizer>(pan), std::static_pointer_cast<GestureRecognizer>(pinch),
        std::static_pointer_cast<GestureRecognizer>(rotate)})
    if (recognizer->view() != projectScrollView) projectScrollView->addGestureRecognizer(recognizer);
}

// The drawing tools come back onto the canvas in the mode last chosen.
void MVDrawingViewController::switchToDrawingMode() {
  if (drawingTools_) drawingTools_->enterDrawingMode();
  // The reverse of setUpGestures: each recogniser is removed only if the scroll view holds it, so
  // a second call finds nothing to remove.
  for (GestureRecognizer* recognizer : {static_cast<GestureRecognizer*>(pan.get()),
                                        static_cast<GestureRecognizer*>(pinch.get()),
                                        static_cast<GestureRecognizer*>(rotate.get())})
    if (recognizer->view() == projectScrollView) projectScrollView->removeGestureRecognizer(*recognizer);
}

// --- Selection ---

void MVDrawingViewController::attachLayerTapRecognizer(View& view) {
  for (const auto& recognizer : view.gestureRecognizers())
    if (recognizer->name() == "highlightLayerWithTap") return;  // one is enough
  // The handler captures the controller itself. The name set next is what the loop above matches,
  // so the same view never gets a second tap handler.
  auto tap = std::make_shared<TapGestureRecognizer>([this](GestureRecognizer& g) { highlightLayerWithTap(g); });
  tap->setName("highlightLayerWithTap");
  view.addGestureRecognizer(tap);
}

// Stops typing on the edited label, if any, and stops it taking touches. Clearing
// currentlyEditingLabel is what gestureTarget and undoUnitOf read as no text being edited.
void MVDrawingViewController::endTextEditing() {
  auto label = stack_->currentlyEditingLabel;
  if (!label) return;
  label->endEditing();
  label->setUserInteractionEnabled(false);
  stack_->currentlyEditingLabel = nullptr;
}

void MVDrawingViewController::highlightLayerWithTap(GestureRecognizer& recognizer) {
  // Every tap first restores the layer gestures and ends any text editing, before the hit is even
  // checked. isOnlyTap stays true for 0.1 s, until the delayed block clears it.
  setUpGestures();
  isOnlyTap = true;
  stack_->updateLayerTapGestures();
  endTextEditing();
  later(0.1, [this] { isOnlyTap = false; });

  // The hit view's tag is taken as the layer index, and a missing host or hit gives -1. With three
  // layers, tag 2 selects layers[2], while tag 3 or -1 returns at the range check and leaves the
  // selection as it was.
  std::shared_ptr<View> host = recognizer.view();
  std::shared_ptr<View> hit = host ? host->hitTest(recognizer.locationInView(host.get())) : nullptr;
  const long tag = hit ? hit->tag() : -1;
  auto& layers = stack_->layers;
  // An empty stack is logged before the range check, so it is told apart from a tap that missed
  // every layer.
  if (layers.empty()) {
    diagnostic("ZERO LAYERS");
    return;
  }
  if (tag < 0 || tag >= static_cast<long>(layers.size())) return;  // not a layer's picture
  const auto layer = layers[static_cast<size_t>(tag)];
  if (layer->isText()) {
    stack_->activeLayerIndex = tag;
    for (const auto& label : stack_->labelsPairedWith(*layer->imageView)) {
      // setUpResizingStrokeBorder slides the buttons in and showBorderButtons(false) hides them at
      // once, so a text layer gets the frame without its four buttons.
      // setUpResizingStrokeBorderOnly then finds the border already visible and returns.
      setUpResizingStrokeBorder();
      showBorderButtons(false);
      stack_->currentlyEditingLabel = label;
      label->setUserInteractionEnabled(true);
      // The tool hears the label's editing, hides its controls while the keyboard is up and
      // opens the title segment.
      if (textTool_) textTool_->labelSelected(label);
      setUpResizingStrokeBorderOnly();
    }
    // Runs even when the picture has no paired labels, so the frame still moves to the newly
    // active layer.
    updateStrokeBorder();
    return;
  }
  if (textTool_) textTool_->enableTextSettingsInteraction(false);
  // From a hidden border, the selection changes at once but the border appears 0.2 s later.
  // hideResizeBorder here only ends editing and refreshes the tap gestures, since the border is
  // already hidden.
  if (!isBorderVisible()) {
    hideResizeBorder();
    stack_->activeLayerIndex = tag;
    later(0.2, [this] {
      setUpResizingStrokeBorder();
      updateStrokeBorder();
    });
  } else {
    // The border jumps to the newly tapped layer without hiding.
    stack_->activeLayerIndex = tag;
    setUpResizingStrokeBorder();
    updateStrokeBorder();
  }
}

// --- The resize border ---

void MVDrawingViewController::showBorderButtons(bool shown) {
  // Only flips hidden flags; the buttons' centres and transforms stay as they are.
  for (const auto& button : {sendBackButton, resizeOkButton, resizeDeleteButton, sendFrontButton})
    button->setHidden(!shown);
}

// Slides the four buttons between their row near the top of the touch area and just above it.
void MVDrawingViewController::slideBorderButtons(bool in, const std::shared_ptr<Button>& pulsing) {
  // Index i pairs each button with layout_.resizeButtonFrame(i), so this order fixes which slot
  // each button takes. The away point is centred above the top edge, one button-height up.
  const std::shared_ptr<Button> buttons[] = {sendBackButton, resizeOkButton, resizeDeleteButton, sendFrontButton};
  for (int i = 0; i < 4; ++i) {
    const Rect home = layout_.resizeButtonFrame(i);
    const Point away{home.midX(), -home.height()};
    const auto& button = buttons[i];
    if (in) {
      button->setHidden(false);
      button->setCenter(away);
      button->animate(services_.queue, AnimationTiming{kBorderButtonSlide}, [&] { button->setCenter(home.center()); });
    } else {
      // Sliding out leaves the button visible until its animation completes. It is then hidden
      // only if the border has not been shown again in the meantime.
      button->animate(services_.queue, AnimationTiming{kBorderButtonSlide}, [&] { button->setCenter(away); },
                      [this, button](Finished) {
                        if (!isBorderVisible()) button->setHidden(true);
                      });
    }
  }
  if (!pulsing) return;
  // The pressed button swells, shrinks, and is gone.
  std::weak_ptr<Button> weak = pulsing;
  pulsing->animate(services_.queue, AnimationTiming{2.0 / 15}, [&] { pulsing->setTransform(AffineTransform::scale(1.6, 1.6)); },
                   [this, weak](Finished) {
                     auto button = weak.lock();
                     if (!button) return;
                     button->animate(services_.queue, AnimationTiming{0.1}, [&] { button->setTransform(AffineTransform::scale(0.3, 0.3)); },
                                     [this, weak](Finished) {
                                       auto shrunk = weak.lock();
                                       if (!shrunk) return;
                                       shrunk->animate(services_.queue, AnimationTiming{0.1}, [&] {
                                         shrunk->setTransform(AffineTransform::identity());
                                         if (!isBorderVisible()) shrunk->setHidden(true);
                                       });
                                     });
                   });
}

// Does nothing while the border is up, so a layer already bordered keeps its buttons where they
// are. updateStrokeBorder is what moves the frame to another layer.
void MVDrawingViewController::setUpResizingStrokeBorder() {
  if (isBorderVisible()) return;
  auto picture = stack_ ? stack_->activeImageView() : nullptr;
  if (picture) resizingBorderView->setFrame(picture->frame());
  resizingBorderView->setHidden(false);
  disableResizeGestures = false;
  slideBorderButtons(true, nullptr);
}

// Shows the frame like setUpResizingStrokeBorder but leaves the buttons' position and visibility
// alone.
void MVDrawingViewController::setUpResizingStrokeBorderOnly() {
  if (isBorderVisible()) return;
  if (auto picture = stack_->activeImageView()) resizingBorderView->setFrame(picture->frame());
  resizingBorderView->setHidden(false);
  disableResizeGestures = false;
}

// Refits the frame to the active picture on every call, shown or not. With no stack or no active
// picture, the frame stays where it was.
void MVDrawingViewController::updateStrokeBorder() {
  auto picture = stack_ ? stack_->activeImageView() : nullptr;
  if (!picture) return;
  resizingBorderView->setFrame(picture->frame());
}

// Without a stack, only the frame is hidden; editing is not ended and the buttons are neither slid
// nor hidden.
void MVDrawingViewController::hideResizeBorder() {
  if (!stack_) {
    resizingBorderView->setHidden(true);
    return;
  }
  endTextEditing();
  // Sliding out and switching resize gestures off happen only for a shown border, but the tap
  // gestures are refreshed in every case.
  if (isBorderVisible()) {
    resizingBorderView->setHidden(true);
    disableResizeGestures = true;
    slideBorderButtons(false, nullptr);
  }
  stack_->updateLayerTapGestures();
}

// Like hideResizeBorder, except the OK button pulses as it leaves. The project is marked changed
// and drawing mode returns whether or not the border was up.
void MVDrawingViewController::resizeOKButtonPressed() {
  endTextEditing();
  if (isBorderVisible()) {
    resizingBorderView->setHidden(true);
    disableResizeGestures = true;
    slideBorderButtons(false, resizeOkButton);
    stack_->updateLayerTapGestures();
  }
  stack_->didUserMakeChanges = true;
  switchToDrawingMode();
}

void MVDrawingViewController::resizeDeleteButtonPressed() {
  auto layer = stack_->activeLayer();
  auto picture = stack_->activeImageView();
  if (!layer || !picture) return;
  // Deleting is a move: the active view goes to deletedUndoLayerCenterPoint through setTranslate,
  // so Undo brings it back by moving it to its old centre.
  const Point parking = stack_->deletedUndoLayerCenterPoint;
  auto label = stack_->currentlyEditingLabel;
  double wait = 0;
  if (layer->isText() && label) {
    // While the label is being edited its move parks both views and registers their way back as one.
    setTranslate(parking, label, picture->center());
    // No segment stays open on a deleted text.
    if (textTool_) textTool_->textLayerDeleted(saveMenuView->backgroundColor().value_or(Color::clear()));
    wait = 0.3;
  } else {
    setTranslate(parking, picture, picture->center());
  }
  // finish returns early when the border is already hidden, so a border hidden meanwhile is not
  // slid out a second time. For an edited text it runs 0.3 s later.
  auto finish = [this] {
    endTextEditing();
    if (!isBorderVisible()) return;
    resizingBorderView->setHidden(true);
    disableResizeGestures = true;
    slideBorderButtons(false, resizeDeleteButton);
    stack_->updateLayerTapGestures();
  };
  if (wait > 0)
    later(wait, finish);
  else
    finish();
  // These run before any delayed finish, so that finish's endTextEditing finds no label left and
  // does nothing.
  stack_->currentlyEditingLabel = nullptr;
  stack_->didUserMakeChanges = true;
  switchToDrawingMode();
}

void MVDrawingViewController::sendLayerFront() { stack_->sendLayerFront(); }

void MVDrawingViewController::sendLayerBack() { stack_->sendLayerBack(); }

// --- Gestures ---

std::shared_ptr<View> MVDrawingViewController::gestureTarget(const char* handler) {
  // Chooses what a gesture acts on: nothing while gestures or resize gestures are off. A text
  // layer gives the edited label, which is null if none is being edited. Otherwise it gives the
  // active picture, but only if it holds an image. Only the resize-off and empty-picture cases are
  // logged.
  if (disableGestures) return nullptr;
  if (disableResizeGestures) {
    diagnostic(std::string(handler) + ": Touch disabled");
    return nullptr;
  }
  auto layer = stack_->activeLayer();
  if (!layer || !layer->imageView) return nullptr;
  if (layer->isText()) return stack_->currentlyEditingLabel;
  if (!layer->imageView->hasImage()) {
    diagnostic(std::string(handler) + ": CLEAR VIEW");
    return nullptr;
  }
  return layer->imageView;
}

// Outside the touch area, or on the panel open at the bottom, a drag does not move layers.
bool MVDrawingViewController::panStartsInsideBand(PanGestureRecognizer& recognizer) const {
  // A drag must start above the bottom panel. Say the area is 800 tall and textPanelHeight is 250:
  // Vector or Text gives a limit of 550, and Save gives 594. With no tab the whole area counts,
  // and so does an unlisted tab with no child panel.
  const Point at = recognizer.locationInView(touchView.get());
  const Rect area = touchView->bounds();
  if (!area.contains(at)) return false;
  const std::string& tab = stack_->activeTabName;
  if (tab.empty()) return true;
  double limit = area.height();
  if (tab == "Vector" || tab == "Text")
    limit -= layout_.textPanelHeight();
  else if (tab == "Save")
    limit -= layout_.textPanelHeight() - 44;
  else if (childPanel_)
    limit -= childPanel_->heightValue();
  return at.y < limit;
}

void MVDrawingViewController::beginManipulation(const std::shared_ptr<View>&) {
  // Every manipulation marks the project changed. While isUserTriggeringUndo is set, which this
  // does not clear, each one also calls deleteLayersOnDeleteLocation.
  stack_->didUserMakeChanges = true;
  if (stack_->isUserTriggeringUndo) stack_->deleteLayersOnDeleteLocation();
}

void MVDrawingViewController::copyLabelGeometryToPicture(const StickerLabelBase& label) {
  auto picture = stack_->activeImageView();
  if (!picture) return;
  // The transform is reset first, so the picture's bounds take the label's text size
  // untransformed. The label's transform and centre then lay it over the label.
  picture->setTransform(AffineTransform::identity());
  picture->setBounds(Rect{{0, 0}, label.textViewBounds().size});
  picture->setTransform(label.transform());
  picture->setCenter(label.center());
}

void MVDrawingViewController::handlePan(PanGestureRecognizer& recognizer) {
  const GestureState state = recognizer.state();
  // Began picks the target, holds it weakly and records its centre. Later states act on that same
  // view even if the selection changes meanwhile.
  if (state == GestureState::Began) {
    panTarget_.reset();
    if (!panStartsInsideBand(recognizer)) return;
    auto target = gestureTarget("handlePan");
    if (!target) return;
    panTarget_ = target;
    beginManipulation(target);
    originalImageViewCenter = target->center();
    joinManipulation(*target);
    return;
  }
  auto target = panTarget_.lock();
  if (!target) return;
  const bool isLabel = target != stack_->activeImageView();
  // Ended leaves without applying the last translation; Changed and Cancelled apply it first.
  // isLabel means the target is not the active picture, which per gestureTarget is the edited
  // label.
  if (state == GestureState::Ended) {
    panTarget_.reset();
    leaveManipulation(target);
    return;
  }
  const View* measured = isLabel ? layerContainerView.get() : layerContainerViewMain.get();
  // The translation is read in the moved view's container and then zeroed, so each change adds
  // only the movement since the last one. A drag read as 5 and then 3 points moves the centre 8 in
  // all.
  target->setCenter(target->center() + recognizer.translationInView(measured));
  recognizer.setTranslation({0, 0}, measured);
  if (isLabel)
    if (auto picture = stack_->activeImageView()) picture->setCenter(target->center());
  updateStrokeBorder();
  if (state == GestureState::Cancelled) {
    panTarget_.reset();
    leaveManipulation(target);
  }
}

// Pinch and rotation share one course: the target is fixed when the gesture begins, each change
// applies the step and resets the recogniser, and the last recogniser of the gesture to end
// registers the whole change for undo.
void MVDrawingViewController::handleTransformGesture(GestureRecognizer& recognizer, const char* name,
                                                    std::weak_ptr<View>& targetSlot,
                                                    AffineTransform& originalTransform,
                                                    const std::function<AffineTransform(const AffineTransform&)>& step,
                                                    const std::function<void()>& resetStep) {
  const GestureState state = recognizer.state();
  if (state == GestureState::Began) {
    targetSlot.reset();
    auto target = gestureTarget(name);
    if (!target) return;
    targetSlot = target;
    beginManipulation(target);
    originalTransform = target->transform();
    joinManipulation(*target);
    return;
  }
  auto target = targetSlot.lock();
  if (!target) return;
  // The step builds on the current transform and the recogniser is reset after it, so two pinch
  // readings of 1.1 give 1.21 overall.
  target->setTransform(step(target->transform()));
  resetStep();
  // For a label, the picture copies its size, transform and centre after every step. Unlike pan,
  // Ended here applies the last step before leaving.
  if (auto* label = dynamic_cast<StickerLabelBase*>(target.get())) copyLabelGeometryToPicture(*label);
  updateStrokeBorder();
  if (state == GestureState::Ended || state == GestureState::Cancelled) {
    targetSlot.reset();
    leaveManipulation(target);
  }
}

void MVDrawingViewController::handlePinch(PinchGestureRecognizer& recognizer) {
  // The reading is taken before the call. Setting the scale back to 1 makes the next change report
  // only the ratio since this one; rotation is reset to 0 in the same way.
  const double s = recognizer.scale();
  handleTransformGesture(
      recognizer, "handlePinch", pinchTarget_, originalImageViewPinchTransform,
      [s](const AffineTransform& t) { return t.scaledBy(s, s); }, [&recognizer] { recognizer.setScale(1); });
}

void MVDrawingViewController::handleRotate(RotationGestureRecognizer& recognizer) {
  const double r = recognizer.rotation();
  handleTransformGesture(
      recognizer, "handleRotate", rotateTarget_, originalImageViewTransform,
      [r](const AffineTransform& t) { return t.rotatedBy(r); }, [&recognizer] { recognizer.setRotation(0); });
}

// --- Undo ---

std::vector<std::shared_ptr<View>> MVDrawingViewController::undoUnitOf(const std::shared_ptr<View>& view,
                                                                       WayBack& wayBack) const {
  // Decides which views move together and whether the way back is registered. With no label being
  // edited, only the view moves. While editing, a view with no paired labels moves without an undo
  // entry. Otherwise the view moves with the active picture, unless it is that picture. Every
  // branch returns at least the view itself.
  wayBack = WayBack::Register;
  if (!stack_->currentlyEditingLabel) return {view};
  if (stack_->labelsPairedWith(*view).empty()) {
    wayBack = WayBack::Skip;
    return {view};
  }
  auto picture = stack_->activeImageView();
  if (!picture || picture == view) return {view};
  return {view, picture};
}

void MVDrawingViewController::setTranslate(Point newCenter, const std::shared_ptr<View>& view, Point undoCenter) {
  if (!view) return;
  WayBack wayBack = WayBack::Register;
  const auto views = undoUnitOf(view, wayBack);
  moveViews(views, newCenter, undoCenter, wayBack);
}

// The way back is the same views moved the other way, so undo and redo keep the unit together
// whatever is selected when they run.
void MVDrawingViewController::moveViews(const std::vector<std::shared_ptr<View>>& views, Point newCenter,
                                        Point undoCenter, WayBack wayBack) {
  // The registered closure swaps the two centres, so running it registers the opposite move: undo
  // registers the redo, and redo the undo. views.front() is the undo target, which undoUnitOf
  // never leaves empty.
  if (wayBack == WayBack::Register) {
    undoManager_.beginUndoGrouping();
    undoManager_.registerUndo(views.front().get(), [this, views, undoCenter, newCenter] {
      moveViews(views, undoCenter, newCenter, WayBack::Register);
    });
    undoManager_.endUndoGrouping();
  }
  for (const auto& view : views) {
    view->setCenter(newCenter);
    // An undo or redo may bring back a layer whose parked view the first move after an undo took
    // off the canvas; what comes back into the model must come back on screen too.
    if (newCenter != stack_->deletedUndoLayerCenterPoint) stack_->returnToCanvas(view);
  }
  // Runs on every move, including those made by undo and redo, which is when the isUndoing and
  // isRedoing checks matter.
  updateUndoRedoButtons();
}

void MVDrawingViewController::setTransform(const AffineTransform& newTransform, const std::shared_ptr<View>& view,
                                           const AffineTransform& undoTransform) {
  if (!view) return;
  WayBack wayBack = WayBack::Register;
  const auto views = undoUnitOf(view, wayBack);
  transformViews(views, newTransform, undoTransform, wayBack);
}

// Pinches and rotations leave the Undo and Redo buttons as they were.
void MVDrawingViewController::transformViews(const std::vector<std::shared_ptr<View>>& views,
                                             const AffineTransform& newTransform,
                                             const AffineTransform& undoTransform, WayBack wayBack) {
  // Same pattern as moveViews, for transforms only; centres are not restored.
  if (wayBack == WayBack::Register) {
    undoManager_.beginUndoGrouping();
    undoManager_.registerUndo(views.front().get(), [this, views, undoTransform, newTransform] {
      transformViews(views, undoTransform, newTransform, WayBack::Register);
    });
    undoManager_.endUndoGrouping();
  }
  for (const auto& view : views) view->setTransform(newTransform);
}

// While an undo runs, what it registers is the redo step (and the other way round), so that step
// counts as available.
void MVDrawingViewController::updateUndoRedoButtons() {
  setButtonEnabled(*undoButton, undoManager_.canUndo() || undoManager_.isRedoing());
  setButtonEnabled(*redoButton, undoManager_.canRedo() || undoManager_.isUndoing());
}

void MVDrawingViewController::setButtonEnabled(Button& button, bool enabled) {
  button.setEnabled(enabled);
  // Disabled buttons are dimmed to 0.35 alpha as well as disabled.
  button.setAlpha(enabled ? 1 : 0.35);
}

void MVDrawingViewController::undoNew() {
  // Confirms any open border first, ending text editing and returning to drawing mode.
  // isUserTriggeringUndo is set only after the undo, so the next beginManipulation sees it.
  resizeOKButtonPressed();
  undoManager_.undo();
  updateStrokeBorder();
  stack_->isUserTriggeringUndo = true;
  // Checked after the undo returns. Undoing a pinch or rotation never refreshes the buttons, so
  // this is their only update then.
  if (!undoManager_.canUndo()) setButtonEnabled(*undoButton, false);
}

void MVDrawingViewController::redoNew() {
  // Unlike undoNew, this neither ends text editing nor hides the border first.
  undoManager_.redo();
  updateStrokeBorder();
  if (!undoManager_.canRedo()) setButtonEnabled(*redoButton, false);
}

}  // namespace quorlith
