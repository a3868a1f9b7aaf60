#pragma once
// DrawingController: the drawing tools of one open editor — the brush settings, the shape overlay,
// the stamp brush and its recogniser — and what becomes of a finished stroke. The editor drives it
// through DrawingTools and it reaches the editor through DrawingToolsHost.
//
// A stroke goes into the layer the drawing rule gives: the active layer when it is an empty
// picture layer (named after the open tab), else a new empty layer in front (always after a text
// layer). The stroke's picture is cut to its visible pixels with a three-pixel margin (clipped by
// the canvas), placed exactly where it was drawn, and registered for undo on the next turn, undo
// parking the layer. A shape stroke also marks the project changed, keeps a copy in the
// "Vector Backup" folder and may start the first-run guide; a tap that selected a layer places
// nothing and leaves drawing for manipulation. A stamp stroke shorter than 0.1 seconds removes the
// layer it drew into, unless that is the only layer.
//
//   DrawingController tools(editor, Paths::resources());
//   tools.startUp();  tools.chooseTool(3, 1.0f);   // the rectangle outline

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "core/drawing_tools.h"
#include "drawing/drag_gesture_recognizer.h"
#include "drawing/drawing_overlay.h"
#include "drawing/drawing_tool.h"
#include "drawing/tool_settings.h"

namespace quorlith {

class DrawingController final : public DrawingTools,
                                private DrawingOverlayDelegate,
                                private DragGestureRecognizerDelegate {
 public:
  // The brush colour the tools start with: the colour strip's first pick (light blue 500).
  static inline const Color kStartColor = Color::fromRGB(0x03A9F4);
  static constexpr double kQuickStamp = 0.1;  // seconds

  DrawingController(DrawingToolsHost& host, std::filesystem::path resources);
  ~DrawingController() override;

  // DrawingTools
  void startUp() override;
  void saveSettings() override;
  void enterDrawingMode() override;
  void leaveDrawingMode() override;
  DrawingMode mode() const override { return setCustomToolActive ? DrawingMode::StampBrush : DrawingMode::Shape; }
  void chooseTool(long item, float opacitySliderValue) override;
  void sizeSliderChanged(float value) override;
  void opacitySliderChanged(float value) override;
  void setBrushColor(const Color& color) override;
  DrawingToolsState state() const override;
  std::vector<DrawingToolAction> actions() override;
  void tearDown() override;

  // --- For the panel, scripts and tests ---
  MVToolSettings& toolSettings() { return toolSettings_; }
  const MVToolSettings& toolSettings() const { return toolSettings_; }
  DrawingOverlayView& drawingView() { return *drawingView_; }
  const std::shared_ptr<DragGestureRecognizer>& dragGestureR() const { return dragGestureR_; }
  // The first tool whose name is the settings' drawing tool; null when none is.
  MVDrawingTool* activeTool() const;
  const std::vector<std::unique_ptr<MVDrawingTool>>& drawingTools() const { return drawingTools_; }
  // The tool title the editor shows (the settings' drawing tool).
  const std::string& drawingToolTitle() const { return drawingToolTitle_; }

  // The stamp-brush stroke's steps (the recogniser's delegate calls; scripts reach them too).
  void brushStrokeBegan(const Touch& touch);
  void brushStrokeMoved(const Touch& touch);
  void brushStrokeEnded(const Touch& touch);

  bool setCustomToolActive = false;  // stamp-brush mode

 private:
  void initializeTools();
  void updateDrawingToolTitle();
  void chooseStrokeLayer();
  void showOverlayOnCanvas();
  void hideOverlay();
  void attachBrushRecognizer();
  void detachBrushRecognizer();
  void placeBrushStroke(const std::shared_ptr<ImageView>& view);
  void removeStrokeLayer();
  Image keepBackupCopy(const Image& cut, const std::string& layerID);
  PixelRect canvasPixels() const;

  // DrawingOverlayDelegate
  void drawingOverlayDidEndStroke(DrawingOverlayView& overlay) override;
  // DragGestureRecognizerDelegate
  void gestureRecognizerBeganWithTouches(DragGestureRecognizer&, const std::vector<Touch>& touches) override;
  void gestureRecognizerMovedWithTouches(DragGestureRecognizer&, const std::vector<Touch>& touches) override;
  void gestureRecognizerEndedWithTouches(DragGestureRecognizer&, const std::vector<Touch>& touches) override;

  DrawingToolsHost& host_;
  std::filesystem::path resources_;
  MVToolSettings toolSettings_;
  std::vector<std::unique_ptr<MVDrawingTool>> drawingTools_;
  std::shared_ptr<DrawingOverlayView> drawingView_;
  std::shared_ptr<DragGestureRecognizer> dragGestureR_;
  std::string drawingToolTitle_;
  bool onCanvas_ = false;  // drawing mode (shape or stamp) rather than manipulation
  double pressStartTime = 0;
  std::optional<int> brushFinger_;
  Touch lastBrushTouch_;
  std::weak_ptr<MVDrawingLayer> strokeLayer_;
  std::weak_ptr<ImageView> strokeView_;
};

}  // namespace quorlith
