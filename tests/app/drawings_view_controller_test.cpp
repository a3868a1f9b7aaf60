// The gallery on the virtual clock: loading (premade copy, listing, the delayed cleanup), the
// custom-size dialog and its preview, opening projects, deleting, and the editor's results. The
// editor itself is not started: a small navigator records what the gallery asks it to present.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "app/drawings_view_controller.h"
#include "core/project_store.h"
#include "platform/image/image.h"
#include "tests/core/stand_ins.h"
#include "tests/support/temp_dir.h"

namespace quorlith {
namespace {

namespace fs = std::filesystem;

class RecordingNavigator final : public GalleryNavigator {
 public:
  void presentEditor(std::shared_ptr<MVDrawingViewController> editor) override { presented.push_back(std::move(editor)); }
  void dismissEditor(MVDrawingViewController&, Animated) override { ++dismissals; }
  View& windowTopLayer() override { return *top; }

  std::vector<std::shared_ptr<MVDrawingViewController>> presented;
  int dismissals = 0;
  std::shared_ptr<View> top = std::make_shared<View>(Rect::make(0, 0, 375, 667));
};

// A folder the catalogue counts as a project: "layers.txt" and a flattened picture.
void makeProject(const fs::path& folder, int width, int height, fs::file_time_type when) {
  fs::create_directories(folder);
  std::ofstream(folder / "layers.txt") << "layers";
  ASSERT_TRUE(Image::filled(width, height, Color::white(1)).writeFile(folder / "flat.png", ImageFormat::Png));
  fs::last_write_time(folder / "layers.txt", when);
}

class GalleryTest : public ::testing::Test {
 protected:
  GalleryTest() {
    resources = dir.path() / "resources";
    drawingsFolder = dir.path() / "Documents" / "drawings";
    fs::create_directories(resources / "Premade Templates" / "iPhone 6");
  }

  MVDrawingsViewController& load() {
    gallery = std::make_unique<MVDrawingsViewController>(
        GalleryServices{queue, screen, defaults, presenters.presenters(), *files, {},
                        drawingsFolder, resources},
        navigator);
    gallery->viewDidLoad();
    gallery->viewWillAppear();
    return *gallery;
  }

  std::string folderName(std::size_t i) const { return gallery->drawings.at(i).filename().string(); }

