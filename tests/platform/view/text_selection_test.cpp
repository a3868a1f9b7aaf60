#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text/text_layout.h"
#include "platform/view/text_input.h"
#include "platform/view/text_view.h"

namespace quorlith {
namespace {

TEST(TextSelection, SelectionsHoldWholeCharactersAndStayInsideTheText) {
  struct Case {
    TextRange asked;
    TextRange held;
  };
  // "aéb": the é is the two bytes 1 and 2.
  for (const Case& c : {Case{{2, 1}, {1, 2}}, Case{{0, 2}, {0, 3}}, Case{{1, 99}, {1, 3}}, Case{{99, 5}, {4, 0}},
                        Case{{SIZE_MAX, SIZE_MAX}, {4, 0}}}) {
    TextView field;
    field.setText("a\xC3\xA9" "b");
    field.setSelectedRange(c.asked);
    EXPECT_EQ(field.selectedRange(), c.held) << c.asked.location << "+" << c.asked.length;
  }
}

TEST(TextSelection, TypingDeletingAndMovingActOnTheSelection) {
  TextView field;
  std::string asked;
  field.shouldChangeText = [&](TextView&, TextRange range, std::string_view replacement) {
    asked = std::to_string(range.location) + "+" + std::to_string(range.length) + " '" + std::string(replacement) + "'";
    return replacement != "!";
  };
  field.setText("Grand opening");
  field.setSelectedRange({6, 7});
  insertText(field, "!");  // the owner refuses: text and selection stay
  EXPECT_EQ(asked, "6+7 '!'");
  EXPECT_EQ(field.text(), "Grand opening");
  EXPECT_EQ(field.selectedText(), "opening");
  insertText(field, "sale");
  EXPECT_EQ(field.text(), "Grand sale");
  EXPECT_EQ(field.selectedRange(), (TextRange{10, 0}));

  field.setSelectedRange({0, 6});
  deleteBackward(field);
  EXPECT_EQ(field.text(), "sale");
  field.setSelectedRange({1, 2});
  moveCaret(field, CaretMove::Right);
  EXPECT_EQ(field.selectedRange(), (TextRange{3, 0}));
  field.setSelectedRange({1, 2});
  moveCaret(field, CaretMove::Left);
  EXPECT_EQ(field.selectedRange(), (TextRange{1, 0}));
}

TEST(TextSelection, CopyLeavesTheTextAndCutTakesItThroughTheOwner) {
  TextView field;
  bool refuse = false;
  field.shouldChangeText = [&](TextView&, TextRange, std::string_view) { return !refuse; };
  field.setText("Hello world");
  EXPECT_EQ(copySelection(field), "");  // nothing selected
  selectAll(field);
  EXPECT_EQ(copySelection(field), "Hello world");
  EXPECT_EQ(field.text(), "Hello world");
  field.setSelectedRange({5, 6});
  EXPECT_EQ(cutSelection(field), " world");
  EXPECT_EQ(field.text(), "Hello");
  refuse = true;
  selectAll(field);
  cutSelection(field);
  EXPECT_EQ(field.text(), "Hello");
  field.setEditable(false);
  EXPECT_EQ(cutSelection(field), "");
  EXPECT_EQ(field.text(), "Hello");
}

// Shift with the arrows, Home and End: the end the selection grew from stays put, the other one
// moves, and it may cross over to the other side.
TEST(TextSelection, ExtendingMovesOneEndAndKeepsTheOther) {
  struct Case {
    const char* name;
    std::size_t caret;
    std::vector<CaretMove> moves;
    TextRange held;
  };
  // "aéb c": the é is the two bytes 1 and 2.
  const Case cases[] = {
      {"two left", 5, {CaretMove::Left, CaretMove::Left}, {3, 2}},
      {"left over a two-byte letter", 3, {CaretMove::Left}, {1, 2}},
      {"right then back to nothing", 1, {CaretMove::Right, CaretMove::Left}, {1, 0}},
      {"left across the anchor to the right", 3, {CaretMove::Left, CaretMove::Right, CaretMove::Right}, {3, 1}},
      {"to the start", 3, {CaretMove::Start}, {0, 3}},
      {"to the end then one back", 1, {CaretMove::End, CaretMove::Left}, {1, 4}},
      {"past the start stays there", 0, {CaretMove::Left}, {0, 0}},
  };
  for (const Case& c : cases) {
    TextView field;
    field.setText("a\xC3\xA9" "b c");
    field.setCaretIndex(c.caret);
    for (CaretMove move : c.moves) extendSelection(field, move);
    EXPECT_EQ(field.selectedRange(), c.held) << c.name;
  }
  // Typing over an extended selection replaces it, and the next extension starts afresh.
  TextView field;
  field.setText("Grand opening");
  extendSelection(field, CaretMove::Left);
  extendSelection(field, CaretMove::Left);
  extendSelection(field, CaretMove::Left);
  insertText(field, "ed");
  EXPECT_EQ(field.text(), "Grand opened");
  extendSelection(field, CaretMove::Start);
  EXPECT_EQ(field.selectedRange(), (TextRange{0, 12}));
}

// A tap in the text puts the caret at the nearest place between characters, never inside one.
TEST(TextSelection, ATapPlacesTheCaretAtTheNearestCharacterEdge) {
  TextView field(Rect::make(0, 0, 400, 60));
  field.setLineFragmentPadding(5);
  field.setText("W\xF0\x9F\x8E\x89W");  // a wide letter, a four-byte emoji, another letter
  const double width = measureText(field.attributedText()).width;
  const double line = measureText(field.attributedText()).height;
  placeCaret(field, {2, line / 2});
  EXPECT_EQ(field.caretIndex(), 0u);
  placeCaret(field, {5 + width + 30, line / 2});
  EXPECT_EQ(field.caretIndex(), field.text().size());
  for (double x = 0; x < width + 10; x += 1) {
    const std::size_t at = caretOffsetAt(field, {x, line / 2});
    EXPECT_TRUE(at == 0 || at == 1 || at == 5 || at == 6) << x << " gave " << at;
  }
  // Left of the middle of the first letter is before it, right of it after it.
  const double firstLetter = measureText(AttributedString("W", field.attributedText().attributesAt(0))).width;
  EXPECT_EQ(caretOffsetAt(field, {5 + firstLetter * 0.3, line / 2}), 0u);
  EXPECT_EQ(caretOffsetAt(field, {5 + firstLetter * 0.7, line / 2}), 1u);
}

// Escape asks the owner to end typing its own way; a view nobody owns just stops editing.
TEST(TextSelection, FinishingAsksTheOwnerFirst) {
  TextView field;
  ASSERT_TRUE(field.beginEditing());
  int asked = 0;
  field.onFinishRequested = [&](TextView& view) {
    ++asked;
    view.endEditing();
  };
  finishEditing(field);
  EXPECT_EQ(asked, 1);
  EXPECT_FALSE(field.isEditing());
  field.onFinishRequested = nullptr;
  ASSERT_TRUE(field.beginEditing());
  finishEditing(field);
  EXPECT_FALSE(field.isEditing());
}

}  // namespace
}  // namespace quorlith
