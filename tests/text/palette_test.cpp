/*
 * Tests check the 256-entry material palette, the PaletteStrip that shows it, and the editor's
 * colour-control setup helpers. The palette tests compare sample entries, and compare every entry
 * when a shared tab-separated table is present. StripFixture attaches a strip to a screen-wide
 * root and installs a RecordingDelegate before each strip test. It also sets the ring colour,
 * border width and spacing. Each strip test then reads three things: the delegate's recorded
 * picks, which cells carry a border, and the collection view's content offset. The last test
 * checks per-device strip heights and stepper sizes, and checks that configureEditorStrip selects
 * the first cell.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/gestures/gesture_router.h"
#include "platform/gestures/touch_injector.h"
#include "platform/render/renderer.h"
#include "platform/device/screen.h"
#include "text/palette_colors.h"
#include "text/palette_controls_setup.h"
#include "text/palette_strip.h"

namespace quorlith {
namespace {

TEST(MaterialPalette, HoldsTheGroupsInStripOrder) {
  const std::vector<Color> palette = materialPalette();
  // Every later index lookup relies on exactly 256 entries, so a size mismatch stops the test here
  // instead of reading past the end.
  ASSERT_EQ(palette.size(), 256u);
  struct Entry {
    std::size_t index;
    std::uint32_t rgb;
    const char* what;
  };
  // The samples sit on group boundaries: 9 and 10 end one group and start the next, 20 and 21 are
  // the lone black and white entries, and 32 to 35 are the red accent shades at the end of the red
  // run.
  const Entry entries[] = {
      {0, 0xFAFAFA, "grey 50"},           {9, 0x212121, "grey 900"},        {10, 0xECEFF1, "blue grey 50"},
      {20, 0x000000, "black"},            {21, 0xFFFFFF, "white"},          {22, 0xFFEBEE, "red 50"},
      {32, 0xFF8A80, "red A100"},         {35, 0xD50000, "red A700"},       {36, 0xFCE4EC, "pink 50"},
      {245, 0xDD2C00, "deep orange A700"}, {246, 0xEFEBE9, "brown 50"},     {255, 0x3E2723, "brown 900"},
  };
  // The streamed index and name identify which sample failed.
  for (const Entry& e : entries) EXPECT_EQ(palette[e.index], Color::fromRGB(e.rgb)) << e.index << " " << e.what;
  std::size_t total = 0;
  // Summing the group sizes in strip order must give the full 256, so the groups together cover
  // the palette exactly.
  for (PaletteGroupName group : PaletteGroup::stripOrder()) total += PaletteGroup::colors(group).size();
  EXPECT_EQ(total, 256u);
  EXPECT_EQ(PaletteColor::color(PaletteHue::Indigo, PaletteShade::S500), Color::fromRGB(0x3F51B5));
  // Brown has no A100 shade here, so asking for that pair throws instead of returning a colour.
  EXPECT_THROW(PaletteColor::color(PaletteHue::Brown, PaletteShade::A100), std::invalid_argument);
}

// Every entry against the published table, where the repository's shared folder has it.
TEST(MaterialPalette, MatchesThePublishedTable) {
  // The table is looked up beside the shared fixtures folder, in its parent's palettes folder.
  std::filesystem::path table =
      std::filesystem::path(QUORLITH_SHARED_FIXTURES_DIR) / ".." / "palettes" / "material-2014.tsv";
  std::ifstream file(table);
  // A missing table skips the test rather than failing it.
  if (!file) GTEST_SKIP() << "no " << table;
  const std::vector<Color> palette = materialPalette();
  std::size_t rows = 0;
  for (std::string line; std::getline(file, line);) {
    std::vector<std::string> f;
    std::stringstream fields(line);
    for (std::string cell; std::getline(fields, cell, '\t');) f.push_back(cell);
    // Rows with fewer than four tab-separated fields, or whose first field doesn't start with a
    // digit, are skipped; this drops headers and blank lines. Field 0 is the index, fields 1 and 2
    // are only streamed on failure, and field 3 holds the hex value.
    if (f.size() < 4 || f[0].empty() || !std::isdigit(static_cast<unsigned char>(f[0][0]))) continue;
    const auto index = std::stoul(f[0]);
    ASSERT_LT(index, palette.size());
    // stoul with base 16 parses field 3 as hex before converting it to a Color.
    EXPECT_EQ(palette[index], Color::fromRGB(static_cast<std::uint32_t>(std::stoul(f[3], nullptr, 16))))
        << index << " " << f[1] << " " << f[2];
    ++rows;
  }
  // Requiring exactly 256 data rows makes a truncated table fail as well as a wrong entry.
  EXPECT_EQ(rows, 256u);
}

// kRing is the selection ring colour, checked both as a cell's border colour and as rendered
// pixels.
const Color kRing = Color::fromRGB(0x545454);

// Rendered colours come back through 8-bit channels.
::testing::AssertionResult near(const Color& shown, const Color& expected) {
  // Each channel may differ by up to 1.5 of a 255 step, which absorbs 8-bit rounding. For example,
  // an expected 0.5 passes when read back as either 127/255 or 128/255.
  auto off = [](double a, double b) { return std::abs(a - b) > 1.5 / 255; };
  if (off(shown.red, expected.red) || off(shown.green, expected.green) || off(shown.blue, expected.blue) ||
      off(shown.alpha, expected.alpha)) {
    return ::testing::AssertionFailure() << "shown " << shown.red << "," << shown.green << "," << shown.blue << ","
                                         << shown.alpha;
  }
  return ::testing::AssertionSuccess();
}

// Pick records one delegate callback. The defaulted equality lets whole vectors of picks be
// compared in one assertion.
struct Pick {
  std::size_t index;
  Color color;
  friend bool operator==(const Pick&, const Pick&) = default;
};

class RecordingDelegate : public PaletteStripDelegate {
 public:
  void didSelectColorAtIndex(PaletteStrip&, std::size_t index, const Color& color) override {
    // Callbacks are appended in order, so tests can tell which operations notify the delegate by
    // counting entries.
    picks.push_back({index, color});
  }
  std::vector<Pick> picks;
};

class FixedColors : public PaletteStripDataSource {
 public:
  // list is returned by value, so a test changes the strip's colours by editing list and then
  // setting the source again.
  std::vector<Color> colors(PaletteStrip&) override { return list; }
  std::vector<Color> list;
};

// A 375 × 60 strip configured as the editor does, in a screen-sized root.
struct StripFixture : ::testing::Test {
  MainQueue queue;
  std::shared_ptr<View> root = std::make_shared<View>(Rect::make(0, 0, 375, 100));
  std::shared_ptr<PaletteStrip> strip = PaletteStrip::make(Rect::make(0, 20, 375, 60), queue);
  RecordingDelegate delegate;

  // The ring colour, 4-point border and 5-point spacing match the values checked in the editor
  // setup test.
  void SetUp() override {
    root->addSubview(strip);
    strip->setDelegate(&delegate);
    strip->setSelectionColor(kRing);
    strip->setSelectedBorderWidth(4);
    strip->setCellSpacing(5);
  }
  // A cell counts as selected when its border width is positive. Indices come back ascending, so
  // an empty result means no cell is ringed.
  std::vector<std::size_t> ringedCells() {
    std::vector<std::size_t> ringed;
    for (std::size_t i = 0; i < strip->colors().size(); ++i) {
      if (strip->cellAt(i)->borderWidth() > 0) ringed.push_back(i);
    }
    return ringed;
  }
};

TEST_F(StripFixture, LaysOutRoundCellsOfTheStripHeight) {
  ASSERT_EQ(strip->collectionView()->itemCount(), 256u);
  auto cell = strip->cellAt(0);
  // Cells are as wide as the 60-point strip is tall.
  EXPECT_EQ(cell->bounds().size, (Size{60, 59}));
  // A radius of half the 60-point width makes each cell round.
  EXPECT_EQ(cell->cornerRadius(), 30);
  EXPECT_TRUE(cell->clipsToBounds());
  EXPECT_EQ(cell->backgroundColor(), Color::fromRGB(0xFAFAFA));
  // Cell 1 starts at 75: a 10-point leading inset, plus cell 0's 60 points, plus 5 points of
  // spacing.
  EXPECT_EQ(strip->collectionView()->cellFrame(1).minX(), 10 + 60 + 5);
  EXPECT_EQ(strip->collectionView()->frame(), strip->bounds());
  EXPECT_TRUE(ringedCells().empty());
}

TEST_F(StripFixture, ProgrammaticSelectionTellsTheDelegateAndRingsTheCell) {
  strip->selectCellAtIndex(5);
  EXPECT_EQ(delegate.picks, (std::vector<Pick>{{5, Color::fromRGB(0x9E9E9E)}}));
  EXPECT_EQ(strip->selectedIndex(), 5u);
  EXPECT_EQ(ringedCells(), (std::vector<std::size_t>{5}));
  EXPECT_EQ(strip->cellAt(5)->borderWidth(), 4);
  EXPECT_EQ(strip->cellAt(5)->borderColor(), kRing);
  // Cell 5 is scrolled to the middle of the strip.
  const Rect cell = strip->collectionView()->cellFrame(5);
  // Selection centres the cell in the 375-point strip. Cell 5 starts at 10 + 5 × 65 = 335, so its
  // midX is 365 and the offset is 365 − 187.5 = 177.5.
  EXPECT_DOUBLE_EQ(strip->collectionView()->contentOffset().x, cell.midX() - 375.0 / 2);

  // -1 clears the selection without notifying the delegate and scrolls back to offset 0.
  strip->selectCellAtIndex(-1);
  EXPECT_EQ(delegate.picks.size(), 1u) << "clearing the selection tells nobody";
  EXPECT_FALSE(strip->selectedIndex());
  EXPECT_TRUE(ringedCells().empty());
  EXPECT_EQ(strip->collectionView()->contentOffset().x, 0);

  // Past either end nothing changes.
  strip->selectCellAtIndex(7);
  // 256 is one past the last index and -2 is below the clearing value -1. Both are ignored, so
  // only the pick for 7 is recorded.
  strip->selectCellAtIndex(256);
  strip->selectCellAtIndex(-2);
  EXPECT_EQ(strip->selectedIndex(), 7u);
  EXPECT_EQ(delegate.picks.size(), 2u);
}

TEST_F(StripFixture, ATapPicksTheCellUnderTheFinger) {
  GestureRouter router(queue, root);
  TouchInjector fingers(router);
  strip->selectCellAtIndex(0);
  // Cell 2 spans 10 + 2 × 65 = 140 to 200 along the strip.
  fingers.tap({170, 50});
  EXPECT_EQ(delegate.picks.back(), (Pick{2, Color::fromRGB(0xEEEEEE)}));
  EXPECT_EQ(strip->selectedIndex(), 2u);
  EXPECT_EQ(ringedCells(), (std::vector<std::size_t>{2}));
  // A drag scrolls instead of picking.
  fingers.drag({300, 50}, {100, 50});
  EXPECT_EQ(delegate.picks.size(), 2u);
  EXPECT_GT(strip->collectionView()->contentOffset().x, 0);
}

TEST_F(StripFixture, ADataSourceReplacesTheColoursEachTimeItIsSet) {
  FixedColors source;
  source.list = {Color::fromRGB(0xFF0000), Color::fromRGB(0x00FF00), Color::fromRGB(0x0000FF)};
  // Index 200 is valid in the 256-colour palette but not in the 3-colour source, so setting the
  // source clears it.
  strip->selectCellAtIndex(200);
  strip->setDataSource(&source);
  EXPECT_EQ(strip->colors(), source.list);
  EXPECT_EQ(strip->collectionView()->itemCount(), 3u);
  EXPECT_FALSE(strip->selectedIndex()) << "the old selection is past the new end";
  source.list.pop_back();
  // Setting the same source again re-reads list, which now has two colours.
  strip->setDataSource(&source);
  EXPECT_EQ(strip->colors().size(), 2u);
  strip->selectCellAtIndex(1);
  EXPECT_EQ(delegate.picks.back(), (Pick{1, Color::fromRGB(0x00FF00)}));
}

TEST_F(StripFixture, TheDelegateMaySizeTheCells) {
  // Returning a size from sizeForCellAtIndex overrides the default 60 × 59 cell, and the corner
  // radius follows as half of 30.
  struct Sizing : RecordingDelegate {
    std::optional<Size> sizeForCellAtIndex(PaletteStrip&, std::size_t) override { return Size{30, 30}; }
  } sizing;
  strip->setDelegate(&sizing);
  EXPECT_EQ(strip->cellAt(3)->bounds().size, (Size{30, 30}));
  EXPECT_EQ(strip->cellAt(3)->cornerRadius(), 15);
}

// QUORLITH_PALETTE_PNG names a file to look at the rendered strip.
TEST_F(StripFixture, DrawsRoundCellsWithTheRingOnTheSelectedOne) {
  // The strip is resized to 40 tall and laid out before selecting, so the cells and the centring
  // offset are computed for that height.
  strip->setFrame(Rect::make(0, 20, 375, 40));
  strip->layOut();
  strip->selectCellAtIndex(21);  // white, scrolled to the middle
  // Advancing the main queue lets any work the selection queued run before the render.
  queue.advance(1);
  auto canvas = std::make_shared<View>(Rect::make(0, 0, 375, 40));
  canvas->setBackgroundColor(Color::fromRGB(0xE2E2E2));
  strip->setFrame(Rect::make(0, 0, 375, 40));
  canvas->addSubview(strip);
  // At scale 2, a point x maps to pixel column 2x. Row 40 is therefore 20 points down, the middle
  // of the 40-point strip.
  Image picture = renderView(*canvas, 2);
  if (const char* path = std::getenv("QUORLITH_PALETTE_PNG")) (void)picture.writeFile(path, ImageFormat::Png);

  const Rect white = strip->collectionView()->cellFrame(21);
  const double offset = strip->collectionView()->contentOffset().x;
  const int midY = 40;  // pixels: the strip's middle at scale 2
  // Callers subtract the content offset to turn content coordinates into the strip's visible
  // coordinates.
  auto at = [&](double x) { return picture.colorAt(static_cast<int>(x * 2), midY); };
  EXPECT_TRUE(near(at(white.midX() - offset), Color::white(1)));
  // One point inside the cell's left edge falls within the 4-point ring.
  EXPECT_TRUE(near(at(white.minX() - offset + 1), kRing)) << "the ring, inside the cell's edge";
  // 2.5 points past the cell's right edge is the middle of the 5-point gap, where the canvas shows
  // through.
  EXPECT_TRUE(near(at(white.maxX() - offset + 2.5), Color::fromRGB(0xE2E2E2))) << "the gap between cells";
  // 20 points before cell 21 lies inside cell 20, and 25 points after it lies inside cell 22.
  EXPECT_TRUE(near(at(white.minX() - offset - 20), Color::black())) << "black before white";
  EXPECT_TRUE(near(at(white.maxX() - offset + 25), Color::fromRGB(0xFFEBEE))) << "red 50 after it";
  // A cell's corner is cut round: the background shows there.
  EXPECT_TRUE(near(picture.colorAt(static_cast<int>((white.minX() - offset) * 2) + 1, 1), Color::fromRGB(0xE2E2E2)));
}

TEST(EditorColorControls, FollowTheDeviceAndStartOnTheFirstCell) {
  struct Case {
    const char* profile;
    double stripHeight;
    Size stepperSize;
  };
  // Each row gives a profile's expected strip height and stepper size. Only iphone5 gets the
  // shrunken stepper, the natural 141 × 29 divided by 1.3.
  const Case cases[] = {
      {"iphone5", 40, {141 / 1.3, 29 / 1.3}},
      {"iphone6", 60, {141, 29}},
      {"iphonex", 60, {141, 29}},
      {"ipad", 45, {141, 29}},
      {"ipadpro129", 45, {141, 29}},
  };
  for (const Case& c : cases) {
    // The profile lookup is dereferenced, so every name in the table must be known to Screen.
    const Screen screen = *Screen::profile(c.profile);
    CurrentDeviceCheck device(screen);
    EXPECT_EQ(editorStripHeight(device), c.stripHeight) << c.profile;
    MainQueue queue;
    auto stepper = StepperControl::make(queue, {20, 30});
    configureEditorStepper(*stepper, device);
    EXPECT_EQ(stepper->frame().origin, (Point{20, 30})) << c.profile;
    EXPECT_DOUBLE_EQ(stepper->frame().width(), c.stepperSize.width) << c.profile;
    EXPECT_DOUBLE_EQ(stepper->frame().height(), c.stepperSize.height) << c.profile;
    // However it is sized, the configured stepper starts hidden at 100 with increase disabled,
    // since 100 is its top value.
    EXPECT_TRUE(stepper->isHidden());
    EXPECT_EQ(stepper->valueLabel()->text(), "100");
    EXPECT_FALSE(stepper->increaseButton()->isEnabled());
  }

  MainQueue queue;
  auto strip = PaletteStrip::make(Rect::make(0, 0, 320, 40), queue);
  RecordingDelegate editor;
  // Configuring the strip selects cell 0 straight away, so the delegate has already heard exactly
  // one pick.
  configureEditorStrip(*strip, editor);
  EXPECT_EQ(editor.picks, (std::vector<Pick>{{0, Color::fromRGB(0xFAFAFA)}}));
  EXPECT_EQ(strip->selectionColor(), kEditorControlGrey);
  EXPECT_EQ(strip->selectedBorderWidth(), 4);
  EXPECT_EQ(strip->cellSpacing(), 5);
  EXPECT_EQ(strip->cellAt(0)->borderWidth(), 4);
}

}  // namespace
}  // namespace quorlith
