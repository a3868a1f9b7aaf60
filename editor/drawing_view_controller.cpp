/*
 * Builds the editor screen and runs its opening sequence. The constructor makes only the root
 * view; viewDidLoad then makes the first-run guides, builds the views and gesture recognisers,
 * creates the layer stack on the two canvas containers, loads or starts a drawing, and builds the
 * tools after the named actions are registered. Deferred work goes through later, nextTurn and
 * whileOpen, which share the alive_ flag and tornDown_ so that closures queued earlier do nothing
 * once the editor is gone or torn down. Buttons are built from tables of icon, action name and
 * member-function pointer, and registerActions binds many of the same names in actions_.
 */
#include "editor/drawing_view_controller.h"

#include <charconv>

#include "core/color_string.h"
#include "core/project_files.h"
#include "core/project_folders.h"
#include "core/project_store.h"
#include "core/uuid.h"
#include "editor/editor_artwork.h"
#include "editor/keyboard_commands.h"
#include "platform/image/bitmap_context.h"
#include "platform/log/log.h"

namespace quorlith {
namespace {

// The shared backdrop of the bars and buttons; each use sets its own alpha: 0.75 for the undo,
// redo and zoom buttons, 0.85 for the top bar and border buttons, 0.96 for the save menu, and
// opaque for the toolbar.
const Color kBarColor = Color::fromRGB(0x2B2B2B);
const Color kBorderColor = Color::fromRGB(0x2F2E2C);
constexpr double kIconSide = 26;
// Views of the canvas that are not layers carry this tag, so a tap that finds one selects nothing.
constexpr int kNotALayer = -1;

// Only the icon is set here; callers add the background, corner radius and action.
std::shared_ptr<Button> makeIconButton(const Rect& frame, EditorIcon icon, double scale) {
  auto button = std::make_shared<Button>(frame);
  button->setImage(editorIcon(icon, kIconSide, scale));
  return button;
}

// A toolbar or save-menu button: the icon with its caption underneath.
std::shared_ptr<Button> makeCaptionedButton(const Rect& frame, EditorIcon icon, const std::string& caption,
                                            double scale) {
  auto button = std::make_shared<Button>(frame);
  button->setImage(captionedButtonPicture(frame.size, icon, scale));
  // The caption sits in the lower half, 4 points below the middle: a button 60 high gets its label
  // from y 34 to 50.
  auto label = std::make_shared<Label>(Rect::make(0, frame.height() / 2 + 4, frame.width(), 16), caption);
  label->setFont(Font{"Helvetica", 11});
  label->setTextColor(Color::white(0.9));
  label->setAlignment(LabelAlignment::Center);
  button->addSubview(label);
  return button;
}

}  // namespace

// layout_ reads services_.screen after services_ has taken the moved value, so services_ must stay
// declared before layout_ for this to work.
MVDrawingViewController::MVDrawingViewController(EditorServices services, std::optional<std::string> drawingIdentifier,
                                                 MVDrawingViewControllerDelegate& delegate)
    : services_(std::move(services)), delegate_(delegate), layout_(services_.screen) {
  // An empty identifier stands for a new drawing; initializeDrawing branches on exactly that.
  drawingID = drawingIdentifier.value_or("");
  view_ = std::make_shared<View>(services_.screen.boundsRect());
  view_->setName("editor");
  // The importer gets the editor now, but its prompts are reached only through the actions that
  // registerActions adds later.
  photoImport_ = std::make_unique<PhotoImport>(*this);
}

// Once the flag is false, every closure queued through later or whileOpen skips its work, even if
// the queue runs it while the members below are being reset.
MVDrawingViewController::~MVDrawingViewController() {
  *alive_ = false;
  zoomTimer_.invalidate();
  vcor_.reset();  // the effects screen works for this editor
  guides_.reset();  // its views lie on the editor's
  drawingPanel_.reset();  // the panel works the tools, which leave the canvas before the stack goes
  drawingTools_.reset();
  shareTools_.reset();  // the tools work for this screen and take their views along
  exportTools_.reset();
  textTool_.reset();  // it lets go of the labels the stack still holds
  stack_.reset();  // its timers go before the views they touch
}

// The weak flag is checked first, and only when it passes does the short-circuiting && read
// tornDown_ through this; work runs only if the flag exists, is true and the editor is not torn
// down.
void MVDrawingViewController::later(double delay, std::function<void()> work) {
  services_.queue.runAfter(delay, [alive = std::weak_ptr<bool>(alive_), this, work = std::move(work)] {
    auto flag = alive.lock();
    if (flag && *flag && !tornDown_) work();
  });
}

// Wraps a completion in the same check, so a completion that arrives after teardown is dropped;
// the Finished value passes through unchanged.
std::function<void(Finished)> MVDrawingViewController::whileOpen(std::function<void(Finished)> done) {
  return [alive = std::weak_ptr<bool>(alive_), this, done = std::move(done)](Finished finished) {
    auto flag = alive.lock();
    if (flag && *flag && !tornDown_) done(finished);
  };
}

// A zero delay still queues the work, so it runs on a later pass of the queue and never inside the
// caller.
void MVDrawingViewController::nextTurn(std::function<void()> work) { later(0, std::move(work)); }

// --- Opening ---

void MVDrawingViewController::viewDidLoad() {
  // The onboarding tutorial shows on the first three openings.
  const auto tutorial = services_.defaults.integerForKey(EditorDefaults::kTutorial);
  // Counter values 0, 1 and 2 pass and are stored as 1, 2 and 3; the fourth opening reads 3 and
  // skips. The closure reads guides_ when it fires, so the guides made a few lines below are used
  // if they exist by then.
  if (tutorial <= 2) {
    services_.defaults.setInteger(EditorDefaults::kTutorial, tutorial + 1);
    if (auto stored = services_.defaults.synchronize(); !stored) diagnostic(stored.error().message);
    later(1.4, [this] {
      if (guides_)
        guides_->presentTutorial();
      else
        diagnostic("Tutorial offered");
    });
  }
  // Without a factory guides_ stays empty, and every guide call in the editor is skipped or falls
  // back.
  if (services_.firstRunGuidesFactory) guides_ = services_.firstRunGuidesFactory->makeFirstRunGuides(*this);

  // Read before buildViews, because the canvas size and the border width come from it.
  projectSize_ = delegate_.projectSize();
  buildViews();
  buildRecognizers();

  hideResizeBorder();
  // Needs both containers, so it must follow buildViews; initializeDrawing below needs the stack
  // in turn.
  stack_ = std::make_unique<LayerStack>(layerContainerViewMain, layerContainerView, services_.screen.scale,
                                        services_.queue, *this);
  // With no label factory from the services, the stack uses keptLabels_, which the editor owns.
  stack_->labelFactory = services_.labelFactory ? services_.labelFactory : &keptLabels_;
  stack_->initializeLayers();
  checkerBoardImageView->setBackgroundPattern(checkerboardTile(services_.screen.scale));

  // Both branches work on stack_, so this must come after the stack's layers are initialised.
  initializeDrawing();
  setUpViewport();

  // The border width follows the project's size.
  resizingBorderView->setBorderWidth(resizeBorderWidth(projectSize_));
  undoManager_.setLevelsOfUndo(kLevelsOfUndo);
  // Resizing gestures start off.
  disableResizeGestures = true;

  // Registered before the tools are built, because buildDrawingTools adds its own actions to
  // actions_ after these.
  registerActions();
  buildTextTool();
  buildDrawingTools();
  buildExportTools();
  buildEffectsScreen();
  // Each opening empties the vector backup folder and makes it again.
  resetVectorBackup();
  updateEmojiTabImagesWithActiveTab("");  // the tabs' shipped pictures, if any
}

void MVDrawingViewController::viewWillAppear() {
  setStartedEditing(true);
  services_.presenters.hud.dismiss();
  // The HUD look is set half a second after the screen appears, after the dismiss above.
  later(0.5, [this] {
    HudAppearance look;
    look.background = Color::fromRGB(0x404040);
    look.foreground = Color::white(1);
    services_.presenters.hud.setAppearance(look);
  });
}

// Arms the first-run guide unless the preference says it has already been shown.
void MVDrawingViewController::viewDidAppear() { downloadCovers(); }

void MVDrawingViewController::viewWillDisappear() {
  // Tool settings are saved only when drawing tools were built.
  if (drawingTools_) drawingTools_->saveSettings();
}

// A failed write to storage is only logged; the flag stays set in memory.
void MVDrawingViewController::setStartedEditing(bool on) {
  services_.defaults.setBool(EditorDefaults::kIsStartedEditing, on);
  if (auto stored = services_.defaults.synchronize(); !stored) diagnostic(stored.error().message);
}

void MVDrawingViewController::resetVectorBackup() {
  const auto folder = vectorBackupDirectory();
  // A failed removal is logged and the folder is still created; either failure leaves the editor
  // running.
  if (auto removed = services_.files.removeTree(folder); !removed) diagnostic(removed.error().message);
  if (auto made = services_.files.createDirectories(folder); !made) diagnostic(made.error().message);
}

void MVDrawingViewController::initializeDrawing() {
  if (!drawingID.empty())
    loadDrawingFromID();
  else
    initializeNewDrawing();
}

// A fresh identifier and one empty layer; failed loads come here too, so they never write into the
// folder they refused.
void MVDrawingViewController::initializeNewDrawing() {
  drawingID = newUuidString();
  isNewDrawing = true;
  stack_->addNewLayer();
  hideResizeBorder();
}

// Both refusals clear drawingID and fall back to a new drawing with its own identifier, after an
// alert that needs only OK.
void MVDrawingViewController::loadDrawingFromID() {
  // The identifier names a folder inside "drawings"; anything that could reach outside it, or
  // that the gallery would not list, is refused before a path is made from it.
  if (!isProjectFolderName(drawingID)) {
    Error refused{"\"" + drawingID + "\" is not a project identifier"};
    diagnostic(refused.message);
    services_.presenters.alerts.present(Alert::plain("Project not opened", refused.message, {{"OK", ButtonStyle::Cancel}}));
    drawingID.clear();
    initializeNewDrawing();
    return;
  }
  const auto folder = photoDirectory(drawingID);
  Result<LoadReport> loaded = loadDrawingLayers(*stack_, folder);
  if (!loaded) {
    // A new project instead, so that nothing is ever written over a folder that is not one.
    diagnostic("project " + drawingID + " cannot be opened: " + loaded.error().message);
    services_.presenters.alerts.present(
        Alert::plain("Project not opened", loaded.error().message, {{"OK", ButtonStyle::Cancel}}));
    drawingID.clear();
    initializeNewDrawing();
    return;
  }
  // The title is read only after the layers loaded.
  drawingTitle = loadDrawingTitle(folder);
}

// --- Building the screen ---

void MVDrawingViewController::buildViews() {
  buildCanvas();
  buildBorder();
  buildControls();
  buildSaveMenu();
  buildToolbar();
}

void MVDrawingViewController::buildCanvas() {
  // The hierarchy is view_, then touchView, which clips, then the scroll view holding the
  // checkerboard and layerContainerViewMain, which holds the clipping layerContainerView; all
  // canvas views share one size at the origin.
  touchView = std::make_shared<View>(layout_.touchArea());
  touchView->setName("touchView");
  touchView->setClipsToBounds(true);
  view_->addSubview(touchView);

  projectScrollView = std::make_shared<ScrollView>(touchView->bounds());
  projectScrollView->setName("projectScrollView");
  projectScrollView->setTag(kNotALayer);
  touchView->addSubview(projectScrollView);

  const Size canvas = canvasSizeInPoints(projectSize_, services_.screen.scale);
  checkerBoardImageView = std::make_shared<View>(Rect{{0, 0}, canvas});
  checkerBoardImageView->setName("checkerBoardImageView");
  checkerBoardImageView->setTag(kNotALayer);
  checkerBoardImageView->setUserInteractionEnabled(false);
  projectScrollView->addSubview(checkerBoardImageView);

  layerContainerViewMain = std::make_shared<View>(Rect{{0, 0}, canvas});
  layerContainerViewMain->setName("layerContainerViewMain");
  layerContainerViewMain->setTag(kNotALayer);
  layerContainerViewMain->setBackgroundColor(Color::clear());
  projectScrollView->addSubview(layerContainerViewMain);

  layerContainerView = std::make_shared<View>(Rect{{0, 0}, canvas});
  layerContainerView->setName("layerContainerView");
  layerContainerView->setTag(kNotALayer);
  layerContainerView->setClipsToBounds(true);
  layerContainerViewMain->addSubview(layerContainerView);

  // The outer container is what zooms, so the inner container, the resize border and the tap
  // recogniser on the outer one all zoom with it.
  projectScrollView->setZoomingView(layerContainerViewMain);
  // Taken from the inner container before any zoom: a canvas of 1000 by 1000 points gives the
  // centre (500, 500), where placed designs are centred.
  viewCenterPoint = layerContainerView->bounds().center();
  viewFrameRect = layerContainerView->bounds();
  centerScrollViewContents();
}

// The border starts hidden and takes no touches.
void MVDrawingViewController::buildBorder() {
  resizingBorderView = std::make_shared<View>();
  resizingBorderView->setName("resizingBorderView");
  resizingBorderView->setTag(kNotALayer);
  resizingBorderView->setBorderColor(kBorderColor);
  resizingBorderView->setUserInteractionEnabled(false);
  resizingBorderView->setHidden(true);
  // Over the canvas but outside its clipping, so that the border of a picture reaching past the
  // canvas stays in sight; the working area clips it instead.
  layerContainerViewMain->addSubview(resizingBorderView);

  const double scale = services_.screen.scale;
  struct BorderButton {
    std::shared_ptr<Button>* button;
    EditorIcon icon;
    const char* action;
    void (MVDrawingViewController::*operation)();
  };
  const BorderButton borderButtons[] = {
      {&sendBackButton, EditorIcon::SendBack, "sendLayerBack", &MVDrawingViewController::sendLayerBack},
      {&resizeOkButton, EditorIcon::Ok, "resizeOKButtonPressed", &MVDrawingViewController::resizeOKButtonPressed},
      {&resizeDeleteButton, EditorIcon::Delete, "resizeDeleteButtonPressed",
       &MVDrawingViewController::resizeDeleteButtonPressed},
      {&sendFrontButton, EditorIcon::SendFront, "sendLayerFront", &MVDrawingViewController::sendLayerFront},
  };
  // The four entries map to resizeButtonFrame(0) to (3), so the table order sets their places on
  // screen: send back, OK, delete, send front.
  for (int i = 0; i < 4; ++i) {
    auto button = makeIconButton(layout_.resizeButtonFrame(i), borderButtons[i].icon, scale);
    button->setBackgroundColor(kBarColor.withAlpha(0.85));
    button->setCornerRadius(layout_.buttonSide() / 2);
    button->setHidden(true);
    button->setAlpha(0);  // transparent until the canvas has settled
    // The member pointer is captured by value, so each button calls its own operation on this
    // editor.
    button->setAction(borderButtons[i].action, [this, op = borderButtons[i].operation] { (this->*op)(); });
    // Added to view_, not the canvas, so the buttons keep their size while the canvas zooms.
    view_->addSubview(button);
    *borderButtons[i].button = button;
  }
}

void MVDrawingViewController::buildControls() {
  const double scale = services_.screen.scale;
  undoButton = makeIconButton(layout_.undoButtonFrame(), EditorIcon::Undo, scale);
  undoButton->setAction("undoNew", [this] { undoNew(); });
  redoButton = makeIconButton(layout_.redoButtonFrame(), EditorIcon::Redo, scale);
  redoButton->setAction("redoNew", [this] { redoNew(); });
  zoomMinusButton = std::make_shared<HoldButton>(layout_.zoomMinusButtonFrame());
  zoomMinusButton->setImage(editorIcon(EditorIcon::ZoomOut, kIconSide, scale));
  // A held button repeats the zoom step; zoomActionEnd runs when the hold ends.
  zoomMinusButton->setHoldActions("zoomMinusAction", [this] { zoomMinusAction(); }, [this] { zoomActionEnd(); });
  zoomPlusButton = std::make_shared<HoldButton>(layout_.zoomPlusButtonFrame());
  zoomPlusButton->setImage(editorIcon(EditorIcon::ZoomIn, kIconSide, scale));
  zoomPlusButton->setHoldActions("zoomPlusAction", [this] { zoomPlusAction(); }, [this] { zoomActionEnd(); });
  // HoldButton converts to Button here, so the four share one styling loop.
  const std::shared_ptr<Button> extras[] = {undoButton, redoButton, zoomMinusButton, zoomPlusButton};
  for (int i = 0; i < 4; ++i) {
    extras[i]->setBackgroundColor(kBarColor.withAlpha(0.75));
    extras[i]->setCornerRadius(layout_.buttonSide() / 2);
    view_->addSubview(extras[i]);
    // Home centres are stored in the order undo, redo, zoom out, zoom in.
    zoomButtonsHome_[i] = extras[i]->center();
  }
  // Both start disabled; nothing can be undone at opening.
  setButtonEnabled(*undoButton, false);
  setButtonEnabled(*redoButton, false);

  topBar = std::make_shared<View>(layout_.topBarFrame());
  topBar->setName("topBar");
  topBar->setBackgroundColor(kBarColor.withAlpha(0.85));
  view_->addSubview(topBar);
  // The title is inset 60 points at each side: a bar 375 wide gives a label 255 wide.
  titleLabel = std::make_shared<Label>(Rect::make(60, 0, topBar->bounds().width() - 120, 44));
  titleLabel->setFont(Font{"Helvetica-Bold", 17});
  titleLabel->setTextColor(Color::white(1));
  titleLabel->setAlignment(LabelAlignment::Center);
  topBar->addSubview(titleLabel);
  // The effects screen comes with its own tool; its button has its place already.
  effectsButton = makeIconButton(Rect::make(8, 2, 40, 40), EditorIcon::Effects, scale);
  // No action is set on the effects button in this file.
  topBar->addSubview(effectsButton);
  workspaceColorButton = makeIconButton(Rect::make(topBar->bounds().width() - 48, 2, 40, 40),
                                        EditorIcon::WorkspaceColor, scale);
  workspaceColorButton->setTintColor(Color::clear());  // enabled only while the save menu is open
  workspaceColorButton->setAction("projectBackgroundColorPopUpChanger", [this] { projectBackgroundColorPopUpChanger(); });
  topBar->addSubview(workspaceColorButton);
}

// Moved down by the screen height less its top: a panel at y 500 on an 800-high screen moves by
// 300, so the menu starts just below the screen.
void MVDrawingViewController::buildSaveMenu() {
  const Rect panel = layout_.textPanelFrame();
  saveMenuView = std::make_shared<View>(panel.offsetBy(0, view_->bounds().height() - panel.minY()));
  saveMenuView->setName("saveMenu");
  saveMenuView->setBackgroundColor(kBarColor.withAlpha(0.96));
  saveMenuView->setHidden(true);
  view_->addSubview(saveMenuView);
  const double scale = services_.screen.scale;
  struct Entry {
    EditorIcon icon;
    const char* caption;
    const char* action;
    void (MVDrawingViewController::*operation)();
  };
  // Share, AirPrint and Email hand the design to the export tools (editor/export_tab.cpp).
  const Entry entries[] = {
      {EditorIcon::Save, "Save", "saveMenuActionSave", &MVDrawingViewController::saveMenuActionSave},
      {EditorIcon::Exit, "Exit", "saveMenuActionExit", &MVDrawingViewController::saveMenuActionExit},
      {EditorIcon::Delete, "Delete", "saveMenuActionDelete", &MVDrawingViewController::saveMenuActionDelete},
      {EditorIcon::Share, "Share", "saveMenuActionShare", &MVDrawingViewController::saveMenuActionShare},
      {EditorIcon::Print, "AirPrint", "saveMenuActionAirprint", &MVDrawingViewController::saveMenuActionAirprint},
      {EditorIcon::Mail, "Email", "saveMenuActionEmail", &MVDrawingViewController::saveMenuActionEmail},
  };
  // A grid of three columns and two rows, with rows at most 80 high: a panel 375 by 200 gives
  // cells 125 wide and min(80, 85) = 80 high; entry 4 lands at x 133, y 99, 109 wide.
  const double cellWidth = panel.width() / 3, cellHeight = std::min(80.0, (panel.height() - 30) / 2);
  for (int i = 0; i < 6; ++i) {
    const Rect frame = Rect::make((i % 3) * cellWidth + 8, 15 + (i / 3) * (cellHeight + 4), cellWidth - 16, cellHeight);
    auto button = makeCaptionedButton(frame, entries[i].icon, entries[i].caption, scale);
    // Every entry here has an operation; an entry without one would get a button with no action.
    if (entries[i].operation)
      button->setAction(entries[i].action, [this, op = entries[i].operation] { (this->*op)(); });
    saveMenuView->addSubview(button);
  }
}

// The toolbar reaches from its layout top down to the bottom edge of view_.
void MVDrawingViewController::buildToolbar() {
  const Rect frame = layout_.toolbarFrame();
  // The toolbar's colour also fills the strip under it on phones with a home indicator.
  bottomToolbar = std::make_shared<View>(
      Rect::make(frame.minX(), frame.minY(), frame.width(), view_->bounds().height() - frame.minY()));
  bottomToolbar->setName("bottomToolbar");
  bottomToolbar->setBackgroundColor(kBarColor);
  view_->addSubview(bottomToolbar);
  // Five tabs of equal width.
  const double width = frame.width() / 5;
  const double scale = services_.screen.scale;
  struct Tab {
    std::shared_ptr<Button>* button;
    EditorIcon icon;
    const char* caption;
    const char* action;
    void (MVDrawingViewController::*operation)();
  };
  // The vector and text tabs open the drawing and text tools, which bring their own actions.
  const Tab tabs[] = {
      {&wallpaperTabButton, EditorIcon::Wallpaper, "Templates", "showWallpapers", &MVDrawingViewController::showWallpapers},
      {&brandTabButton, EditorIcon::Brand, "Icons", "showbrandDesigns", &MVDrawingViewController::showbrandDesigns},
      {&vectorTabButton, EditorIcon::Vector, "Vector", nullptr, nullptr},
      {&textTabButton, EditorIcon::Text, "Text", nullptr, nullptr},
      {&saveTabButton, EditorIcon::Save, "Save", "showSaveMenu", &MVDrawingViewController::showSaveMenu},
  };
  for (int i = 0; i < 5; ++i) {
    auto button = makeCaptionedButton(Rect::make(i * width, 0, width, frame.height()), tabs[i].icon, tabs[i].caption, scale);
    // The Vector and Text tabs get no action here; buildDrawingTools sets the Vector tab's action
    // when a drawing panel exists.
    if (tabs[i].operation) button->setAction(tabs[i].action, [this, op = tabs[i].operation] { (this->*op)(); });
    bottomToolbar->addSubview(button);
    *tabs[i].button = button;
  }
}

void MVDrawingViewController::buildRecognizers() {
  // Freehand drawing brings its own drag recogniser with the drawing tools.
  canvasTap_ = std::make_shared<TapGestureRecognizer>([this](GestureRecognizer& g) { highlightLayerWithTap(g); });
  canvasTap_->setName("highlightLayerWithTap");
  layerContainerViewMain->addGestureRecognizer(canvasTap_);

  // Pan, pinch and rotate may all recognise at once, so one two-finger touch can move, scale and
  // turn together; they are made here but attached elsewhere.
  auto together = [](GestureRecognizer&, GestureRecognizer&) { return true; };
  pan = std::make_shared<PanGestureRecognizer>([this](GestureRecognizer& g) { handlePan(static_cast<PanGestureRecognizer&>(g)); });
  pan->setName("handlePan");
  pinch = std::make_shared<PinchGestureRecognizer>(
      [this](GestureRecognizer& g) { handlePinch(static_cast<PinchGestureRecognizer&>(g)); });
  pinch->setName("handlePinch");
  rotate = std::make_shared<RotationGestureRecognizer>(
      [this](GestureRecognizer& g) { handleRotate(static_cast<RotationGestureRecognizer&>(g)); });
  rotate->setName("handleRotate");
  for (GestureRecognizer* recognizer : {static_cast<GestureRecognizer*>(pan.get()), static_cast<GestureRecognizer*>(pinch.get()),
                                        static_cast<GestureRecognizer*>(rotate.get())})
    recognizer->shouldRecognizeSimultaneously = together;
}

void MVDrawingViewController::registerActions() {
  using Self = MVDrawingViewController;
  // Many names repeat the button actions, so a button and a named command reach the same method.
  const std::pair<const char*, void (Self::*)()> plain[] = {
      {"showSaveMenu", &Self::showSaveMenu},
      {"saveMenuActionSave", &Self::saveMenuActionSave},
      {"saveMenuActionExit", &Self::saveMenuActionExit},
      {"saveMenuActionDelete", &Self::saveMenuActionDelete},
      {"saveCurrentDrawingXA", &Self::saveCurrentDrawingXA},
      {"cancelConfirmation", &Self::cancelConfirmation},
      {"deleteConfirmation", &Self::deleteConfirmation},
      {"closeAllViews", &Self::closeAllViews},
      {"showWallpapers", &Self::showWallpapers},
      {"showbrandDesigns", &Self::showbrandDesigns},
      {"closePickers", &Self::closePickers},
      {"resizeOKButtonPressed", &Self::resizeOKButtonPressed},
      {"resizeDeleteButtonPressed", &Self::resizeDeleteButtonPressed},
      {"sendLayerFront", &Self::sendLayerFront},
      {"sendLayerBack", &Self::sendLayerBack},
      {"undoNew", &Self::undoNew},
      {"redoNew", &Self::redoNew},
      {"centerScrollViewContents", &Self::centerScrollViewContents},
      {"zoomPlusAction", &Self::zoomPlusAction},
      {"zoomMinusAction", &Self::zoomMinusAction},
      {"zoomActionEnd", &Self::zoomActionEnd},
      {"zoomPlus", &Self::zoomPlus},
      {"zoomMinus", &Self::zoomMinus},
      {"setTransparentBackground", &Self::setTransparentBackground},
      {"toolSettingsAction", &Self::toolSettingsAction},
      {"closeToolSettings", &Self::closeToolSettings},
      {"projectBackgroundColorPopUpChanger", &Self::projectBackgroundColorPopUpChanger},
      {"importAction", &Self::importAction},
  };
  // Each name is bound to its member function on this editor.
  for (const auto& [name, operation] : plain) actions_.add(name, [this, op = operation] { (this->*op)(); });
  actions_.add("showImportPrompt", [this] { photoImport_->showImportPrompt(); });
  // Drop and paste actions are added between the photo import entries.
  registerDropAndPasteActions();
  actions_.add("showPhotoPrompt", [this] { photoImport_->showPhotoPrompt(); });
  actions_.add("showCameraPrompt", [this] { photoImport_->showCameraPrompt(); });
  actions_.addWithArguments("setSelectedProjectColor:", "#RRGGBB", [this](const ActionArgs& args) -> Result<void> {
    // Exactly one non-empty argument is needed; the text goes to getUIColorObjectFromHexString at
    // full opacity.
    if (args.size() != 1 || args[0].empty()) return Error{"setSelectedProjectColor: takes one colour such as \"#FF8800\""};
    setSelectedProjectColor(getUIColorObjectFromHexString(args[0], 1));
    return {};
  });
  actions_.addWithArguments("pickPickerItem:", "item number", [this](const ActionArgs& args) -> Result<void> {
    // Refused unless a child panel exists and is marked as showing.
    if (!childPanel_ || !isChildViewShowing) return Error{"pickPickerItem: needs an open picture library"};
    std::size_t index = 0;
    const std::string text = args.size() == 1 ? args[0] : "";
    // The whole argument must be a decimal number: "3" passes, "3x" fails because parsing stops
    // before the end, and "-1" fails for the unsigned index.
    const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), index);
    if (text.empty() || failure != std::errc() || end != text.data() + text.size() ||
        index >= childPanel_->collectionView()->itemCount())
      return Error{"pickPickerItem: takes an item number of the open list"};
    childPanel_->selectItem(index);
    return {};
  });
  // Keyboard commands are registered last and bind to this same actions_ table.
  registerKeyboardCommands(*this, actions_);
}

}  // namespace quorlith