  testing::TempDir dir;
  ProjectFileSystem* files = &ProjectFileSystem::standard();
  fs::path resources;
  fs::path drawingsFolder;
  MainQueue queue{ClockKind::Virtual};
  ScopedMainQueue installed{queue};
  Screen screen = *Screen::profile("iphone6");
  UserDefaults defaults{dir.path() / "preferences.plist"};
  RecordingPresenters presenters{queue};
  RecordingNavigator navigator;
  std::unique_ptr<MVDrawingsViewController> gallery;
};

TEST_F(GalleryTest, LoadingCopiesPremadeOnceListsNewestFirstAndClearsBrokenFoldersFourSecondsLater) {
  const auto now = fs::file_time_type::clock::now();
  makeProject(resources / "Premade Templates" / "iPhone 6" / "PREMADE", 816, 1056, now - std::chrono::hours(48));
  makeProject(drawingsFolder / "OLDER", 1080, 1080, now - std::chrono::seconds(2));
  makeProject(drawingsFolder / "NEWER", 1056, 816, now - std::chrono::seconds(1));
  fs::create_directories(drawingsFolder / "BROKEN");
  std::ofstream(drawingsFolder / "BROKEN" / "picture.png") << "no layers here";
  defaults.setBool("isStartedEditing", true);

  MVDrawingsViewController& shown = load();
  EXPECT_FALSE(defaults.boolForKey("isStartedEditing"));
  ASSERT_EQ(shown.drawings.size(), 3u);
  EXPECT_EQ(folderName(0), "NEWER");
  EXPECT_EQ(folderName(1), "OLDER");
  EXPECT_EQ(folderName(2), "PREMADE");
  EXPECT_EQ(shown.numberOfItemsInCarousel(shown.carousel()), 4);

  queue.advance(3.9);
  EXPECT_TRUE(fs::exists(drawingsFolder / "BROKEN"));
  queue.advance(0.2);
  EXPECT_FALSE(fs::exists(drawingsFolder / "BROKEN"));
  EXPECT_TRUE(fs::exists(drawingsFolder / "NEWER"));

  // A second launch copies nothing, even after the user deleted the premade project.
  fs::remove_all(drawingsFolder / "PREMADE");
  load();
  EXPECT_EQ(gallery->drawings.size(), 2u);
}

TEST_F(GalleryTest, CustomSizeDialogLimitsFieldsAndCreatesOnlySizesFromTwoHundredPixels) {
  struct Case {
    const char* width;
    const char* height;
    const char* widthShown;  // the field after the editing rule
    std::optional<Size> opened;
  };
  // The iphone6 profile: 375 × 667 points at scale 2, less the 44-point bar.
  const Size byDefault{750, 1246};
  const Case cases[] = {
      {"", "", "", byDefault},
      {"3499", "0", "3499", Size{3499, 1246}},
      {"99999", "200", "3500", Size{3500, 200}},
      {"4000", "", "3500", Size{3500, 1246}},
      {"150", "", "150", std::nullopt},
      {"12a", "", "", byDefault},  // digits only: a letter is refused as typed
      {"800", "199", "800", std::nullopt},
  };
  load();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.width) + " x " + c.height);
    navigator.presented.clear();
    gallery->customProjectSizePicker();
    const Alert* dialog = presenters.alerts.visible();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->title, "");
    EXPECT_EQ(dialog->message, "Create your new project in specific size");
    ASSERT_EQ(dialog->textFields.size(), 2u);
    EXPECT_EQ(dialog->textFields[0]->placeholder, "Width: 750 pixels");
    EXPECT_EQ(dialog->textFields[1]->placeholder, "Height: 1246 pixels");
    if (*c.width) {
      ASSERT_TRUE(presenters.alerts.typeText(0, c.width));
    }
    if (*c.height) {
      ASSERT_TRUE(presenters.alerts.typeText(1, c.height));
    }
    EXPECT_EQ(presenters.alerts.visible()->textFields[0]->text, c.widthShown);
    ASSERT_TRUE(presenters.alerts.press("Create in this Size"));
    queue.advance(0.35);
    if (c.opened) {
      ASSERT_EQ(navigator.presented.size(), 1u);
      EXPECT_EQ(gallery->projectSize(), *c.opened);
      EXPECT_EQ(presenters.alerts.visible(), nullptr);
    } else {
      EXPECT_TRUE(navigator.presented.empty());
      ASSERT_NE(presenters.alerts.visible(), nullptr);
      EXPECT_EQ(presenters.alerts.visible()->title, "Creating Project Error");
      EXPECT_EQ(presenters.alerts.visible()->message, "Please input size greater than 200 pixels");
      EXPECT_NE(presenters.alerts.visible()->appearance.soundFile.find("right_answer.wav"), std::string::npos);
      ASSERT_TRUE(presenters.alerts.press("Ok"));
    }
    EXPECT_EQ(gallery->customAnimationView->superview(), nullptr) << "the preview slid away";
  }
}

// A quick action can arrive while the custom-size dialog is open: the new project opens and takes
// the gallery's dialog and size preview away with it, rather than leaving them over the editor.
TEST_F(GalleryTest, OpeningANewProjectClearsTheCustomSizeDialogAndPreview) {
  load();
  gallery->customProjectSizePicker();
  ASSERT_TRUE(presenters.alerts.typeText(0, "1200"));
  queue.advance(0.7);
  ASSERT_NE(gallery->customAnimationView->superview(), nullptr);

  gallery->openNewProjectFlyerPortrait();
  ASSERT_EQ(navigator.presented.size(), 1u);
  EXPECT_EQ(gallery->projectSize(), (Size{816, 1056}));
  EXPECT_EQ(presenters.alerts.visible(), nullptr);
  EXPECT_EQ(gallery->customAnimationView->superview(), nullptr);
}

