// The drawing panel over the real drawing tools on a bare canvas: its first opening, tool choices
// and when they close the panel, the colour strip's picks, the sliders and their pop-ups, the
// selected cell's border per device, the cell pictures and the named actions.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <memory>

#include "drawing/drawing_controller.h"
#include "drawing/drawing_panel.h"
#include "drawing/tool_settings.h"
#include "platform/gestures/gesture_router.h"
#include "platform/gestures/touch_injector.h"
#include "platform/image/image.h"
#include "tests/core/stand_ins.h"

namespace quorlith {
namespace {

using testing::CanvasFixture;

// A strip of 256 greys, cell 111 light blue; `twins` are cells of the same light blue, as in a
// palette with a repeated colour.
class StandInStrip final : public DrawingColorStrip {
 public:
  // The colour put in cell 111 and in every twin; tests compare the brush's primary colour against
  // it.
  static inline const Color kLightBlue = Color::fromRGB(0x03A9F4);
  // Cell i starts as the grey i × 0x010101, with equal red, green and blue bytes, so cell 9 is
  // 0x090909. Cell 111 and then each twin are overwritten with the light blue, so each twin has to
  // be a cell index from 0 to 255.
  StandInStrip(const Rect& frame, const std::vector<long>& twins) : view_(std::make_shared<View>(frame)) {
    for (int i = 0; i < 256; ++i) colours_.push_back(Color::fromRGB(static_cast<uint32_t>(i) * 0x010101));
    colours_[111] = kLightBlue;
    for (long twin : twins) colours_[static_cast<std::size_t>(twin)] = kLightBlue;
  }
  std::shared_ptr<View> view() const override { return view_; }
  std::vector<Color> colors() const override { return colours_; }
  // An index outside 0..255 is dropped with no record. A valid one is appended to `picks`, becomes
  // the selection and, when onPick is set, is passed to it with its colour.
  void selectCellAtIndex(long index) override {
    if (index < 0 || index >= static_cast<long>(colours_.size())) return;
    picks.push_back(index);
    selected_ = static_cast<std::size_t>(index);
    if (onPick) onPick(*selected_, colours_[*selected_]);
  }
  // Empty until the first valid pick.
  std::optional<std::size_t> selectedIndex() const override { return selected_; }

  // Every accepted index in call order. Tests clear it before reopening so it shows only the cells
  // the panel itself picks.
  std::vector<long> picks;

 private:
  std::shared_ptr<View> view_;
  std::vector<Color> colours_;
  std::optional<std::size_t> selected_;
};

// Hands the tools the canvas fixture's stack, queue and views, a screen for the chosen device and
// a preferences file.
class PanelHost final : public DrawingToolsHost {
 public:
  // Every host opens the same file name in the system temp directory.
  PanelHost(CanvasFixture& canvas, Screen screen)
      : canvas_(canvas), screen_(std::move(screen)),
        defaults_(std::filesystem::temp_directory_path() / "drawing_panel_test_prefs.plist") {}

  LayerStack& layerStack() override { return canvas_.stack; }
  MainQueue& mainQueue() override { return canvas_.queue; }
  const Screen& screen() const override { return screen_; }
  UserDefaults& userDefaults() override { return defaults_; }
  std::shared_ptr<View> canvasSurface() const override { return canvas_.main; }
  std::shared_ptr<View> layerContainer() const override { return canvas_.container; }
  // The gesture, tap, undo and first-run hooks do nothing here, and touchWasLayerTap always
  // answers false, so only panel and tool state change.
  void setUpGestures() override {}
  void detachCanvasGestures() override {}
  bool touchWasLayerTap() const override { return false; }
  void forgetLayerTap() override {}
  void registerStrokeForUndoNextTurn(const std::shared_ptr<ImageView>&) override {}
  void strokePlacedForFirstRunGuide() override {}
  // As the editor does: every open panel closes, the drawing panel among them.
  void closeAllPanels() override {
    // Counted even when the panel is already closed; tests read it to tell whether a choice closed
    // the panel.
    ++closedAll;
    // The pointer is null outside a live fixture, and close is sent only to an open panel.
    if (panel && panel->isOpen()) panel->close();
  }
  Rect drawingPanelFrame() const override {
    // Without an override, the panel spans the screen's width and is 190 high, with its top 239
    // above the screen's bottom. A 667-high screen gives y 428, leaving the bottom edge 49 above
    // the screen's.
    return frame ? *frame : Rect::make(0, screen_.bounds.height - 239, screen_.bounds.width, 190);
  }

