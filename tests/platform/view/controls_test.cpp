/*
 * Checks the touch handling of Button, Slider and Switch and the editing and styling of TextView.
 * Controls are driven by calling touchBegan, touchMoved and touchEnded directly with points in
 * their own frame. They report through an action or an onValueChanged callback. TextViews added to
 * one tree share a single editing focus.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/view/button.h"
#include "platform/view/slider.h"
#include "platform/view/switch_control.h"
#include "platform/view/text_view.h"

namespace quorlith {
namespace {

TEST(Controls, ButtonRunsItsActionOnlyWhenLiftedInsideWhileEnabled) {
  auto button = std::make_shared<Button>(Rect::make(0, 0, 44, 44));
  int runs = 0;
  button->setAction("resizeOKButtonPressed", [&] { ++runs; });
  button->touchBegan({10, 10});
  EXPECT_TRUE(button->isHighlighted());
  button->touchEnded({10, 10}, TouchEnd::Lifted);
  button->touchBegan({10, 10});
  button->touchEnded({60, 10}, TouchEnd::Lifted);  // dragged off first
  button->touchBegan({10, 10});
  button->touchEnded({10, 10}, TouchEnd::Cancelled);
  // Of the three touches, only the first, lifted inside the 44-point frame, runs the action.
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(button->isHighlighted());
  button->setEnabled(false);
  button->sendAction();
  // A disabled button ignores even a direct sendAction.
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(button->actionName(), "resizeOKButtonPressed");
}

TEST(Controls, SliderReportsContinuouslyOrOnceOnLift) {
  for (bool continuous : {true, false}) {
    auto slider = std::make_shared<Slider>(Rect::make(0, 0, 200, 30));
    slider->setRange(1, 51);
    slider->setContinuous(continuous);
    std::vector<double> reported;
    slider->onValueChanged = [&](double v) { reported.push_back(v); };
    slider->touchBegan({20, 15});
    slider->touchMoved({100, 15});
    slider->touchMoved({400, 15});  // past the end of the track
    slider->touchEnded({400, 15}, TouchEnd::Lifted);
    EXPECT_EQ(slider->value(), 51);
    // The 200-point track maps onto 1 to 51: x = 20 gives 1 + 50 × 20/200 = 6, x = 100 gives 26,
    // and x = 400 is clamped to 51.
    auto expected = continuous ? std::vector<double>{6, 26, 51} : std::vector<double>{51};
    EXPECT_EQ(reported, expected) << continuous;
  }
  Slider slider;
  slider.setRange(0, 10);
  slider.setValue(-3);
  // Values are clamped to the range, and a narrower range pulls the value inside it.
  EXPECT_EQ(slider.value(), 0);
  slider.setValue(7);
  slider.setRange(0, 5);
  EXPECT_EQ(slider.value(), 5);
}

TEST(Controls, SwitchFlipsOnATapInside) {
  auto toggle = std::make_shared<Switch>(Rect::make(0, 0, 51, 31));
  std::vector<bool> reported;
  toggle->onValueChanged = [&](bool on) { reported.push_back(on); };
  toggle->touchEnded({10, 10}, TouchEnd::Lifted);
  toggle->touchEnded({100, 10}, TouchEnd::Lifted);
  toggle->touchEnded({10, 10}, TouchEnd::Lifted);
  // The tap at x = 100 is outside the 51-point switch and changes nothing.
  EXPECT_EQ(reported, (std::vector<bool>{true, false}));
}

TEST(TextViewFocus, OneTextViewOfATreeEditsAtATime) {
  auto root = std::make_shared<View>();
  auto first = std::make_shared<TextView>(), second = std::make_shared<TextView>();
  root->addSubview(first);
  root->addSubview(second);
  std::vector<std::string> events;
  first->onEndEditing = [&](TextView&) { events.push_back("first ended"); };
  second->onBeginEditing = [&](TextView&) { events.push_back("second began"); };

  EXPECT_TRUE(first->beginEditing());
  EXPECT_TRUE(second->beginEditing());
  EXPECT_FALSE(first->isEditing());
  // Starting the second view ends the first, and the end is reported before the begin.
  EXPECT_EQ(events, (std::vector<std::string>{"first ended", "second began"}));

  second->setEditable(false);
  EXPECT_FALSE(second->isEditing());
  EXPECT_FALSE(second->beginEditing());

  first->setText("caf\xC3\xA9");  // "café": the caret goes to the end and never splits the é
  // The caret counts bytes, here the five UTF-8 bytes of the text.
  EXPECT_EQ(first->caretIndex(), 5u);
  first->setCaretIndex(4);
  // Index 4 falls inside the two bytes of é, so it moves back to 3.
  EXPECT_EQ(first->caretIndex(), 3u);
}

TEST(TextViewStyle, NewTextKeepsTheStyleOfTheOld) {
  TextView field;
  field.setFont(Font{"Georgia", 40});
  field.setTextColor(Color::fromRGB(0x212121));
  AttributedString spaced = field.attributedText();
  spaced.setParagraphStyle(ParagraphStyle{TextAlignment::Left, 4, 0, 0});
  field.setAttributedText(spaced);
  field.setText("Grand opening");
  field.setAlignment(TextAlignment::Center);
  EXPECT_EQ(field.font(), (Font{"Georgia", 40}));
  EXPECT_EQ(field.textColor(), Color::fromRGB(0x212121));
  // setText keeps the font, colour and line spacing, and setAlignment changes only the alignment.
  ParagraphStyle style = field.attributedText().attributesAt(5).effectiveParagraphStyle();
  EXPECT_EQ(style.alignment, TextAlignment::Center);
  EXPECT_EQ(style.lineSpacing, 4);
}

}  // namespace
}  // namespace quorlith
