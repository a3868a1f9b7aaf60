#pragma once
// The text tool on a bare canvas: a stand-in editor that records what the tool asks of it, a
// virtual clock, and the phone the tool lays itself out for.
//
//   TextToolFixture f;  StickerLabelView& label = f.addText();  f.tool.seUpforStrokeEditing();

#include <memory>
#include <string>
#include <vector>

#include "tests/core/stand_ins.h"
#include "text/text_tool.h"

namespace quorlith::testing {

class StandInEditor : public TextToolHost {
 public:
  StandInEditor(CanvasFixture& canvas, Screen screen) : canvas_(canvas), screen_(std::move(screen)) {}

  std::vector<std::string> calls;
  bool textTabOpen = true;
  bool zoomedIn = false;
  Rect visible;

  LayerStack& layerStack() override { return canvas_.stack; }
  MainQueue& mainQueue() override { return canvas_.queue; }
  const Screen& screen() const override { return screen_; }
  Rect textPanelFrame() const override { return Rect::make(0, screen_.bounds.height - 239, screen_.bounds.width, 190); }
  bool isTextTabOpen() const override { return textTabOpen; }
  bool isZoomedInBeyondOpening() const override { return zoomedIn; }
  Rect visibleCanvasRect() const override { return visible; }
  void setUpGestures() override { calls.push_back("setUpGestures"); }
  void setUpResizingStrokeBorderOnly() override { calls.push_back("setUpResizingStrokeBorderOnly"); }
  void hideResizeBorderKeepingEditing() override { calls.push_back("hideResizeBorderKeepingEditing"); }
  void setUpResizeButtonsAndView(StickerLabelBase&) override { calls.push_back("setUpResizeButtonsAndView"); }

 private:
  CanvasFixture& canvas_;
  Screen screen_;
};

struct TextToolFixture {
  // A canvas `width` points wide on the named phone.
  explicit TextToolFixture(const std::string& device = "iphone6", double width = 750)
      : canvas({width, width}, Screen::profile(device)->scale), editor(canvas, *Screen::profile(device)) {
    canvas.stack.activeTabName = "Text";
  }

  CanvasFixture canvas;
  StandInEditor editor;
  TextTool tool{editor};

  // Adds a text layer and lets its deferred steps run.
  StickerLabelView& addText() {
    tool.textButtonAddAction();
    canvas.queue.advance(0.1);
    return static_cast<StickerLabelView&>(*canvas.stack.labels.front());
  }
  void settle() { canvas.queue.advance(0.5); }
  void tapCell(std::size_t index) { tool.controls().colorStrip->cellTapped(index); }
};

}  // namespace quorlith::testing