TEST_F(GalleryTest, SizePreviewKeepsTheTypedProportionsInsideItsSquare) {
  load();
  gallery->customProjectSizePicker();
  queue.advance(0.3);
  ASSERT_NE(gallery->customAnimationView->superview(), nullptr);
  EXPECT_EQ(gallery->customAnimationView->center(), (Point{187.5, 333.5 / 4}));
  ASSERT_TRUE(presenters.alerts.typeText(0, "2000"));
  ASSERT_TRUE(presenters.alerts.typeText(1, "1000"));
  queue.advance(0.6);
  EXPECT_EQ(gallery->customAnimationView->bounds().size, (Size{100, 50}));
  ASSERT_TRUE(presenters.alerts.typeText(0, ""));  // the default width stands in: 750 × 1000
  queue.advance(0.6);
  EXPECT_EQ(gallery->customAnimationView->bounds().size, (Size{75, 100}));
  ASSERT_TRUE(presenters.alerts.press("Cancel"));
  queue.advance(0.3);
  EXPECT_EQ(gallery->customAnimationView->superview(), nullptr);
}

TEST_F(GalleryTest, SizePreviewSquareAndWhereItDropsInDependOnTheDevice) {
  struct Case {
    const char* device;
    double square;  // customPreviewSize
    double y;       // where the dialog's preview comes to rest
  };
  const Case cases[] = {
      {"iphone5", 50, 35},
      {"iphone6", 100, 333.5 / 4},
      {"iphonex", 100, 406.0 / 3 - 10},
      {"ipad", 200, 512.0 / 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.device);
    screen = *Screen::profile(c.device);
    navigator.top = std::make_shared<View>(screen.boundsRect());
    load();
    EXPECT_EQ(gallery->customPreviewSize, c.square);
    gallery->customProjectSizePicker();
    queue.advance(0.3);
    EXPECT_NEAR(gallery->customAnimationView->center().y, c.y, 1e-9);
    EXPECT_NEAR(gallery->customAnimationView->center().x, screen.bounds.width / 2, 1e-9);
    EXPECT_DOUBLE_EQ(std::max(gallery->customAnimationView->bounds().size.width,
                              gallery->customAnimationView->bounds().size.height),
                     c.square);
    ASSERT_TRUE(presenters.alerts.press("Cancel"));
  }
}

TEST_F(GalleryTest, OpeningAProjectTakesItsSizeFromTheFlattenedPicture) {
  const auto now = fs::file_time_type::clock::now();
  makeProject(drawingsFolder / "A", 816, 1056, now);
  load();
  gallery->carouselDidSelectItemAtIndex(gallery->carousel(), 1);
  ASSERT_EQ(navigator.presented.size(), 1u);
  EXPECT_EQ(navigator.presented[0]->drawingID, "A");
  EXPECT_EQ(gallery->projectSize(), (Size{816, 1056}));
  ASSERT_TRUE(presenters.hud.current());
  EXPECT_EQ(presenters.hud.current()->kind, HudKind::Busy);

  // A project whose flattened picture is gone opens at 1080 × 1080 rather than on a canvas of
  // no pixels, which the editor could not lay out.
  navigator.presented.clear();
  fs::remove(drawingsFolder / "A" / "flat.png");
  gallery->carouselDidSelectItemAtIndex(gallery->carousel(), 1);
  ASSERT_EQ(navigator.presented.size(), 1u);
  EXPECT_EQ(gallery->projectSize(), (Size{1080, 1080}));

  // The fixed sizes open new projects.
  navigator.presented.clear();
  gallery->openNewProjectFlyerLandscape();
  ASSERT_EQ(navigator.presented.size(), 1u);
  EXPECT_EQ(gallery->projectSize(), (Size{1056, 816}));
}