  // relayOut places the panel at this rect, as the window-size test checks.
  std::optional<Rect> frame;  // a window resized to another size
  // Not owned. The fixture sets it once the panel exists and clears it in its destructor body,
  // which runs before the panel member is destroyed.
  DrawingPanelView* panel = nullptr;
  // Number of closeAllPanels calls.
  int closedAll = 0;

 private:
  CanvasFixture& canvas_;
  Screen screen_;
  UserDefaults defaults_;
};

struct PanelFixture {
  // The device names a screen profile. The resources folder feeds both the tools and the panel.
  // twinsOf111 adds cells sharing cell 111's colour.
  explicit PanelFixture(const std::string& device = "iphone6",
                        std::filesystem::path resources = std::filesystem::temp_directory_path() / "no-resources",
                        std::vector<long> twinsOf111 = {})
      : host(canvas, *Screen::profile(device)), tools(host, resources) {
    // The tools are started before the panel is built on them.
    tools.startUp();
    // The strip factory captures the twins by value and records a raw pointer to each strip it
    // makes. The panel owns that strip, so `strip` stays null until the panel calls the factory.
    panel = std::make_unique<DrawingPanelView>(host, tools, resources, [this, twinsOf111](const Rect& frame, MainQueue&) {
      auto made = std::make_unique<StandInStrip>(frame, twinsOf111);
      strip = made.get();
      return made;
    });
    // Lets closeAllPanels reach this panel.
    host.panel = panel.get();
  }
  ~PanelFixture() { host.panel = nullptr; }

  void openAndSettle() {
    panel->open();
    // Waits 0.05 s past the slide, so the opening has finished and a tool choice may close the
    // panel.
    canvas.queue.advance(DrawingPanelView::kPanelSlide + 0.05);
  }

