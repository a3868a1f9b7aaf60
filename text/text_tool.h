#pragma once
// TextTool: the editor's text panel. It adds text layers and styles the current sticker label in
// three segments: title (font, text colour, alignment, text opacity), shadow (the label's drop
// shadow: colour, blur, offsets, opacity) and stroke (outline colour, width, opacity, underline).
// The tool remembers the last values picked and gives them to new labels; those fields live as
// long as the editor and are never saved. Every control acts on the current label when there is
// one and otherwise changes only the fields.
//
// Refreshing the controls from a label selects the text colour's cell in the strip, and the strip
// reports a selection as a pick: with the shadow or stroke segment open, the text colour's palette
// entry becomes the shadow or outline colour. A colour given to a label straight from a field
// counts as that field's colour (so its cell is shown, not the first cell of an equal colour);
// any other colour is looked up in the palette, and one that matches no cell leaves the strip as
// it was.
//
//   TextTool tool(editor);                 // editor: a TextToolHost
//   tool.open();  tool.textButtonAddAction();  tool.seUpforStrokeEditing();

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/text_tool_panel.h"
#include "platform/view/button.h"
#include "platform/view/label.h"
#include "text/font_wheel.h"
#include "text/palette_strip.h"
#include "text/sticker_label_view.h"
#include "text/stepper_control.h"
#include "text/text_tool_slider.h"

