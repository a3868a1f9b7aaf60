/*
 * Tests typing into a sticker label through a real AppWindow: input-method composition, selection
 * keys, the clipboard, the caret's blink and how much each blink repaints, the keyboard bar,
 * clicks in the text and Escape. Each test gets a white root view holding one label, a gesture
 * router and the window, all on a virtual-clock queue, so blink timing moves only with
 * `queue.advance`. Input reaches the window as QTest key and mouse events or QInputMethodEvent.
 * Results are read back from the label's text view or through the window's `inputMethodQuery`, the
 * same answers an input method would get.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QTest>
#include <cmath>

#include "platform/gestures/tap_gesture_recognizer.h"
#include "platform/view/text_input.h"
#include "shell/app_window.h"
#include "text/sticker_label_view.h"

namespace quorlith::shell {
namespace {

// One sticker label on a white screen, in a real window on Qt's offscreen platform, edited with
// QTest key presses and input-method events.
class TextTypingTest : public ::testing::Test {
 protected:
  // Members are built in declaration order, not in this list's order: `screen` first (root's frame
  // reads its bounds), then `queue` and `installed`, then `root` and `label`, and `router` and
  // `window` last, since both need the queue and the router needs `root`.
  TextTypingTest()
      : screen(*Screen::profile("iphone6")),
        root(std::make_shared<View>(Rect::make(0, 0, screen.bounds.width, screen.bounds.height))),
        label(StickerLabelView::make(Rect::make(40, 120, 260, 120))),
        router(queue, root),
        window(queue, router, {screen, 1.0, "test"}) {
    // A plain white backdrop is what lets the pixel checks below tell the caret's blue and the
    // bar's grey from an empty screen.
    root->setBackgroundColor(Color::white(1));
    root->addSubview(label);
    window.show();
  }

  AttributedTextView& field() { return label->labelTextView(); }

  // Starts editing the way the text tool does; the window notices on its next frame.
  void edit(const std::string& text) {
    label->setText(text);
    field().beginEditing();
    window.grab();
  }

  // An event with a preedit and an empty commit only shows a composition and leaves the text
  // alone; an empty preedit with a commit string inserts it and clears the composition.
  void commit(const QString& preedit, const QString& committed) {
    QInputMethodEvent event(preedit, {});
    event.setCommitString(committed);
    QApplication::sendEvent(&window, &event);
  }

  // What an input method asks the window (public on every widget).
  QVariant query(Qt::InputMethodQuery what) { return static_cast<QWidget&>(window).inputMethodQuery(what); }
  // The window was given zoom 1.0, and the tests compare this rectangle and read pixels with view
  // coordinates directly.
  QRect caretOnScreen() { return query(Qt::ImCursorRectangle).toRect(); }

  Screen screen;
  MainQueue queue{ClockKind::Virtual};
  ScopedMainQueue installed{queue};
  std::shared_ptr<View> root;
  std::shared_ptr<StickerLabelView> label;
  GestureRouter router;
  AppWindow window;
};

// QRect(40, 120, 300, 130) covers x 40–339 and y 120–249, a little more than the label's frame of
// x 40–299 and y 120–239, so a caret anywhere in the label passes.
TEST_F(TextTypingTest, InputMethodCompositionShowsAtTheCaretUntilCommitted) {
  edit("New Text");
  EXPECT_TRUE(query(Qt::ImEnabled).toBool());
  EXPECT_TRUE(window.testAttribute(Qt::WA_InputMethodEnabled));
  QRect caret = caretOnScreen();
  EXPECT_TRUE(QRect(40, 120, 300, 130).contains(caret.center())) << caret.x() << "," << caret.y();

  commit("e", "");  // a dead key or an input method composing: nothing typed yet
  EXPECT_EQ(field().text(), "New Text");
  EXPECT_EQ(window.preeditText(), "e");

  commit("", QString::fromUtf8("é"));
  EXPECT_EQ(field().text(), "é");  // the composed letter replaces the placeholder like any first key
  EXPECT_EQ(window.preeditText(), "");
  // After "é日本" the caret is at 1 + 1 + 1 = 3, since each of the three characters is a single
  // UTF-16 unit.
  commit("", QString::fromUtf8("日本"));
  EXPECT_EQ(field().text(), "é日本");
  EXPECT_EQ(query(Qt::ImCursorPosition).toInt(), 3);  // counted in UTF-16 units
}

TEST_F(TextTypingTest, SelectAllThenTypingReplacesTheWholeText) {
  edit("Grand opening");
  QTest::keyClick(&window, Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(query(Qt::ImCurrentSelection).toString(), "Grand opening");
  QTest::keyClicks(&window, "Sale");
  EXPECT_EQ(field().text(), "Sale");
  QTest::keyClick(&window, Qt::Key_A, Qt::ControlModifier);
  // With everything selected, Backspace removes the whole selection rather than one character.
  QTest::keyClick(&window, Qt::Key_Backspace);
  EXPECT_EQ(field().text(), "");
}

TEST_F(TextTypingTest, CopyCutAndPasteGoThroughTheSystemClipboard) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  clipboard->setText("untouched");
  edit("Hello world");
  QTest::keyClick(&window, Qt::Key_C, Qt::ControlModifier);  // nothing selected: nothing copied
  EXPECT_EQ(clipboard->text(), "untouched");

  // The range is a start and a length: start 6, length 5 in "Hello world" is "world".
  field().setSelectedRange({6, 5});
  QTest::keyClick(&window, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(clipboard->text(), "world");
  EXPECT_EQ(field().text(), "Hello world");
  // Home collapses the selection to offset 0, so the paste lands before "Hello".
  QTest::keyClick(&window, Qt::Key_Home);
  QTest::keyClick(&window, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(field().text(), "worldHello world");

  QTest::keyClick(&window, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(&window, Qt::Key_X, Qt::ControlModifier);
  // The cut takes the whole text; pasting it back shows the cut left it on the clipboard.
  EXPECT_EQ(clipboard->text(), "worldHello world");
  EXPECT_EQ(field().text(), "");
  QTest::keyClick(&window, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(field().text(), "worldHello world");
}

TEST_F(TextTypingTest, TheCaretBlinksAndTheKeyboardBarShowsOnlyWhileEditing) {
  EXPECT_FALSE(window.caretBlinks());
  edit("Sale");
  ASSERT_TRUE(window.caretBlinks());
  KeyboardBar& bar = label->keyboardBar();
  ASSERT_TRUE(field().inputAccessoryView());
  // While editing, the bar hangs from the root view, not from the label, so it can span the whole
  // screen's bottom.
  ASSERT_EQ(bar.superview().get(), root.get());
  EXPECT_EQ(bar.frame(), Rect::make(0, screen.bounds.height - KeyboardBar::kHeight, screen.bounds.width,
                                    KeyboardBar::kHeight));

  const QPoint caret = caretOnScreen().center();
  QImage lit = window.grab().toImage();
  EXPECT_EQ(lit.pixelColor(caret).rgb(), QColor(0, 122, 255).rgb());
  // Four points above the bottom edge falls inside the bar, which is drawn light grey.
  EXPECT_EQ(lit.pixelColor(screen.bounds.width / 2, screen.bounds.height - 4).rgb(), QColor(0xD3, 0xD3, 0xD3).rgb());
  // Half a virtual second turns the caret off and the next half turns it back on; each grab paints
  // the state at that moment.
  queue.advance(0.5);
  EXPECT_NE(window.grab().toImage().pixelColor(caret).rgb(), QColor(0, 122, 255).rgb());
  queue.advance(0.5);
  EXPECT_EQ(window.grab().toImage().pixelColor(caret).rgb(), QColor(0, 122, 255).rgb());

  // Done's centre is converted with a null target into the coordinates the click uses.
  Point done = bar.doneButton().convertPointTo(bar.doneButton().bounds().center(), nullptr);
  QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, QPoint(std::lround(done.x), std::lround(done.y)));
  EXPECT_FALSE(field().isEditing());
  EXPECT_FALSE(window.caretBlinks());
  EXPECT_EQ(bar.superview(), nullptr);
  EXPECT_FALSE(window.testAttribute(Qt::WA_InputMethodEnabled));
  EXPECT_NE(window.grab().toImage().pixelColor(caret).rgb(), QColor(0, 122, 255).rgb());
  EXPECT_NE(window.grab().toImage().pixelColor(screen.bounds.width / 2, screen.bounds.height - 4).rgb(),
            QColor(0xD3, 0xD3, 0xD3).rgb());
}

TEST_F(TextTypingTest, ABlinkPaintsOnlyTheCaretsBox) {
  edit("Sale");
  QCoreApplication::processEvents();  // what beginning to edit asked for
  const std::uint64_t frames = window.framesDrawn();
  const double points = window.pointsDrawn();
  // Twenty half-second steps are twenty blink changes, and each must cost exactly one frame.
  for (int blink = 0; blink < 20; ++blink) {  // ten seconds
    queue.advance(0.5);
    QCoreApplication::processEvents();
  }
  EXPECT_EQ(window.framesDrawn() - frames, 20u);
  const QRect caret = caretOnScreen();
  // Each frame may paint only the caret's box grown by 4 on every side: a 2 × 20 caret allows 10 ×
  // 28 = 280 points a frame.
  EXPECT_LE((window.pointsDrawn() - points) / 20, (caret.width() + 8) * (caret.height() + 8));
}

TEST_F(TextTypingTest, ShiftWithArrowsHomeAndEndExtendsTheSelection) {
  edit("Grand opening");
  // Three Shift+Left presses from the end of "Grand opening" select "ing"; typing "ed" then
  // replaces it.
  QTest::keyClick(&window, Qt::Key_Left, Qt::ShiftModifier);
  QTest::keyClick(&window, Qt::Key_Left, Qt::ShiftModifier);
  QTest::keyClick(&window, Qt::Key_Left, Qt::ShiftModifier);
  EXPECT_EQ(query(Qt::ImCurrentSelection).toString(), "ing");
  QTest::keyClicks(&window, "ed");
  EXPECT_EQ(field().text(), "Grand opened");
  // Shift+Home from the caret after "opened" selects back to offset 0.
  QTest::keyClick(&window, Qt::Key_Home, Qt::ShiftModifier);
  EXPECT_EQ(query(Qt::ImCurrentSelection).toString(), "Grand opened");
  QTest::keyClick(&window, Qt::Key_Right, Qt::ShiftModifier);  // the start end moves back in
  EXPECT_EQ(query(Qt::ImCurrentSelection).toString(), "rand opened");
  QTest::keyClick(&window, Qt::Key_Home);
  // Home first collapses the selection, so Shift+End selects from the start again.
  QTest::keyClick(&window, Qt::Key_End, Qt::ShiftModifier);
  EXPECT_EQ(query(Qt::ImCurrentSelection).toString(), "Grand opened");
}

// A click in the text being edited moves the caret there and keeps the text editing; a click
// beside it reaches the views under it as before.
TEST_F(TextTypingTest, AClickInTheEditedTextPutsTheCaretThere) {
  edit("Grand opening");
  int taps = 0;
  // Counts the clicks that reach the root view, to show a click in the text is kept from it.
  root->addGestureRecognizer(std::make_shared<TapGestureRecognizer>([&](GestureRecognizer&) { ++taps; }));
  const Rect box = field().convertRectTo(field().bounds(), nullptr);
  // The point 30 in from the field's left at its vertical middle, in window coordinates, is
  // converted back into the field's coordinates to ask where the caret should land.
  const std::size_t expected = caretOffsetAt(field(), field().convertPointFrom({box.minX() + 30, box.midY()}, nullptr));
  // The offset must be strictly inside the text so a caret placed at the start or the end cannot
  // pass by chance.
  ASSERT_GT(expected, 0u);
  ASSERT_LT(expected, field().text().size());
  QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, QPoint(std::lround(box.minX() + 30), std::lround(box.midY())));
  queue.advance(0.5);
  EXPECT_TRUE(field().isEditing());
  EXPECT_EQ(field().selectedRange(), (TextRange{expected, 0}));
  EXPECT_EQ(taps, 0);
  // (10, 600) lies outside the field, so this click goes through to the root's recognizer.
  QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, QPoint(10, 600));
  queue.advance(0.5);
  EXPECT_EQ(taps, 1);
}

// Escape ends typing as the keyboard bar's Done does: the label's owner hears it.
TEST_F(TextTypingTest, EscapeEndsTypingAsDoneDoes) {
  // The owner counts `setUpResizeButtonsAndView` calls, which this test takes as the label's owner
  // hearing that typing ended.
  struct Owner : StickerLabelViewDelegate {
    int done = 0;
    void labelTextChanged(StickerLabelView&) override {}
    void setUpResizeButtonsAndView(StickerLabelView&) override { ++done; }
  } owner;
  label->setDelegate(&owner);
  edit("Sale");
  QTest::keyClick(&window, Qt::Key_Escape);
  EXPECT_EQ(owner.done, 1);
  EXPECT_FALSE(field().isEditing());
  EXPECT_EQ(label->keyboardBar().superview(), nullptr);
  // `owner` is a local that dies at the end of the test while the label lives on as a fixture
  // member, so the label must stop pointing at it first.
  label->setDelegate(nullptr);
}

}  // namespace
}  // namespace quorlith::shell
