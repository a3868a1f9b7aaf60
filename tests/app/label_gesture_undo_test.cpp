// A typed text moved, pinched and turned with fingers, then undone and redone: the label and its
// text layer's picture view stay together on every step, so saving pairs them and the text is
// written and reopens where the user left it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "tests/editor/editor_fixture.h"
#include "text/sticker_label_view.h"
#include "text/text_tool.h"

namespace quorlith {
namespace {

using testing::EditorFixture;

struct LabelGestureUndo : ::testing::Test {
  EditorFixture f;

  void SetUp() override {
    f.textTools = &textToolFactory();
    f.labels = &stickerLabelViewFactory();
    f.open();
    f.call("showEmojiTextTool");
    f.queue.advance(1);
  }

  LayerStack& stack() { return f.editor->layerStack(); }

  // A new text typed key by key and ended with the keyboard bar's Done.
  std::shared_ptr<StickerLabelBase> typedText(const std::string& words) {
    f.call("textButtonAddAction");
    f.queue.advance(1);
    auto label = std::dynamic_pointer_cast<StickerLabelView>(stack().currentlyEditingLabel);
    EXPECT_TRUE(label);
    if (!label) return nullptr;
    for (char c : words) label->labelTextView().replaceCharacters(label->labelTextView().selectedRange(), {&c, 1});
    f.call("setUpResizeButtonsAndView:");
    f.queue.advance(1);
    return label;
  }

  // The label and the picture view saving pairs it with share centre and transform.
  void expectTogether(const StickerLabelBase& label, const char* when) {
    auto picture = stack().layers.at(0)->imageView;
    EXPECT_EQ(label.center(), picture->center()) << when;
    EXPECT_EQ(label.transform(), picture->transform()) << when;
  }

  // Saves, reopens and returns the one label of the reopened project.
  std::shared_ptr<StickerLabelBase> savedAndReopened() {
    stack().didUserMakeChanges = true;
    f.call("saveMenuActionSave");
    f.queue.advance(2);
    const std::string id = f.editor->drawingID;
    f.editor.reset();
    f.open({1080, 1080}, id);
    f.queue.advance(1);
    EXPECT_EQ(stack().labels.size(), 1u);
    return stack().labels.empty() ? nullptr : stack().labels.front();
  }
};

TEST_F(LabelGestureUndo, ADraggedTextUndoneAndRedoneIsSavedWhereTheDragLeftIt) {
  auto label = typedText("Spring Fair");
  ASSERT_TRUE(label);
  ASSERT_EQ(label->text(), "Spring Fair");
  const Point start = label->center();
  f.fingers->drag(f.onScreen(start), f.onScreen(start + Point{40, 90}));
  f.queue.advance(1);
  const Point moved = label->center();
  ASSERT_NE(moved, start);
  expectTogether(*label, "after the drag");

  f.call("undoNew");
  f.queue.advance(1);
  EXPECT_EQ(label->center(), start);
  expectTogether(*label, "after undo");
  f.call("redoNew");
  f.queue.advance(1);
  EXPECT_EQ(label->center(), moved);
  expectTogether(*label, "after redo");

  auto reopened = savedAndReopened();
  ASSERT_TRUE(reopened);
  EXPECT_EQ(reopened->text(), "Spring Fair");
  EXPECT_EQ(reopened->center(), moved);
  EXPECT_EQ(reopened->center(), stack().layers.at(0)->imageView->center());
}

// Pinches and turns change the label's transform; undoing one gives both views their old
// transform and keeps them on one centre.
TEST_F(LabelGestureUndo, UndoingAPinchOrATurnKeepsTheTextWithItsLayer) {
  struct Case {
    const char* name;
    std::function<void(TouchInjector&, Point)> gesture;
  };
  const Case cases[] = {
      {"pinch", [](TouchInjector& fingers, Point at) { fingers.pinch(at, 80, 140); }},
      {"rotation", [](TouchInjector& fingers, Point at) { fingers.rotate(at, 80, 0.5); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    f.editor.reset();
    SetUp();
    auto label = typedText("Open Day");
    ASSERT_TRUE(label);
    const AffineTransform before = label->transform();
    c.gesture(*f.fingers, f.onScreen(label->center()));
    f.queue.advance(1);
    ASSERT_NE(label->transform(), before);
    expectTogether(*label, "after the gesture");

    f.call("undoNew");
    f.queue.advance(1);
    EXPECT_EQ(label->transform(), before);
    expectTogether(*label, "after undo");
    f.call("redoNew");
    f.queue.advance(1);
    EXPECT_NE(label->transform(), before);
    expectTogether(*label, "after redo");

    const AffineTransform turned = label->transform();
    const Point center = label->center();
    auto reopened = savedAndReopened();
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->text(), "Open Day");
    EXPECT_EQ(reopened->center(), center);
    EXPECT_NEAR(reopened->transform().a, turned.a, 1e-9);
    EXPECT_NEAR(reopened->transform().b, turned.b, 1e-9);
  }
}

// A redo replays the move of the text it belongs to, whichever text is selected when it runs, and
// the undo it leaves behind moves that text back, not the selected one.
TEST_F(LabelGestureUndo, RedoWithAnotherTextSelectedMovesOnlyItsOwnText) {
  auto first = typedText("Spring Fair");
  ASSERT_TRUE(first);
  const Point middle = first->center();
  f.fingers->drag(f.onScreen(middle), f.onScreen(middle + Point{0, -150}));
  f.queue.advance(1);
  auto second = typedText("Open Day");
  ASSERT_TRUE(second);
  const Point secondPlace = second->center();
  f.fingers->drag(f.onScreen(secondPlace), f.onScreen(secondPlace + Point{0, 150}));
  f.queue.advance(1);
  const Point secondMoved = second->center();

  f.call("undoNew");  // the second text goes back to the middle
  f.queue.advance(1);
  f.fingers->tap(f.onScreen(first->center()));  // the first text is selected
  f.queue.advance(1);
  f.call("redoNew");
  f.queue.advance(1);
  EXPECT_EQ(second->center(), secondMoved);
  f.fingers->tap(f.onScreen(first->center()));
  f.queue.advance(1);
  f.call("undoNew");
  f.queue.advance(1);
  EXPECT_EQ(second->center(), secondPlace);

  stack().didUserMakeChanges = true;
  f.call("saveMenuActionSave");
  f.queue.advance(2);
  const std::string id = f.editor->drawingID;
  f.editor.reset();
  f.open({1080, 1080}, id);
  f.queue.advance(1);
  ASSERT_EQ(stack().labels.size(), 2u);
  for (const auto& label : stack().labels) {
    const auto paired = std::count_if(stack().layers.begin(), stack().layers.end(), [&](const auto& layer) {
      return layer->isText() && layer->imageView->center() == label->center();
    });
    EXPECT_EQ(paired, 1) << label->text();
  }
}

}  // namespace
}  // namespace quorlith
