#pragma once
// The text tool as the editor sees it, and the editor as the text tool sees it. The tool itself
// (its panel, controls and label styling) lives in the text subsystem, which the editor does not
// link: the editor holds a TextToolPanel made by the TextToolFactory the app hands it, and
// implements TextToolHost for the tool to reach the layer stack, the resize border and gestures.
//
// The editor keeps the tab logic (which panel is open, the title bar, the 0.65 s switch) and
// calls `open`/`close`; everything on the panel, and the labels' styling, is the tool's.
//
//   std::unique_ptr<TextToolPanel> tool = factory->makeTextTool(editor);
//   editor.view()->addSubview(tool->view());  tool->open();  tool->textButtonAddAction();

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/layer_stack.h"
#include "core/sticker_label.h"
#include "platform/device/screen.h"
#include "platform/color/color.h"
#include "platform/geometry/geometry.h"
#include "platform/result/result.h"
#include "platform/runloop/main_queue.h"
#include "platform/view/view.h"

namespace quorlith {

// What the text tool asks of the editor it works in.
class TextToolHost {
 public:
  virtual ~TextToolHost() = default;
  virtual LayerStack& layerStack() = 0;
  virtual MainQueue& mainQueue() = 0;
  virtual const Screen& screen() const = 0;
  // Where the panel sits when shown, in the editor view's coordinates.
  virtual Rect textPanelFrame() const = 0;
  // Whether the text tab is the open one.
  virtual bool isTextTabOpen() const = 0;
  virtual bool isZoomedInBeyondOpening() const = 0;
  // The part of the canvas on screen, in canvas coordinates.
  virtual Rect visibleCanvasRect() const = 0;
  // Manipulation mode: the move, pinch and rotation recognisers act on the active layer.
  virtual void setUpGestures() = 0;
  // The border without its buttons around the active picture view, when it is hidden.
  virtual void setUpResizingStrokeBorderOnly() = 0;
  // Hides the border while the label keeps the keyboard (a relayout, not a deselection).
  virtual void hideResizeBorderKeepingEditing() = 0;
  // The keyboard bar's "Done": the border and its buttons around the text layer.
  virtual void setUpResizeButtonsAndView(StickerLabelBase& label) = 0;
};

// An action of the tool that scripts and tests can call by name.
struct TextToolAction {
  std::string name;
  std::string usage;  // empty for an action without arguments
  std::function<Result<void>(const std::vector<std::string>&)> run;
};

// The text tool as the editor drives it.
class TextToolPanel {
 public:
  virtual ~TextToolPanel() = default;
  // The panel; the editor adds it to its view, below the toolbar.
  virtual const std::shared_ptr<View>& view() const = 0;
  // The tool's part of opening the Text tab: the panel slides up and the controls follow the
  // current label (shown when there is one).
  virtual void open() = 0;
  // The tool's part of closing it: the title segment, the panel slides down and hides.
  virtual void close() = 0;
  // The editor's view changed size: the panel and its controls move to where they go for the
  // host's screen and textPanelFrame() now, open or closed as they were, keeping the open
  // segment, the picked colour, font and values.
  virtual void relayOut() = 0;
  virtual void enableTextSettingsInteraction(bool on) = 0;
  virtual void textButtonAddAction() = 0;
  // A tap made `label` current: the tool hears its editing, the controls hide while the keyboard
  // is up, and the title segment opens.
  virtual void labelSelected(const std::shared_ptr<StickerLabelBase>& label) = 0;
  // The current text layer was deleted: no segment stays open, and the panel takes `background`.
  virtual void textLayerDeleted(const Color& background) = 0;
  // The styling actions by name.
  virtual std::vector<TextToolAction> actions() = 0;
};

class TextToolFactory {
 public:
  virtual ~TextToolFactory() = default;
  virtual std::unique_ptr<TextToolPanel> makeTextTool(TextToolHost& host) = 0;
};

}  // namespace quorlith
