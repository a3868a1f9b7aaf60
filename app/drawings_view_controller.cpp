/*
 * Runs the gallery screen. It lists stored projects through the catalogue and feeds them to the
 * carousel, where item 0 is the new-project tile and item n is the project drawings[n-1]. A tile,
 * a quick action or the custom-size dialog sets projectWidthValue/projectHeightValue and then
 * calls performSegue, which builds an editor with this controller as its delegate and hands it to
 * the navigator. The editor's save, cancel and delete calls come back here, are recorded in
 * editorResults_, and cancel and delete ask the navigator to dismiss. Deferred work goes through
 * later(), which checks the alive_ flag that the destructor clears.
 */
#include "app/drawings_view_controller.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "app/editor_subsystems.h"
#include "core/project_catalogue_sizes.h"
#include "core/project_files.h"
#include "core/project_store.h"
#include "export/export_tools_factory.h"
#include "platform/animation/vector_animation_view.h"
#include "platform/log/log.h"
#include "platform/paths/paths.h"

namespace quorlith {
namespace {

constexpr std::uint32_t kHudBackground = 0x404040;
constexpr std::uint32_t kPreviewBorder = 0x6aace2;
constexpr double kPreviewBorderWidth = 4;
constexpr double kNavigationBarHeight = 64;
constexpr double kTallNavigationBarHeight = 88;
constexpr double kTopSafeAreaInset = 44;  // phones with a sensor housing
// A stored project whose flattened picture cannot be read opens at this size: a canvas of no
// pixels would leave the editor nothing to lay out, and saving it would flatten to nothing.
constexpr Size kUnreadableProjectSize{1080, 1080};

constexpr std::string_view kCustomSizeSubtitle = "Create your new project in specific size";
constexpr std::string_view kCreateInThisSize = "Create in this Size";

// Replaces the first "%lu" with the value, e.g. "Width: %lu pixels" with 1080 gives "Width: 1080
// pixels".
std::string formatPixels(std::string_view pattern, int value) {
  std::string text(pattern);
  text.replace(text.find("%lu"), 3, std::to_string(value));
  return text;
}

// The picture fitted inside `box` without cropping, as the item views show it.
Size fitted(Size picture, double longest) {
  // A picture with no area yields a square whose sides are the longest side.
  if (picture.width <= 0 || picture.height <= 0) return {longest, longest};
  // Scales so that the longer side equals `longest`, e.g. 1080 × 1920 fitted to 100 gives 56.25 ×
  // 100.
  double scale = longest / std::max(picture.width, picture.height);
  return {picture.width * scale, picture.height * scale};
}

}  // namespace

MVDrawingsViewController::MVDrawingsViewController(GalleryServices services, GalleryNavigator& navigator)
    : services_(std::move(services)),
      navigator_(navigator),
      device_(services_.screen),
      catalogue_(services_.drawingsFolder.empty() ? ProjectCatalogue() : ProjectCatalogue(services_.drawingsFolder)),
      view_(std::make_shared<View>(services_.screen.boundsRect())) {
  view_->setName("gallery");
  view_->setBackgroundColor(Color::black());
  // An injected thumbnail service is used as given. Otherwise the controller owns one cached under
  // the caches folder, which works on the caller when the queue is virtual and on workers
  // otherwise, so thumbnails_ is never null after this.
  thumbnails_ = services_.thumbnails;
  if (!thumbnails_) {
    ThumbnailOptions options{.cacheFolder = Paths::caches() / "thumbnails",
                             .work = services_.queue.isVirtual() ? ThumbnailWork::OnCaller : ThumbnailWork::OnWorkers};
    ownThumbnails_ = std::make_unique<ProjectThumbnails>(services_.queue, std::move(options));
    thumbnails_ = ownThumbnails_.get();
  }
  // Actions exist from construction on, before the view loads. The ones that reach the carousel
  // check it for null, since it is only built in viewDidLoad.
  registerActions();
  registerExportActions();
}

MVDrawingsViewController::~MVDrawingsViewController() {
  *alive_ = false;
  // alive_ is false by now, so work queued through later() does nothing once the controller is
  // destroyed.
  shareTools_.reset();  // the tools work for this screen and take their views along
  exportTools_.reset();
  // The size preview lives in the window's top layer rather than in view_, so it has to be taken
  // out by hand.
  if (customAnimationView) customAnimationView->removeFromSuperview();
}

// The queued lambda holds only a weak pointer to alive_. The work is skipped when the flag is
// freed or when the destructor has set it to false.
void MVDrawingsViewController::later(double delay, std::function<void()> work) {
  services_.queue.runAfter(delay, [alive = std::weak_ptr<bool>(alive_), work = std::move(work)] {
    if (auto held = alive.lock(); held && *held) work();
  });
}

std::filesystem::path MVDrawingsViewController::resourcesFolder() const {
  return services_.resources.empty() ? Paths::resources() : services_.resources;
}

// A name without an extension gets ".png". A missing or undecodable file is logged and yields
// nullopt, and callers then draw without it.
std::optional<Image> MVDrawingsViewController::resourcePicture(const std::string& name) const {
  std::filesystem::path file = resourcesFolder() / name;
  if (!file.has_extension()) file += ".png";
  Result<Image> picture = Image::decodeFile(file, services_.screen.scale);
  if (!picture) {
    diagnostic("gallery: no picture " + file.string() + ": " + picture.error().message);
    return std::nullopt;
  }
  return std::move(picture).value();
}

// --- Loading ---

void MVDrawingsViewController::viewDidLoad() {
  // Guarded so that a direct call and viewWillAppear never build the views twice.
  if (loaded_) return;
  loaded_ = true;
  UserDefaults& defaults = services_.defaults;
  maxProjectSize = kMaxProjectSize;
  maxProjectSizeTxt = std::string(kMaxProjectSizeTxt);
  drawings.clear();
  defaults.setBool(EditorDefaults::kIsStartedEditing, false);
  catalogue_.copyPremadeTemplatesOnce(defaults, resourcesFolder(), services_.screen);
  // Orphan cleanup waits kCleanupDelay, runs only while the controller lives, and spares the open
  // editor's project.
  later(kCleanupDelay, [this] { cleanupOrphanedDrawings(); });
  Size defaultSize = defaultCustomProjectSize(services_.screen);
  defaultProjectSizeWidth = static_cast<int>(defaultSize.width);
  defaultProjectSizeHeight = static_cast<int>(defaultSize.height);

  const Screen& screen = services_.screen;
  // The bar is 88 points high on devices that report themselves tall and 64 otherwise.
  const double barHeight = device_.isTall() ? kTallNavigationBarHeight : kNavigationBarHeight;
  navigationBar = std::make_shared<View>(Rect::make(0, 0, screen.bounds.width, barHeight));
  navigationBar->setName("navigationBar");
  navigationBar->setBackgroundColor(Color::fromRGB(0xC62828));  // the red bar tint under the picture
  // Without tab.png the bar keeps its plain tint colour.
  if (auto tab = resourcePicture("tab.png")) {
    auto backdrop = std::make_shared<ImageView>(navigationBar->bounds());
    backdrop->setImage(*tab);
    backdrop->setContentMode(ContentMode::ScaleToFill);  // one picture across the bar, whatever its width
    navigationBar->addSubview(backdrop);
  }
  // The title fills the bar's bottom 44 points, so on the 88-point bar it starts 44 points down,
  // below the extra top space.
  titleLabel = std::make_shared<Label>(Rect::make(0, barHeight - 44, screen.bounds.width, 44), "Quorlith");
  titleLabel->setFont(Font{"Helvetica-Bold", 17});
  titleLabel->setTextColor(Color::white(1));
  titleLabel->setAlignment(LabelAlignment::Center);
  navigationBar->addSubview(titleLabel);

  // The carousel fills the screen below the bar, e.g. a 64-point bar on a 568-point-high screen
  // leaves 504 points.
  Rect carouselFrame = Rect::make(0, barHeight, screen.bounds.width, screen.bounds.height - barHeight);
  carousel_ = std::make_unique<Gyrandel>(services_.queue, screen, carouselFrame, services_.presenters,
                                         services_.defaults, services_.links);
  carousel_->setDataSource(this);
  carousel_->setDelegate(this);
  // The hint layer comes from the navigator, so the swipe hint draws over the screens but under
  // the dialogs.
  carousel_->setHintLayer(navigator_.hintLayer());
  view_->addSubview(carousel_->view());
  // The bar is added after the carousel, so it draws on top of it.
  view_->addSubview(navigationBar);
  carousel_->setUp();
  carousel_->didMoveToWindow();

  setUpLoadingHud();
  // The indicator is placed at once and placed again after kHudPlacementDelay, so it follows
  // wherever the carousel's item line is by then.
  later(kHudPlacementDelay, [this] { setUpLoadingHud(); });
  // The preview's longest side is 50 points on 568-high devices, 200 on tablets and 100 otherwise.
  customPreviewSize = device_.is568High() ? 50 : device_.isTablet() ? 200 : 100;

  customAnimationView = std::make_shared<View>(Rect::make(0, 0, customPreviewSize, customPreviewSize));
  customAnimationView->setName("sizePreview");
  customAnimationView->setBackgroundColor(Color::white(1));
  customAnimationView->setBorderWidth(kPreviewBorderWidth);
  customAnimationView->setBorderColor(Color::fromRGB(kPreviewBorder));
  // The preview stays invisible and ignores touches until the custom-size dialog slides it in.
  customAnimationView->setAlpha(0);
  customAnimationView->setUserInteractionEnabled(false);
  setupBGAnimation();
}

// Loads the view on its first appearance and relists the projects on every appearance, so saves
// and deletes made meanwhile show up.
void MVDrawingsViewController::viewWillAppear() {
  if (!loaded_) viewDidLoad();
  populateDrawings();
}

void MVDrawingsViewController::populateDrawings() {
  drawings = catalogue_.populateDrawings();
  if (carousel_) carousel_->reloadData();
}

void MVDrawingsViewController::reloadCarouselData() {
  if (carousel_) carousel_->reloadData();
}

void MVDrawingsViewController::cleanupOrphanedDrawings() {
  std::set<std::string> keep;
  // The open editor's project is kept even if the catalogue would count it as orphaned.
  if (MVDrawingViewController* editor = openEditor(); editor && !editor->drawingID.empty()) keep.insert(editor->drawingID);
  catalogue_.cleanupOrphanedDrawings(keep);
}

// An editor that has torn itself down counts as closed, even while the weak pointer can still
// reach it.
MVDrawingViewController* MVDrawingsViewController::openEditor() const {
  auto editor = editor_.lock();
  return editor && !editor->isTornDown() ? editor.get() : nullptr;
}

// Moves the indicator from the screen's centre onto the carousel's item line. The offset is that
// line's y in window coordinates minus half the screen height, e.g. a line at 500 on an 800-high
// screen gives +100. Without a carousel the offset is 0.
void MVDrawingsViewController::placeHudOnItems() {
  HudAppearance look = services_.presenters.hud.appearance();
  look.background = Color::fromRGB(kHudBackground);
  look.foreground = Color::white(1);
  // On the line the items are centred on.
  double lineOnScreen = carousel_ ? carousel_->view()->convertPointTo({0, carousel_->contentYPoint()}, nullptr).y
                                  : services_.screen.bounds.height / 2;
  look.verticalOffset = lineOnScreen - services_.screen.bounds.height / 2;
  services_.presenters.hud.setAppearance(look);
}

void MVDrawingsViewController::setUpLoadingHud() { placeHudOnItems(); }

// Each call rebuilds the background band from scratch. A previous animation is stopped and removed
// first, so repeated calls leave only one.
void MVDrawingsViewController::setupBGAnimation() {
  if (!carousel_) return;
  if (bgAnimationView) {
    bgAnimationView->stop();
    bgAnimationView->removeFromSuperview();
    bgAnimationView.reset();
  }
  const double width = services_.screen.bounds.width;
  const double height = view_->bounds().size.height;
  // Tall phones that are not tablets get a band starting at 1.2 × 44 = 52.8 points and a seventh
  // of the view's height high. Other devices get a fifth of the height from the top.
  Rect frame = device_.isTall() && !device_.isTablet()
                   ? Rect::make(0, 1.2 * kTopSafeAreaInset, width, height / 7)
                   : Rect::make(0, 0, width, height / 5);
  auto loaded = VectorAnimationView::loadFile(services_.queue, resourcesFolder() / "Loading2.json", frame);
  // A missing or broken animation file only costs the background band, and is logged.
  if (!loaded) {
    diagnostic("gallery: no background animation: " + loaded.error().message);
    return;
  }
  bgAnimationView = std::move(loaded).value();
  bgAnimationView->setName("backgroundAnimation");
  bgAnimationView->setContentScale(services_.screen.scale);
  bgAnimationView->setAnimationSpeed(kBackgroundAnimationSpeed);
  bgAnimationView->setUserInteractionEnabled(false);
  // Across the full width: a wide screen crops the band's top and bottom rather than leave gaps.
  bgAnimationView->setContentMode(ContentMode::ScaleAspectFill);
  bgAnimationView->setClipsToBounds(true);
  bgAnimationView->play(LoopMode::Loop);
  // The band starts invisible and fades in over kBackgroundFadeDuration.
  bgAnimationView->setAlpha(0);
  carousel_->insertBehindAppsButton(bgAnimationView);
  auto fading = bgAnimationView;
  fading->animate(services_.queue, AnimationTiming{kBackgroundFadeDuration}, [&] { fading->setAlpha(1); });
}

// --- Carousel data source ---

int MVDrawingsViewController::numberOfItemsInCarousel(Gyrandel&) { return static_cast<int>(drawings.size()) + 1; }

// A reused view is kept only if it carries the tagged picture that this controller builds; any
// other is replaced with a fresh item. Either way it is filled for the given index.
std::shared_ptr<View> MVDrawingsViewController::viewForItemAtIndex(Gyrandel&, int index,
                                                                  std::shared_ptr<View> reusingView) {
  std::shared_ptr<View> item = reusingView && reusingView->viewWithTag(kItemPictureTag) ? reusingView
                                                                                          : initializeCarouselView(index);
  populateCarouselView(*item, index);
  return item;
}

// Builds an item of kItemSize square, with the picture inset by kItemInset on every side and
// tagged so that filling and reuse can find it.
std::shared_ptr<View> MVDrawingsViewController::initializeCarouselView(int) {
  auto item = std::make_shared<View>(Rect::make(0, 0, kItemSize, kItemSize));
  auto picture = std::make_shared<ImageView>(
      Rect::make(kItemInset, kItemInset, kItemSize - 2 * kItemInset, kItemSize - 2 * kItemInset));
  picture->setTag(kItemPictureTag);
  picture->setContentMode(ContentMode::ScaleAspectFit);
  item->addSubview(picture);
  return item;
}

// First clears what an earlier use of the view left behind: its animation, stopped so that its
// timer ends, and the thumbnail requests tied to the view. Only then is the view filled as the
// new-project tile or as a project tile.
void MVDrawingsViewController::populateCarouselView(View& item, int index) {
  auto picture = std::dynamic_pointer_cast<ImageView>(item.viewWithTag(kItemPictureTag));
  if (!picture) return;
  if (auto old = item.viewWithTag(kItemAnimationTag)) {
    if (auto animation = std::dynamic_pointer_cast<VectorAnimationView>(old)) animation->stop();
    old->removeFromSuperview();
  }
  dropRequestsOfUnloadedTiles(item);
  tileRequests_.erase(&item);  // the view may be reused from another project's tile
  // The new-project tile has no shadow and no background, with a looping accent animation centred
  // on the picture.
  if (index == 0) {
    item.setName("newProjectTile");
    picture->setShadow(LayerShadow{});
    picture->setBackgroundColor(std::nullopt);
    picture->setImage(newProjectPicture());
    const Rect box = picture->frame();
    // The accent's side is half the picture's width, e.g. 60 for a 120-wide picture.
    const double side = box.size.width * 0.5;
    auto accent = VectorAnimationView::loadFile(
        services_.queue, resourcesFolder() / "VuiAnimation.json",
        Rect::make(box.midX() - side / 2, box.midY() - side / 2, side, side));
    if (accent) {
      (*accent)->setTag(kItemAnimationTag);
      (*accent)->setContentScale(services_.screen.scale);
      (*accent)->setUserInteractionEnabled(false);
      (*accent)->play(LoopMode::Loop);
      item.addSubview(*accent);
    } else {
      diagnostic("gallery: no new-project animation: " + accent.error().message);
    }
    return;
  }
  item.setName("projectTile");
  picture->setShadow(LayerShadow{Color::black(), Size{0, 5}, 0.3, 9});
  fillProjectTile(picture, item, index);
}

// --- Carousel delegate ---

void MVDrawingsViewController::carouselDidSelectItemAtIndex(Gyrandel&, int index) {
  // Item 0 opens the custom-size dialog instead of an editor, so a busy indicator that is showing
  // is taken down first.
  if (index == 0) {
    services_.presenters.hud.dismiss();
    customProjectSizePicker();
    return;
  }
  // An index outside 1…drawings.size() does nothing.
  if (index < 1 || index - 1 >= static_cast<int>(drawings.size())) return;
  services_.presenters.hud.show(HudMessage::busy());
  Size size = projectPixelSize(drawings[index - 1]);
  // A project whose flattened picture reports no area is logged and opened at
  // kUnreadableProjectSize.
  if (size.width <= 0 || size.height <= 0) {
    diagnostic("gallery: the flattened picture of " + drawings[index - 1].filename().string() +
               " cannot be read; opening at 1080 x 1080");
    size = kUnreadableProjectSize;
  }
  projectWidthValue = static_cast<unsigned long>(size.width);
  projectHeightValue = static_cast<unsigned long>(size.height);
  performSegue(index);
}

// Deletes the project of item `index`, which is drawings[index-1]. An index outside the list does
// nothing.
void MVDrawingsViewController::carouselViewControllerDidDeleteDrawing(Gyrandel&, int index) {
  if (index < 1 || index - 1 >= static_cast<int>(drawings.size())) return;
  const std::filesystem::path folder = drawings[index - 1];
  // Only what our own listing found, inside our own folder.
  if (folder.parent_path() != catalogue_.drawingsDirectory()) {
    diagnostic("gallery: " + folder.string() + " is not in the drawings folder; not deleted");
    return;
  }
  // The core's delete follows no links and takes our own save backup along, so the project
  // cannot come back from it at the next listing.
  if (Result<void> removed = deleteDrawingFolder(folder, services_.files); !removed)
    diagnostic("gallery: cannot delete " + folder.string() + ": " + removed.error().message);
  else
    thumbnails_->forget(folder / std::string(ProjectFile::kFlat));
  // The list says what is on disk: a project whose removal failed stays listed.
  if (!entryExists(folder / ProjectFile::kLayers)) drawings.erase(drawings.begin() + (index - 1));
}

// --- New projects ---

void MVDrawingsViewController::openNewProjectBox() {
  // Each quick action sets its fixed size and opens a new project; with no sender, no stored
  // project is picked.
  projectWidthValue = static_cast<unsigned long>(kProjectSizeBox.width);
  projectHeightValue = static_cast<unsigned long>(kProjectSizeBox.height);
  performSegue(std::nullopt);
}

void MVDrawingsViewController::openNewProjectFlyerPortrait() {
  projectWidthValue = static_cast<unsigned long>(kProjectSizeFlyerPortrait.width);
  projectHeightValue = static_cast<unsigned long>(kProjectSizeFlyerPortrait.height);
  performSegue(std::nullopt);
}

void MVDrawingsViewController::openNewProjectFlyerLandscape() {
  projectWidthValue = static_cast<unsigned long>(kProjectSizeFlyerLandscape.width);
  projectHeightValue = static_cast<unsigned long>(kProjectSizeFlyerLandscape.height);
  performSegue(std::nullopt);
}

// Opens an editor at the size already held in projectWidthValue/projectHeightValue. Only one
// editor may be open at a time: while one is open, the call is logged and dropped.
void MVDrawingsViewController::performSegue(std::optional<int> sender) {
  if (openEditor()) {
    diagnostic("gallery: an editor is open already");
    return;
  }
  // A quick action may come while the custom-size dialog is up: the gallery's dialog and its
  // preview leave with the gallery instead of staying over the editor, and so does the swipe hint.
  if (carousel_) carousel_->endSwipeInfo();
  services_.presenters.alerts.dismissAll();
  if (customAnimationView && customAnimationView->superview()) customAnimationView->removeFromSuperview();
  // Dropping the fields makes the edit handlers and openCustomSizeProject return early, since they
  // see no dialog.
  widthTextField.reset();
  heightTextField.reset();
  // The indicator goes back to the middle of the screen while the editor opens.
  HudAppearance look = services_.presenters.hud.appearance();
  look.verticalOffset = 0;
  services_.presenters.hud.setAppearance(look);
  services_.presenters.hud.show(HudMessage::busy());
  const int index = sender.value_or(0);
  std::optional<std::string> drawingID;
  // Only an index from 1 to drawings.size() picks a stored project, named by its folder, e.g.
  // sender 3 gives drawings[2]. Any other value leaves drawingID empty.
  if (index >= 1 && index - 1 < static_cast<int>(drawings.size())) drawingID = drawings[index - 1].filename().string();
  EditorServices editorServices{services_.queue, services_.screen, services_.defaults, services_.presenters,
                                services_.files};
  giveEditorTheSubsystems(editorServices);
  // An injected export factory is used in place of the process-wide one.
  editorServices.exportToolsFactory = services_.exportToolsFactory ? services_.exportToolsFactory : &exportToolsFactory();
  auto editor = std::make_shared<MVDrawingViewController>(editorServices, std::move(drawingID), *this);
  // Only a weak reference is kept and the navigator holds the editor, so openEditor returns null
  // once the editor has torn down or been released.
  editor_ = editor;
  navigator_.presentEditor(std::move(editor));
}

// --- The custom-size dialog ---

void MVDrawingsViewController::customProjectSizePicker() {
  // Both fields are rebuilt each time the dialog opens, start from the default size, and report
  // their edits to the preview.
  widthTextField = std::make_shared<TextField>(formatPixels("Width: %lu pixels", defaultProjectSizeWidth),
                                               KeyboardType::NumberPad);
  heightTextField = std::make_shared<TextField>(formatPixels("Height: %lu pixels", defaultProjectSizeHeight),
                                                KeyboardType::NumberPad);
  widthTextField->onEdit = [this](TextField&) { widthTextFieldDidChangeForProject(); };
  heightTextField->onEdit = [this](TextField&) { heighTextFieldDidChangeForProject(); };
  Alert dialog = Alert::styled(StyledAppearance{.look = StyledLook::Info}, "", std::string(kCustomSizeSubtitle),
                               {AlertButton(std::string(kCreateInThisSize), [this] { openCustomSizeProject(); }),
                                AlertButton("Cancel", ButtonStyle::Cancel, [this] { slidePreviewAway(true); })});
  dialog.textFields = {widthTextField, heightTextField};
  services_.presenters.alerts.present(std::move(dialog));

  // The preview drops in from above the screen, showing the proportions the fields would make.
  View& top = navigator_.windowTopLayer();
  top.addSubview(customAnimationView);
  // The preview starts in the screen's own shape, e.g. a 375 × 812 screen with a 100-point preview
  // gives about 46.2 × 100, and sits centred just above the top edge.
  Size shape = fitted(services_.screen.bounds, customPreviewSize);
  customAnimationView->setBounds(Rect::make(0, 0, shape.width, shape.height));
  Point rest = previewRestingCenter(true);
  customAnimationView->setCenter({rest.x, -shape.height});
  customAnimationView->setAlpha(1);
  auto preview = customAnimationView;
  preview->animate(services_.queue, AnimationTiming{kPreviewSlideDuration}, [&] { preview->setCenter(rest); });
}

// Where the preview rests, centred horizontally. It sits 35 points down on 568-high devices, at a
// third of the centre's y on tablets, and at a third minus 10 on tall phones only while opening.
// Otherwise it rests at a quarter, e.g. 101.5 for a centre at 406.
Point MVDrawingsViewController::previewRestingCenter(bool openingRule) const {
  const double centreY = view_->center().y;
  const double x = view_->center().x;
  if (device_.is568High()) return {x, 35};
  if (device_.isTablet()) return {x, centreY / 3};
  if (openingRule && device_.isTall()) return {x, centreY / 3 - 10};
  return {x, centreY / 4};
}

// Each edit clamps its field's text through limitProjectSizeField, then reshapes the preview from
// both fields' values. The height handler works the same way.
void MVDrawingsViewController::widthTextFieldDidChangeForProject() {
  if (!widthTextField || !heightTextField) return;
  widthTextField->text = limitProjectSizeField(widthTextField->text);
  changeFrameFromCustomAnimationView(projectSizeFieldValue(widthTextField->text),
                                     projectSizeFieldValue(heightTextField->text));
}

void MVDrawingsViewController::heighTextFieldDidChangeForProject() {
  if (!widthTextField || !heightTextField) return;
  heightTextField->text = limitProjectSizeField(heightTextField->text);
  changeFrameFromCustomAnimationView(projectSizeFieldValue(widthTextField->text),
                                     projectSizeFieldValue(heightTextField->text));
}

// Non-positive values fall back: with both missing the preview takes the screen's shape, and with
// one missing that side takes its default. E.g. width 2000 with no height and a default height of
// 1080 gives 100 × 54.
void MVDrawingsViewController::changeFrameFromCustomAnimationView(int width, int height) {
  if (!customAnimationView) return;
  Size shape;
  if (width <= 0 && height <= 0) {
    shape = fitted(services_.screen.bounds, customPreviewSize);
  } else {
    double w = width > 0 ? width : defaultProjectSizeWidth;
    double h = height > 0 ? height : defaultProjectSizeHeight;
    shape = fitted({w, h}, customPreviewSize);
  }
  // Resizes and recentres in one animation, using the resting rule for after the dialog has
  // opened.
  Point rest = previewRestingCenter(false);
  auto preview = customAnimationView;
  preview->animate(services_.queue, AnimationTiming{kPreviewResizeDuration}, [&] {
    preview->setBounds(Rect::make(0, 0, shape.width, shape.height));
    preview->setCenter(rest);
  });
}

void MVDrawingsViewController::openCustomSizeProject() {
  if (!widthTextField || !heightTextField) return;
  // resolveCustomProjectSize decides from the field texts and the defaults.
  // customWidth/customHeight keep what it read, even when it rejects the size.
  CustomSizeDecision decision =
      resolveCustomProjectSize(widthTextField->text, heightTextField->text,
                               {double(defaultProjectSizeWidth), double(defaultProjectSizeHeight)});
  customWidth = decision.customWidth;
  customHeight = decision.customHeight;
  // A rejected size shows a warning with a sound and sends the preview away without opening
  // anything.
  if (!decision.size) {
    StyledAppearance warning{.look = StyledLook::Warning, .iconTint = Color::white(1),
                             .soundFile = (resourcesFolder() / "right_answer.wav").string()};
    services_.presenters.alerts.present(Alert::styled(warning, "Creating Project Error",
                                                      "Please input size greater than 200 pixels", {AlertButton("Ok")}));
    slidePreviewAway(true);
    return;
  }
  projectWidthValue = static_cast<unsigned long>(decision.size->width);
  projectHeightValue = static_cast<unsigned long>(decision.size->height);
  createProjectWithNewSize();
}

// The preview slides away first. The editor opens once the slide's duration has passed, and not at
// all if the gallery is gone by then.
void MVDrawingsViewController::createProjectWithNewSize() {
  diagnostic("New Size");
  slidePreviewAway(true);
  later(kPreviewSlideDuration, [this] { performSegue(std::nullopt); });
}

// Slides the preview above the top edge. With `remove`, the preview is hidden and detached when
// the slide ends. A preview that is in no superview is left alone.
void MVDrawingsViewController::slidePreviewAway(bool remove) {
  if (!customAnimationView || !customAnimationView->superview()) return;
  auto preview = customAnimationView;
  const double above = -preview->bounds().size.height;
  preview->animate(
      services_.queue, AnimationTiming{kPreviewSlideDuration},
      [&] { preview->setCenter({preview->center().x, above}); },
      [preview, remove](Finished) {
        if (!remove) return;
        preview->setAlpha(0);
        preview->removeFromSuperview();
      });
}

// --- The editor's results ---

void MVDrawingsViewController::viewControllerDidSaveDrawing(MVDrawingViewController& editor) {
  editorResults_.push_back("viewControllerDidSaveDrawing");
  prepareTileOfSavedProject(editor.drawingID);
  // The carousel scrolls back to the start unless exactly one item view is visible, and then on to
  // item 1, while the indicator shows "Project saved" on the item line with no minimum display
  // time.
  if (carousel_ && carousel_->visibleItemViews().size() != 1) carousel_->scrollToOffset(0, kEditorScrollDuration);
  placeHudOnItems();
  HudAppearance look = services_.presenters.hud.appearance();
  look.minimumDisplayTime = 0;
  services_.presenters.hud.setAppearance(look);
  services_.presenters.hud.show(HudMessage::success("Project saved"));
  if (carousel_) carousel_->scrollToItemAtIndex(1, kEditorScrollDuration);
  setupBGAnimation();
}

// Asks the navigator to dismiss the editor with animation, takes the indicator down, puts it back
// on the item line and rebuilds the background band.
void MVDrawingsViewController::viewControllerDidCancelDrawing(MVDrawingViewController&) {
  editorResults_.push_back("viewControllerDidCancelDrawing");
  dismissDrawing();
  services_.presenters.hud.dismiss();
  placeHudOnItems();
  setupBGAnimation();
}

// Takes the same steps as a cancel, recorded under its own name.
void MVDrawingsViewController::viewControllerDidDeleteDrawing(MVDrawingViewController&) {
  editorResults_.push_back("viewControllerDidDeleteDrawing");
  dismissDrawing();
  services_.presenters.hud.dismiss();
  placeHudOnItems();
  setupBGAnimation();
}

void MVDrawingsViewController::dismissDrawing() {
  // Does nothing once no editor is held any more.
  if (auto editor = editor_.lock()) navigator_.dismissEditor(*editor, Animated::Yes);
}

// The editor's own request goes straight to the navigator, together with the editor's choice of
// animation.
void MVDrawingsViewController::dismissDrawingViewController(MVDrawingViewController& editor, Animated animated) {
  navigator_.dismissEditor(editor, animated);
}

// --- Actions by name ---

void MVDrawingsViewController::registerActions() {
  // Names the gallery's operations so that scripts can call them.
  actions_.add("openNewProjectBox", [this] { openNewProjectBox(); });
  actions_.add("openNewProjectFlyerPortrait", [this] { openNewProjectFlyerPortrait(); });
  actions_.add("openNewProjectFlyerLandscape", [this] { openNewProjectFlyerLandscape(); });
  actions_.add("customProjectSizePicker", [this] { customProjectSizePicker(); });
  actions_.add("createProjectWithNewSize", [this] { createProjectWithNewSize(); });
  actions_.add("populateDrawings", [this] { populateDrawings(); });
  actions_.add("reloadCarouselData", [this] { reloadCarouselData(); });
  actions_.add("setupBGAnimation", [this] { setupBGAnimation(); });
  actions_.add("setUpLoadingHud", [this] { setUpLoadingHud(); });
  actions_.add("cleanupOrphanedDrawings", [this] { cleanupOrphanedDrawings(); });
  actions_.add("feedbackAction", [this] {
    if (carousel_) carousel_->feedbackAction();
  });
  actions_.add("sendEmail", [this] {
    if (carousel_) carousel_->sendEmail();
  });
  actions_.add("creditAction", [this] {
    if (carousel_) carousel_->creditAction();
  });
  actions_.add("seeMoreApps", [this] {
    if (carousel_) carousel_->seeMoreApps();
  });
  actions_.add("showDeletePopUp", [this] {
    if (carousel_) carousel_->showDeletePopUp();
  });
  actions_.add("deleteEmoji", [this] {
    if (carousel_) carousel_->deleteEmoji();
  });
  actions_.add("showSwipeInfo", [this] {
    if (carousel_) carousel_->showSwipeInfo();
  });
  // The index must be an integer from 0 to drawings.size(). E.g. with 3 projects "4" is rejected,
  // since the carousel then has 4 items.
  actions_.addWithArguments("carousel:didSelectItemAtIndex:", "INDEX", [this](const ActionArgs& args) -> Result<void> {
    if (args.size() != 1) return Error{"carousel:didSelectItemAtIndex: takes one item index"};
    int index = 0;
    try {
      // std::stoi throws on text that starts with no number; the catch turns that into an error
      // result.
      index = std::stoi(args[0]);
    } catch (const std::exception&) {
      return Error{"carousel:didSelectItemAtIndex: takes an item index, not \"" + args[0] + "\""};
    }
    if (!carousel_) return Error{"the gallery has not loaded"};
    if (index < 0 || index > static_cast<int>(drawings.size()))
      return Error{"there is no item " + args[0] + " (the carousel has " + std::to_string(drawings.size() + 1) + ")"};
    carouselDidSelectItemAtIndex(*carousel_, index);
    return {};
  });
  // Scrolls with the swipe duration; a non-numeric index gives an error result.
  actions_.addWithArguments("scrollToItemAtIndex:", "INDEX", [this](const ActionArgs& args) -> Result<void> {
    if (args.size() != 1) return Error{"scrollToItemAtIndex: takes one item index"};
    if (!carousel_) return Error{"the gallery has not loaded"};
    try {
      carousel_->scrollToItemAtIndex(std::stoi(args[0]), Gyrandel::kSwipeScrollDuration);
    } catch (const std::exception&) {
      return Error{"scrollToItemAtIndex: takes an item index, not \"" + args[0] + "\""};
    }
    return {};
  });
}

}  // namespace quorlith
