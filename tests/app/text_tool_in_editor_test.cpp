// The text tool wired into the editor as the app wires it: adding, ending typing, selecting a
// text layer by tapping it, saving and reopening.
#include <gtest/gtest.h>

#include "tests/editor/editor_fixture.h"
#include "text/text_tool.h"

namespace quorlith {
namespace {

using testing::EditorFixture;

struct TextToolInEditor : ::testing::Test {
  EditorFixture f;
  void SetUp() override {
    // Set before open(), so the editor that open() builds gets its text tool from this factory;
    // tool() below casts to TextTool on that basis.
    f.textTools = &textToolFactory();
    f.open();
    f.call("showEmojiTextTool");
    // Lets the text tool's showing run on the virtual clock before each test starts.
    f.queue.advance(1);
  }
  TextTool& tool() { return static_cast<TextTool&>(*f.editor->textTool()); }
  // The first label in the layer stack; it exists only once a test has added a text.
  StickerLabelView& label() { return static_cast<StickerLabelView&>(*f.editor->layerStack().labels.front()); }
};

TEST_F(TextToolInEditor, DoneBringsTheControlsAndATapOnTheTextEditsItAgain) {
  // Adding a text starts typing at once with the settings hidden, and already counts as a user
  // change.
  f.call("textButtonAddAction");
  f.queue.advance(1);
  EXPECT_TRUE(label().labelTextView().isEditing());
  EXPECT_FALSE(tool().areSettingsShown());
  EXPECT_TRUE(f.editor->layerStack().didUserMakeChanges);

  // This action ends typing: the label stops editing and the settings, colour strip and selection
  // border come up.
  f.call("setUpResizeButtonsAndView:");
  f.queue.advance(1);
  EXPECT_FALSE(label().labelTextView().isEditing());
  EXPECT_TRUE(tool().areSettingsShown());
  EXPECT_FALSE(tool().controls().colorStrip->isHidden());
  EXPECT_TRUE(f.editor->isBorderVisible());

  f.call("seUpForShadowEditing");
  f.queue.advance(1);
  // The tap goes to the label's centre converted to screen points; with the shadow segment open,
  // it puts the label back into typing and makes it the label being edited.
  f.fingers->tap(f.onScreen(label().center()));
  f.queue.advance(1);
  EXPECT_TRUE(label().labelTextView().isEditing());
  EXPECT_EQ(f.editor->layerStack().currentlyEditingLabel.get(), &label());
  EXPECT_FALSE(tool().areSettingsShown());
  EXPECT_TRUE(tool().titleEditingActive);
}

TEST_F(TextToolInEditor, DeletingTheTextClosesTheSegment) {
  f.call("textButtonAddAction");
  f.queue.advance(1);
  f.call("seUpForShadowEditing");
  f.queue.advance(1);
  // Deleting parks the label at kParkingPoint rather than removing it, which is why undoNew can
  // bring it back to a real position.
  f.call("resizeDeleteButtonPressed");
  f.queue.advance(1);
  EXPECT_EQ(tool().openSegment(), TextSegment::None);
  EXPECT_EQ(label().center(), LayerStack::kParkingPoint);
  // A colour picked now styles nothing.
  ASSERT_TRUE(f.editor->actions().call("didSelectColorAtIndex:index:color:", {"41"}));
  // -1 shows the colour pick reached no label while no segment is open.
  EXPECT_EQ(tool().defaultShadowLabelColorIndex, -1);
  f.call("undoNew");
  EXPECT_NE(label().center(), LayerStack::kParkingPoint);
}

TEST_F(TextToolInEditor, StyledTextIsSavedAndReopened) {
  f.call("textButtonAddAction");
  f.queue.advance(1);
  label().setText("Open House");
  ASSERT_TRUE(f.editor->actions().call("didSelectColorAtIndex:index:color:", {"41"}));
  ASSERT_TRUE(f.editor->actions().call("fontWheel:didSelectFont:", {"Georgia"}));
  f.call("seUpforStrokeEditing");
  f.queue.advance(1);
  ASSERT_TRUE(f.editor->actions().call("sizeSliderChanged:", {"4"}));
  // Called twice; the reopened label is expected to report an underline style of 2.
  f.call("setUnderlineStyleSingle");
  f.call("setUnderlineStyleSingle");
  f.call("setUpResizeButtonsAndView:");
  f.queue.advance(1);
  f.call("saveMenuActionSave");
  f.queue.advance(2);
  const std::string id = f.editor->drawingID;
  // The editor is dropped before reopening, so the label checked below can only have come from the
  // saved project.
  f.editor.reset();

  f.open({1080, 1080}, id);
  const auto& labels = f.editor->layerStack().labels;
  ASSERT_EQ(labels.size(), 1u);
  EXPECT_EQ(labels[0]->text(), "Open House");
  EXPECT_EQ(labels[0]->textColor(), Color::fromRGB(0xE91E63));
  EXPECT_EQ(labels[0]->fontName(), "Georgia");
  // The slider's 4 is read back from the saved label as -4.
  EXPECT_EQ(labels[0]->strokeWidth(), -4);
  EXPECT_EQ(labels[0]->underlineStyle(), 2);
  // The reopened label sits on the centre of the first layer's image view.
  EXPECT_EQ(labels[0]->center(), f.editor->layerStack().layers[0]->imageView->center());
}

}  // namespace
}  // namespace quorlith
