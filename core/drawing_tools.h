#pragma once
// The drawing tools as the editor sees them, and the editor as the drawing tools see them. The
// tools (the brush settings, the shape overlay, the stamp brush and the drawing panel) live in
// the drawing subsystem, which the editor does not link: the editor holds the DrawingTools and
// the DrawingPanel made by the DrawingToolsFactory the app hands it, and implements
// DrawingToolsHost for them to reach the canvas, the layer stack, undo and the first-run guide.
//
// The editor keeps the Vector tab's logic (which panel is open, the title, the 0.65 s switch) and
// calls the panel's `open`/`close`; the strokes, the modes and everything on the panel are the
// tools'. A finished stroke becomes the picture of a layer: the active one when it is an empty
// picture layer, else a new one in front; undo parks it.
//
//   std::unique_ptr<DrawingTools> tools = factory->makeDrawingTools(editor);
//   tools->startUp();  tools->chooseTool(40, 1.0f);  // stamp brush 40 on the canvas

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/layer_stack.h"
#include "platform/color/color.h"
#include "platform/defaults/user_defaults.h"
#include "platform/device/screen.h"
#include "platform/geometry/geometry.h"
#include "platform/result/result.h"
#include "platform/runloop/main_queue.h"
#include "platform/view/image_view.h"
#include "platform/view/view.h"

namespace quorlith {

// Shape mode: the overlay draws the chosen shape under the finger. Stamp-brush mode: the brush
// stamps its picture along the finger into the layer.
enum class DrawingMode { Shape, StampBrush };

// The tool list of the drawing panel: items 0–6 are the overlay's shape kinds, 7–138 the stamps.
namespace DrawingToolItems {
inline constexpr long kCount = 139;
inline constexpr long kLastShape = 6;
inline constexpr long kFirstStamp = 7;
}  // namespace DrawingToolItems

// The panel's size and opacity sliders. Size v gives shapes a line width of v points and stamps a
// side of trunc(2v); opacity v gives strokes the opacity v (transparency trunc(100 − 100v)).
namespace DrawingSliders {
inline constexpr float kSizeMinimum = 1;
inline constexpr float kSizeMaximum = 100;
inline constexpr float kSizeStart = 20;
inline constexpr float kOpacityMinimum = 0;
inline constexpr float kOpacityMaximum = 1;
inline constexpr float kOpacityStart = 1;
}  // namespace DrawingSliders

// What the drawing tools ask of the editor they work in.
class DrawingToolsHost {
 public:
  virtual ~DrawingToolsHost() = default;
  virtual LayerStack& layerStack() = 0;
  virtual MainQueue& mainQueue() = 0;
  virtual const Screen& screen() const = 0;
  virtual UserDefaults& userDefaults() = 0;
  // The canvas surface: the shape overlay lies in front of everything on it.
  virtual std::shared_ptr<View> canvasSurface() const = 0;
  // The view that holds the layers' picture views; the brush watches the finger on it.
  virtual std::shared_ptr<View> layerContainer() const = 0;
  // Manipulation mode: the overlay and the brush leave the canvas (the tools are told through
  // DrawingTools::leaveDrawingMode), the move, pinch and rotation recognisers come back.
  virtual void setUpGestures() = 0;
  // The move, pinch and rotation recognisers leave the canvas.
  virtual void detachCanvasGestures() = 0;
  // Whether the touch that just ended was a tap that selects a layer, and forgetting it.
  virtual bool touchWasLayerTap() const = 0;
  virtual void forgetLayerTap() = 0;
  // A placed stroke: on the next turn the placement is registered for undo, which parks the view.
  virtual void registerStrokeForUndoNextTurn(const std::shared_ptr<ImageView>& view) = 0;
  // After a placed shape stroke: the first-run guide starts once, when it is pending.
  virtual void strokePlacedForFirstRunGuide() = 0;
  // Closes whichever panel is open (the drawing panel too).
  virtual void closeAllPanels() = 0;
  // Where the drawing panel sits when shown, in the editor view's coordinates.
  virtual Rect drawingPanelFrame() const = 0;
};

// An action of the tools or the panel that scripts and tests can call by name.
struct DrawingToolAction {
  std::string name;
  std::string usage;  // empty for an action without arguments
  std::function<Result<void>(const std::vector<std::string>&)> run;
};

// The tools' state as dumps and tests read it.
struct DrawingToolsState {
  DrawingMode mode = DrawingMode::Shape;
  int shapeKind = 0;              // the overlay's tool kind, 0–6
  std::string drawingTool;        // the settings' tool name
  unsigned lineWidth = 0;         // points, the stamp side
  unsigned transparency = 0;      // percent
  Color primaryColor;
  double overlayLineWidth = 0;    // points
  double overlayOpacity = 1;      // the overlay's view opacity
  std::string stampName;          // the stamp the next brush stroke draws with
  bool overlayShown = false;      // shown and taking touches
  bool brushAttached = false;     // the brush's recogniser is on the layer container
  bool stroking = false;          // a stroke is under way
};

// The drawing tools as the editor drives them.
class DrawingTools {
 public:
  virtual ~DrawingTools() = default;
  // When the editor's view is built: the settings are loaded, the brush is the tool, the size
  // comes from the size slider's start, the pen is chosen and the overlay lies ready on the canvas.
  virtual void startUp() = 0;
  // When the editor goes off screen: the settings are stored.
  virtual void saveSettings() = 0;
  // The mode last chosen comes (back) onto the canvas: the overlay in shape mode, the brush's
  // recogniser in stamp-brush mode.
  virtual void enterDrawingMode() = 0;
  // Manipulation mode: the overlay hides and the brush's recogniser leaves; a stroke under way
  // ends as if the finger had lifted.
  virtual void leaveDrawingMode() = 0;
  virtual DrawingMode mode() const = 0;

