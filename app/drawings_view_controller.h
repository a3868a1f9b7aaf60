#pragma once
// MVDrawingsViewController: the gallery, the app's home screen. It lists the stored projects
// newest first as a cover-flow carousel (Gyrandel) with a new-project tile in front, opens the
// editor on a tapped project or on a new one (a fixed size, or a custom size asked for in a
// dialog with a live preview of its proportions), deletes and shares projects the carousel asks
// about, and reacts to the editor's three results ("Project saved", or just closing it).
//
// Loading (viewDidLoad) clears "isStartedEditing", copies the premade projects once, schedules
// the orphan cleanup 4 seconds later on the main queue (keeping the open project's folder, so a
// save in progress is never touched), computes the default custom size, places the progress
// indicator on the items' centre line (again 0.7 s later, once the carousel has settled) and
// starts the background animation. Each time the gallery comes into view (viewWillAppear,
// including when the editor has gone) it lists the projects again.
//
// The gallery does not present screens itself: a GalleryNavigator (the app root) shows the
// editor full screen over it and takes it away, and gives a layer on top of the window for the
// size preview. Every rule about folders, sizes and premade projects is ProjectCatalogue's.
//
//   MVDrawingsViewController gallery(services, root);
//   gallery.viewDidLoad();  window->addSubview(gallery.view());  gallery.viewWillAppear();
//   gallery.carouselDidSelectItemAtIndex(gallery.carousel(), 0);   // the custom-size dialog

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/app_screens.h"
#include "app/gyrandel.h"
#include "core/device_check.h"
#include "core/export_tools.h"
#include "core/project_catalogue.h"
#include "core/project_file_system.h"
#include "core/project_thumbnails.h"
#include "editor/action_table.h"
#include "editor/drawing_view_controller.h"
#include "platform/defaults/user_defaults.h"
#include "platform/device/screen.h"
#include "platform/runloop/main_queue.h"
#include "platform/ui/alert.h"
#include "platform/ui/presenters.h"
#include "platform/view/image_view.h"
#include "platform/view/label.h"
#include "platform/view/view.h"