namespace quorlith {

enum class TextSegment { None, Title, Shadow, Stroke };

// The controls on the panel; the tool builds them (text_tool_panel_view.cpp).
struct TextToolControls {
  std::shared_ptr<View> panel;
  std::shared_ptr<Button> addTextButton;
  std::shared_ptr<Button> titleButton, shadowButton, strokeButton;
  std::shared_ptr<PaletteStrip> colorStrip;
  std::shared_ptr<FontWheel> fontWheel;
  std::shared_ptr<StepperControl> stepper;
  std::shared_ptr<Label> stepperLabel;
  std::shared_ptr<ToolSlider> sizeSlider;
  std::shared_ptr<Label> sizeSliderLabel;
  std::shared_ptr<ToolSlider> offsetXSlider, offsetYSlider;
  std::shared_ptr<Label> offsetXLabel, offsetYLabel;
  std::shared_ptr<Button> alignLeftButton, alignCenterButton, alignRightButton;
  std::shared_ptr<Button> underlineNoneButton, underlineSingleButton, underlineDoubleButton;
};

class TextTool final : public TextToolPanel,
                       public PaletteStripDelegate,
                       public FontWheelDelegate,
                       public StickerLabelViewDelegate {
 public:
  static constexpr double kPanelSlide = 0.6;
  static constexpr double kSegmentSlideOut = 0.2;
  static constexpr double kSegmentSwitch = 0.4;
  static constexpr double kNewLabelSteps = 0.05;
  static constexpr double kOffsetRange = 20;
  static constexpr double kSizeMaximum = 10;

  explicit TextTool(TextToolHost& host);
  ~TextTool() override;
  TextTool(const TextTool&) = delete;
  TextTool& operator=(const TextTool&) = delete;

  // --- Fields: the last values picked, given to new labels ---
  Color defaultLabelColor = Color::black();
  long defaultLabelColorIndex = 9;
  Color defaultStrokeLabelColor = Color::white(1);
  long defaultStrokeLabelColorIndex = 0;
  Color defaultShadowLabelColor = Color::clear();
  long defaultShadowLabelColorIndex = -1;
  double strokeLabelWidth = 0;
  std::string defaultFontName = "Helvetica";
  int defaultUnderlineStyle = 0;
  double defaultLabelTransparency = 100;
  double defaultShadowTransparency = 100;
  double defaultStrokeTransparency = 0;
  int currentTextAligment = 1;
  bool titleEditingActive = false;
  bool shadowEditingActive = false;
  bool strokeEditingActive = false;

  TextSegment openSegment() const;
  const TextToolControls& controls() const { return controls_; }
  std::shared_ptr<StickerLabelBase> currentLabel() const { return host_.layerStack().currentlyEditingLabel; }
  bool areSettingsShown() const { return settingsShown_; }

  // --- TextToolPanel ---
  const std::shared_ptr<View>& view() const override { return controls_.panel; }
  void open() override;
  void close() override;
  void relayOut() override;
  void enableTextSettingsInteraction(bool on) override;
  void textButtonAddAction() override;
  void labelSelected(const std::shared_ptr<StickerLabelBase>& label) override;
  void textLayerDeleted(const Color& background) override;
  std::vector<TextToolAction> actions() override;

  // --- Segments and refresh ---
  void seUpforTitleEditing();
  void seUpForShadowEditing();
  void seUpforStrokeEditing();
  void setUpTextToolPickersValues();

  // --- Control actions ---
  void stepperValueChanged(double value);
  void sizeSliderChanged(double value);
  void offsetWidthSliderChanged(double value);
  void offsetHeightSliderChanged(double value);
  void setUnderlineStyleNone();
  void setUnderlineStyleSingle();
  void setUnderlineStyleDouble();
  void setTextAlignLeft();
  void setTextAlignCenter();
  void setTextAlignRight();
  // What the strip's and the wheel's delegates run.
  void colorPicked(long index, const Color& color);
  void fontPicked(const std::string& faceName);

  // --- Keeping the text layer's picture view on the label ---
  void labelTextChanged(StickerLabelBase& label);
  void upDateActiveTextLayer();

  // PaletteStripDelegate, FontWheelDelegate, StickerLabelViewDelegate
  void didSelectColorAtIndex(PaletteStrip& strip, std::size_t index, const Color& color) override;
  std::optional<Size> sizeForCellAtIndex(PaletteStrip& strip, std::size_t index) override;
  void fontWheelDidSelectFont(FontWheel& wheel, const FontFace& face) override;
  void labelViewDidStartEditing(StickerLabelView& label) override;
  void labelTextChanged(StickerLabelView& label) override;
  void setUpResizeButtonsAndView(StickerLabelView& label) override;

  // Which field a label's colour was given from, while that field still holds that very colour.
  enum class ColorField { Text, Stroke, Shadow };
  bool holdsFieldColor(const StickerLabelBase& label, ColorField field) const;

 private:
  void buildPanel();
  void layOutSegment(TextSegment segment);
  void showSegmentButtons(TextSegment segment);
  void switchSegment(TextSegment segment);
  void configureSegment(TextSegment segment);
  void selectFieldColor(ColorField field, const std::optional<Color>& color);
  void setUnderlineImages(int code);
  void setAlignment(int code);
  void reapplyAlignment();
  void setLabelColor(ColorField field, const Color& color, bool fromField);
  void placeOptions(bool home, double duration);
  void setOptionsHidden(bool hidden);
  void addTextNextTurn(std::weak_ptr<StickerLabelBase> label);
  void addTextFinish(std::weak_ptr<StickerLabelBase> label);
  void later(double delay, std::function<void()> work);
  double newLabelSide() const;

  TextToolHost& host_;
  TextToolControls controls_;
  bool settingsShown_ = false;
  std::map<const View*, Point> homes_;
  // The generation of each colour field; a label holds a field's colour while its record matches.
  unsigned fieldGeneration_[3] = {1, 1, 1};
  std::map<const StickerLabelBase*, unsigned> colorOrigins_[3];
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// Makes a TextTool for every editor; keeps no state.
class TextToolMaker final : public TextToolFactory {
 public:
  std::unique_ptr<TextToolPanel> makeTextTool(TextToolHost& host) override {
    return std::make_unique<TextTool>(host);
  }
};
TextToolFactory& textToolFactory();

}  // namespace quorlith
