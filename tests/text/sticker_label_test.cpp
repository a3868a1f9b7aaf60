/*
 * Tests for the sticker label and its attributed text view: typing through insertText and
 * deleteBackward, caret placement, the byte cap on text, style setters writing into the text
 * attributes, caret geometry, keyboard bar buttons, delegate notifications and layout after
 * outside bounds changes. Most typing tests start from editingLabel, whose text view is already
 * editing and still shows its placeholder, so the first keystroke meets that placeholder. Style
 * tests read back both the view's textAttributes and the single run of its attributed text, since
 * each setter is expected to rebuild the whole text with the same attributes.
 */
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "core/label_state.h"
#include "platform/log/log.h"
#include "platform/text/font_book.h"
#include "platform/text/text_layout.h"
#include "platform/view/text_input.h"
#include "text/sticker_label_view.h"

namespace quorlith {
namespace {

// Records each delegate callback by name in call order, so a test can compare the exact sequence
// of notifications with a vector of strings.
struct RecordingDelegate : StickerLabelViewDelegate {
  std::vector<std::string> calls;
  void labelViewDidStartEditing(StickerLabelView&) override { calls.push_back("labelViewDidStartEditing"); }
  void labelTextChanged(StickerLabelView&) override { calls.push_back("labelTextChanged"); }
  void setUpResizeButtonsAndView(StickerLabelView&) override { calls.push_back("setUpResizeButtonsAndView"); }
};

// An owner that re-syncs the text layer on every layout pass, as the text tool does.
struct RefittingDelegate : StickerLabelViewDelegate {
  // Counts layout notifications; because the handler calls updateFont again, a count that stays at
  // one shows the refit does not trigger a second pass.
  int passes = 0;
  void labelTextChanged(StickerLabelView& label) override {
    ++passes;
    label.updateFont();
  }
  void setUpResizeButtonsAndView(StickerLabelView&) override {}
};

// A 253-point square label with its text view already editing; its placeholder is "New Text", as
// the held-past test shows when "!" is appended to it.
std::shared_ptr<StickerLabelView> editingLabel() {
  auto label = StickerLabelView::make(Rect::make(0, 0, 253, 253));
  label->labelTextView().beginEditing();
  return label;
}

// Clearing happens once per label, not by matching content: typing the placeholder's own words
// later does not make the next keystroke clear them again.
TEST(StickerLabelTyping, TheFirstKeystrokeReplacesThePlaceholderOnlyOnce) {
  auto label = editingLabel();
  AttributedTextView& view = label->labelTextView();
  insertText(view, "H");
  EXPECT_EQ(label->text(), "H");
  EXPECT_EQ(view.caretIndex(), 1u);

  // Backspacing "H" empties the text, and retyping the placeholder words leaves "!" to be appended
  // normally.
  deleteBackward(view);
  insertText(view, "New Text");
  view.setCaretIndex(view.text().size());
  insertText(view, "!");
  EXPECT_EQ(label->text(), "New Text!");

  // A backspace as the first keystroke clears the placeholder too, and leaves nothing.
  auto other = editingLabel();
  deleteBackward(other->labelTextView());
  EXPECT_EQ(other->text(), "");
}

TEST(StickerLabelTyping, TheCaretStandsAfterATypedCharacterAndWhereADeletedOneWas) {
  struct Case {
    const char* name;
    const char* text;
    std::size_t caret;
    const char* typed;  // empty: a backspace
    const char* result;
    std::size_t caretAfter;
  };
  // Caret values are byte offsets that move on by one character: inserting a two-byte letter at
  // byte 1 of "a\xC3\xA9c" moves the caret to 3, while pasting "xyz" at 1 moves it only to 2, not
  // to the end of the paste.
  const Case cases[] = {
      {"typing inside", "abc", 1, "a", "aabc", 2},
      {"deleting inside", "aabc", 2, "", "abc", 1},
      {"typing at the end", "abc", 3, "d", "abcd", 4},
      {"deleting at the end", "abcd", 4, "", "abc", 3},
      {"deleting the first character", "abc", 1, "", "bc", 0},
      {"a two-byte letter", "a\xC3\xA9" "c", 1, "\xC3\xA9", "a\xC3\xA9\xC3\xA9" "c", 3},
      {"pasting puts the caret one character on", "ac", 1, "xyz", "axyzc", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // setText replaces the placeholder before the caret is placed, so each case is ordinary
    // editing rather than a first keystroke.
    auto label = editingLabel();
    label->setText(c.text);
    AttributedTextView& view = label->labelTextView();
    view.setCaretIndex(c.caret);
    // An empty typed string, detected by its first byte being the terminating zero, selects the
    // backspace branch.
    if (*c.typed) {
      insertText(view, c.typed);
    } else {
      deleteBackward(view);
    }
    EXPECT_EQ(label->text(), c.result);
    EXPECT_EQ(view.caretIndex(), c.caretAfter);
  }
}

// Appending text must widen the label through its width fit while the text stays one run carrying
// the view's colour and right alignment.
TEST(StickerLabelTyping, TypedTextKeepsTheStyleTheAlignmentAndTheWidthFit) {
  auto label = editingLabel();
  label->setText("Sale");
  label->setTextAlignment(static_cast<int>(TextAlignment::Right));
  label->setTextColor(Color::fromRGB(0x212121));
  AttributedTextView& view = label->labelTextView();
  const double before = label->bounds().width();
  view.setCaretIndex(view.text().size());
  insertText(view, " today only");
  EXPECT_GT(label->bounds().width(), before);
  ASSERT_EQ(view.attributedText().runs().size(), 1u);
  TextAttributes shown = view.attributedText().runs()[0].attributes;
  EXPECT_EQ(shown.effectiveParagraphStyle().alignment, TextAlignment::Right);
  // Alignment is checked through effectiveParagraphStyle first; the view's paragraph style is then
  // copied in so the equality covers every other attribute.
  shown.paragraphStyle = view.textAttributes().paragraphStyle;  // the view's alignment, re-applied
  EXPECT_EQ(shown, view.textAttributes());
}

// The text is set one byte short of kMaxLabelTextBytes, so exactly one byte of room remains for
// the typing below.
TEST(StickerLabelTyping, TypingStopsAtTheLabelTextCap) {
  auto label = editingLabel();
  label->setText(std::string(kMaxLabelTextBytes - 1, 'x'));
  AttributedTextView& view = label->labelTextView();
  view.setCaretIndex(view.text().size());
  insertText(view, "\xC3\xA9\xC3\xA9");  // a two-byte letter does not fit in the one byte left
  EXPECT_EQ(label->text(), std::string(kMaxLabelTextBytes - 1, 'x'));
  // Of "yz" only "y" fits, so an insertion is cut to what fits rather than refused outright,
  // unlike the two-byte letter that cannot be split.
  insertText(view, "yz");
  EXPECT_EQ(label->text(), std::string(kMaxLabelTextBytes - 1, 'x') + "y");
}

// Emptying the text by backspace must not shrink the label: the size measured with one character
// left is still the size once nothing remains.
TEST(StickerLabelTyping, EmptiedTextKeepsTheLabelsSize) {
  auto label = editingLabel();
  label->setText("ab");
  AttributedTextView& view = label->labelTextView();
  view.setCaretIndex(2);
  deleteBackward(view);
  const Size size = label->bounds().size;
  deleteBackward(view);
  EXPECT_EQ(label->text(), "");
  EXPECT_EQ(label->bounds().size, size);
}

// Text alpha works only by folding into an existing foreground colour; a newly set foreground
// replaces the folded alpha until setTextAlpha is called again.
TEST(StickerLabelStyle, TextAlphaIsFoldedIntoTheFillUntilTheFillIsSetAgain) {
  auto label = StickerLabelView::make(Rect::make(0, 0, 200, 200));
  AttributedTextView& view = label->labelTextView();
  EXPECT_FALSE(view.textAttributes().foregroundColor);  // nothing set yet
  view.setTextAlpha(0.4);
  EXPECT_FALSE(view.textAttributes().foregroundColor);  // no fill to fold it into

  const Color red = Color::fromRGB(0xFF0000), blue = Color::fromRGB(0x0000FF);
  view.setForegroundColor(red);
  view.setTextAlpha(0.4);
  EXPECT_EQ(view.textAttributes().foregroundColor, red.withAlpha(0.4));
  view.setForegroundColor(blue);
  EXPECT_EQ(view.textAttributes().foregroundColor, blue);  // the opacity is gone
  view.setTextAlpha(0.4);
  EXPECT_EQ(view.textAttributes().foregroundColor, blue.withAlpha(0.4));
  // The single run is rebuilt with the view's attributes, folded alpha included.
  EXPECT_EQ(view.attributedText().runs()[0].attributes, view.textAttributes());
}

// Each setter writes one field; the expected attributes are built field by field and must match
// both the view and its single run.
TEST(StickerLabelStyle, EachSetterEntersItsAttributeAndRebuildsTheWholeText) {
  auto label = StickerLabelView::make(Rect::make(0, 0, 200, 200));
  AttributedTextView& view = label->labelTextView();
  view.setStrokeColor(Color::white(1));
  view.setStrokeWidth(-3);
  // Code 9 is read as UnderlineStyle::Double, as the expected attributes show.
  view.setUnderline(9);
  view.setParagraphAlignment(TextAlignment::Center);
  view.setLineSpacing(4);
  // The blur of 3 given here is replaced by the later setTextShadowBlur(6), while the colour and
  // offset stay.
  view.shadowWithColor(Color::black(), {1, 2}, 3);
  view.setTextShadowBlur(6);
  view.setFontName("Georgia");

  TextAttributes expected;
  // setFontName keeps the view's current font size.
  expected.font = Font{"Georgia", view.fontSize()};
  expected.strokeColor = Color::white(1);
  expected.strokeWidth = -3;
  expected.underline = UnderlineStyle::Double;
  expected.paragraphStyle = ParagraphStyle{TextAlignment::Center, 4, 0, 0};
  expected.shadow = Shadow{{1, 2}, 6, Color::black()};
  EXPECT_EQ(view.textAttributes(), expected);
  ASSERT_EQ(view.attributedText().runs().size(), 1u);
  EXPECT_EQ(view.attributedText().runs()[0].attributes, expected);

  // Without a shadow the shadow's parts have nothing to go into.
  view.setShadow(std::nullopt);
  // With the shadow cleared, setting an offset does not create a new shadow.
  view.setTextShadowOffset({5, 5});
  EXPECT_FALSE(view.textAttributes().shadow);
  // The background is the view's, not the text's.
  view.setTextBackgroundColor(Color::fromRGB(0xFFEB3B));
  view.setTextBackgroundAlpha(0.5);
  // Background colour and background alpha combine into the view's own background, 0xFFEB3B at
  // 0.5.
  EXPECT_EQ(view.backgroundColor(), Color::fromRGB(0xFFEB3B, 0.5));
  // The aggregate repeats the expected attributes with empty optionals in place of the colour and
  // shadow, so neither the offset nor the background reached the text attributes.
  EXPECT_EQ(view.textAttributes(), (TextAttributes{expected.font, std::nullopt, expected.strokeColor, -3.0,
                                                   UnderlineStyle::Double, expected.paragraphStyle, std::nullopt, std::nullopt}));
}

TEST(StickerLabelStyle, TheCaretCoversTheFontsAscentAndDescent) {
  auto label = StickerLabelView::make(Rect::make(0, 0, 200, 200));
  AttributedTextView& view = label->labelTextView();
  // The expected height is the font size minus the font's descender, and the caret sits at least
  // the line fragment padding in from the left edge.
  const Rect caret = view.caretRectFor(0);
  const FontMetrics m = FontBook::metrics(view.font());
  EXPECT_DOUBLE_EQ(caret.height(), view.fontSize() - m.descender);
  EXPECT_GE(caret.minX(), view.lineFragmentPadding());
}

// The caret's layout is kept between queries; a change of text, style or width must not leave it
// stale.
TEST(StickerLabelStyle, TheCaretFollowsEveryChangeOfTextStyleAndWidth) {
  // A 120-point-wide view, narrow enough for the text to wrap, so caret positions depend on line
  // breaks.
  auto view = std::make_shared<AttributedTextView>(Rect::make(0, 0, 120, 200));
  view->setText("Grand opening today");
  // Builds a new TextLayout at the view's width less the padding on both sides and shifts its
  // caret x by one padding into view coordinates, as a reference that cannot be stale.
  auto fresh = [&](std::size_t offset) {
    const double padding = view->lineFragmentPadding();
    return TextLayout(view->attributedText(), view->bounds().width() - 2 * padding).caretRect(offset).minX() + padding;
  };
  // The empty first change checks the unchanged case; the others change text, font size, font name
  // and width in turn.
  const std::function<void()> changes[] = {
      [] {},
      [&] { view->setText("Sale: everything must go"); },
      [&] { view->setFontSize(34); },
      [&] { view->setFontName("Dancing Script"); },
      [&] { view->setBounds(Rect::make(0, 0, 300, 200)); },
  };
  // Each round queries offset 7 first so a layout is kept, applies its change, then compares
  // offsets 0, 7 and 16 with the fresh layout.
  for (std::size_t i = 0; i < std::size(changes); ++i) {
    (void)view->caretRectFor(7);  // what a kept layout would answer
    changes[i]();
    for (std::size_t offset : {std::size_t{0}, std::size_t{7}, std::size_t{16}})
      EXPECT_DOUBLE_EQ(view->caretRectFor(offset).minX(), fresh(offset)) << "change " << i << " at " << offset;
  }
}

// The left and right bar buttons move the caret one place and stop at 0 and at the text's end, 3
// for "abc".
TEST(StickerLabelEditing, KeyboardBarAndDelegateNotifications) {
  RecordingDelegate delegate;
  auto label = StickerLabelView::make(Rect::make(0, 0, 200, 200));
  label->setDelegate(&delegate);
  label->setText("abc");
  AttributedTextView& view = label->labelTextView();
  EXPECT_TRUE(view.beginEditing());
  EXPECT_EQ(delegate.calls, std::vector<std::string>{"labelViewDidStartEditing"});

  const KeyboardBar& bar = label->keyboardBar();
  view.setCaretIndex(0);
  bar.leftButton().sendAction();  // nothing before the start
  EXPECT_EQ(view.caretIndex(), 0u);
  bar.rightButton().sendAction();
  bar.rightButton().sendAction();
  EXPECT_EQ(view.caretIndex(), 2u);
  bar.leftButton().sendAction();
  EXPECT_EQ(view.caretIndex(), 1u);
  view.setCaretIndex(3);
  bar.rightButton().sendAction();  // nothing after the end
  EXPECT_EQ(view.caretIndex(), 3u);

  // The owner fits the width again whenever it hears of a layout pass; that must come to rest.
  delegate.calls.clear();
  RefittingDelegate refitting;
  label->setDelegate(&refitting);
  // A longer text and one updateFont give exactly one labelTextChanged, even though the handler
  // calls updateFont inside it; a second updateFont at the same size gives none.
  label->setText("abcdef");
  label->updateFont();
  EXPECT_EQ(refitting.passes, 1);
  label->updateFont();
  EXPECT_EQ(refitting.passes, 1);  // same size: no layout pass
  // The recording delegate is restored so the Done button's notifications are recorded.
  label->setDelegate(&delegate);

  delegate.calls.clear();
  LogCapture log;
  // Done sends only setUpResizeButtonsAndView, logs its message and ends editing.
  bar.doneButton().sendAction();
  EXPECT_EQ(delegate.calls, std::vector<std::string>{"setUpResizeButtonsAndView"});
  EXPECT_TRUE(log.contains("Done Button Clicked."));
  EXPECT_FALSE(view.isEditing());
  EXPECT_EQ(bar.leftButton().title(), "<");
  EXPECT_EQ(bar.rightButton().title(), ">");
  EXPECT_EQ(bar.doneButton().title(), "Done");
}

// Bounds set from outside the label (a project being opened, the editor) are a layout pass like a
// width fit: the text view takes the inset box and the owner hears of it.
TEST(StickerLabelEditing, BoundsSetFromOutsideLayTheTextOutAgain) {
  RecordingDelegate delegate;
  auto label = StickerLabelView::make(Rect::make(0, 0, 200, 200));
  label->setText("Open House");
  label->setDelegate(&delegate);

  // The label's own record is reused with only the two bounds changed, so applying it changes
  // geometry alone.
  LabelStateRecord record = labelStateOf(*label);
  record.viewBounds = Rect::make(0, 0, 300, 120);
  record.textViewBounds = Rect::make(0, 0, 262, 82);
  applyLabelStyleAndGeometry(*label, record);  // as opening a project does, through View::setBounds
  EXPECT_EQ(delegate.calls, std::vector<std::string>{"labelTextChanged"});
  // A 300x120 label with a 262x82 text view leaves 38 points each way, an inset of 19 per side.
  EXPECT_EQ(label->labelTextView().frame(), Rect::make(19, 19, 262, 82));

  // Narrower than twice the inset and back: the text view keeps the inset, not what resizing left.
  View& view = *label;
  view.setBounds(Rect::make(0, 0, 30, 30));
  view.setBounds(Rect::make(0, 0, 200, 90));
  // After the 30x30 bounds, 200x90 still yields the 19-point inset: 200 minus 38 is 162 and 90
  // minus 38 is 52.
  EXPECT_EQ(label->labelTextView().frame(), Rect::make(19, 19, 162, 52));
  // Three passes so far: applying the record, the 30x30 bounds and the 200x90 bounds.
  EXPECT_EQ(delegate.calls.size(), 3u);
  view.setBounds(Rect::make(0, 0, 200, 90));  // the same size: no pass
  EXPECT_EQ(delegate.calls.size(), 3u);
  // The delegate is detached before the local RecordingDelegate goes out of scope.
  label->setDelegate(nullptr);
}

TEST(StickerLabelEditing, ATextViewHeldPastItsLabelStillTakesKeys) {
  std::shared_ptr<AttributedTextView> view;
  std::shared_ptr<KeyboardBar> bar;
  {
    auto label = editingLabel();
    // The text view and the keyboard bar are kept alive through shared_from_this after the label's
    // own pointer is dropped at the end of this block.
    view = std::static_pointer_cast<AttributedTextView>(label->labelTextView().shared_from_this());
    bar = std::static_pointer_cast<KeyboardBar>(label->keyboardBar().shared_from_this());
    label->removeFromSuperview();
  }
  insertText(*view, "!");  // plain typing now: no label to clear the placeholder
  EXPECT_EQ(view->text(), "New Text!");
  // With no label to act on, Done leaves the view still editing.
  bar->doneButton().sendAction();
  EXPECT_TRUE(view->isEditing());
}

// The content shadow defaults to black, offset (0, 5), opacity 1 and radius 4; turning it off
// gives a clear, zero shadow rather than none.
TEST(StickerLabelEditing, ContentShadowOnAndOff) {
  auto label = StickerLabelView::make(Rect::make(0, 0, 200, 200));
  EXPECT_TRUE(label->showsContentShadow());
  EXPECT_EQ(label->shadow(), (LayerShadow{Color::black(), {0, 5}, 1.0, 4.0}));
  label->setShowsContentShadow(false);
  EXPECT_EQ(label->shadow(), (LayerShadow{Color::clear(), {0, 0}, 0, 0}));
}

}  // namespace
}  // namespace quorlith
