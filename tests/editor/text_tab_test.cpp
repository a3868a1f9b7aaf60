/*
 * Tests the editor's text tab using a TextToolFactory whose panels record each call the editor
 * makes, as strings in one shared vector. The TextTab fixture installs the factory before opening,
 * so the editor builds its text tool from it. Tests compare the recorded calls after toggling the
 * tab, switching to it from another panel, running a tool action by name, and tapping a picture.
 * With no factory, the tab's action is not offered and calling it directly leaves no tab active.
 */
#include <gtest/gtest.h>

#include "tests/editor/editor_fixture.h"

namespace quorlith {
namespace {

using testing::EditorFixture;

// A text tool that records what the editor asks of it.
class RecordingTextTool : public TextToolPanel {
 public:
  // The tool holds a reference to the factory's vector, so the factory must outlive every tool it
  // makes.
  explicit RecordingTextTool(std::vector<std::string>& calls) : calls_(calls) {}
  const std::shared_ptr<View>& view() const override { return view_; }
  void open() override { calls_.push_back("open"); }
  void close() override { calls_.push_back("close"); }
  void relayOut() override { calls_.push_back("relayOut"); }
  void enableTextSettingsInteraction(bool on) override { calls_.push_back(on ? "controls on" : "controls off"); }
  void textButtonAddAction() override { calls_.push_back("add"); }
  void labelSelected(const std::shared_ptr<StickerLabelBase>&) override { calls_.push_back("labelSelected"); }
  void textLayerDeleted(const Color&) override { calls_.push_back("textLayerDeleted"); }
  // The one action offered, setUnderlineStyleSingle, is checked as callable through the editor by
  // name.
  std::vector<TextToolAction> actions() override {
    return {{"setUnderlineStyleSingle", "", [this](const std::vector<std::string>&) -> Result<void> {
               calls_.push_back("underline");
               return {};
             }}};
  }

 private:
  std::vector<std::string>& calls_;
  std::shared_ptr<View> view_ = std::make_shared<View>(Rect::make(0, 0, 10, 10));
};

class RecordingTextTools : public TextToolFactory {
 public:
  std::vector<std::string> calls;
  std::unique_ptr<TextToolPanel> makeTextTool(TextToolHost&) override {
    return std::make_unique<RecordingTextTool>(calls);
  }
};

struct TextTab : ::testing::Test {
  EditorFixture f;
  RecordingTextTools tools;
  void SetUp() override {
    // This must come before open(), or the editor would have no factory to build its text tool
    // from.
    f.textTools = &tools;
    f.open();
  }
};

TEST_F(TextTab, OpensAndClosesTheTextPanel) {
  ASSERT_NE(f.editor->textTool(), nullptr);
  f.call("showEmojiTextTool");
  EXPECT_EQ(f.editor->layerStack().activeTabName, "Text");
  EXPECT_EQ(f.editor->titleLabel->text(), "Text Options");
  EXPECT_TRUE(f.editor->isRightTabsShowing);
  f.queue.advance(1);
  f.call("showEmojiTextTool");
  EXPECT_EQ(f.editor->layerStack().activeTabName, "");
  EXPECT_EQ(f.editor->titleLabel->text(), "");
  EXPECT_FALSE(f.editor->isRightTabsShowing);
  EXPECT_EQ(tools.calls, (std::vector<std::string>{"open", "close"}));
}

// From another open panel the text panel comes 0.65 s after that panel closes.
TEST_F(TextTab, OpensAfterTheOpenPanelCloses) {
  // The save menu is opened and left to settle, so the text tab must wait for it to close.
  f.call("showSaveMenu");
  f.queue.advance(1);
  f.call("showEmojiTextTool");
  EXPECT_EQ(f.editor->layerStack().activeTabName, "");
  // At 0.6 s the text panel is not yet open. By 0.7 s it has opened once, matching the 0.65 s
  // delay.
  f.queue.advance(0.6);
  EXPECT_TRUE(tools.calls.empty());
  f.queue.advance(0.1);
  EXPECT_EQ(tools.calls, (std::vector<std::string>{"open"}));
  EXPECT_EQ(f.editor->layerStack().activeTabName, "Text");
  // And the other way: closing all panels closes the text panel.
  f.call("closeAllViews");
  EXPECT_EQ(tools.calls.back(), "close");
}

TEST_F(TextTab, ToolActionsAreTheEditorsAndTappingAPictureHidesTheControls) {
  // The editor runs the tool's action by name, and the only call recorded is the underline.
  f.call("setUnderlineStyleSingle");
  EXPECT_EQ(tools.calls, (std::vector<std::string>{"underline"}));
  f.placePhoto();
  f.fingers->tap(f.onScreen(f.editor->layerStack().activeImageView()->center()));
  f.queue.advance(0.5);
  // A tap that selects a picture turns the text controls off.
  EXPECT_EQ(tools.calls.back(), "controls off");
}

// This fixture sets no textTools, so the editor has no text tool.
TEST(TextTabWithoutTool, TheTabDoesNothing) {
  EditorFixture f;
  f.open();
  EXPECT_FALSE(f.editor->actions().has("showEmojiTextTool"));
  f.editor->showEmojiTextTool();
  EXPECT_EQ(f.editor->layerStack().activeTabName, "");
}

}  // namespace
}  // namespace quorlith