  // The drawing panel's choices. Item 0–6: shape mode with that kind; 7–138: stamp-brush mode with
  // stamp "vectorDesign<item>", the transparency taken from the opacity slider's value.
  virtual void chooseTool(long item, float opacitySliderValue) = 0;
  virtual void sizeSliderChanged(float value) = 0;
  virtual void opacitySliderChanged(float value) = 0;
  // The brush colour: the overlay's line colour and the stamps' tint.
  virtual void setBrushColor(const Color& color) = 0;

  virtual DrawingToolsState state() const = 0;
  virtual std::vector<DrawingToolAction> actions() = 0;
  // The editor closes: any stroke under way is dropped and the tools leave the canvas.
  virtual void tearDown() = 0;
};

// The drawing panel ("Vector Icons") as the editor drives it.
class DrawingPanel {
 public:
  virtual ~DrawingPanel() = default;
  // The panel; the editor adds it to its view, below the toolbar.
  virtual const std::shared_ptr<View>& view() const = 0;
  // At editor start, without opening: the pen and the first colour are chosen.
  virtual void prepareAtStart() {}
  // The panel's part of opening the Vector tab: it slides in with its tools, colours and sliders.
  virtual void open() = 0;
  // The panel's part of closing it: it slides away; the chosen tool stays in force.
  virtual void close() = 0;
  // The editor's view changed size: the panel takes its place for drawingPanelFrame() now.
  virtual void relayOut() {}
  virtual std::vector<DrawingToolAction> actions() { return {}; }
};

class DrawingToolsFactory {
 public:
  virtual ~DrawingToolsFactory() = default;
  virtual std::unique_ptr<DrawingTools> makeDrawingTools(DrawingToolsHost& host) = 0;
  // The panel over those tools; none while there is no panel.
  virtual std::unique_ptr<DrawingPanel> makeDrawingPanel(DrawingToolsHost& host, DrawingTools& tools) {
    (void)host;
    (void)tools;
    return nullptr;
  }
};

}  // namespace quorlith
