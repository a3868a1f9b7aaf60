#pragma once
// DrawingPanelView: the drawing panel, "Vector Icons". A sideways list of 139 tools (the seven
// shapes of the overlay, then 132 stamp brushes), a colour strip and two sliders with pop-ups:
// the size (a shape's line width v, a stamp's side trunc(2v)) and the opacity (transparency
// trunc(100 − 100v)). Everything it sets goes to the drawing tools it was made over.
//
// Opening slides it in over 0.6 s; until the slide has finished a tool choice only changes the
// tool, afterwards it also closes every panel, leaving the canvas ready to draw. Opening while the
// pen is the tool (or none was chosen yet) chooses the pen again, and the strip picks the colour
// last picked (searched from the last cell to the first, so the first equal cell ends picked) or
// else cell 111, light blue 500. Closing slides it away; the chosen tool stays in force. The
// editor keeps the tab logic (the title, the 0.65 s switch between panels) and calls open/close.
//
//   DrawingPanelView panel(editor, tools, Paths::resources(), strips);
//   panel.prepareAtStart();  panel.open();  panel.collectionViewDidSelectItem(40);   // stamp 40

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/drawing_tools.h"
#include "drawing/drawing_color_strip.h"
#include "drawing/value_popup_slider.h"
#include "platform/view/collection_view.h"
#include "platform/view/image_view.h"
#include "platform/view/label.h"

namespace quorlith {

// The numbers the sliders' pop-ups show, computed in single precision as the tools take them.
long sizePopUpNumber(float sliderValue);     // trunc(2v): the stamp side
long opacityPopUpNumber(float sliderValue);  // trunc(100 − 100v): the transparency

class DrawingPanelView final : public DrawingPanel {
 public:
  static constexpr double kPanelSlide = 0.6;
  static constexpr long kStartColorCell = 111;  // light blue 500
  static constexpr double kCellCornerRadius = 5;
  static constexpr double kCellBorderWidth = 1;
  static inline const Color kCellBorderColor = Color::fromRGB(0xD0D0D0);
  static inline const Color kSelectedBorderColor = Color::fromRGB(0x3498DB);

  DrawingPanelView(DrawingToolsHost& host, DrawingTools& tools, std::filesystem::path resources,
                   const DrawingColorStripMaker& strips);
  ~DrawingPanelView() override;

  // DrawingPanel
  const std::shared_ptr<View>& view() const override { return panel_; }
  void prepareAtStart() override;
  void open() override;
  void close() override;
  void relayOut() override;
  std::vector<DrawingToolAction> actions() override;

  // A tap on tool cell `item`: it becomes the selected tool, is applied, and the old and new
  // selected cells are drawn again.
  void collectionViewDidSelectItem(long item);
  // Applies a tool choice: the mode and tool on the canvas; after the opening slide it closes the
  // panels.
  void setUpAnimationIndex(long item);
  void sizeToolsSliderChanged(float value);
  void transparencyToolsSliderChanged(float value);
  // The strip's colour callback: while the panel is active the colour becomes the brush colour.
  void colorPicked(const Color& color);

  // The selected border's width on this device: 1.5 on 568-point-high screens, 4.5 on tablets
  // with a 1366-point side, 3 elsewhere.
  double selectedBorderWidth() const;
  // The colour cell the strip picks on opening.
  long openingColorCell() const;

  // --- State, for the editor's dumps, scripts and tests ---
  const std::optional<long>& selectedToolsItemIndexPath() const { return selectedToolsItem_; }
  const std::optional<Color>& defaultToolsColor() const { return defaultToolsColor_; }
  bool toolsMenuActive() const { return toolsMenuActive_; }
  bool setVectorDismiss() const { return setVectorDismiss_; }
  bool isOpen() const { return open_; }
  const std::shared_ptr<CollectionView>& toolsMenuCollectionView() const { return toolList_; }
  DrawingColorStrip* pickerViewToolsMenu() const { return strip_.get(); }
  const std::shared_ptr<ValuePopUpSlider>& sizeToolsSlider() const { return sizeSlider_; }
  const std::shared_ptr<ValuePopUpSlider>& transparencyToolsSlider() const { return opacitySlider_; }
  const std::shared_ptr<Label>& sizeToolsSliderLabel() const { return sizeLabel_; }
  const std::shared_ptr<Label>& transparencyToolsSliderLabel() const { return opacityLabel_; }

 private:
  struct Frames;
  Frames frames() const;
  void build();
  std::shared_ptr<View> makeToolCell(std::size_t item);
  void styleCell(std::size_t item);
  void setControlsHidden(bool hidden);
  void pickOpeningColor();
  Result<void> runChooseTool(const std::vector<std::string>& args);
  Result<void> runPickColor(const std::vector<std::string>& args);
  Result<void> runSlider(const std::vector<std::string>& args, bool size);

  DrawingToolsHost& host_;
  DrawingTools& tools_;
  std::filesystem::path resources_;
  std::shared_ptr<View> panel_;
  std::shared_ptr<CollectionView> toolList_;
  std::unique_ptr<DrawingColorStrip> strip_;
  std::shared_ptr<ValuePopUpSlider> sizeSlider_, opacitySlider_;
  std::shared_ptr<Label> sizeLabel_, opacityLabel_;
  std::map<std::size_t, Image> icons_;  // loaded once, on the turn after a cell is made

  std::optional<long> selectedToolsItem_;
  std::optional<Color> defaultToolsColor_;
  bool toolsMenuActive_ = false;
  bool setVectorDismiss_ = false;
  bool open_ = false;
  unsigned slides_ = 0;                  // counts slides, so a finished one knows it was overtaken
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);  // queued work checks the panel is still there
};

}  // namespace quorlith