TEST_F(GalleryTest, ConfirmedDeleteRemovesTheFolderAndTheEntry) {
  const auto now = fs::file_time_type::clock::now();
  makeProject(drawingsFolder / "KEEP", 1080, 1080, now - std::chrono::seconds(1));
  makeProject(drawingsFolder / "GONE", 1080, 1080, now);
  load();
  ASSERT_EQ(folderName(0), "GONE");
  gallery->carouselViewControllerDidDeleteDrawing(gallery->carousel(), 1);
  EXPECT_FALSE(fs::exists(drawingsFolder / "GONE"));
  ASSERT_EQ(gallery->drawings.size(), 1u);
  EXPECT_EQ(folderName(0), "KEEP");
  // Out-of-range items (the new-project tile, past the end) delete nothing.
  gallery->carouselViewControllerDidDeleteDrawing(gallery->carousel(), 0);
  gallery->carouselViewControllerDidDeleteDrawing(gallery->carousel(), 5);
  EXPECT_TRUE(fs::exists(drawingsFolder / "KEEP"));
}

// File systems that fail removals: of "_bak" folders only (a save that could not clear its
// backup), or of everything.
class FailingRemovals final : public ProjectFileSystem {
 public:
  enum class Of { Backups, Everything };
  explicit FailingRemovals(Of what) : what_(what) {}
  Result<void> removeTree(const fs::path& entry) override {
    if (what_ == Of::Everything || entry.filename().string().ends_with("_bak")) return Error{"busy"};
    return ProjectFileSystem::removeTree(entry);
  }

 private:
  Of what_;
};

// The gallery deletes through the core: the leftover backup of the project's own save goes with
// it (else the next listing would restore the deleted project from it), and a link inside the
// folder goes as a link, leaving what it points to alone.
TEST_F(GalleryTest, DeletingAProjectTakesItsSaveBackupAndFollowsNoLinks) {
  const fs::path folder = drawingsFolder / "SAVED";
  const fs::path outside = dir.path() / "outside";
  fs::create_directories(outside);
  std::ofstream(outside / "keep.txt") << "not the gallery's";
  testing::CanvasFixture canvas;
  canvas.stack.addNewLayer();
  canvas.stack.activeImageView()->setImage(Image::filled(20, 20, Color::black()));
  ASSERT_TRUE(saveDrawingToDirectory(canvas.stack, folder, FlatCopy::Yes, std::nullopt));
  load();
  ASSERT_EQ(gallery->drawings.size(), 1u);
  // Saved again while the gallery shows it, and the previous version could not be cleared away.
  FailingRemovals keepsBackups(FailingRemovals::Of::Backups);
  ASSERT_TRUE(saveDrawingToDirectory(canvas.stack, folder, FlatCopy::Yes, std::nullopt, keepsBackups));
  ASSERT_TRUE(fs::exists(drawingsFolder / "SAVED_bak"));
  fs::create_directory_symlink(outside, folder / "linked");

  gallery->carouselViewControllerDidDeleteDrawing(gallery->carousel(), 1);
  EXPECT_TRUE(gallery->drawings.empty());
  EXPECT_FALSE(fs::exists(folder));
  EXPECT_FALSE(fs::exists(drawingsFolder / "SAVED_bak"));
  EXPECT_TRUE(fs::exists(outside / "keep.txt"));
  gallery->populateDrawings();
  EXPECT_TRUE(gallery->drawings.empty()) << "the deleted project came back";
}

// A folder that cannot be removed stays listed, and its tile stays with it.
TEST_F(GalleryTest, AProjectThatCannotBeRemovedStaysListedWithItsTile) {
  const auto now = fs::file_time_type::clock::now();
  makeProject(drawingsFolder / "STUCK", 400, 300, now);
  makeProject(drawingsFolder / "OTHER", 410, 300, now - std::chrono::seconds(1));
  FailingRemovals failing(FailingRemovals::Of::Everything);
  files = &failing;
  defaults.setBool(Gyrandel::kShowSwipeInfoOnce, true);
  load();
  queue.advance(5);
  gallery->carousel().scrollToItemAtIndex(1, 0);
  gallery->carousel().deleteEmoji();
  queue.advance(1);
  EXPECT_TRUE(fs::exists(drawingsFolder / "STUCK"));
  ASSERT_EQ(gallery->drawings.size(), 2u);
  EXPECT_EQ(folderName(0), "STUCK");
  EXPECT_EQ(gallery->carousel().numberOfItems(), 3);
}