  // Declaration order is construction order. The host holds a reference to the canvas, and the
  // tools are built on the host, so these three must stay in this order.
  CanvasFixture canvas;
  PanelHost host;
  DrawingController tools;
  // Owned by the panel and valid only while it lives.
  StandInStrip* strip = nullptr;
  // Declared last, so it is destroyed first, before the tools and host it uses.
  std::unique_ptr<DrawingPanelView> panel;
};

TEST(DrawingPanel, FirstOpeningChoosesThePenAndColourCell111) {
  // The first opening must give the same result whether or not prepareAtStart ran before it.
  for (bool preparedAtStart : {true, false}) {
    PanelFixture f;
    if (preparedAtStart) f.panel->prepareAtStart();
    f.panel->open();
    EXPECT_TRUE(f.panel->toolsMenuActive());
    EXPECT_EQ(f.panel->selectedToolsItemIndexPath(), 0L);
    EXPECT_EQ(f.tools.state().mode, DrawingMode::Shape);
    // Tool item 0 is the pen, a Shape with kind 0.
    EXPECT_EQ(f.tools.state().shapeKind, 0);
    EXPECT_EQ(f.strip->selectedIndex(), 111u);
    EXPECT_EQ(f.tools.toolSettings().primaryColor, f.strip->colors()[111]);
    EXPECT_EQ(f.panel->defaultToolsColor(), f.strip->colors()[111]);
    EXPECT_FALSE(f.panel->view()->isHidden());
    EXPECT_FALSE(f.panel->toolsMenuCollectionView()->isHidden());
    EXPECT_FALSE(f.panel->sizeToolsSlider()->isHidden());
  }
}

TEST(DrawingPanel, AtStartTheFirstColourReachesTheBrushWithoutOpening) {
  PanelFixture f;
  // Prepared but never opened: hidden and inactive, yet the brush already carries cell 111's
  // colour.
  f.panel->prepareAtStart();
  EXPECT_TRUE(f.panel->view()->isHidden());
  EXPECT_FALSE(f.panel->toolsMenuActive());
  EXPECT_EQ(f.tools.toolSettings().primaryColor, f.strip->colors()[111]);
  // Closed, the strip's picks no longer reach the brush.
  f.strip->selectCellAtIndex(9);
  EXPECT_EQ(f.tools.toolSettings().primaryColor, f.strip->colors()[111]);
}

TEST(DrawingPanel, AStampSwitchesToTheBrushAndAShapeBack) {
  PanelFixture f;
  f.panel->prepareAtStart();
  f.panel->open();
  // Item 40 is a stamp. The brush takes over, and the preference stores the name built from the
  // item number.
  f.panel->collectionViewDidSelectItem(40);
  EXPECT_EQ(f.tools.state().mode, DrawingMode::StampBrush);
  EXPECT_EQ(f.host.userDefaults().findString(ToolSettingsKeys::kBrushPatternImageName), "vectorDesign40");
  EXPECT_EQ(f.panel->selectedToolsItemIndexPath(), 40L);
  EXPECT_TRUE(f.tools.state().brushAttached);
  EXPECT_FALSE(f.tools.state().overlayShown);

  // Item 3 is a shape, so the overlay returns and the brush is detached.
  f.panel->collectionViewDidSelectItem(3);
  EXPECT_EQ(f.tools.state().mode, DrawingMode::Shape);
  EXPECT_EQ(f.tools.state().shapeKind, 3);
  EXPECT_TRUE(f.tools.state().overlayShown);
  EXPECT_FALSE(f.tools.state().brushAttached);
}

TEST(DrawingPanel, AChoiceClosesThePanelOnlyOnceTheOpeningSlideHasFinished) {
  PanelFixture f;
  f.panel->prepareAtStart();
  f.panel->open();
  // At 0.3 s the opening slide is still running, and setVectorDismiss reports false.
  f.canvas.queue.advance(0.3);
  f.panel->collectionViewDidSelectItem(12);  // mid-slide: the tool changes, the panel stays
  EXPECT_EQ(f.host.closedAll, 0);
  EXPECT_TRUE(f.panel->isOpen());
  EXPECT_FALSE(f.panel->setVectorDismiss());

  // Total 0.7 s: the slide is over, so the panel may now be dismissed by a choice.
  f.canvas.queue.advance(0.4);
  EXPECT_TRUE(f.panel->setVectorDismiss());
  // A choice after the slide closes the panel through the host and clears the dismiss flag.
  f.panel->collectionViewDidSelectItem(5);
  EXPECT_EQ(f.host.closedAll, 1);
  EXPECT_FALSE(f.panel->setVectorDismiss());
  EXPECT_FALSE(f.panel->isOpen());
  EXPECT_EQ(f.tools.state().shapeKind, 5);

  // Once slid away the controls hide and the strip no longer paints; the tool stays.
  f.canvas.queue.advance(DrawingPanelView::kPanelSlide + 0.05);
  EXPECT_TRUE(f.panel->view()->isHidden());
  EXPECT_FALSE(f.panel->toolsMenuActive());
  EXPECT_EQ(f.tools.state().mode, DrawingMode::Shape);
  EXPECT_EQ(f.tools.state().shapeKind, 5);
}

TEST(DrawingPanel, OpeningAgainDuringTheClosingSlideKeepsThePanel) {
  PanelFixture f;
  f.openAndSettle();
  // Reopening 0.2 s into the closing slide must leave the panel open, active and back at the
  // host's frame.
  f.panel->close();
  f.canvas.queue.advance(0.2);
  f.panel->open();
  f.canvas.queue.advance(DrawingPanelView::kPanelSlide + 0.05);
  EXPECT_FALSE(f.panel->view()->isHidden());
  EXPECT_TRUE(f.panel->toolsMenuActive());
  EXPECT_TRUE(f.panel->setVectorDismiss());
  EXPECT_EQ(f.panel->view()->frame(), f.host.drawingPanelFrame());
}

TEST(DrawingPanel, ReopeningPicksTheLastColourSearchingFromTheLastCell) {
  // Cells 5, 111 and 200 all hold the light blue.
  PanelFixture f("iphone6", std::filesystem::temp_directory_path() / "no-resources", {5, 200});
  f.panel->prepareAtStart();
  f.openAndSettle();
  f.strip->selectCellAtIndex(200);  // the same light blue as cells 5 and 111
  f.panel->close();
  f.canvas.queue.advance(1);
  f.strip->picks.clear();
  f.panel->open();
  // On reopening, the panel picks each cell of the last colour from the highest index down: 200,
  // then 111, then 5. The selection therefore ends on the lowest twin, 5.
  EXPECT_EQ(f.strip->picks, (std::vector<long>{200, 111, 5}));
  EXPECT_EQ(f.strip->selectedIndex(), 5u);
  EXPECT_EQ(f.tools.toolSettings().primaryColor, StandInStrip::kLightBlue);

  // A colour found once is picked once.
  f.strip->selectCellAtIndex(9);
  f.panel->close();
  f.canvas.queue.advance(1);
  f.strip->picks.clear();
  f.panel->open();
  EXPECT_EQ(f.strip->picks, (std::vector<long>{9}));
}

TEST(DrawingPanel, OpeningWithAStampChosenKeepsTheStamp) {
  PanelFixture f;
  f.panel->prepareAtStart();
  f.panel->open();
  // Item 77 is a stamp. The colour pick made on reopening must not turn it back into a shape.
  f.panel->collectionViewDidSelectItem(77);
  f.panel->close();
  f.canvas.queue.advance(1);
  f.panel->open();
  EXPECT_EQ(f.panel->selectedToolsItemIndexPath(), 77L);
  EXPECT_EQ(f.tools.state().mode, DrawingMode::StampBrush);
}

TEST(DrawingPanel, AFingerOnAToolCellChoosesIt) {
  PanelFixture f;
  f.panel->prepareAtStart();
  // The panel view is put in a 375 × 667 root so the router can hit-test real screen points.
  auto screen = std::make_shared<View>(Rect::make(0, 0, 375, 667));
  screen->addSubview(f.panel->view());
  GestureRouter router(f.canvas.queue, screen);
  TouchInjector finger(router);
  f.openAndSettle();
  auto cell = f.panel->toolsMenuCollectionView()->cellAt(2);
  ASSERT_TRUE(cell);
  // The cell's centre is converted to root coordinates. The tap lands after the slide, so it also
  // closes the panel.
  finger.tap(cell->convertPointTo(cell->bounds().center(), nullptr));
  EXPECT_EQ(f.panel->selectedToolsItemIndexPath(), 2L);
  EXPECT_EQ(f.tools.state().shapeKind, 2);
  EXPECT_EQ(f.host.closedAll, 1);
}

TEST(DrawingPanel, SlidersSetTheToolsAndTheirPopUpsShowWhatTheToolsTake) {
  PanelFixture f;
  f.openAndSettle();
  ASSERT_TRUE(f.panel->actions().size() >= 4);
  // setValue moves the thumb, and the Changed call applies it. A value of 0.25 gives transparency
  // 100 − 25 = 75 and an overlay opacity of 0.25.
  f.panel->transparencyToolsSlider()->setValue(0.25);
  f.panel->transparencyToolsSliderChanged(0.25f);
  EXPECT_EQ(f.tools.toolSettings().transparency, 75u);
  EXPECT_DOUBLE_EQ(f.tools.state().overlayOpacity, 0.25);
  EXPECT_EQ(f.panel->transparencyToolsSlider()->shownNumber(), 75);
  // A stamp chosen now is drawn at the slider's opacity.
  f.tools.toolSettings().transparency = 0;
  f.panel->collectionViewDidSelectItem(20);
  EXPECT_EQ(f.tools.toolSettings().transparency, 75u);

  // A value of 12.7 gives a line width of trunc(2 × 12.7) = 25. The overlay gets the
  // single-precision 12.7 unchanged.
  f.panel->sizeToolsSlider()->setValue(12.7);
  f.panel->sizeToolsSliderChanged(12.7f);
  EXPECT_EQ(f.tools.toolSettings().lineWidth, 25u);
  EXPECT_DOUBLE_EQ(f.tools.state().overlayLineWidth, static_cast<double>(12.7f));
  EXPECT_EQ(f.panel->sizeToolsSlider()->shownNumber(), 25);
}

TEST(DrawingPanel, PopUpNumbersAreTruncatedInSinglePrecision) {
  struct Case {
    float value;
    long size, transparency;
  };
  // 0.3f lies a little above 0.3: 100 − 100v is 69.9999988 in double precision but 70 in single.
  for (const Case& c : {Case{0.25f, 0, 75}, Case{0.3f, 0, 70}, Case{1.0f, 2, 0}, Case{0.0f, 0, 100},
                        Case{12.7f, 25, -1170}, Case{100.0f, 200, -9900}, Case{0.49f, 0, 51}}) {
    // The cases fit a size of 2v and a transparency of 100 − 100v, both truncated. So 0.49 gives
    // 0.98 → 0 and 51, and 12.7 gives 25 and 100 − 1270 = −1170; nothing holds them to a range.
    EXPECT_EQ(sizePopUpNumber(c.value), c.size) << c.value;
    EXPECT_EQ(opacityPopUpNumber(c.value), c.transparency) << c.value;
  }
}

TEST(DrawingPanel, ThePopUpShowsWhileAFingerMovesTheSlider) {
  PanelFixture f;
  f.openAndSettle();
  ValuePopUpSlider& slider = *f.panel->sizeToolsSlider();
  EXPECT_TRUE(slider.popUp()->isHidden());
  const double width = slider.bounds().width();
  // Touch points are in the slider's own bounds, from the middle to three quarters of its width.
  slider.touchBegan({width / 2, 15});
  slider.touchMoved({width * 0.75, 15});
  EXPECT_FALSE(slider.popUp()->isHidden());
  EXPECT_EQ(slider.popUp()->text(), std::to_string(sizePopUpNumber(static_cast<float>(slider.value()))));
  // The line width follows while the finger moves, not only when it lifts.
  EXPECT_EQ(f.tools.toolSettings().lineWidth, static_cast<unsigned>(sizePopUpNumber(static_cast<float>(slider.value()))));
  EXPECT_NEAR(slider.popUp()->center().x, slider.partsIn(slider.bounds()).thumb.midX(), 0.5);
  EXPECT_EQ(slider.popUp()->backgroundColor(), Color::fromRGB(0x6AACE2, 0.9));
  slider.touchEnded({width * 0.75, 15}, TouchEnd::Lifted);
  EXPECT_TRUE(slider.popUp()->isHidden());
}

TEST(DrawingPanel, TheSelectedCellsBorderFollowsTheDevice) {
  struct Case {
    const char* device;
    double width;
  };
  for (const Case& c : {Case{"iphone5", 1.5}, Case{"iphone6", 3}, Case{"iphonex", 3}, Case{"ipadpro129", 4.5},
                        Case{"ipadpro11", 3}}) {
    PanelFixture f(c.device);
    f.panel->prepareAtStart();
    // Opening selects item 0, so cell 0 is the previously selected cell once item 8 is chosen.
    f.panel->open();
    f.panel->collectionViewDidSelectItem(8);
    auto selected = f.panel->toolsMenuCollectionView()->cellAt(8);
    auto previous = f.panel->toolsMenuCollectionView()->cellAt(0);
    ASSERT_TRUE(selected && previous);
    EXPECT_EQ(selected->borderWidth(), c.width) << c.device;
    EXPECT_EQ(selected->borderColor(), Color::fromRGB(0x3498DB)) << c.device;
    // A cell no longer selected returns to a 1-wide grey border on every device.
    EXPECT_EQ(previous->borderWidth(), 1) << c.device;
    EXPECT_EQ(previous->borderColor(), Color::fromRGB(0xD0D0D0)) << c.device;
    EXPECT_EQ(selected->cornerRadius(), 5) << c.device;
  }
}

TEST(DrawingPanel, ANewWindowSizeMovesThePanelAndKeepsItsChoices) {
  PanelFixture f;
  f.panel->prepareAtStart();
  f.openAndSettle();
  // Item 9 closes the panel, which is reopened after the closing slide.
  f.panel->collectionViewDidSelectItem(9);  // closes the panel
  f.canvas.queue.advance(1);
  f.openAndSettle();
  f.host.frame = Rect::make(0, 700, 1024, 260);
  // The new frame is taken from the host's override.
  f.panel->relayOut();
  EXPECT_EQ(f.panel->view()->frame(), *f.host.frame);
  EXPECT_EQ(f.panel->toolsMenuCollectionView()->frame().width(), 1024);
  EXPECT_GT(f.panel->sizeToolsSlider()->frame().width(), 400);
  EXPECT_EQ(f.panel->selectedToolsItemIndexPath(), 9L);
  EXPECT_EQ(f.panel->toolsMenuCollectionView()->cellAt(9)->borderColor(), Color::fromRGB(0x3498DB));
  EXPECT_TRUE(f.panel->setVectorDismiss());

  // Closed, it waits below the new place.
  f.panel->close();
  f.canvas.queue.advance(1);
  f.host.frame = Rect::make(0, 500, 768, 260);
  f.panel->relayOut();
  EXPECT_TRUE(f.panel->view()->isHidden());
  // While closed, the panel stays hidden and waits at or below the new frame's bottom, 500 + 260 =
  // 760.
  EXPECT_GE(f.panel->view()->frame().minY(), 760);
}

TEST(DrawingPanel, CellsTakeTheirIconOnTheNextTurnAndAMissingOneLeavesThemPlain) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "drawing_panel_icons";
  std::filesystem::create_directories(folder);
  ASSERT_TRUE(Image::filled(30, 30, Color::fromRGB(0xE5484D)).writeFile(folder / "toolsIcon40.jpg", ImageFormat::Jpeg, 0.9));
  // Removed so that cell 41 surely has no icon file.
  std::filesystem::remove(folder / "toolsIcon41.jpg");
  PanelFixture f("iphone6", folder);
  auto cell = std::dynamic_pointer_cast<ImageView>(f.panel->toolsMenuCollectionView()->cellAt(40));
  auto missing = std::dynamic_pointer_cast<ImageView>(f.panel->toolsMenuCollectionView()->cellAt(41));
  ASSERT_TRUE(cell && missing);
  // Icons are not loaded while the panel is built.
  EXPECT_FALSE(cell->hasImage());
  // One queue turn later, only the cell whose file exists has a picture.
  f.canvas.queue.advance(0.01);
  EXPECT_TRUE(cell->hasImage());
  EXPECT_FALSE(missing->hasImage());
  // 139 tool items, so valid item numbers run from 0 to 138.
  EXPECT_EQ(f.panel->toolsMenuCollectionView()->itemCount(), 139u);
}

TEST(DrawingPanel, NamedActionsCheckTheirArguments) {
  PanelFixture f;
  f.panel->prepareAtStart();
  f.openAndSettle();
  std::map<std::string, DrawingToolAction> byName;
  // emplace keeps the first action when two share a name.
  for (auto& action : f.panel->actions()) byName.emplace(action.name, action);
  auto run = [&](const std::string& name, std::vector<std::string> args) { return byName.at(name).run(args); };

  // 139 is one past the last item, "4x" is not a whole number, and a missing argument is refused.
  // 256 is past the strip's last cell, and 1000 and nan are refused sliders. Each call returns
  // false, and none closes the panel.
  EXPECT_FALSE(run("collectionView:didSelectItemAtIndexPath:", {"139"}));
  EXPECT_FALSE(run("collectionView:didSelectItemAtIndexPath:", {"4x"}));
  EXPECT_FALSE(run("collectionView:didSelectItemAtIndexPath:", {}));
  EXPECT_FALSE(run("pickDrawingColor", {"256"}));
  EXPECT_FALSE(run("sizeToolsSliderChanged:", {"1000"}));
  EXPECT_FALSE(run("transparencyToolsSliderChanged:", {"nan"}));
  EXPECT_EQ(f.host.closedAll, 0);

  EXPECT_TRUE(run("pickDrawingColor", {"9"}));
  EXPECT_EQ(f.tools.toolSettings().primaryColor, f.strip->colors()[9]);
  EXPECT_TRUE(run("transparencyToolsSliderChanged:", {"0.25"}));
  EXPECT_EQ(f.tools.toolSettings().transparency, 75u);
  // A valid item chosen by name closes the panel just as a tap does.
  EXPECT_TRUE(run("collectionView:didSelectItemAtIndexPath:", {"40"}));
  EXPECT_EQ(f.tools.state().mode, DrawingMode::StampBrush);
  EXPECT_EQ(f.host.closedAll, 1);
}

}  // namespace
}  // namespace quorlith
