/*
 * A label is added through the text tool fixture, styled through the title, stroke and shadow
 * segments, saved to a temporary directory and loaded into a fresh canvas. One check lambda is run
 * on the label before saving and on the reopened label, so both must carry the same text, colours,
 * font, alignment, opacities, stroke, underline and shadow. settle() is called after each segment
 * switch before that segment's controls are used.
 */
#include <gtest/gtest.h>

#include "core/project_store.h"
#include "tests/support/temp_dir.h"
#include "tests/text/text_tool_test_fixture.h"

namespace quorlith {
namespace {

using testing::CanvasFixture;
using testing::TextToolFixture;

// A text added and styled in all three segments reopens with the same text and style.
TEST(TextToolRoundTrip, StyledTextReopensAsItWasSaved) {
  testing::TempDir home;
  TextToolFixture f;
  f.canvas.stack.labelFactory = &stickerLabelViewFactory();
  StickerLabelView& label = f.addText();
  label.setText("Grand Opening");
  f.tapCell(41);  // pink 500
  f.tool.fontPicked("Georgia-Bold");
  f.tool.setTextAlignRight();
  // In the title segment the stepper value 85 becomes a text alpha of 0.85.
  f.tool.stepperValueChanged(85);

  f.tool.seUpforStrokeEditing();
  f.settle();
  f.tapCell(9);  // grey 900
  // In the stroke segment the stepper value 60 becomes a stroke alpha of 0.6, and size 3 becomes a
  // stroke width of -3.
  f.tool.controls().stepper->setValue(60);
  f.tool.sizeSliderChanged(3);
  f.tool.setUnderlineStyleDouble();

  f.tool.seUpForShadowEditing();
  f.settle();
  f.tapCell(97);  // blue 500
  // In the shadow segment the stepper value 30 becomes an opacity of 0.3, size 5 becomes the
  // radius, and the sliders set the offset to (4, -6).
  f.tool.controls().stepper->setValue(30);
  f.tool.sizeSliderChanged(5);
  f.tool.offsetWidthSliderChanged(4);
  f.tool.offsetHeightSliderChanged(-6);
  f.settle();

  // The check takes the base label type, so it applies both to the tool's label and to the one
  // taken from the reopened stack.
  const auto check = [](const StickerLabelBase& l) {
    EXPECT_EQ(l.text(), "Grand Opening");
    EXPECT_EQ(l.textColor(), Color::fromRGB(0xE91E63));
    EXPECT_EQ(l.fontName(), "Georgia-Bold");
    EXPECT_EQ(l.textAlignment(), 2);
    EXPECT_NEAR(l.textViewAlpha(), 0.85, 1e-6);
    ASSERT_TRUE(l.strokeColor());
    EXPECT_EQ(l.strokeColor()->withAlpha(1), Color::fromRGB(0x212121));
    EXPECT_NEAR(l.strokeColor()->alpha, 0.6, 1e-6);
    EXPECT_EQ(l.strokeWidth(), -3);
    EXPECT_EQ(l.underlineStyle(), 9);
    EXPECT_EQ(l.shadow().color, Color::fromRGB(0x2196F3));
    EXPECT_NEAR(l.shadow().opacity, 0.3, 1e-6);
    EXPECT_EQ(l.shadow().radius, 5);
    EXPECT_EQ(l.shadow().offset, (Size{4, -6}));
  };
  {
    SCOPED_TRACE("styled");
    check(label);
  }
  const Point place = label.center();
  f.canvas.stack.currentlyEditingLabel = nullptr;
  ASSERT_TRUE(saveDrawingToDirectory(f.canvas.stack, home.path() / "p", FlatCopy::No, std::nullopt));

  CanvasFixture reopened({750, 750}, 2);
  reopened.stack.labelFactory = &stickerLabelViewFactory();
  auto loaded = loadDrawingLayers(reopened.stack, home.path() / "p");
  ASSERT_TRUE(loaded) << loaded.error().message;
  ASSERT_EQ(reopened.stack.labels.size(), 1u);
  SCOPED_TRACE("reopened");
  check(*reopened.stack.labels[0]);
  // The reopened label and its text layer's image view are both back at the saved centre.
  EXPECT_EQ(reopened.stack.labels[0]->center(), place);
  EXPECT_EQ(reopened.stack.layers[0]->imageView->center(), place);
}

}  // namespace
}  // namespace quorlith
