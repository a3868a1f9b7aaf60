#pragma once
// MVDrawingViewController: the editor screen. It opens one project, new or stored, lets the user
// select, move, scale, turn, delete and undo layers on a zoomable canvas, and ends in one of three
// ways: saved, left without saving, or deleted, each told to its delegate (the gallery) before the
// screen closes.
//
// Opening follows a fixed order (viewDidLoad): tutorial counter, layout at the project size,
// recognisers, layers, a new or stored project, zoom, workspace colour, border style, the undo
// manager (99 levels), the "Vector Backup" reset. Everything the user can do is an operation
// named after it and registered in `actions()`, so that the window, session scripts and tests
// reach the same code. State lives in plain fields; the layer stack's own (`layers`,
// `activeTabName`, `didUserMakeChanges`, …) is in `layerStack()`.
//
// A save whose files cannot be written tells the user "Project not saved" with the reason and
// keeps the editor open with every change in memory; the gallery only hears of saves that
// happened. Deferred steps are main-queue work that is dropped when the editor goes away.
//
//   MVDrawingViewController editor(services, std::nullopt, gallery);   // a new project
//   editor.viewDidLoad();  root->addSubview(editor.view());  editor.viewWillAppear();
//   editor.actions().call("saveMenuActionSave");

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/photo_import.h"
#include "content/picker_panel.h"
#include "content/picture_file_import.h"
#include "core/drawing_tools.h"
#include "core/effects_screen.h"
#include "core/export_tools.h"
#include "core/first_run_guides.h"
#include "core/layer_stack.h"
#include "core/project_file_system.h"
#include "core/text_tool_panel.h"
#include "editor/action_table.h"
#include "editor/background_color_panel.h"
#include "editor/editor_layout.h"
#include "editor/hold_button.h"
#include "editor/kept_sticker_label.h"
#include "editor/manipulation_session.h"
#include "platform/defaults/user_defaults.h"
#include "platform/device/screen.h"
#include "platform/gestures/pan_gesture_recognizer.h"
#include "platform/gestures/pinch_gesture_recognizer.h"
#include "platform/gestures/rotation_gesture_recognizer.h"
#include "platform/gestures/swipe_gesture_recognizer.h"
#include "platform/gestures/tap_gesture_recognizer.h"
#include "platform/runloop/main_queue.h"
#include "platform/ui/presenters.h"
#include "platform/undo/undo_manager.h"
#include "platform/view/button.h"
#include "platform/view/image_view.h"
#include "platform/view/label.h"
#include "platform/view/scroll_view.h"

