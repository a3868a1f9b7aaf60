// The export tools as the editor and the gallery carry them: the save menu's Share, AirPrint and
// Email, the gallery's share of a carousel item, and the design each screen hands the tools.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/drawings_view_controller.h"
#include "export/export_tool.h"
#include "tests/editor/editor_fixture.h"
#include "tests/support/temp_dir.h"

namespace quorlith {
namespace {

namespace fs = std::filesystem;

// The real export tool, and a share ring that only counts what it is asked.
class CountingShareTools final : public ShareTools {
 public:
  // Each share request only bumps opened and each email request only bumps mailed, so the tests
  // can see that a menu entry reached the ring; the ring offers no actions and never reports its
  // menu as showing.
  void shareDrawingTapped() override { ++opened; }
  void closeShareBubble() override {}
  bool isShareMenuShowing() const override { return false; }
  void saveMenuActionEmail() override { ++mailed; }
  std::vector<ExportToolAction> actions() override { return {}; }
  int opened = 0, mailed = 0;
};

class CountingFactory final : public ExportToolsFactory {
 public:
  // The export tools are the real ExportTool, so printing, the custom size and the flattened share
  // sheet run for real.
  std::unique_ptr<ExportTools> makeExportTools(ExportHost& host) override { return std::make_unique<ExportTool>(host); }
  std::unique_ptr<ShareTools> makeShareTools(ExportHost&, ExportTools&) override {
    auto tools = std::make_unique<CountingShareTools>();
    // Keeps a raw pointer to the ring it hands over; the caller owns it, and it stays null until a
    // screen asks for share tools, so tests read it only after open() or load().
    share = tools.get();
    return tools;
  }
  CountingShareTools* share = nullptr;
};

// Returns an empty Image unless the activity sheet is showing exactly one item and that item is an
// Image.
Image sheetPicture(const RecordingPresenters& shown) {
  const ActivityRequest* sheet = shown.activitySheet.visible();
  if (!sheet || sheet->items.size() != 1) return {};
  const Image* picture = std::get_if<Image>(&sheet->items[0]);
  return picture ? *picture : Image();
}

struct EditorExport : ::testing::Test {
  testing::EditorFixture f;
  CountingFactory factory;
  void open(Size pixels) {
    f.gallery.size = pixels;
    // The factory goes in the eighth slot, after two null services, so the editor builds its tools
    // from it.
    EditorServices services{f.queue, f.screen, f.defaults, f.presenters.presenters(), f.files, nullptr, nullptr, &factory};
    f.editor = std::make_unique<MVDrawingViewController>(services, std::nullopt, f.gallery);
    f.editor->viewDidLoad();
    f.editor->viewWillAppear();
    // One second on the virtual clock lets the editor's queued appearance work finish before any
    // action is called.
    f.queue.advance(1);
  }
  Result<void> call(const char* name) { return f.editor->actions().call(name); }
};

TEST_F(EditorExport, SaveMenuEntriesReachTheToolsAndShareClosesThePanelsFirst) {
  open({1500, 2100});
  ASSERT_TRUE(call("showSaveMenu"));
  f.queue.advance(1);
  // The Save tab must be open first, so that the empty tab name after Share shows Share closed the
  // panels.
  ASSERT_EQ(f.editor->layerStack().activeTabName, "Save");
  ASSERT_TRUE(call("saveMenuActionShare"));
  EXPECT_EQ(factory.share->opened, 1);
  EXPECT_EQ(f.editor->layerStack().activeTabName, "");
  ASSERT_TRUE(call("saveMenuActionEmail"));
  EXPECT_EQ(factory.share->mailed, 1);

  // A 600 × 600 custom size is set before AirPrint to show that the printed picture keeps the
  // project's 1500 × 2100 pixels.
  f.editor->exportTools()->setCustomSize(600, 600);
  ASSERT_TRUE(call("saveMenuActionAirprint"));
  const PrintJob* job = f.presenters.printPanel.visible();
  ASSERT_TRUE(job);
  auto printed = Image::decode(job->item);
  ASSERT_TRUE(printed);
  EXPECT_EQ(printed->pixelWidth(), 1500) << "printing ignores the custom size";
  EXPECT_EQ(printed->pixelHeight(), 2100);
}

TEST_F(EditorExport, TheFlattenedCanvasIsTheProjectInPixelsAndTheEditorStaysScrollable) {
  open({1500, 2100});
  ASSERT_TRUE(call("pngShareDrawingTapped"));
  EXPECT_EQ(sheetPicture(f.presenters).pixelWidth(), 1500);
  EXPECT_EQ(sheetPicture(f.presenters).pixelHeight(), 2100);
  // Flattening the canvas for the sheet leaves the editor's scroll view scrollable.
  EXPECT_TRUE(f.editor->projectScrollView->isScrollEnabled());
  // The dialog offers the project's pixels whatever the zoom.
  ASSERT_TRUE(call("zoomPlus"));
  f.queue.advance(1);
  // Opened after zooming in, the custom size dialog still offers the project's pixel size as its
  // placeholders.
  ASSERT_TRUE(call("customSizeAction"));
  ASSERT_TRUE(f.presenters.alerts.visible());
  EXPECT_EQ(f.presenters.alerts.visible()->textFields[0]->placeholder, "Width: 1500 pixels");
  EXPECT_EQ(f.presenters.alerts.visible()->textFields[1]->placeholder, "Height: 2100 pixels");
  EXPECT_EQ(f.editor->shareMenuCentre(), f.editor->touchView->center());
}

// A folder the gallery lists: "layers.txt" and, when given a size, a flat picture.
void makeProject(const fs::path& folder, std::optional<Size> flat) {
  fs::create_directories(folder);
  std::ofstream(folder / "layers.txt") << "layers";
  if (flat) {
    // A failed ASSERT here ends only this helper, not the calling test.
    ASSERT_TRUE(Image::filled(int(flat->width), int(flat->height), Color::white(1)).writeFile(folder / "flat.png", ImageFormat::Png));
  }
}

class NoNavigator final : public GalleryNavigator {
 public:
  void presentEditor(std::shared_ptr<MVDrawingViewController>) override {}
  void dismissEditor(MVDrawingViewController&, Animated) override {}
  View& windowTopLayer() override { return *top; }
  std::shared_ptr<View> top = std::make_shared<View>(Rect::make(0, 0, 375, 812));
};

struct GalleryExport : ::testing::Test {
  testing::TempDir dir;
  MainQueue queue{ClockKind::Virtual};
  // With scale 3, a 1500 × 2100 pixel project is 500 × 700 points.
  Screen screen = *Screen::profile("iphonex");  // scale 3
  UserDefaults defaults{dir.path() / "preferences.plist"};
  RecordingPresenters presenters{queue};
  NoNavigator navigator;
  CountingFactory factory;
  std::unique_ptr<MVDrawingsViewController> gallery;