namespace quorlith {

class VectorAnimationView;

// What the gallery asks of the screen that holds it.
class GalleryNavigator {
 public:
  virtual ~GalleryNavigator() = default;
  // Shows the editor full screen over the gallery (the modal presentation).
  virtual void presentEditor(std::shared_ptr<MVDrawingViewController> editor) = 0;
  // Takes the presented editor away; once its screen has gone the gallery comes into view again.
  virtual void dismissEditor(MVDrawingViewController& editor, Animated animated) = 0;
  // A layer over everything on the window (dialogs included) that takes no touches.
  virtual View& windowTopLayer() = 0;
  // A layer over the screens and under the dialogs and the progress indicator, for the swipe
  // hint; it takes touches only where something lies on it. None: the window's root view.
  virtual View* hintLayer() { return nullptr; }
};

// What the gallery works with; the app root owns all of it.
struct GalleryServices {
  MainQueue& queue;
  Screen screen;
  UserDefaults& defaults;
  Presenters presenters;
  ProjectFileSystem& files = ProjectFileSystem::standard();
  GyrandelLinks links{};
  // The drawings folder; empty means Documents/"drawings".
  std::filesystem::path drawingsFolder{};
  // Where the pictures, animations and premade projects are; empty means Paths::resources().
  std::filesystem::path resources{};
  // Makes the export tools and the share ring; none means the export subsystem's own.
  ExportToolsFactory* exportToolsFactory = nullptr;
  // The tiles' pictures; none means the gallery's own, with its files in Paths::caches(), made on
  // workers on the steady clock and at once on the virtual clock (scripts stay deterministic).
  ProjectThumbnails* thumbnails = nullptr;
};

class MVDrawingsViewController final : public GalleryScreen,
                                       public GyrandelDataSource,
                                       public GyrandelDelegate,
                                       public MVDrawingViewControllerDelegate,
                                       public ExportHost {
 public:
  static constexpr double kItemSize = 300;
  static constexpr double kItemInset = 15;
  static constexpr int kItemPictureTag = 2;
  static constexpr int kItemAnimationTag = 3;
  static constexpr double kCleanupDelay = 4;
  static constexpr double kHudPlacementDelay = 0.7;
  static constexpr double kPreviewSlideDuration = 0.3;
  static constexpr double kPreviewResizeDuration = 0.6;
  static constexpr double kEditorScrollDuration = 0.6;
  static constexpr double kBackgroundFadeDuration = 1.3;
  static constexpr double kBackgroundAnimationSpeed = 0.4;

  MVDrawingsViewController(GalleryServices services, GalleryNavigator& navigator);
  ~MVDrawingsViewController() override;
  MVDrawingsViewController(const MVDrawingsViewController&) = delete;
  MVDrawingsViewController& operator=(const MVDrawingsViewController&) = delete;

  // --- Screen lifecycle ---
  void viewDidLoad();
  // Each time the gallery comes into view: the list is rebuilt.
  void viewWillAppear();
  const std::shared_ptr<View>& view() const { return view_; }
  Gyrandel& carousel() { return *carousel_; }
  const Gyrandel& carousel() const { return *carousel_; }
  ActionTable& actions() { return actions_; }
  const Screen& screen() const override { return services_.screen; }
  bool isLoaded() const { return loaded_; }
  // The window changed size: the gallery takes the new screen and builds its bar, carousel and
  // background again from its data, keeping the item in front (app/gallery_relayout.cpp).
  void screenDidChange(const Screen& screen);

  // --- Catalogue ---
  void populateDrawings();
  void cleanupOrphanedDrawings();
  ProjectCatalogue& catalogue() { return catalogue_; }

  // --- New projects ---
  void openNewProjectBox() override;
  void openNewProjectFlyerPortrait() override;
  void openNewProjectFlyerLandscape() override;
  void customProjectSizePicker();
  void widthTextFieldDidChangeForProject();
  void heighTextFieldDidChangeForProject();
  void changeFrameFromCustomAnimationView(int width, int height);
  void createProjectWithNewSize();
  // Shows the busy indicator and presents the editor: `sender` is the carousel item (0 or none
  // for a new project).
  void performSegue(std::optional<int> sender);

  // --- Refreshes (also reached from the app delegate) ---
  void reloadCarouselData() override;
  void setupBGAnimation() override;
  void setUpLoadingHud();
  void dismissDrawing();

  // --- GyrandelDataSource ---
  int numberOfItemsInCarousel(Gyrandel& carousel) override;
  std::shared_ptr<View> viewForItemAtIndex(Gyrandel& carousel, int index, std::shared_ptr<View> reusingView) override;
  std::shared_ptr<View> initializeCarouselView(int index);
  void populateCarouselView(View& view, int index);
  // A project tile shows a placeholder until its thumbnail arrives (app/gallery_tiles.cpp).
  ProjectThumbnails& thumbnails() { return *thumbnails_; }
  // The side in pixels of the thumbnails the tiles ask for: the picture's box at the screen scale.
  int tilePixelSide() const;

  // --- GyrandelDelegate ---
  void carouselDidSelectItemAtIndex(Gyrandel& carousel, int index) override;
  // Deletes the folder of drawings[index - 1] with the core's deleteDrawingFolder and drops it
  // from `drawings` at once, before the carousel fills the gap; a folder that could not be
  // removed stays listed.
  void carouselViewControllerDidDeleteDrawing(Gyrandel& carousel, int index) override;
  // Chooses the project at the item (the swipe down on it) and opens the share ring for it.
  void carouselSetUpShare(Gyrandel& carousel, int index) override;
  void shareTapped();

  // --- MVDrawingViewControllerDelegate ---
  Size projectSize() const override { return {double(projectWidthValue), double(projectHeightValue)}; }
  void viewControllerDidSaveDrawing(MVDrawingViewController& editor) override;
  void viewControllerDidCancelDrawing(MVDrawingViewController& editor) override;
  void viewControllerDidDeleteDrawing(MVDrawingViewController& editor) override;
  void dismissDrawingViewController(MVDrawingViewController& editor, Animated animated) override;

  // The editor this gallery opened, while it is open (null once it has torn itself down).
  MVDrawingViewController* openEditor() const;
  // What the editors told the gallery so far, oldest first (the calls' names).
  const std::vector<std::string>& editorResults() const { return editorResults_; }
  // --- Export and sharing of the project chosen by carouselSetUpShare ---
  ExportTools& exportTools() { return *exportTools_; }
  ShareTools& shareTools() { return *shareTools_; }
  // The folder of the project being shared, or empty.
  std::filesystem::path projectToShare() const;

  // ExportHost: the stored flat picture at scale 1. A project without a readable one exports
  // nothing; the export tools say so in the HUD.
  ExportScreenKind exportScreenKind() const override { return ExportScreenKind::Gallery; }
  MainQueue& mainQueue() override { return services_.queue; }
  Presenters presenters() override { return services_.presenters; }
  const std::shared_ptr<View>& hostView() const override { return view_; }
  Result<Image> exportSourceImage() override;
  Rect displayedSourceFrame() const override;
  Point shareMenuCentre() const override;
  PopoverAnchor activitySheetAnchor() const override { return {Rect{shareMenuCentre(), {1, 1}}}; }
  PopoverAnchor documentMenuAnchor() const override { return {Rect{shareMenuCentre(), {1, 1}}}; }
  void hideResizeBorder() override {}

  // --- Fields ---
  std::vector<std::filesystem::path> drawings;
  unsigned long projectWidthValue = 0;
  unsigned long projectHeightValue = 0;
  int maxProjectSize = 0;
  std::string maxProjectSizeTxt;
  int defaultProjectSizeWidth = 0;
  int defaultProjectSizeHeight = 0;
  int customWidth = 0;
  int customHeight = 0;
  double customPreviewSize = 100;
  int itemToShare = -1;
  std::shared_ptr<View> customAnimationView;  // the size preview square
  std::shared_ptr<TextField> widthTextField;
  std::shared_ptr<TextField> heightTextField;
  std::shared_ptr<VectorAnimationView> bgAnimationView;
  std::shared_ptr<View> navigationBar;
  std::shared_ptr<Label> titleLabel;

 private:
  void registerActions();
  void registerExportActions();
  void placeHudOnItems();
  // Where the size preview rests: `openingRule` is the dialog's first placement.
  Point previewRestingCenter(bool openingRule) const;
  void slidePreviewAway(bool remove);
  void openCustomSizeProject();
  std::optional<Image> resourcePicture(const std::string& name) const;
  std::filesystem::path resourcesFolder() const;
  void later(double delay, std::function<void()> work);
  void fillProjectTile(const std::shared_ptr<ImageView>& picture, const View& item, int index);
  // Tiles the carousel no longer shows stop waiting for their pictures.
  void dropRequestsOfUnloadedTiles(const View& filling);
  const Image& newProjectPicture();
  // The saved project's tile picture is made while the editor closes.
  void prepareTileOfSavedProject(const std::string& drawingID);

  GalleryServices services_;
  GalleryNavigator& navigator_;
  CurrentDeviceCheck device_;
  ProjectCatalogue catalogue_;
  std::shared_ptr<View> view_;
  std::unique_ptr<Gyrandel> carousel_;
  ActionTable actions_;
  std::unique_ptr<ExportTools> exportTools_;
  std::unique_ptr<ShareTools> shareTools_;  // over exportTools_, so it goes first
  std::weak_ptr<MVDrawingViewController> editor_;
  std::vector<std::string> editorResults_;
  bool loaded_ = false;
  std::unique_ptr<ProjectThumbnails> ownThumbnails_;
  ProjectThumbnails* thumbnails_ = nullptr;
  std::unordered_map<const View*, ThumbnailTicket> tileRequests_;  // by item view
  std::optional<Image> newProjectPicture_;
  ThumbnailTicket savedProjectRequest_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace quorlith
