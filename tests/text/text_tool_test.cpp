#include <gtest/gtest.h>

#include <cmath>

#include "tests/text/text_tool_test_fixture.h"
#include "text/palette_colors.h"

namespace quorlith {
namespace {

using testing::TextToolFixture;

const Color kGrey900 = Color::fromRGB(0x212121);
constexpr std::size_t kPink500 = 41;  // #E91E63

// The new label's square is the canvas width in screen points, a third smaller again on
// 667-point-high phones; the label takes the font size that fills that square.
TEST(TextToolAdd, NewLabelFillsTheDeviceSquare) {
  struct Case {
    const char* device;
    double canvasWidth;
    double side;
  } cases[] = {
      {"iphone6", 750, 750 / 2 / 1.35},  // 277.8
      {"iphone6plus", 750, 750 / 3.0},
      {"iphone5", 750, 750 / 2.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.device);
    TextToolFixture f(c.device, c.canvasWidth);
    StickerLabelView& label = f.addText();
    auto expected = StickerLabelView::make(Rect::make(0, 0, c.side, c.side));
    EXPECT_DOUBLE_EQ(label.fontSize(), expected->fontSize());
  }
  EXPECT_NEAR(750 / 2 / 1.35, 277.8, 0.05);
}

TEST(TextToolAdd, FirstTextIsGrey900AndTheLayerFollowsItsLabel) {
  TextToolFixture f;
  StickerLabelView& label = f.addText();
  LayerStack& stack = f.canvas.stack;
  EXPECT_EQ(label.textColor(), kGrey900);
  EXPECT_EQ(f.tool.defaultLabelColor, kGrey900);
  EXPECT_EQ(f.tool.defaultLabelColorIndex, 9);
  EXPECT_EQ(label.strokeColor(), Color::white(1));
  EXPECT_EQ(label.strokeWidth(), 0);
  EXPECT_EQ(label.fontName(), "Helvetica");
  EXPECT_EQ(label.textAlignment(), 1);
  EXPECT_EQ(label.underlineStyle(), 0);
  EXPECT_EQ(label.textViewAlpha(), 1);  // not the last text opacity
  EXPECT_EQ(label.shadow().opacity, 1);
  EXPECT_EQ(label.shadow().color, Color::clear());
  EXPECT_FALSE(label.isHidden());
  EXPECT_TRUE(label.labelTextView().isEditing());
  EXPECT_TRUE(f.tool.titleEditingActive);

  ASSERT_EQ(stack.layers.size(), 1u);
  EXPECT_TRUE(stack.layers[0]->isText());
  EXPECT_EQ(stack.currentlyEditingLabel.get(), &label);
  auto picture = stack.activeImageView();
  EXPECT_EQ(picture->center(), label.center());
  EXPECT_EQ(picture->bounds().size, label.textViewBounds().size);
  // Undoing the placement parks the label.
  ASSERT_FALSE(f.canvas.host.moves.empty());
  EXPECT_EQ(f.canvas.host.moves.back().view.get(), &label);
  EXPECT_EQ(f.canvas.host.moves.back().undoCenter, LayerStack::kParkingPoint);
}

TEST(TextToolAdd, ZoomedInPlacesTheLabelInTheVisibleCanvas) {
  TextToolFixture f;
  f.editor.zoomedIn = true;
  f.editor.visible = Rect::make(100, 200, 300, 300);
  StickerLabelView& label = f.addText();
  EXPECT_EQ(label.center(), (Point{250, 350}));
  EXPECT_EQ(f.canvas.stack.activeImageView()->center(), label.center());
}

// The single button cycles single → thick → single; each new label takes the last choice.
TEST(TextToolUnderline, SingleButtonCyclesThroughThick) {
  struct Case {
    int taps;
    int code;
    const char* image;
  } cases[] = {{1, 1, "text_underline_single.png"}, {2, 2, "text_underline_thick.png"}, {3, 1, "text_underline_single.png"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.taps);
    TextToolFixture f;
    StickerLabelView& label = f.addText();
    for (int i = 0; i < c.taps; ++i) f.tool.setUnderlineStyleSingle();
    EXPECT_EQ(label.underlineStyle(), c.code);
    EXPECT_EQ(f.tool.defaultUnderlineStyle, c.code);
    EXPECT_EQ(f.tool.controls().underlineSingleButton->imageName(), c.image);
    EXPECT_EQ(f.tool.controls().underlineNoneButton->imageName(), "text_underline_none_inactive.png");
    EXPECT_EQ(f.addText().underlineStyle(), c.code);
  }
}

TEST(TextToolStroke, NewOutlineColourIsOpaqueAfterATransparentOne) {
  TextToolFixture f;
  StickerLabelView& label = f.addText();
  f.tool.seUpforStrokeEditing();
  f.settle();
  f.tool.controls().stepper->setValue(50);
  EXPECT_EQ(f.tool.defaultStrokeTransparency, 50);
  EXPECT_DOUBLE_EQ(label.strokeColor()->alpha, 0.5);

  f.tapCell(kPink500);
  EXPECT_EQ(label.strokeColor(), Color::fromRGB(0xE91E63));
  EXPECT_EQ(f.tool.controls().stepper->value(), 100);
  EXPECT_EQ(f.tool.defaultStrokeLabelColorIndex, static_cast<long>(kPink500));
  EXPECT_EQ(label.textColor(), kGrey900);  // the text colour is another segment's
}

TEST(TextToolStroke, SizeSliderSetsTheOutlineAndIsKeptForNewLabels) {
  TextToolFixture f;
  StickerLabelView& first = f.addText();
  f.tool.seUpforStrokeEditing();
  f.settle();
  ASSERT_TRUE(f.tool.actions().size() > 0);
  f.tool.controls().sizeSlider->setValue(4);
  f.tool.sizeSliderChanged(4);
  EXPECT_EQ(first.strokeWidth(), -4);
  EXPECT_EQ(f.tool.strokeLabelWidth, 4);
  EXPECT_EQ(f.addText().strokeWidth(), -4);
  // In the title segment the slider changes nothing.
  f.tool.seUpforTitleEditing();
  f.settle();
  f.tool.sizeSliderChanged(9);
  EXPECT_EQ(f.tool.strokeLabelWidth, 4);
}

TEST(TextToolShadow, NewLabelTakesTheLastShadowOpacityAndColour) {
  TextToolFixture f;
  StickerLabelView& first = f.addText();
  f.tool.seUpForShadowEditing();
  f.settle();
  f.tool.controls().stepper->setValue(30);
  f.tapCell(kPink500);
  EXPECT_DOUBLE_EQ(first.shadow().opacity, 0.3);
  EXPECT_EQ(first.shadow().color, Color::fromRGB(0xE91E63));

  StickerLabelView& second = f.addText();
  EXPECT_DOUBLE_EQ(second.shadow().opacity, 0.3);
  EXPECT_EQ(second.shadow().color, Color::fromRGB(0xE91E63));
  EXPECT_EQ(f.tool.defaultShadowTransparency, 30);
}

// The strip reports a refresh's selection as a pick, to the open segment.
TEST(TextToolShadow, RefreshWritesTheTextColourIntoTheShadow) {
  TextToolFixture f;
  StickerLabelView& label = f.addText();
  f.tool.seUpForShadowEditing();
  f.settle();
  EXPECT_EQ(label.shadow().color, Color::clear());
  f.tool.setUpTextToolPickersValues();
  EXPECT_EQ(label.shadow().color, kGrey900);
  EXPECT_EQ(f.tool.defaultShadowLabelColorIndex, 9);
  EXPECT_EQ(label.textColor(), kGrey900);
}

TEST(TextToolTitle, ControlsStyleTheLabelAndOnlyTheFieldsWithoutOne) {
  TextToolFixture f;
  // Without a label the actions change only the fields.
  f.tool.seUpforTitleEditing();
  f.settle();
  f.tool.stepperValueChanged(40);
  f.tool.setTextAlignRight();
  EXPECT_EQ(f.tool.defaultLabelTransparency, 40);
  EXPECT_EQ(f.tool.currentTextAligment, 2);

  StickerLabelView& label = f.addText();
  EXPECT_EQ(label.textAlignment(), 2);
  EXPECT_EQ(label.textViewAlpha(), 1);
  f.tapCell(kPink500);
  f.tool.fontPicked("Georgia");
  f.tool.stepperValueChanged(60);
  f.tool.setTextAlignLeft();
  EXPECT_EQ(label.textColor(), Color::fromRGB(0xE91E63));
  EXPECT_EQ(label.fontName(), "Georgia");
  EXPECT_DOUBLE_EQ(label.textViewAlpha(), 0.6);
  EXPECT_EQ(label.textAlignment(), 0);
  EXPECT_EQ(f.tool.controls().alignLeftButton->imageName(), "text_align_left.png");
  EXPECT_EQ(f.tool.controls().alignRightButton->imageName(), "text_align_right_inactive.png");
}

// A label whose colour matches no cell leaves the strip as it was; an equal colour not given
// from the field selects the lowest matching cell.
TEST(TextToolTitle, RefreshSelectsTheCellOfTheLabelsColour) {
  TextToolFixture f;
  StickerLabelView& label = f.addText();
  label.setTextColor(Color::fromRGB(0x123456));
  f.tool.setUpTextToolPickersValues();
  EXPECT_EQ(f.tool.controls().colorStrip->selectedIndex(), std::optional<std::size_t>(9));
  EXPECT_EQ(label.textColor(), Color::fromRGB(0x123456));
  label.setTextColor(Color::fromRGB(0x000000));
  f.tool.setUpTextToolPickersValues();
  EXPECT_EQ(f.tool.controls().colorStrip->selectedIndex(), std::optional<std::size_t>(20));
}

TEST(TextToolSegments, ShadowAndStrokeShowTheirControls) {
  TextToolFixture f;
  f.tool.open();
  f.settle();  // opened without a label: the controls stay away
  StickerLabelView& label = f.addText();
  f.tool.enableTextSettingsInteraction(true);
  f.settle();
  const auto& c = f.tool.controls();
  EXPECT_FALSE(c.fontWheel->isHidden());
  EXPECT_TRUE(c.sizeSlider->isHidden());

  LayerShadow shadow = label.shadow();
  shadow.radius = 6;
  label.setShadow(shadow);
  f.tool.seUpForShadowEditing();
  f.tool.seUpForShadowEditing();  // already opening: nothing more
  f.settle();
  EXPECT_TRUE(c.fontWheel->isHidden());
  EXPECT_FALSE(c.offsetXSlider->isHidden());
  EXPECT_EQ(c.sizeSliderLabel->text(), "Shadow Size");
  EXPECT_EQ(c.sizeSlider->value(), 6);
  EXPECT_EQ(c.panel->backgroundColor(), Color::fromRGB(0xC2E6FC));
  f.tool.offsetWidthSliderChanged(-7);
  f.tool.offsetHeightSliderChanged(12);
  EXPECT_EQ(label.shadow().offset, (Size{-7, 12}));

  f.tool.seUpforStrokeEditing();
  f.settle();
  EXPECT_TRUE(c.offsetXSlider->isHidden());
  EXPECT_FALSE(c.underlineDoubleButton->isHidden());
  EXPECT_EQ(c.sizeSliderLabel->text(), "Stroke Size");
  EXPECT_EQ(c.panel->backgroundColor(), Color::fromRGB(0xEFABA8));
  EXPECT_EQ(c.strokeButton->backgroundColor(), Color::white(2.0 / 3));
}

// A new text's shadow is on but clear: the shadow segment first shows its own blur (4) and its
// offset (0, 5), and each offset slider then moves one side of that offset only.
TEST(TextToolSegments, ANewTextsShadowControlsStartAtItsOwnShadow) {
  TextToolFixture f;
  f.tool.open();
  f.settle();
  StickerLabelView& label = f.addText();
  f.tool.enableTextSettingsInteraction(true);
  f.settle();
  f.tool.seUpForShadowEditing();
  f.settle();
  const auto& c = f.tool.controls();
  EXPECT_EQ(label.shadow().offset, (Size{0, 5}));
  EXPECT_EQ(c.sizeSlider->value(), 4);
  EXPECT_EQ(c.offsetXSlider->value(), 0);
  EXPECT_EQ(c.offsetYSlider->value(), 5);
  f.tool.offsetWidthSliderChanged(3);
  EXPECT_EQ(label.shadow().offset, (Size{3, 5}));
}

// "Done" on the keyboard bar gives the editor the border and brings the controls back.
TEST(TextToolEditing, DoneShowsTheBorderAndTheControls) {
  TextToolFixture f;
  f.tool.open();
  StickerLabelView& label = f.addText();
  f.settle();
  EXPECT_FALSE(f.tool.areSettingsShown());
  label.doneBtnFromKeyboardClicked();
  f.settle();
  EXPECT_EQ(std::count(f.editor.calls.begin(), f.editor.calls.end(), "setUpResizeButtonsAndView"), 1);
  EXPECT_TRUE(f.tool.areSettingsShown());
  EXPECT_FALSE(f.tool.controls().colorStrip->isHidden());
  EXPECT_FALSE(label.labelTextView().isEditing());
}

// Closing before the controls were ever shown keeps every control at its place.
TEST(TextToolPanel, QuickCloseKeepsTheControlsInPlace) {
  TextToolFixture f;
  const Point home = f.tool.controls().alignLeftButton->center();
  f.tool.open();
  f.tool.close();
  f.settle();
  f.tool.open();
  f.settle();
  f.addText();
  f.tool.enableTextSettingsInteraction(true);
  f.settle();
  EXPECT_EQ(f.tool.controls().alignLeftButton->center(), home);
  EXPECT_FALSE(f.tool.controls().alignLeftButton->isHidden());
}

}  // namespace
}  // namespace quorlith