// Seven projects, more than the carousel loads at once around item 3. Each delete is swiped on
// item 3; afterwards every loaded tile must show the project its item opens (drawings[i - 1]),
// and the folder gone must be the one whose tile was swiped. Flattened pictures of different
// widths tell the projects apart.
TEST_F(GalleryTest, EveryTileShowsTheProjectItsItemDeletesAfterEachDelete) {
  const auto now = fs::file_time_type::clock::now();
  for (int k = 0; k < 7; ++k)
    makeProject(drawingsFolder / ("P" + std::to_string(k)), 400 + 10 * k, 300, now - std::chrono::seconds(k));
  defaults.setBool(Gyrandel::kShowSwipeInfoOnce, true);
  load();
  queue.advance(5);  // the first-appearance slide and the cleanup are over
  Gyrandel& carousel = gallery->carousel();
  auto shownWidth = [&](int item) {
    auto picture = std::dynamic_pointer_cast<ImageView>(
        carousel.itemViewAtIndex(item)->viewWithTag(MVDrawingsViewController::kItemPictureTag));
    return picture ? picture->image().pixelWidth() : -1;
  };
  auto flatWidth = [](const fs::path& project) {
    auto probed = Image::probeFile(project / "flat.png");
    return probed ? probed->width : -1;
  };

  for (int round = 0; round < 4; ++round) {
    SCOPED_TRACE("delete " + std::to_string(round + 1));
    carousel.scrollToItemAtIndex(3, 0);
    ASSERT_GT(carousel.indexesForVisibleItems().back(), 3) << "items past the swiped one are loaded";
    const int swipedWidth = shownWidth(3);
    const fs::path swiped = gallery->drawings.at(2);
    ASSERT_EQ(swipedWidth, flatWidth(swiped));

    carousel.carouselSwipewipeHandlerDelete(carousel.itemFrameOnScreen(3)->center());
    queue.advance(0.6);
    carousel.showDeletePopUp();
    ASSERT_TRUE(presenters.alerts.press("Delete"));
    queue.advance(1);

    EXPECT_FALSE(fs::exists(swiped)) << "the swiped project is the one deleted";
    EXPECT_EQ(std::count(gallery->drawings.begin(), gallery->drawings.end(), swiped), 0);
    EXPECT_EQ(carousel.numberOfItems(), static_cast<int>(gallery->drawings.size()) + 1);
    for (int item : carousel.indexesForVisibleItems()) {
      if (item == 0) continue;
      SCOPED_TRACE("item " + std::to_string(item));
      ASSERT_LE(item, static_cast<int>(gallery->drawings.size()));
      EXPECT_EQ(shownWidth(item), flatWidth(gallery->drawings[item - 1]));
    }
  }
  EXPECT_EQ(gallery->drawings.size(), 3u);
}

TEST_F(GalleryTest, EditorResultsShowProjectSavedOrJustCloseTheEditor) {
  load();
  gallery->openNewProjectBox();
  ASSERT_EQ(navigator.presented.size(), 1u);
  MVDrawingViewController& editor = *navigator.presented[0];

  gallery->viewControllerDidSaveDrawing(editor);
  ASSERT_TRUE(presenters.hud.current());
  EXPECT_EQ(presenters.hud.current()->kind, HudKind::Success);
  EXPECT_EQ(presenters.hud.current()->text, "Project saved");
  EXPECT_EQ(navigator.dismissals, 0) << "a saved editor closes itself";

  gallery->viewControllerDidCancelDrawing(editor);
  EXPECT_EQ(navigator.dismissals, 1);
  EXPECT_FALSE(presenters.hud.current());
  EXPECT_EQ(gallery->editorResults(),
            (std::vector<std::string>{"viewControllerDidSaveDrawing", "viewControllerDidCancelDrawing"}));
}

}  // namespace
}  // namespace quorlith
