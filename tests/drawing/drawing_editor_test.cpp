// Strokes in the editor: which layer a stroke goes into, quick taps in both modes, the trim at the
// canvas edge, one uniform opacity over overlapping stamps, undo parking the stroke, the backup
// copy, and the tools' start-up.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/project_store.h"
#include "tests/drawing/drawing_fixture.h"

namespace quorlith {
namespace {

using testing::DrawingFixture;

constexpr float kOpaque = 1.0f;

TEST(DrawingStart, TheToolsStartAsTheBrushWithThePenOnTheCanvas) {
  DrawingFixture f;
  f.defaults.setString(ToolSettingsKeys::kDrawingTool, "Brush #4");
  f.defaults.setInteger(ToolSettingsKeys::kTransparency, 30);
  f.defaults.setInteger(ToolSettingsKeys::kLineWidth, 7);
  f.openDrawing();
  const DrawingToolsState s = f.tools().state();
  EXPECT_EQ(s.drawingTool, "Brush");
  EXPECT_TRUE(f.defaults.boolForKey(ToolSettingsKeys::kColorBrushBool));
  EXPECT_EQ(s.lineWidth, 40u);      // the size slider's start, twice
  EXPECT_EQ(s.transparency, 30u);   // carried over
  EXPECT_EQ(s.mode, DrawingMode::Shape);
  EXPECT_EQ(s.shapeKind, 0);
  EXPECT_TRUE(s.overlayShown);
  EXPECT_FALSE(s.brushAttached);
  EXPECT_EQ(f.tools().activeTool(), f.tools().drawingTools().front().get());

  // Going off screen stores the settings.
  f.editor->viewWillDisappear();
  EXPECT_EQ(f.defaults.findString(ToolSettingsKeys::kDrawingTool), "Brush");
  EXPECT_EQ(f.defaults.findInteger(ToolSettingsKeys::kLineWidth), 40);
}

TEST(DrawingChoices, SlidersAndToolsSetTheSettingsAndTheOverlay) {
  DrawingFixture f;
  f.openDrawing();
  DrawingController& tools = f.tools();
  tools.sizeSliderChanged(12.7f);
  EXPECT_EQ(tools.toolSettings().lineWidth, 25u);
  EXPECT_FLOAT_EQ(static_cast<float>(tools.drawingView().lineWidth()), 12.7f);
  tools.opacitySliderChanged(0.25f);
  EXPECT_EQ(tools.toolSettings().transparency, 75u);
  EXPECT_DOUBLE_EQ(tools.drawingView().alpha(), 0.25);

  tools.chooseTool(40, 0.25f);
  EXPECT_EQ(f.defaults.findString(ToolSettingsKeys::kBrushPatternImageName), "vectorDesign40");
  EXPECT_EQ(tools.mode(), DrawingMode::StampBrush);
  EXPECT_TRUE(tools.state().brushAttached);
  EXPECT_FALSE(tools.state().overlayShown);
  EXPECT_EQ(tools.toolSettings().transparency, 75u);

  tools.chooseTool(3, 0.25f);
  EXPECT_EQ(tools.mode(), DrawingMode::Shape);
  EXPECT_EQ(tools.drawingView().toolKind(), ShapeKind::RectangleOutline);
  EXPECT_TRUE(tools.state().overlayShown);
  EXPECT_FALSE(tools.state().brushAttached);
}

TEST(DrawingLayers, EmptyPictureLayerFirstThenANewFrontLayerAndNeverIntoText) {
  DrawingFixture f;
  f.openDrawing();
  LayerStack& stack = f.stack();
  ASSERT_EQ(stack.layers.size(), 1u);
  const auto first = stack.layers[0];

  f.stroke({{100, 100}, {150, 120}, {200, 100}}, 0.5);
  ASSERT_EQ(stack.layers.size(), 1u);  // the empty layer took it
  EXPECT_TRUE(first->hasPicture());
  EXPECT_EQ(first->layerName, "Extra");

  f.stroke({{100, 300}, {200, 300}}, 0.5);
  ASSERT_EQ(stack.layers.size(), 2u);  // a new layer in front
  EXPECT_NE(stack.layers[0], first);
  EXPECT_TRUE(stack.layers[0]->hasPicture());

  stack.addTextLayer(nullptr);  // an empty text layer, active
  f.stroke({{300, 300}, {350, 350}}, 0.5);
  ASSERT_EQ(stack.layers.size(), 4u);
  EXPECT_TRUE(stack.layers[0]->hasPicture());
  EXPECT_TRUE(stack.layers[1]->isText());
  EXPECT_FALSE(stack.layers[1]->hasPicture());
}

TEST(DrawingShapes, AStrokeIsPlacedWhereItWasDrawnWithItsCopyInTheBackupFolder) {
  DrawingFixture f;
  f.openDrawing();  // scale 2: a canvas point is two pixels
  f.tools().sizeSliderChanged(5);  // line width 5 points = 10 pixels
  f.tools().chooseTool(1, kOpaque);
  f.stroke({{100, 100}, {150, 100}, {200, 100}}, 0.5);
  const auto layer = f.stack().layers[0];
  ASSERT_TRUE(layer->hasPicture());
  // Round caps reach 2.5 points past both ends and the line is 5 points high; three pixels more
  // around.
  const Rect frame = layer->imageView->frame();
  EXPECT_NEAR(frame.minX(), 97.5 - 1.5, 0.5);
  EXPECT_NEAR(frame.minY(), 97.5 - 1.5, 0.5);
  EXPECT_NEAR(frame.width(), 105 + 3, 1);
  EXPECT_NEAR(frame.height(), 5 + 3, 1);
  EXPECT_EQ(layer->imageView->image().pixelWidth(), static_cast<int>(std::lround(frame.width() * 2)));
  EXPECT_TRUE(f.stack().didUserMakeChanges);

  const auto copy = vectorBackupDirectory() / (layer->layerID + ".png");
  ASSERT_TRUE(std::filesystem::is_regular_file(copy));
  auto read = Image::decodeFile(copy);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->pixelWidth(), layer->imageView->image().pixelWidth());
}

TEST(DrawingShapes, AStrokeAtTheCanvasEdgeHasItsMarginCut) {
  DrawingFixture f;
  f.openDrawing();
  f.tools().sizeSliderChanged(10);
  f.tools().chooseTool(4, kOpaque);  // a filled rectangle from the corner
  f.stroke({{0.2, 0.2}, {20, 30}, {40, 60}}, 0.5);
  const Rect frame = f.stack().layers[0]->imageView->frame();
  EXPECT_DOUBLE_EQ(frame.minX(), 0);
  EXPECT_DOUBLE_EQ(frame.minY(), 0);
  EXPECT_NEAR(frame.maxX(), 40 + 1.5, 0.01);  // the margin stays on the inner sides
  EXPECT_NEAR(frame.maxY(), 60 + 1.5, 0.01);
}

TEST(DrawingShapes, AQuickTouchLeavesNoMarkAndATapSelectsInstead) {
  DrawingFixture f;
  f.openDrawing();
  f.stroke({{100, 100}, {140, 140}}, 0.05);  // quick, and moved too far for a tap
  ASSERT_EQ(f.stack().layers.size(), 1u);
  EXPECT_FALSE(f.stack().layers[0]->hasPicture());
  EXPECT_TRUE(std::filesystem::is_empty(vectorBackupDirectory()));

  f.stroke({{200, 200}, {300, 250}}, 0.5);  // a real stroke
  ASSERT_EQ(f.stack().layers.size(), 1u);
  f.stroke({{400, 400}, {440, 440}}, 0.05);  // quick again: no empty layer in front either
  ASSERT_EQ(f.stack().layers.size(), 1u);
  f.fingers->tap(f.onScreen({250, 225}));  // a tap: it selects, it does not draw
  f.queue.advance(0.5);
  EXPECT_EQ(f.stack().layers.size(), 1u);
  EXPECT_TRUE(f.editor->isBorderVisible());
  EXPECT_FALSE(f.tools().state().overlayShown);  // manipulation mode
  EXPECT_EQ(f.editor->pan->view(), f.editor->projectScrollView);
  EXPECT_TRUE(f.tools().drawingView().isEmpty());

  // The border's OK button brings the pen back.
  f.call("resizeOKButtonPressed");
  EXPECT_TRUE(f.tools().state().overlayShown);
  EXPECT_EQ(f.editor->pan->view(), nullptr);
}

TEST(DrawingShapes, ACancelledTouchEndsTheStrokeAsALift) {
  DrawingFixture f;
  f.openDrawing();
  const int finger = f.fingers->down(f.onScreen({100, 100}));
  f.fingers->wait(0.2);
  f.fingers->move(finger, f.onScreen({200, 180}));
  f.router->cancelAllTouches();  // the window lost the finger
  f.queue.advance(0);
  ASSERT_EQ(f.stack().layers.size(), 1u);
  EXPECT_TRUE(f.stack().layers[0]->hasPicture());
  EXPECT_FALSE(f.tools().state().stroking);
}

TEST(DrawingUndo, UndoRightAfterAStrokeParksItsLayer) {
  for (long tool : {0L, 40L}) {
    DrawingFixture f;
    f.openDrawing();
    f.tools().chooseTool(tool, kOpaque);
    f.stroke({{100, 100}, {150, 150}, {200, 120}}, 0.5);
    const auto layer = f.stack().layers[0];
    ASSERT_TRUE(layer->hasPicture()) << tool;
    const Point drawnAt = layer->imageView->center();
    f.call("undoNew");
    EXPECT_EQ(layer->imageView->center(), LayerStack::kParkingPoint) << tool;
    f.call("redoNew");
    EXPECT_EQ(layer->imageView->center(), drawnAt) << tool;
  }
}

TEST(DrawingStamps, AQuickTouchRemovesItsLayerUnlessItIsTheOnlyOne) {
  DrawingFixture f;
  f.openDrawing();
  f.tools().chooseTool(40, kOpaque);
  // Quick, and moved too far for the canvas to take it as a tap.
  f.stroke({{100, 100}, {140, 100}}, 0.05);
  ASSERT_EQ(f.stack().layers.size(), 1u);  // the only layer stays, with its stamps
  EXPECT_TRUE(f.stack().layers[0]->hasPicture());

  const auto kept = f.stack().layers[0];
  f.stroke({{300, 300}, {340, 300}}, 0.05);  // a new front layer, removed again
  f.queue.advance(0.6);
  ASSERT_EQ(f.stack().layers.size(), 1u);
  EXPECT_EQ(f.stack().layers[0], kept);

  f.stroke({{300, 300}, {340, 300}}, 0.3);  // held long enough: it stays
  EXPECT_EQ(f.stack().layers.size(), 2u);
  EXPECT_FALSE(f.stack().didUserMakeChanges);  // stamp strokes leave the flag alone
}

TEST(DrawingStamps, ATapOnALayerSelectsItAndLeavesNoNewLayer) {
  DrawingFixture f;
  f.openDrawing();
  f.tools().chooseTool(40, kOpaque);
  f.stroke({{100, 100}, {200, 150}}, 0.5);
  ASSERT_EQ(f.stack().layers.size(), 1u);
  const auto drawn = f.stack().layers[0];
  f.stroke({{300, 300}, {340, 300}}, 0.5);
  ASSERT_EQ(f.stack().layers.size(), 2u);

  f.fingers->tap(f.onScreen({200, 150}));  // on the first stroke's last stamp
  f.queue.advance(0.6);
  ASSERT_EQ(f.stack().layers.size(), 2u);
  EXPECT_EQ(f.stack().activeLayer(), drawn);
  EXPECT_TRUE(f.editor->isBorderVisible());
  EXPECT_FALSE(f.tools().state().brushAttached);  // manipulation mode
}

TEST(DrawingStamps, OverlappingStampsShareOneOpacity) {
  DrawingFixture f;
  f.openDrawing();
  f.tools().sizeSliderChanged(10);  // stamps of 20 points
  f.tools().setBrushColor(Color::rgba(0.2, 0.4, 0.8, 1));
  f.tools().chooseTool(40, 0.5f);  // the solid stamp at transparency 50
  ASSERT_EQ(f.tools().toolSettings().transparency, 50u);
  std::vector<Point> points;
  for (int i = 0; i <= 20; ++i) points.push_back({100.0 + 2 * i, 100.0 + i});
  f.stroke(points, 0.6);
  const auto view = f.stack().layers[0]->imageView;
  ASSERT_TRUE(view->hasImage());
  const Image& picture = view->image();
  int covered = 0;
  for (int y = 0; y < picture.pixelHeight(); ++y)
    for (int x = 0; x < picture.pixelWidth(); ++x) {
      const uint32_t alpha = picture.pixel(x, y) >> 24;
      EXPECT_LE(alpha, 128u);
      if (alpha >= 127) ++covered;
    }
  EXPECT_GT(covered, 40 * 40 * 3);  // several stamps' area, all at one half
  // In the middle of the stroke, where many stamps overlap, the colour is the brush's at 0.5.
  const Rect frame = view->frame();
  const Color middle = picture.colorAt(static_cast<int>((120 - frame.minX()) * 2), static_cast<int>((110 - frame.minY()) * 2));
  EXPECT_NEAR(middle.alpha, 0.5, 0.01);
  EXPECT_NEAR(middle.blue, 0.8, 0.02);
}

TEST(DrawingStamps, AMissingStampLeavesNoMark) {
  DrawingFixture f;
  f.openDrawing();
  f.tools().chooseTool(77, kOpaque);  // no vectorDesign77 among the resources
  f.stroke({{100, 100}, {200, 200}}, 0.5);
  ASSERT_EQ(f.stack().layers.size(), 1u);
  EXPECT_FALSE(f.stack().layers[0]->hasPicture());
}

}  // namespace
}  // namespace quorlith

