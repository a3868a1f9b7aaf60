#include <gtest/gtest.h>

#include <string>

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

}  // namespace
}  // namespace quorlith