  MVDrawingsViewController& load() {
    // The template folder is made before the gallery is built from the resources folder.
    fs::create_directories(dir.path() / "resources" / "Premade Templates");
    gallery = std::make_unique<MVDrawingsViewController>(
        GalleryServices{queue, screen, defaults, presenters.presenters(), ProjectFileSystem::standard(), {},
                        dir.path() / "drawings", dir.path() / "resources", &factory},
        navigator);
    gallery->viewDidLoad();
    gallery->viewWillAppear();
    return *gallery;
  }
};

TEST_F(GalleryExport, SwipeDownSharesTheItemsProjectAtItsSizeInPoints) {
  makeProject(dir.path() / "drawings" / "FLYER", Size{1500, 2100});
  load();
  // Index "1" is the only project made, FLYER; the displayed source frame is its flat picture's
  // size in pixels.
  ASSERT_TRUE(gallery->actions().call("carousel:setUpShare:", {"1"}));
  EXPECT_EQ(factory.share->opened, 1);
  EXPECT_EQ(gallery->displayedSourceFrame(), Rect::make(0, 0, 1500, 2100));
  gallery->exportTools().prepareShareChoice();  // as the ring does before it handles a choice
  ASSERT_TRUE(gallery->actions().call("pngShareDrawingTapped"));
  // The sheet's picture is the project in points: 1500 / 3 = 500 wide and 2100 / 3 = 700 high.
  EXPECT_EQ(sheetPicture(presenters).pixelWidth(), 500);
  EXPECT_EQ(sheetPicture(presenters).pixelHeight(), 700);
  // Only one project exists, so index "2" fails.
  EXPECT_FALSE(gallery->actions().call("carousel:setUpShare:", {"2"})) << "there is no second project";
}

TEST_F(GalleryExport, ProjectWithoutAFlatPictureSaysSoInsteadOfExporting) {
  makeProject(dir.path() / "drawings" / "BARE", std::nullopt);
  load();
  // When the catalogue leaves out a folder without flat.png, there is no item to share and the
  // test is skipped.
  if (gallery->drawings.empty()) GTEST_SKIP() << "the catalogue does not list a project without its flat picture";
  ASSERT_TRUE(gallery->actions().call("carousel:setUpShare:", {"1"}));
  ASSERT_TRUE(gallery->actions().call("shareJPGDrawingTapped"));
  EXPECT_FALSE(presenters.activitySheet.visible());
  // Instead of an activity sheet, an error HUD appears whose text mentions the missing flat
  // picture.
  ASSERT_TRUE(presenters.hud.current());
  EXPECT_EQ(presenters.hud.current()->kind, HudKind::Error);
  EXPECT_NE(presenters.hud.current()->text.find("no flat picture"), std::string::npos);
}

}  // namespace
}  // namespace quorlith
