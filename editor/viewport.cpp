// The viewport: the canvas at the project's size inside a scroll view whose zoom only the zoom
// buttons change, centred above whatever panel is open, with the checkerboard behind it; and the
// two background colours (the project's, saved with it, and the workspace's, a preference).
//
// Between zoom steps the scroll view's zoom limits are 0, so that nothing else can zoom it; each
// step restores them for the length of its animation.
#include <algorithm>

#include "core/project_store.h"
#include "editor/drawing_view_controller.h"
#include "editor/keyboard_commands.h"
#include "platform/archive/archive_codecs.h"
#include "platform/log/log.h"
#include "platform/render/motion_hints.h"

namespace quorlith {
namespace {

// Each tick of a held zoom button changes the zoom scale by this much, so one second of holding
// (20 ticks at kZoomInterval) moves it by 0.2.
constexpr double kZoomStep = 0.01;
// Seconds between ticks of a held zoom button; each tick's animation lasts this long too, and so
// does the resampling hint passed to noteZoomMoving.
constexpr double kZoomInterval = 0.05;

// The workspace colour until the user picks one.
Color defaultWorkspaceColor() { return Color::white(1.0 / 3); }

}  // namespace

// --- Setting up ---

void MVDrawingViewController::setUpViewport() {
  minimumZoomScale = openingMinimumZoom();
  // The maximum is raised to the minimum when the opening minimum exceeds kMaximumZoomScale, so
  // the two limits never cross.
  maximumZoomScale = std::max(kMaximumZoomScale, minimumZoomScale);
  // The limits are opened here so the opening fit and the first animation can set their zoom; the
  // delayed step below closes them to 0.
  projectScrollView->setZoomLimits(minimumZoomScale, maximumZoomScale);

  zoomToOpeningFit();
  centerScrollViewContents();
  placeCheckerboard();
  // Taken after the opening fit; isZoomedInBeyondOpening measures against this value.
  openingZoomScale = projectScrollView->zoomScale();

  applyWorkspaceColor(workspaceColor());

  // The checkerboard stays hidden during the short animation and is shown again only after it is
  // placed on the canvas's settled frame.
  checkerBoardImageView->setHidden(true);
  // A 0.01 s animation that sets the zoom the scroll view already has and centres the canvas
  // again.
  projectScrollView->animate(services_.queue, AnimationTiming{0.01}, [&] {
    projectScrollView->setZoomScale(projectScrollView->zoomScale());
    centerScrollViewContents();
  }, whileOpen([this](Finished) {
    placeCheckerboard();
    checkerBoardImageView->setHidden(false);
  }));

  // After 0.1 s the zoom limits close to 0 and scrolling stops, so from then on only the zoom
  // buttons move the canvas; the four border buttons become fully opaque.
  later(0.1, [this] {
    placeCheckerboard();
    projectScrollView->setZoomLimits(0, 0);
    projectScrollView->setScrollEnabled(false);
    for (const auto& button : {sendBackButton, resizeOkButton, resizeDeleteButton, sendFrontButton}) button->setAlpha(1);
  });
}

// The checkerboard takes the canvas's current frame, so it has to be called again after every zoom
// or centring change.
void MVDrawingViewController::placeCheckerboard() { checkerBoardImageView->setFrame(layerContainerViewMain->frame()); }

// --- Centring ---

void MVDrawingViewController::centerScrollViewContents() { centerScrollViewCUSTOM(isChildViewShowing || isRightTabsShowing); }

// Centres the canvas in the canvas area, less the text panel's height when panelOpen; an axis
// larger than its space starts at 0, or at the area's top for y. Example: area 1000×800 with top
// 60, panel 300 high, canvas 600×400: height is 500, origin is (200, 110), centre (500, 310).
void MVDrawingViewController::centerScrollViewCUSTOM(bool panelOpen) {
  const Rect area = layout_.canvasArea();
  const double height = area.height() - (panelOpen ? layout_.textPanelHeight() : 0);
  const Rect frame = layerContainerViewMain->frame();
  const Size shown{frame.width(), frame.height()};
  const Point origin{shown.width < area.width() ? (area.width() - shown.width) / 2 : 0,
                     area.minY() + (shown.height < height ? (height - shown.height) / 2 : 0)};
  layerContainerViewMain->setCenter({origin.x + shown.width / 2, origin.y + shown.height / 2});
}

// Hides the checkerboard and reopens the zoom limits before running change at once, so the zoom it
// sets lies within them; each caller closes the limits to 0 again in its animation's completion.
void MVDrawingViewController::withZoomLimits(const std::function<void()>& change) {
  checkerBoardImageView->setHidden(true);
  projectScrollView->setZoomLimits(minimumZoomScale, maximumZoomScale);
  change();
}

// After 0.1 s, animates the canvas over 0.3 s to its centre above an open panel, then closes the
// limits and shows the checkerboard again; openTextPanel calls this after the panel has opened.
void MVDrawingViewController::centerScrollViewContentsAnimatedUP() {
  later(0.1, [this] {
    withZoomLimits([this] {
      projectScrollView->animate(services_.queue, AnimationTiming{0.3}, [this] {
        centerScrollViewCUSTOM(true);
        placeCheckerboard();
      }, whileOpen([this](Finished) {
        projectScrollView->setZoomLimits(0, 0);
        checkerBoardImageView->setHidden(false);
      }));
    });
  });
}

// The same as the animated move up, but centring as if no panel were open.
void MVDrawingViewController::centerScrollViewContentsAnimatedDown() {
  later(0.1, [this] {
    withZoomLimits([this] {
      projectScrollView->animate(services_.queue, AnimationTiming{0.3}, [this] {
        centerScrollViewCUSTOM(false);
        placeCheckerboard();
      }, whileOpen([this](Finished) {
        projectScrollView->setZoomLimits(0, 0);
        checkerBoardImageView->setHidden(false);
      }));
    });
  });
}

Rect MVDrawingViewController::canvasFrameOnScreen() const {
  return layerContainerView->convertRectTo(layerContainerView->bounds(), view_.get());
}

// The part of the canvas that the scroll view shows, in the canvas's own coordinates, clipped to
// the canvas's bounds.
Rect MVDrawingViewController::visibleCanvasRect() const {
  const Rect visible = projectScrollView->convertRectTo(projectScrollView->bounds(), layerContainerView.get());
  return visible.intersection(layerContainerView->bounds());
}

// The 1e-9 margin keeps rounding noise, after the zoom returns to where it opened, from counting
// as zoomed in.
bool MVDrawingViewController::isZoomedInBeyondOpening() const { return zoomScale() > openingZoomScale + 1e-9; }

// --- Zoom buttons ---

void MVDrawingViewController::zoomPlusAction() {
  // zoomRepeat stays true while the button is held; the repeating timer calls zoomPlus every
  // kZoomInterval until zoomActionEnd.
  zoomRepeat = true;
  zoomTimer_ = services_.queue.scheduleTimer(kZoomInterval, Repeat::Yes, [this] { zoomPlus(); });
}

void MVDrawingViewController::zoomMinusAction() {
  zoomRepeat = true;
  zoomTimer_ = services_.queue.scheduleTimer(kZoomInterval, Repeat::Yes, [this] { zoomMinus(); });
}

void MVDrawingViewController::zoomActionEnd() {
  // Clearing the flag also stops a tick that arrives after the release, because zoomStep checks it
  // first.
  zoomRepeat = false;
  zoomTimer_.invalidate();
}

void MVDrawingViewController::zoomPlus() { zoomStep(kZoomStep); }

void MVDrawingViewController::zoomMinus() { zoomStep(-kZoomStep); }

void MVDrawingViewController::zoomStep(double delta) {
  // A tick after release stops the timer and changes nothing.
  if (!zoomRepeat) {
    zoomTimer_.invalidate();
    return;
  }
  noteZoomMoving(*this, kZoomInterval);
  withZoomLimits([this, delta] {
    projectScrollView->animate(services_.queue, AnimationTiming{kZoomInterval}, [this, delta] {
      // The middle of what the screen shows stays in the middle.
      const Point focus = visibleCanvasRect().center();
      // The focus is read before the zoom changes; afterwards the offset puts it back in the
      // middle. Example: focus (300, 200), new zoom 1.01, scroll view 800×600: offset becomes (303
      // − 400, 202 − 300) = (−97, −98).
      projectScrollView->setZoomScale(projectScrollView->zoomScale() + delta);
      centerScrollViewContents();
      const double zoom = projectScrollView->zoomScale();
      const Size area = projectScrollView->bounds().size;
      projectScrollView->setContentOffset({focus.x * zoom - area.width / 2, focus.y * zoom - area.height / 2});
    }, whileOpen([this](Finished) {
      projectScrollView->setZoomLimits(0, 0);
      placeCheckerboard();
      checkerBoardImageView->setHidden(false);
    }));
  });
}

// The hint lasts the move plus kZoomRestDelay, so a zoom step of kZoomInterval resamples once the
// zoom has been still that much longer.
void noteZoomMoving(MVDrawingViewController& editor, double lasting) {
  // Every layer is resampled once, sharp, at the size the zoom rests at.
  noteScaleMoving(*editor.layerContainerViewMain, editor.mainQueue(), lasting + kZoomRestDelay);
}

// --- Flattening ---

void MVDrawingViewController::prepareCanvasForFlattening() {
  // Scrolling and the zoom limits are reopened for the flattening; flattenedImage closes them
  // again once the image is made, so the two are called as a pair, this one first.
  projectScrollView->setScrollEnabled(true);
  projectScrollView->setZoomLimits(minimumZoomScale, maximumZoomScale);
}

Image MVDrawingViewController::flattenedImage() {
  Image flat = flattenDrawing(*stack_);
  projectScrollView->setZoomLimits(0, 0);
  projectScrollView->setScrollEnabled(false);
  return flat;
}

// --- Colours ---

Color MVDrawingViewController::workspaceColor() const {
  // A stored colour that cannot be unarchived is logged and replaced by the default; with nothing
  // stored the default is used without a log line.
  if (std::optional<Bytes> stored = services_.defaults.findData(EditorDefaults::kProjectBackgroundColor)) {
    if (Result<Color> color = unarchiveColorPreference(*stored)) return *color;
    diagnostic("the stored workspace colour cannot be read; using dark grey");
  }
  return defaultWorkspaceColor();
}

void MVDrawingViewController::applyWorkspaceColor(const Color& color) { view_->setBackgroundColor(color); }

void MVDrawingViewController::projectBackgroundColorPopUpChanger() {
  const auto tint = workspaceColorButton->tintColor();
  // The workspace colour button's tint is read as the sign that the save menu is open: no tint or
  // zero alpha ends the call.
  if (!tint || tint->alpha <= 0) return;  // only while the save menu is open
  closeAllViews();
  noteZoomMoving(*this, 0.5);
  withZoomLimits([this] {
    projectScrollView->animate(services_.queue, AnimationTiming{0.5}, [this] {
      // Zooms to 1.5 times the minimum zoom over 0.5 s while the colour dialog is offered.
      projectScrollView->setZoomScale(1.5 * minimumZoomScale);
      centerScrollViewContents();
    }, whileOpen([this](Finished) {
      projectScrollView->setZoomLimits(0, 0);
      placeCheckerboard();
      checkerBoardImageView->setHidden(false);
    }));
  });
  // Makes one button action per grey level: it paints the workspace, archives the colour into the
  // defaults under the project background key and synchronises them, logging a failed write.
  // Cancel gets no action and leaves the colour as it was.
  auto choose = [this](double whiteLevel) {
    return [this, whiteLevel] {
      const Color color = Color::white(whiteLevel);
      applyWorkspaceColor(color);
      services_.defaults.setData(EditorDefaults::kProjectBackgroundColor, archiveColorPreference(color));
      if (auto stored = services_.defaults.synchronize(); !stored) diagnostic(stored.error().message);
    };
  };
  StyledAppearance look;
  look.look = StyledLook::Info;
  services_.presenters.alerts.present(Alert::styled(look, "View Color", "Chose Project Background Color",
                                                    {{"White", choose(1)},
                                                     {"Light Gray", choose(2.0 / 3)},
                                                     {"Dark Gray", choose(1.0 / 3)},
                                                     {"Gray", choose(0.5)},
                                                     {"Black", choose(0)},
                                                     {"Cancel", ButtonStyle::Cancel}}));
}

void MVDrawingViewController::setSelectedProjectColor(const Color& color) {
  layerContainerViewMain->setBackgroundColor(color);
  // Marks the project changed, which hasUnsavedChanges reports before the window closes.
  stack_->didUserMakeChanges = true;
}

void MVDrawingViewController::setTransparentBackground() {
  layerContainerViewMain->setBackgroundColor(Color::clear());
  stack_->didUserMakeChanges = true;
}

// --- The background colour panel ---

void MVDrawingViewController::toolSettingsAction() {
  // Only one colour panel exists at a time; a second press while it is open does nothing.
  if (toolSettingsPanel_) return;  // already open
  hideResizeBorder();  // a panel ends the selection, so a drag over the canvas moves nothing
  toolSettingsPanel_ = std::make_unique<BackgroundColorPanel>(*this, services_.defaults, services_.queue, services_.screen);
  const auto& panel = toolSettingsPanel_->view();
  view_->addSubview(panel);
  std::optional<Color> canvas = layerContainerViewMain->backgroundColor();
  // A canvas with no colour or zero alpha counts as transparent.
  if (!canvas || canvas->alpha <= 0) {
    // A transparent canvas turns white, the colour the picker starts from.
    canvas = Color::white(1);
    layerContainerViewMain->setBackgroundColor(*canvas);
  }
  toolSettingsPanel_->viewDidLoad(*canvas);
  toolSettingsPanel_->layOut(layout_.colorPanelFrame());
  // A downward swipe on the panel closes it only when it lands within 20 points below the text
  // panel's top, or above it: with that top at 500, a swipe at y 515 closes, at 525 it does not.
  auto swipe = std::make_shared<SwipeGestureRecognizer>(
      SwipeDirection::Down, [this](GestureRecognizer& g) { menuDownSwipe(static_cast<SwipeGestureRecognizer&>(g)); });
  swipe->setName("menuDownSwipe");
  panel->addGestureRecognizer(swipe);
}

void MVDrawingViewController::menuDownSwipe(SwipeGestureRecognizer& recognizer) {
  const Point at = recognizer.locationInView(view_.get());
  if (at.y < layout_.textPanelFrame().minY() + 20) closeToolSettings();
}

void MVDrawingViewController::closeToolSettings() {
  std::shared_ptr<View> panel = view_->viewWithTag(BackgroundColorPanel::kViewTag);
  // Nothing happens when no view has the panel's tag or the lookup yields the root view itself.
  if (!panel || panel == view_) return;
  const double height = panel->bounds().height();
  // Slides the panel down until its centre lies one panel height below the root view's bottom,
  // then tears it down in the completion.
  panel->animate(services_.queue, AnimationTiming{0.7}, [&] { panel->setCenter({panel->center().x, view_->bounds().height() + height}); },
                 [this, panel](Finished) {
                   // The subview list is copied first because each removal changes the panel's own
                   // list.
                   for (auto child : std::vector(panel->subviews())) child->removeFromSuperview();
                   panel->removeFromSuperview();
                   // toolSettingsPanel_ is released only while it still owns the view that just
                   // slid away.
                   if (toolSettingsPanel_ && toolSettingsPanel_->view() == panel) toolSettingsPanel_.reset();
                 });
}

}  // namespace quorlith