namespace quorlith {
namespace {

// Guides that only count how often they start.
struct CountingGuides final : FirstRunGuides, FirstRunGuidesFactory {
  int started = 0;
  void presentTutorial() override {}
  void showHint() override {}
  bool isHintShowing() const override { return false; }
  void startGuide() override { ++started; }
  std::string onScreen() const override { return ""; }
  void relayOut() override {}
  std::unique_ptr<FirstRunGuides> makeFirstRunGuides(FirstRunGuidesHost&) override {
    struct Forward final : FirstRunGuides {
      CountingGuides& to;
      explicit Forward(CountingGuides& counting) : to(counting) {}
      void presentTutorial() override {}
      void showHint() override {}
      bool isHintShowing() const override { return false; }
      void startGuide() override { to.startGuide(); }
      std::string onScreen() const override { return ""; }
      void relayOut() override {}
    };
    return std::make_unique<Forward>(*this);
  }
};

TEST(DrawingGuide, TheFirstPlacedShapeStartsTheFirstRunGuideOnce) {
  DrawingFixture f;
  CountingGuides guides;
  f.guides = &guides;
  f.openDrawing();
  f.editor->viewDidAppear();  // the guide is pending: it was never shown
  ASSERT_TRUE(f.editor->showFirstTimeInfo);
  f.tools().chooseTool(40, 1.0f);
  f.stroke({{100, 100}, {200, 150}}, 0.5);  // a stamp stroke does not start it
  f.queue.advance(1);
  EXPECT_EQ(guides.started, 0);

  f.tools().chooseTool(0, 1.0f);
  f.stroke({{100, 300}, {200, 350}}, 0.5);
  EXPECT_TRUE(f.defaults.boolForKey(EditorDefaults::kShowAnimatedInfoOnce));
  f.queue.advance(0.6);
  EXPECT_EQ(guides.started, 1);
  f.editor->guidePanelInPlace();  // the guide gives the touches back
  f.editor->guideDidEnd();
  f.stroke({{100, 400}, {200, 450}}, 0.5);
  f.queue.advance(1);
  EXPECT_EQ(guides.started, 1);
}

}  // namespace
}  // namespace quorlith
