/*
 * Tests the picker panel MVBrushSettingsViewController on the two design tabs: its titles, cell
 * count and size, the wallpaper title's timed cross-fade, previews decoded on later queue turns
 * near the visible cells, and what picking an item does. PanelFixture supplies a temporary
 * preferences file, a resources folder and a MainQueue that moves only when a test advances it, so
 * timers and deferred work run then. RecordingDelegate logs each delegate call in order.
 */
#include "content/picker_panel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/view/image_view.h"
#include "tests/support/temp_dir.h"

namespace quorlith {
namespace {

// Picking a picture is logged as place, and a dismissal without a pick as dismissed.
class RecordingDelegate : public PickerPanelDelegate {
 public:
  std::vector<std::string> calls;
  void importPhotos() override { calls.push_back("importPhotos"); }
  void setBackgroundColor() override { calls.push_back("setBackgroundColor"); }
  void closePickers() override { calls.push_back("closePickers"); }
  void viewControllerWasDismissed1(bool picked) override { calls.push_back(picked ? "place" : "dismissed"); }
};

struct PanelFixture {
  // defaults uses preferences.plist in the temporary folder; dir is declared before defaults, so
  // it is constructed first and its path is ready here.
  PanelFixture() : defaults(dir.path() / "preferences.plist") { std::filesystem::create_directories(resources()); }

  std::filesystem::path resources() const { return dir.path() / "resources"; }
  // Previews are read as name.jpg from the resources folder, and an 8 × 8 one is enough for
  // showsPreview.
  void preview(const std::string& name) {
    ASSERT_TRUE(Image::filled(8, 8, Color::fromRGB(0x3366CC)).writeFile(resources() / (name + ".jpg"), ImageFormat::Jpeg));
  }
  std::unique_ptr<MVBrushSettingsViewController> open(const std::string& tab, double height = 270) {
    return std::make_unique<MVBrushSettingsViewController>(tab, height, delegate, *Screen::profile("iphone6"),
                                                           PickerPanelServices{queue, defaults, resources()});
  }

  testing::TempDir dir;
  MainQueue queue;
  UserDefaults defaults;
  RecordingDelegate delegate;
};

TEST(PickerPanel, ListsTitlesAndCells) {
  PanelFixture f;
  auto walls = f.open("brandWallpaper", 270);
  auto brands = f.open("brandDesign", 220);
  EXPECT_EQ(walls->collectionView()->itemCount(), 336u);
  EXPECT_EQ(brands->collectionView()->itemCount(), 202u);
  EXPECT_EQ(walls->title(), "Ad Templates");
  EXPECT_EQ(brands->title(), "Choose Icon");
  EXPECT_EQ(walls->view()->tag(), MVBrushSettingsViewController::kViewTag);
  // Square cells: the panel height less the title bar (44) and 40.
  EXPECT_EQ(walls->collectionView()->itemSize(), (Size{186, 186}));
  EXPECT_EQ(brands->collectionView()->itemSize(), (Size{136, 136}));
  auto cell = walls->collectionView()->cellAt(5);
  ASSERT_TRUE(cell);
  EXPECT_EQ(cell->cornerRadius(), 5);
  EXPECT_EQ(cell->borderColor(), Color::fromRGB(0x6AACE2));
  EXPECT_EQ(cell->borderWidth(), 0);
}

// The wallpaper title cross-fades every 5.1 s over 2 s; the brand title stays.
TEST(PickerPanel, WallpaperTitleCrossFades) {
  PanelFixture f;
  auto walls = f.open("brandWallpaper");
  auto brands = f.open("brandDesign");
  // At 5 s the fade has not started; it starts at 5.1 s and is half way by 6.1 s.
  f.queue.advance(5.0);
  EXPECT_EQ(walls->shownTitle(), "Ad Templates");
  f.queue.advance(0.1 + 1.0);  // half way: the old title has faded out and the new one comes in
  EXPECT_EQ(walls->shownTitle(), "Tap to edit");
  f.queue.advance(1.0);
  // By 7.1 s the 2 s fade is over and the title view is fully opaque again.
  EXPECT_EQ(walls->view()->subviews().front()->alpha(), 1);
  f.queue.advance(5.1);
  EXPECT_EQ(walls->shownTitle(), "Ad Templates");
  EXPECT_EQ(brands->shownTitle(), "Choose Icon");
}

// Previews arrive on a later turn, only for cells in view (and one list-width ahead); a missing
// preview leaves a plain cell.
TEST(PickerPanel, PreviewsLoadLaterAndOnlyNearTheView) {
  PanelFixture f;
  // prew-wp_1, prew-wp_3 and prew-wp_300 are the previews of items 0, 2 and 299; item 3 has no
  // file.
  for (const char* name : {"prew-wp_1", "prew-wp_3", "prew-wp_300"}) f.preview(name);
  auto walls = f.open("brandWallpaper");
  // Nothing is decoded until the queue turns.
  EXPECT_FALSE(walls->showsPreview(0));
  f.queue.advance(0);
  EXPECT_TRUE(walls->showsPreview(0));
  EXPECT_TRUE(walls->showsPreview(2));
  EXPECT_FALSE(walls->showsPreview(3));    // no file: plain
  EXPECT_FALSE(walls->showsPreview(299));  // far out of view: not decoded
  // Scrolling brings item 299 near the view, and its preview loads on the following turn.
  walls->collectionView()->scrollToItem(299);
  f.queue.advance(0);
  EXPECT_TRUE(walls->showsPreview(299));
}

TEST(PickerPanel, PickingItems) {
  struct Case {
    const char* tab;
    std::size_t item;
    const char* call;
    const char* stored;  // under "DESIGN_PATTERN_IMAGE_NAME", "" for none
  };
  const Case cases[] = {
      {"brandWallpaper", 0, "setBackgroundColor", ""},
      {"brandWallpaper", 1, "importPhotos", ""},
      {"brandWallpaper", 2, "place", "wp_3"},
      {"brandWallpaper", 335, "place", "wp_336"},
      {"brandDesign", 0, "importPhotos", ""},
      {"brandDesign", 1, "place", "brandDesign2"},
      {"brandDesign", 201, "place", "brandDesign202"},
  };
  // A fresh fixture for each case keeps calls and stored names from carrying over.
  for (const Case& c : cases) {
    PanelFixture f;
    auto panel = f.open(c.tab);
    panel->selectItem(c.item);
    // Action items call the delegate directly; pictures store their resource name under
    // kDesignPatternImageName and report a pick.
    EXPECT_EQ(f.delegate.calls, std::vector<std::string>{c.call}) << c.tab << " " << c.item;
    EXPECT_EQ(f.defaults.findString(kDesignPatternImageName).value_or(""), c.stored) << c.tab << " " << c.item;
    EXPECT_EQ(panel->selectedPickerItemIndexPath(), c.item);
  }
  PanelFixture f;
  auto panel = f.open("brandDesign");
  panel->selectItem(202);  // past the end: nothing
  EXPECT_TRUE(f.delegate.calls.empty());
  // A swipe down asks the delegate to close the pickers.
  panel->swipeDownMenuCloseCall();
  EXPECT_EQ(f.delegate.calls, std::vector<std::string>{"closePickers"});
}

}  // namespace
}  // namespace quorlith
