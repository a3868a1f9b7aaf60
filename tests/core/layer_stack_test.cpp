/*
 * Tests LayerStack on a CanvasFixture: a container view, a MainQueue and a host that records
 * calls, moves and tap targets. The stack's layers run front to back, while the container's
 * subviews run back to front. So a check of order compares a reversed list, and text labels sit
 * among the picture views on the canvas. Scene builds stacks and canvas orders by hand, so that
 * reordering, parking, deleting and tap wiring can start from exact arrangements. Timed work such
 * as restoring an empty layer or reaching labels is driven by advancing the fixture's queue.
 */
#include "core/layer_stack.h"

#include <gtest/gtest.h>

#include "core/uuid.h"
#include "platform/log/log.h"
#include "tests/core/stand_ins.h"

namespace quorlith {
namespace {

using testing::CanvasFixture;
using testing::StandInLabel;

// The layers' kinds, front to back, joined with commas.
std::string kinds(const LayerStack& stack) {
  std::string out;
  for (const auto& layer : stack.layers) out += (out.empty() ? "" : ",") + layer->layerName;
  return out;
}

// Picture views (and any other views) of the container, back to front, by name.
std::string canvasOrder(const View& container) {
  std::string out;
  for (const auto& view : container.subviews()) out += (out.empty() ? "" : ",") + view->name();
  return out;
}

// The canvas shows exactly the layers' picture views, in reverse list order.
void expectCanvasFollowsList(const LayerStack& stack) {
  const auto& views = stack.layerContainerView->subviews();
  ASSERT_EQ(views.size(), stack.layers.size());
  // With three layers, view 0 at the back must be layer 2 and view 2 at the front layer 0.
  for (size_t i = 0; i < views.size(); ++i) EXPECT_EQ(views[i], stack.layers[views.size() - 1 - i]->imageView);
}

// The Wallpaper, Brand and Text tabs give their own kind; any other tab, Vector or empty included,
// gives Extra.
TEST(LayerStack, NewLayersAreVisibleUuidNamedAndTakeTheirKindFromTheTab) {
  struct Case {
    const char* tab;
    const char* kind;
  } cases[] = {{"Wallpaper", "Wallpaper"}, {"Brand", "Brand"}, {"Text", "Text"}, {"Vector", "Extra"}, {"", "Extra"}};
  for (const auto& c : cases) {
    CanvasFixture canvas;
    canvas.stack.activeTabName = c.tab;
    canvas.stack.addNewLayer();
    // A new layer goes to the front of the list, so front() is the one just added.
    const auto& layer = *canvas.stack.layers.front();
    EXPECT_EQ(layer.layerName, c.kind) << c.tab;
    EXPECT_TRUE(isCanonicalUuid(layer.layerID));
    EXPECT_TRUE(layer.visible);
    EXPECT_EQ(layer.transparency, 0);
    EXPECT_EQ(layer.imageView->frame(), canvas.container->bounds());  // covers the canvas
    // Each addition sets up the resizing border once.
    EXPECT_EQ(canvas.host.count("setUpResizingStrokeBorder"), 1);
  }
  CanvasFixture canvas;
  canvas.stack.addNewLayer();
  canvas.stack.addNewLayer();
  EXPECT_NE(canvas.stack.layers[0]->layerID, canvas.stack.layers[1]->layerID);
}

TEST(LayerStack, WallpapersLandInFrontOfTheFrontmostWallpaperOrAtTheBack) {
  struct Case {
    const char* name;
    std::vector<const char*> tabs;  // added in this order before the new wallpaper
    bool wallpapersBecomeExtra;     // as when an effect replaced them
    const char* expectedKinds;
    long expectedIndex;
  } cases[] = {
      {"text, sticker, wallpaper", {"Wallpaper", "", "Text"}, false, "Text,Extra,Wallpaper,Wallpaper", 2},
      {"no wallpaper goes to the back", {"", "Text"}, false, "Text,Extra,Wallpaper", 2},
      {"in front of the frontmost of two", {"Wallpaper", "Wallpaper", ""}, false, "Extra,Wallpaper,Wallpaper,Wallpaper", 1},
      {"a wallpaper seen once keeps new ones in front", {"Wallpaper", "Wallpaper"}, true, "Wallpaper,Extra,Extra", 0},
      {"empty stack", {}, false, "Wallpaper", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CanvasFixture canvas;
    LayerStack& stack = canvas.stack;
    for (const char* tab : c.tabs) {
      stack.activeTabName = tab;
      stack.addNewLayer();
    }
    // Renames every layer to Extra after the wallpapers were added; as the expected results show,
    // the new wallpaper then goes to the front, not to the back as in a stack that never held one.
    if (c.wallpapersBecomeExtra)
      for (auto& layer : stack.layers) layer->layerName = "Extra";
    stack.activeTabName = "Wallpaper";
    // The first case traced: adding Wallpaper, Extra and Text leaves Text,Extra,Wallpaper; the new
    // wallpaper goes to index 2, in front of the old one.
    stack.addNewLayer();
    const auto added = stack.activeLayer();
    EXPECT_EQ(kinds(stack), c.expectedKinds);
    EXPECT_EQ(stack.activeLayerIndex, c.expectedIndex);
    EXPECT_EQ(stack.indexOfLayer(*added), c.expectedIndex);
    // Adding a wallpaper resets insertionInteger to 0.
    EXPECT_EQ(stack.insertionInteger, 0);
    expectCanvasFollowsList(stack);
  }
}

TEST(LayerStack, ReuseOrAddFillsAnEmptyPictureLayerAndAddsOtherwise) {
  struct Case {
    const char* name;
    // The existing layer is added first, under its own tab, so its border call counts toward
    // expectedBorders.
    const char* existing;  // kind of the one existing layer, or nullptr for none
    bool existingHasPicture;
    const char* tab;
    NewLayerKind kind;
    size_t expectedCount;
    const char* expectedActiveKind;
    long expectedBorders;
  } cases[] = {
      {"empty stack", nullptr, false, "Brand", NewLayerKind::Standard, 1, "Brand", 2},
      {"empty picture layer is reused and renamed", "Extra", false, "Wallpaper", NewLayerKind::Standard, 1, "Wallpaper", 2},
      {"the text tab reuses as Extra", "Brand", false, "Text", NewLayerKind::Standard, 1, "Extra", 2},
      {"a layer with a picture is kept", "Extra", true, "Brand", NewLayerKind::Standard, 2, "Brand", 2},
      {"a text layer is never reused", "Text", false, "Brand", NewLayerKind::Standard, 2, "Brand", 2},
      {"drawing reuses without the border", "Extra", false, "Vector", NewLayerKind::Vector, 1, "Extra", 1},
      {"drawing adds without the border", "Text", false, "Vector", NewLayerKind::Vector, 2, "Extra", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CanvasFixture canvas;
    LayerStack& stack = canvas.stack;
    if (c.existing) {
      stack.activeTabName = c.existing;
      stack.addNewLayer();
      if (c.existingHasPicture) stack.activeImageView()->setImage(Image::filled(4, 4, Color::black()));
    }
    stack.activeTabName = c.tab;
    // An existing layer is reused only when it is a picture layer without a picture; a reused
    // layer takes the new tab's kind, and the Text tab gives Extra. The Vector cases record one
    // border call fewer than their Standard counterparts.
    stack.reuseOrAddLayer(c.kind);
    EXPECT_EQ(stack.layers.size(), c.expectedCount);
    // Whether reused or added, the active layer is the frontmost one and is empty.
    EXPECT_EQ(stack.activeLayerIndex, 0);
    EXPECT_EQ(stack.activeLayer()->layerName, c.expectedActiveKind);
    EXPECT_FALSE(stack.activeLayer()->hasPicture());
    EXPECT_EQ(canvas.host.count("setUpResizingStrokeBorder"), c.expectedBorders);
  }
}

// Layers built by hand: kinds front to back, each picture view named "L<i>" with its own centre,
// text layers with a label "T<i>" on the same centre; the canvas order given back to front.
struct Scene {
  CanvasFixture canvas;
  std::vector<std::shared_ptr<StandInLabel>> labels;

  // Layer i's view is framed at x = 10i, so each centre differs. Views and labels join the
  // container in the order given, back to front, and names left out of the order stay off the
  // canvas.
  Scene(std::vector<const char*> layerKinds, std::vector<std::string> order) {
    LayerStack& stack = canvas.stack;
    for (size_t i = 0; i < layerKinds.size(); ++i) {
      auto layer = std::make_shared<MVDrawingLayer>();
      layer->layerID = newUuidString();
      layer->layerName = layerKinds[i];
      layer->imageView = std::make_shared<ImageView>(Rect::make(10.0 * i, 0, 100, 100));
      layer->imageView->setName("L" + std::to_string(i));
      stack.layers.push_back(layer);
      if (layer->isText()) {
        auto label = std::make_shared<StandInLabel>(Rect::make(0, 0, 50, 50));
        label->setName("T" + std::to_string(i));
        label->setCenter(layer->imageView->center());
        stack.labels.push_back(label);
        labels.push_back(label);
      }
    }
    for (const std::string& name : order) {
      for (const auto& layer : stack.layers)
        if (layer->imageView->name() == name) canvas.container->addSubview(layer->imageView);
      for (const auto& label : labels)
        if (label->name() == name) canvas.container->addSubview(label);
    }
  }
  // Returns null when no label has that name.
  std::shared_ptr<StandInLabel> label(const std::string& name) {
    for (const auto& l : labels)
      if (l->name() == name) return l;
    return nullptr;
  }
};

TEST(LayerStack, ReorderingKeepsViewsAndLabelsInStep) {
  enum class Op { Front, Back, BackOnIndex };
  struct Case {
    const char* name;
    std::vector<const char*> kinds;
    std::vector<std::string> canvas;
    long active;
    const char* editing;  // label being edited, or ""
    Op op;
    long target;
    std::string expectedList;  // picture view names front to back
    std::string expectedCanvas;
    long expectedActive;
  } cases[] = {
      {"front on the frontmost changes nothing", {"Extra", "Extra"}, {"L1", "L0"}, 0, "", Op::Front, 0, "L0,L1", "L1,L0", 0},
      {"back on the rearmost changes nothing", {"Extra", "Extra"}, {"L1", "L0"}, 1, "", Op::Back, 0, "L0,L1", "L1,L0", 1},
      {"front one step", {"Extra", "Extra", "Extra"}, {"L2", "L1", "L0"}, 2, "", Op::Front, 0, "L0,L2,L1", "L1,L2,L0", 1},
      {"front past a text layer jumps its label",
       {"Extra", "Text", "Extra"}, {"L2", "L1", "T1", "L0"}, 2, "", Op::Front, 0, "L0,L2,L1", "L1,T1,L2,L0", 1},
      {"front with the edited label following",
       {"Extra", "Extra", "Text"}, {"L2", "T2", "L1", "L0"}, 2, "T2", Op::Front, 0, "L0,L2,L1", "L1,L2,T2,L0", 1},
      {"back one step", {"Extra", "Extra", "Extra"}, {"L2", "L1", "L0"}, 0, "", Op::Back, 0, "L1,L0,L2", "L2,L0,L1", 1},
      {"back past a text layer goes behind its label",
       {"Extra", "Text"}, {"L1", "T1", "L0"}, 0, "", Op::Back, 0, "L1,L0", "L0,L1,T1", 1},
      {"back with the edited label following",
       {"Text", "Extra"}, {"L1", "L0", "T0"}, 0, "T0", Op::Back, 0, "L1,L0", "L0,T0,L1", 1},
      {"back at the rearmost still pulls the edited label",
       {"Extra", "Text"}, {"L1", "L0", "T1"}, 1, "T1", Op::Back, 0, "L0,L1", "L1,T1,L0", 1},
      {"to an index", {"Extra", "Extra", "Extra"}, {"L2", "L1", "L0"}, 0, "", Op::BackOnIndex, 2, "L1,L2,L0", "L0,L2,L1", 2},
      {"to an index out of range", {"Extra", "Extra"}, {"L1", "L0"}, 0, "", Op::BackOnIndex, 2, "L0,L1", "L1,L0", 0},
      {"to a negative index", {"Extra", "Extra"}, {"L1", "L0"}, 1, "", Op::BackOnIndex, -1, "L0,L1", "L1,L0", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // For "front past a text layer", the active L2 swaps with L1 in the list, giving L0,L2,L1, and
    // on the canvas L2 climbs above both L1 and its label T1.
    Scene scene(c.kinds, c.canvas);
    LayerStack& stack = scene.canvas.stack;
    stack.activeLayerIndex = c.active;
    // A value the reordering must leave alone: only moving to an index resets it to 0.
    stack.insertionInteger = 5;
    // An empty editing name means no label is being edited.
    if (*c.editing) stack.currentlyEditingLabel = scene.label(c.editing);
    switch (c.op) {
      case Op::Front: stack.sendLayerFront(); break;
      case Op::Back: stack.sendLayerBack(); break;
      // Moving to index 2 of two layers, or to -1, changes nothing, not even the active index.
      case Op::BackOnIndex: stack.sendLayerBackOnIndex(c.target); break;
    }
    std::string list;
    for (const auto& layer : stack.layers) list += (list.empty() ? "" : ",") + layer->imageView->name();
    EXPECT_EQ(list, c.expectedList);
    EXPECT_EQ(canvasOrder(*scene.canvas.container), c.expectedCanvas);
    EXPECT_EQ(stack.activeLayerIndex, c.expectedActive);
    EXPECT_EQ(stack.insertionInteger, c.op == Op::BackOnIndex ? 0 : 5);
    // Reordering does not mark the project as changed.
    EXPECT_FALSE(stack.didUserMakeChanges);
  }
}

TEST(LayerStack, HardDeleteRestoresOneEmptyLayerHalfASecondLater) {
  CanvasFixture canvas;
  LayerStack& stack = canvas.stack;
  stack.addNewLayer();
  stack.didUserMakeChanges = true;
  // Removing the only layer empties both the list and the canvas at once.
  stack.removeActiveLayer();
  EXPECT_TRUE(stack.layers.empty());
  EXPECT_TRUE(canvas.container->subviews().empty());
  // At 0.49 s the empty layer is not back yet; it appears at exactly 0.5 s.
  canvas.queue.advance(0.49);
  EXPECT_TRUE(stack.layers.empty());
  canvas.queue.advance(0.01);
  ASSERT_EQ(stack.layers.size(), 1u);
  EXPECT_FALSE(stack.activeLayer()->hasPicture());
  // Restoring ends by hiding the resize border, and it clears the changed flag.
  EXPECT_EQ(canvas.host.calls.back(), "hideResizeBorder");
  EXPECT_FALSE(stack.didUserMakeChanges);

  // With layers left, nothing is added; the stack going away takes the pending check with it.
  stack.addNewLayer();
  stack.removeActiveLayer();
  canvas.queue.advance(1);
  EXPECT_EQ(stack.layers.size(), 1u);
  // A separate queue and container let the stack be destroyed before its pending check runs.
  MainQueue queue;
  auto container = std::make_shared<View>(Rect::make(0, 0, 100, 100));
  {
    LayerStack gone(std::make_shared<View>(), container, 1, queue, canvas.host);
    gone.addNewLayer();
    gone.removeActiveLayer();
  }
  // The check from the destroyed stack runs here and puts nothing into the container.
  queue.advance(1);
  EXPECT_TRUE(container->subviews().empty());
}

TEST(LayerStack, HardDeleteOfAnEditedTextLayerTakesItsLabelOffTheCanvasOnly) {
  Scene scene({"Text", "Extra"}, {"L1", "L0", "T0"});
  LayerStack& stack = scene.canvas.stack;
  stack.currentlyEditingLabel = scene.label("T0");
  // The front text layer is active; deleting it removes its edited label from the canvas but not
  // from stack.labels.
  stack.removeActiveLayer();
  EXPECT_EQ(canvasOrder(*scene.canvas.container), "L1");
  EXPECT_EQ(stack.labels.size(), 1u);  // still listed
  EXPECT_FALSE(stack.currentlyEditingLabel);
  // The remaining layer, now at index 0, has view tag 0.
  EXPECT_EQ(stack.layers[0]->imageView->tag(), 0);
}

TEST(LayerStack, ParkedLayersLeaveTheCanvasButStayInTheStack) {
  Scene scene({"Extra", "Extra", "Extra"}, {"L2", "L1", "L0"});
  LayerStack& stack = scene.canvas.stack;
  stack.layers[0]->imageView->setCenter(LayerStack::kParkingPoint);
  stack.layers[2]->imageView->setCenter(LayerStack::kParkingPoint);
  // This centre is near the parking point but not on it, and its view stays, so only an exact
  // match counts as parked.
  stack.layers[1]->imageView->setCenter({4400, 4400.000001});  // not quite parked
  stack.isUserTriggeringUndo = true;
  LogCapture log;
  stack.deleteLayersOnDeleteLocation();
  EXPECT_EQ(canvasOrder(*scene.canvas.container), "L1");
  EXPECT_EQ(stack.layers.size(), 3u);
  EXPECT_FALSE(stack.isUserTriggeringUndo);
  // Parked layers leave the canvas but stay in the list, logged from the highest index to the
  // lowest, and the undo flag is cleared.
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"Find And Delete Old Layers 2", "Find And Delete Old Layers 0"}));
}

TEST(LayerStack, TapGesturesNumberTheViewsAndReachLabelsASecondLater) {
  Scene scene({"Text", "Extra", "Extra"}, {"L2", "L1", "L0", "T0"});
  LayerStack& stack = scene.canvas.stack;
  // Each view's tag becomes its list index, and it becomes interactive.
  stack.updateLayerTapGestures();
  for (size_t i = 0; i < stack.layers.size(); ++i) {
    EXPECT_EQ(stack.layers[i]->imageView->tag(), static_cast<int>(i));
    EXPECT_TRUE(stack.layers[i]->imageView->isUserInteractionEnabled());
  }
  auto& targets = scene.canvas.host.tapTargets;
  EXPECT_EQ(targets.size(), 3u);
  // Taps are added to the three picture views at once; the label's tap arrives only after a second
  // on the queue.
  scene.canvas.queue.advance(1);
  ASSERT_EQ(targets.size(), 4u);
  EXPECT_EQ(targets.back(), scene.label("T0").get());
}

TEST(LayerStack, PlacedPicturesAreTrimmedPlacedAndUndoableToTheParkingPoint) {
  // A 200 × 100 pixel picture with one opaque block at (50, 20), 30 × 10 pixels.
  std::vector<uint32_t> pixels(200 * 100, 0);
  for (int y = 20; y < 30; ++y)
    for (int x = 50; x < 80; ++x) pixels[y * 200 + x] = 0xFF00FF00;
  const Image picture = Image::fromPixels(200, 100, pixels);
  struct Case {
    PictureSource source;
    Rect frame;
    int pixelWidth;
  } cases[] = {
      {PictureSource::FreehandDrawing, Rect::make(23.5, 8.5, 18, 8), 36},   // 3 pixels around, at scale 2
      {PictureSource::EffectResult, Rect::make(20, 5, 25, 15), 50},         // 10 pixels around
      {PictureSource::Catalogue, Rect::make(0, 180, 540, 180), 30},        // fitted and centred
  };
  for (const auto& c : cases) {
    CanvasFixture canvas;
    LayerStack& stack = canvas.stack;
    stack.reuseOrAddLayer();
    stack.addPicture(picture, c.source);
    auto view = stack.activeImageView();
    EXPECT_EQ(view->frame(), c.frame);
    EXPECT_EQ(view->image().pixelWidth(), c.pixelWidth);
    ASSERT_EQ(canvas.host.moves.size(), 1u);
    EXPECT_EQ(canvas.host.moves[0].view, view);
    EXPECT_EQ(canvas.host.moves[0].newCenter, view->center());
    // Each placement is recorded as one move whose undo sends the view back to the parking point.
    EXPECT_EQ(canvas.host.moves[0].undoCenter, LayerStack::kParkingPoint);
    EXPECT_TRUE(stack.didUserMakeChanges);
  }

  // A widened box reaching past the picture's edge is cut back to it, so nothing stretches.
  CanvasFixture canvas;
  canvas.stack.reuseOrAddLayer();
  // An all-black picture trims to itself; the 10-pixel margin would reach past every edge and is
  // cut back, leaving 100 × 60 pixels, which is 50 × 30 at scale 2.
  canvas.stack.addPicture(Image::filled(100, 60, Color::black()), PictureSource::EffectResult);
  EXPECT_EQ(canvas.stack.activeImageView()->frame(), Rect::make(0, 0, 50, 30));
}

TEST(LayerStack, TextLayersGetTheirLabelCentredAndBeingEdited) {
  CanvasFixture canvas;
  LayerStack& stack = canvas.stack;
  stack.addNewLayer();
  auto label = std::make_shared<StandInLabel>(Rect::make(0, 0, 80, 40));
  // A text layer goes to the front and becomes active.
  stack.addTextLayer(label);
  EXPECT_EQ(kinds(stack), "Text,Extra");
  EXPECT_EQ(stack.activeLayerIndex, 0);
  // The label is centred on the 540 × 540 canvas at (270, 270) and added as the topmost view.
  EXPECT_EQ(label->center(), (Point{270, 270}));
  EXPECT_EQ(stack.labels.front(), label);
  EXPECT_EQ(canvas.container->subviews().back(), label);
  EXPECT_EQ(stack.currentlyEditingLabel, label);
  // The label becomes the one being edited, and it is the one label paired with the new layer's
  // view.
  EXPECT_EQ(stack.labelsPairedWith(*stack.activeImageView()).size(), 1u);
}

}  // namespace
}  // namespace quorlith
