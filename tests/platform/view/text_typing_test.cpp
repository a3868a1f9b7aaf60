/*
 * Checks the order of TextView's hooks around an edit. shouldChangeText sees the range and the
 * caret before the change and may refuse it. onTextChanged runs after, with the caret already
 * moved, and any caret it sets stays.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/view/text_input.h"
#include "platform/view/text_view.h"

namespace quorlith {
namespace {

// Inserting the two-byte é at 1 asks for 1+0 and moves the caret to 3. deleteBackward then removes
// the whole character as 1+2 and returns the caret to 1. The refused "!" is asked about but never
// reported as changed.
TEST(TextTyping, TheOwnerIsAskedBeforeAndHearsAfterWithTheCaretInPlace) {
  TextView field;
  field.setText("abc");
  field.setCaretIndex(1);
  std::vector<std::string> heard;
  field.shouldChangeText = [&](TextView& view, TextRange range, std::string_view replacement) {
    heard.push_back("asked " + std::to_string(range.location) + "+" + std::to_string(range.length) + " '" +
                    std::string(replacement) + "' at " + std::to_string(view.caretIndex()));
    return replacement != "!";
  };
  field.onTextChanged = [&](TextView& view) {
    heard.push_back("changed '" + view.text() + "' at " + std::to_string(view.caretIndex()));
  };
  insertText(field, "\xC3\xA9");
  deleteBackward(field);
  insertText(field, "!");  // refused
  EXPECT_EQ(heard, (std::vector<std::string>{"asked 1+0 '\xC3\xA9' at 1", "changed 'a\xC3\xA9"
                                                                          "bc' at 3",
                                             "asked 1+2 '' at 3", "changed 'abc' at 1", "asked 1+0 '!' at 1"}));
  EXPECT_EQ(field.text(), "abc");
}

// The hook empties the text before the keystroke is applied, so "H" lands in empty text rather
// than replacing "placeholder". The caret set to 0 in onTextChanged is not moved past the inserted
// letter afterwards.
TEST(TextTyping, TheOwnerMayChangeTheTextBeforeAndTheCaretAfter) {
  TextView field;
  field.setText("placeholder");
  field.shouldChangeText = [](TextView& view, TextRange, std::string_view) {
    view.setText("");  // the keystroke then lands in an empty text
    return true;
  };
  field.onTextChanged = [](TextView& view) {
    if (!view.text().empty()) view.setCaretIndex(0);  // a caret placed here stays
  };
  insertText(field, "H");
  EXPECT_EQ(field.text(), "H");
  EXPECT_EQ(field.caretIndex(), 0u);
}

}  // namespace
}  // namespace quorlith
