/*
 * Wraps a palette strip behind the drawing panel's colour-strip interface. The wrapper styles the
 * strip once, forwards queries and layout to it, and turns the strip's delegate calls into the
 * panel's onPick callback. One process-wide factory builds panels with this strip through
 * makePaletteDrawingStrip.
 */
#include "app/drawing_panel_strip.h"

#include "text/palette_controls_setup.h"
#include "text/palette_strip.h"

namespace quorlith {
namespace {

class PaletteDrawingStrip final : public DrawingColorStrip, private PaletteStripDelegate {
 public:
  PaletteDrawingStrip(const Rect& frame, MainQueue& queue) : strip_(PaletteStrip::make(frame, queue)) {
    strip_->setName("pickerViewToolsMenu");
    strip_->setShuffleColors(false);
    strip_->setSelectionColor(kEditorControlGrey);
    strip_->setSelectedBorderWidth(4);
    strip_->setCellSpacing(5);
    strip_->setDelegate(this);
  }
  // The wrapper is the strip's delegate. view() shares the strip out, so the destructor clears the
  // delegate, and a strip still held elsewhere then calls no destroyed wrapper.
  ~PaletteDrawingStrip() override { strip_->setDelegate(nullptr); }

  std::shared_ptr<View> view() const override { return strip_; }
  std::vector<Color> colors() const override { return strip_->colors(); }
  void selectCellAtIndex(long index) override { strip_->selectCellAtIndex(index); }
  std::optional<std::size_t> selectedIndex() const override { return strip_->selectedIndex(); }
  void layOut() override { strip_->layOut(); }

 private:
  void didSelectColorAtIndex(PaletteStrip&, std::size_t index, const Color& color) override {
    // A pick that arrives while no onPick is set is dropped.
    if (onPick) onPick(index, color);
  }

  std::shared_ptr<PaletteStrip> strip_;
};

}  // namespace

std::unique_ptr<DrawingColorStrip> makePaletteDrawingStrip(const Rect& frame, MainQueue& queue) {
  return std::make_unique<PaletteDrawingStrip>(frame, queue);
}

DrawingToolsWithPanelFactory& drawingToolsWithPaletteStrip() {
  // As a function-local static, the factory is built on the first call, and every later call
  // returns that same one.
  static DrawingToolsWithPanelFactory factory(makePaletteDrawingStrip);
  return factory;
}

}  // namespace quorlith