namespace quorlith {

class MVDrawingViewController;

enum class Animated { No, Yes };

// What the user chose when asked about unsaved work that something outside the editor (the window
// closing, a quick action) would otherwise discard: the project was saved, may be discarded, or
// stays open.
enum class UnsavedWorkAnswer { Saved, Discard, Stay };

// The screen that opened the editor (the gallery).
class MVDrawingViewControllerDelegate {
 public:
  virtual ~MVDrawingViewControllerDelegate() = default;
  // projectWidthValue × projectHeightValue: the size of the project about to open, in pixels.
  virtual Size projectSize() const = 0;
  virtual void viewControllerDidSaveDrawing(MVDrawingViewController& editor) = 0;
  virtual void viewControllerDidCancelDrawing(MVDrawingViewController& editor) = 0;
  virtual void viewControllerDidDeleteDrawing(MVDrawingViewController& editor) = 0;
  // Takes the editor screen away; whoever presented it does that.
  virtual void dismissDrawingViewController(MVDrawingViewController& editor, Animated animated) = 0;
};

// What the editor is given to work with.
struct EditorServices {
  MainQueue& queue;
  Screen screen;
  UserDefaults& defaults;
  Presenters presenters;
  ProjectFileSystem& files = ProjectFileSystem::standard();
  // Makes the labels of text layers when a stored project opens; without one, labels that keep
  // their stored state stand in.
  StickerLabelFactory* labelFactory = nullptr;
  // Makes the text panel; without one the Text tab opens nothing.
  TextToolFactory* textToolFactory = nullptr;
  // Makes the export tools and the share ring; without one Share, AirPrint and Email do nothing.
  ExportToolsFactory* exportToolsFactory = nullptr;
  // Makes the tutorial screen, the hint label and the interactive guide; without one the editor
  // only keeps their counters and flags.
  FirstRunGuidesFactory* firstRunGuidesFactory = nullptr;
  // Makes the effects screen; without one the effects button only warns.
  EffectsScreenFactory* effectsScreenFactory = nullptr;
  // Makes the drawing tools and the drawing panel; without one the canvas takes no strokes and
  // the Vector tab opens nothing.
  DrawingToolsFactory* drawingToolsFactory = nullptr;
};

// The preference keys the editor reads and writes.
namespace EditorDefaults {
inline constexpr std::string_view kIsStartedEditing = "isStartedEditing";
inline constexpr std::string_view kTutorial = "Tutorial";
inline constexpr std::string_view kProjectBackgroundColor = "projectBackgroundColor";
inline constexpr std::string_view kShowAnimatedInfoOnce = "ShowAnimatedInfoOnce";
}  // namespace EditorDefaults

class MVDrawingViewController final : public LayerStackHost,
                                      public PhotoImportHost,
                                      public PickerPanelDelegate,
                                      public BackgroundColorPanelDelegate,
                                      public TextToolHost,
                                      public DrawingToolsHost,
                                      public ExportHost,
                                      public FirstRunGuidesHost,
                                      public EffectsScreenHost {
 public:
  static constexpr std::size_t kLevelsOfUndo = 99;
  // The largest zoom the zoom buttons reach: four screen points for every canvas point.
  static constexpr double kMaximumZoomScale = 4.0;
  static constexpr double kPanelSwitchDelay = 0.65;

  // `drawingID` names a stored project; none starts a new one.
  MVDrawingViewController(EditorServices services, std::optional<std::string> drawingID,
                          MVDrawingViewControllerDelegate& delegate);
  ~MVDrawingViewController() override;
  MVDrawingViewController(const MVDrawingViewController&) = delete;
  MVDrawingViewController& operator=(const MVDrawingViewController&) = delete;

  // --- Screen lifecycle (the presenter calls these) ---
  void viewDidLoad();
  void viewWillAppear();
  void viewDidAppear();
  void viewWillDisappear();
  const std::shared_ptr<View>& view() const { return view_; }
  ActionTable& actions() { return actions_; }
  const ActionTable& actions() const { return actions_; }
  // The window changed size: the bars, buttons and save menu take their places for the new
  // screen and the canvas is fitted again by the opening rule, keeping the project, the selection
  // and the undo history. The editor keeps its own scale: its canvas was made for it.
  void screenDidChange(const Screen& screen);
  // True once the editor has torn itself down (clearCacheTemp).
  bool isTornDown() const { return tornDown_; }

  // --- Model ---
  LayerStack& layerStack() override { return *stack_; }
  const LayerStack& layerStack() const { return *stack_; }
  UndoManager& undoManager() { return undoManager_; }
  const EditorLayout& layout() const { return layout_; }
  const Screen& screen() const override { return services_.screen; }
  Size projectSize() const { return projectSize_; }

  // --- Fields ---
  std::string drawingID;
  std::optional<std::string> drawingTitle;
  bool isNewDrawing = false;
  bool isChildViewShowing = false;
  bool isRightTabsShowing = false;
  bool disableResizeGestures = true;
  bool disableGestures = false;  // while the first-run guide is up
  bool isOnlyTap = false;
  bool zoomRepeat = false;
  bool showFirstTimeInfo = false;
  Point originalImageViewCenter;
  AffineTransform originalImageViewPinchTransform;
  AffineTransform originalImageViewTransform;
  Point viewCenterPoint;  // the middle of the canvas, taken when the editor opens
  Rect viewFrameRect;
  double minimumZoomScale = 1;
  double maximumZoomScale = kMaximumZoomScale;
  double openingZoomScale = 1;  // the zoom the editor opened with

  // --- Views ---
  std::shared_ptr<View> touchView;
  std::shared_ptr<ScrollView> projectScrollView;
  std::shared_ptr<View> layerContainerViewMain;
  std::shared_ptr<View> layerContainerView;
  std::shared_ptr<View> checkerBoardImageView;
  std::shared_ptr<View> resizingBorderView;  // over the canvas, in its coordinates
  std::shared_ptr<Button> sendBackButton, resizeOkButton, resizeDeleteButton, sendFrontButton;
  std::shared_ptr<Button> undoButton, redoButton;
  std::shared_ptr<HoldButton> zoomMinusButton, zoomPlusButton;
  std::shared_ptr<View> topBar;
  std::shared_ptr<Label> titleLabel;
  std::shared_ptr<Button> effectsButton, workspaceColorButton;
  std::shared_ptr<View> bottomToolbar;
  std::shared_ptr<Button> wallpaperTabButton, brandTabButton, vectorTabButton, textTabButton, saveTabButton;
  std::shared_ptr<View> saveMenuView;  // the text panel's place, holding the six save-menu buttons
  std::shared_ptr<PanGestureRecognizer> pan;
  std::shared_ptr<PinchGestureRecognizer> pinch;
  std::shared_ptr<RotationGestureRecognizer> rotate;

  // --- Lifecycle ---
  void initializeDrawing();
  void initializeNewDrawing();
  void loadDrawingFromID();
  void showSaveMenu();
  void saveMenuActionSave();
  void saveMenuActionExit();
  void saveMenuActionDelete();
  void deleyedSaveView();
  void delayedSaveForiPad();
  // Hides the border and writes the project folder with its flattened picture.
  Result<void> saveCurrentDrawing();
  Result<void> deleteCurrentDrawing();
  void cancelConfirmation();
  void deleteConfirmation();
  void saveCurrentDrawingXA();
  void clearCacheTemp();
  void closeAllViews();
  // True while the project holds edits that Save would write and the editor is not leaving.
  bool hasUnsavedChanges() const;
  // Before the window closes or a quick action replaces the project. With unsaved changes it asks
  // "Save", "Don't Save" or "Cancel" and answers once the user has chosen: Save runs the normal
  // save and answers Saved only when it succeeded (a failed save answers Stay, the editor still
  // open with every change). Without unsaved changes it answers Discard at once; while a save is
  // under way it answers as that save ends, without asking. Questions asked while one is showing
  // share its answer.
  void askAboutUnsavedWork(std::function<void(UnsavedWorkAnswer)> answer);

  // --- Panels and tabs ---
  void showWallpapers();
  void showbrandDesigns();
  void showEmojiPicker(const std::string& libraryName);
  void closePickers() override;
  void temporarilyDisableToolBar(double seconds);
  void placeExtraToTop(double height);
  void placeExtraToBottom();
  void updateEmojiTabImagesWithActiveTab(const std::string& tabName);

  // --- The design catalogues (editor/design_placement.cpp) ---
  // Places the picture named under "DESIGN_PATTERN_IMAGE_NAME" on the layer the reuse-or-add rule
  // gives: a wallpaper as a square covering the canvas, a brand design at its proportions, both
  // centred; the placement is undoable and closes the panels. A missing picture places nothing.
  void viewControllerWasDismissed1(bool picked) override;
  // When the editor comes on screen: the first-run guide is pending until it has been shown once,
  // and meanwhile the hint label shows.
  void downloadCovers();
  // The first-run guide; the editor's touches come back once its panel is in place.
  void showAnimatedInfoGuide();
  int firstRunGuideShows() const { return firstRunGuideShows_; }
  // The tutorial screen, the hint and the guide, when the editor was given a factory for them.
  FirstRunGuides* firstRunGuides() const { return guides_.get(); }

  // FirstRunGuidesHost
  const std::shared_ptr<View>& guidesView() const override { return view_; }
  Rect bottomToolbarFrame() const override;
  void guidePanelInPlace() override;
  void guideDidEnd() override;

  // --- The text panel (editor/text_tab.cpp) ---
  // The Text tab: opens or closes the text panel, or closes the open panel and opens it 0.65 s
  // later.
  void showEmojiTextTool();
  // The text tool, when the editor was given a factory for it.
  TextToolPanel* textTool() const { return textTool_.get(); }

  // TextToolHost
  Rect textPanelFrame() const override { return layout_.textPanelFrame(); }
  bool isTextTabOpen() const override { return stack_ && stack_->activeTabName == "Text"; }
  void hideResizeBorderKeepingEditing() override;
  void setUpResizeButtonsAndView(StickerLabelBase& label) override;

  // --- Freehand drawing (editor/drawing_tab.cpp) ---
  // The Vector tab: opens or closes the drawing panel, or closes the open panel and opens it
  // 0.65 s later.
  void showVectorDesigns();
  // The tools and the panel, when the editor was given a factory for them.
  DrawingTools* drawingTools() const { return drawingTools_.get(); }
  DrawingPanel* drawingPanel() const { return drawingPanel_.get(); }

  // DrawingToolsHost
  std::shared_ptr<View> canvasSurface() const override { return layerContainerViewMain; }
  std::shared_ptr<View> layerContainer() const override { return layerContainerView; }
  void detachCanvasGestures() override;
  bool touchWasLayerTap() const override { return isOnlyTap; }
  void forgetLayerTap() override { isOnlyTap = false; }
  void registerStrokeForUndoNextTurn(const std::shared_ptr<ImageView>& view) override;
  void strokePlacedForFirstRunGuide() override;
  void closeAllPanels() override { closeAllViews(); }
  Rect drawingPanelFrame() const override { return layout_.textPanelFrame(); }

  // --- Export and sharing (editor/export_tab.cpp) ---
  // The save menu's Share (all panels close first), AirPrint and Email.
  void saveMenuActionShare();
  void saveMenuActionAirprint();
  void saveMenuActionEmail();
  // The tools, when the editor was given a factory for them.
  ExportTools* exportTools() const { return exportTools_.get(); }
  ShareTools* shareTools() const { return shareTools_.get(); }

  // ExportHost
  ExportScreenKind exportScreenKind() const override { return ExportScreenKind::Editor; }
  Presenters presenters() override { return services_.presenters; }
  const std::shared_ptr<View>& hostView() const override { return view_; }
  Result<Image> exportSourceImage() override;
  Rect displayedSourceFrame() const override { return canvasFrameOnScreen(); }
  Size sourcePixelSize() const override { return projectSize_; }
  Point shareMenuCentre() const override;
  PopoverAnchor activitySheetAnchor() const override;
  PopoverAnchor documentMenuAnchor() const override;
  std::optional<PrintableCanvas> printableCanvas() override;

  // --- The effects screen (editor/effects_tab.cpp) ---
  // The effects button: warns when there is nothing to filter; else writes the hand-over pictures
  // and the canvas size, turns the canvas's zoom and scrolling off and shows the screen.
  void showEfxMenu();
  // The screen while it is up.
  EffectsScreen* vcor() const { return vcor_.get(); }

  // EffectsScreenHost
  UserDefaults& userDefaults() override { return services_.defaults; }
  void viewControllerWithProjectImageDismissed(const Image& picture) override;
  void viewControllerWithActiveImageDismissed(const Image& picture) override;
  void effectsScreenDidClose() override;

  // --- Layer manipulation ---
  void highlightLayerWithTap(GestureRecognizer& recognizer);
  void setUpGestures() override;
  void setUpResizingStrokeBorder() override;
  void setUpResizingStrokeBorderOnly() override;
  void updateStrokeBorder() override;
  void hideResizeBorder() override;
  void attachLayerTapRecognizer(View& view) override;
  void resizeOKButtonPressed();
  void resizeDeleteButtonPressed();
  void handlePan(PanGestureRecognizer& recognizer);
  void handlePinch(PinchGestureRecognizer& recognizer);
  void handleRotate(RotationGestureRecognizer& recognizer);
  void handleTransformGesture(GestureRecognizer& recognizer, const char* name, std::weak_ptr<View>& targetSlot,
                              AffineTransform& originalTransform,
                              const std::function<AffineTransform(const AffineTransform&)>& step,
                              const std::function<void()>& resetStep);
  void setTranslate(Point newCenter, const std::shared_ptr<View>& view, Point undoCenter) override;
  void setTransform(const AffineTransform& newTransform, const std::shared_ptr<View>& view,
                    const AffineTransform& undoTransform);
  void undoNew();
  void redoNew();
  void sendLayerFront();
  void sendLayerBack();
  // Back to drawing: the move, pinch and rotation recognisers leave the canvas.
  void switchToDrawingMode();
  bool isBorderVisible() const;

  // --- Viewport ---
  void centerScrollViewContents();
  void centerScrollViewCUSTOM(bool panelOpen);
  void centerScrollViewContentsAnimatedUP();
  void centerScrollViewContentsAnimatedDown();
  void zoomPlusAction();
  void zoomMinusAction();
  void zoomActionEnd();
  void zoomPlus();
  void zoomMinus();
  void setSelectedProjectColor(const Color& color) override;
  void setTransparentBackground() override;
  void toolSettingsAction();
  void closeToolSettings() override;
  void menuDownSwipe(SwipeGestureRecognizer& recognizer);
  void projectBackgroundColorPopUpChanger();
  // The editor's backdrop around the canvas.
  Color workspaceColor() const;
  double zoomScale() const { return projectScrollView->zoomScale(); }
  // The canvas's frame in the editor view's coordinates.
  Rect canvasFrameOnScreen() const;
  Image flattenedImage();
  void prepareCanvasForFlattening() override;

  // --- Photo import ---
  void importAction();
  PhotoImport& photoImport() { return *photoImport_; }

  // --- Drop, paste and copy (drop_and_paste.cpp) ---
  // Files dropped at `point` (screen points): each picture one layer there, in order.
  void importDroppedFiles(const std::vector<std::filesystem::path>& files, Point point);
  // The clipboard's picture, or the pictures among its files, at the canvas centre.
  void pasteImage();
  // The selected picture layer's picture onto the clipboard.
  Result<void> copySelectedLayer();

  // PhotoImportHost
  AlertPresenter& alertPresenter() override { return services_.presenters.alerts; }
  ImagePicker& imagePicker() override { return services_.presenters.imagePicker; }
  MainQueue& mainQueue() override { return services_.queue; }
  bool isTablet() const override { return layout_.isTablet(); }
  Point centreForNewPictures() const override { return viewCenterPoint; }
  bool isZoomedInBeyondOpening() const override;
  Rect visibleCanvasRect() const override;
  void showMapImport() override;
  bool startFirstRunGuideAfterPhoto() override;

  // PickerPanelDelegate
  void importPhotos() override { importAction(); }
  void setBackgroundColor() override { toolSettingsAction(); }

 private:
  // Whether a move or transform leaves a way back on the undo stack.
  enum class WayBack { Register, Skip };
  // The views one undo step moves as one. While a label is being edited: the view with the active
  // picture view (its text layer's), so a text's label and picture view never part, even when an
  // undo or redo runs with another text selected; nothing when no label shares the view's centre.
  // Otherwise the view alone.
  std::vector<std::shared_ptr<View>> undoUnitOf(const std::shared_ptr<View>& view, WayBack& wayBack) const;
  void moveViews(const std::vector<std::shared_ptr<View>>& views, Point newCenter, Point undoCenter, WayBack wayBack);
  void transformViews(const std::vector<std::shared_ptr<View>>& views, const AffineTransform& newTransform,
                      const AffineTransform& undoTransform, WayBack wayBack);
  // One two-finger manipulation, one undo step (editor/gesture_undo.cpp).
  void joinManipulation(const View& target);
  void leaveManipulation(const std::shared_ptr<View>& target);
  void placeViews(const std::vector<std::shared_ptr<View>>& views, const Placement& to, const Placement& back,
                  WayBack wayBack);
  // Building the screen.
  void buildViews();
  void buildCanvas();
  void buildBorder();
  void buildControls();
  void buildToolbar();
  void buildSaveMenu();
  void buildRecognizers();
  // After a change of screen (editor/editor_relayout.cpp).
  void relayOutControls();
  void relayOutSaveMenu();
  // `previousHeight`: the view's height before, to tell a panel on screen from one sliding away.
  void relayOutPanels(double previousHeight);
  void liftExtraButtons(double height);
  void refitCanvas();
  void zoomToOpeningFit();
  double openingMinimumZoom() const;
  void registerActions();
  void setUpViewport();
  void resetVectorBackup();

  // Deferred work that is dropped when the editor goes away.
  void later(double delay, std::function<void()> work);
  // An animation's completion that is dropped once the editor has ended (a step may still move).
  std::function<void(Finished)> whileOpen(std::function<void(Finished)> done);
  void nextTurn(std::function<void()> work);

  void leaveAfter(void (MVDrawingViewControllerDelegate::*tell)(MVDrawingViewController&), bool deleteFolder);
  void answerUnsavedWork(UnsavedWorkAnswer answer);
  // Tells those waiting on a save asked for by askAboutUnsavedWork how it ended.
  void settleSave(UnsavedWorkAnswer answer);
  void finishSave();
  void saveFailed(const Error& error);
  void dismissEditor();
  void setStartedEditing(bool on);

  void slideBorderButtons(bool in, const std::shared_ptr<Button>& pulsing);
  void showBorderButtons(bool shown);
  void updateUndoRedoButtons();
  void setButtonEnabled(Button& button, bool enabled);
  void endTextEditing();
  std::shared_ptr<View> gestureTarget(const char* handler);
  bool panStartsInsideBand(PanGestureRecognizer& recognizer) const;
  void beginManipulation(const std::shared_ptr<View>& target);
  void copyLabelGeometryToPicture(const StickerLabelBase& label);

  void zoomStep(double delta);
  void withZoomLimits(const std::function<void()>& change);
  void placeCheckerboard();
  void applyWorkspaceColor(const Color& color);
  void closeSaveMenu();
  void openSaveMenu();
  // The right-hand tabs (Text, Save): tapping the open tab closes its panel; with another panel
  // open, that one closes first and `toggle` runs again after the switch delay.
  void toggleRightTab(const char* tab, void (MVDrawingViewController::*toggle)(),
                      void (MVDrawingViewController::*open)(), void (MVDrawingViewController::*close)());
  // What every right-hand panel does as it opens (title, active tab) and as it closes.
  void markRightTabOpen(const char* tab, const char* title);
  void markRightTabClosed();
  void closeChildPanel();
  void startFirstRunGuideIfPending();
  void registerPlacementNextTurn(const std::shared_ptr<ImageView>& view);
  void buildTextTool();
  void buildExportTools();
  void buildDrawingTools();
  void openVectorPanel();
  void closeVectorPanel();
  void buildEffectsScreen();
  Result<void> writeEffectsHandOver();
  void deleteEffectsHandOver();
  void registerDropAndPasteActions();
  PictureFileImport& pictureFiles();
  void openTextPanel();
  void closeTextPanel();

  EditorServices services_;
  MVDrawingViewControllerDelegate& delegate_;
  EditorLayout layout_;
  Size projectSize_;
  std::shared_ptr<View> view_;
  std::unique_ptr<LayerStack> stack_;
  UndoManager undoManager_;
  ActionTable actions_;
  std::unique_ptr<PhotoImport> photoImport_;
  std::unique_ptr<PictureFileImport> pictureFiles_;  // made on first use
  std::unique_ptr<MVBrushSettingsViewController> childPanel_;
  std::unique_ptr<BackgroundColorPanel> toolSettingsPanel_;
  std::unique_ptr<TextToolPanel> textTool_;
  std::unique_ptr<ExportTools> exportTools_;
  std::unique_ptr<ShareTools> shareTools_;  // over exportTools_, so it goes first
  std::unique_ptr<DrawingTools> drawingTools_;
  std::unique_ptr<DrawingPanel> drawingPanel_;  // over drawingTools_, so it goes first
  std::unique_ptr<EffectsScreen> vcor_;
  std::unique_ptr<FirstRunGuides> guides_;  // on the editor's view, so it goes before the view
  KeptStickerLabelFactory keptLabels_;
  std::shared_ptr<TapGestureRecognizer> canvasTap_;
  Timer zoomTimer_;
  Point zoomButtonsHome_[4];
  // The view each running gesture acts on, chosen when it began; none ignores the gesture.
  std::weak_ptr<View> panTarget_, pinchTarget_, rotateTarget_;
  ManipulationSession manipulation_;  // the gesture the running recognisers share
  bool isEnding_ = false;  // Save, Exit or Delete is under way
  bool isLeavingUnsaved_ = false;  // saveCurrentDrawingXA has run
  bool isSaving_ = false;          // from Save until the save has ended, one way or the other
  std::vector<std::function<void(UnsavedWorkAnswer)>> waitingForAnswer_;  // the question is showing
  std::vector<std::function<void(UnsavedWorkAnswer)>> waitingForSave_;
  bool tornDown_ = false;
  int firstRunGuideShows_ = 0;
  bool dismissed_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace quorlith
