/*
 * Tests check DecimalFormatter and StepperControl, a control split into thirds: decrease half,
 * value label and increase half. StepperFixture places a stepper at (10, 10) in a root view and
 * sets it to 0–100 in steps of 5, starting at 100. It records every StepperEvent. Touches go
 * through GestureRouter and TouchInjector, so the tests see press shading, autorepeat timing and
 * event order as a real finger would produce them. Other tests cover rounding, out-of-range
 * values, label shrinking, relayout after resizing, and rendered pixels.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/gestures/gesture_router.h"
#include "platform/gestures/touch_injector.h"
#include "platform/render/renderer.h"
#include "text/decimal_formatter.h"
#include "text/stepper_control.h"

namespace quorlith {
namespace {

TEST(DecimalFormatter, WritesAtMostTwoFractionDigitsRoundingHalfToEven) {
  struct Case {
    double value;
    const char* text;
    double rounded;
  };
  // rounded must return the number the text shows, since stepping starts from it. The table also
  // covers grouping with commas and a tiny negative value that shows as "0", not "-0".
  const Case cases[] = {
      {0.35, "0.35", 0.35},   {100, "100", 100},    {0.125, "0.12", 0.12}, {0.135, "0.14", 0.14},
      {2.675, "2.68", 2.68},  {0.999, "1", 1},      {9.995, "10", 10},     {0.1251, "0.13", 0.13},
      {1250.5, "1,250.5", 1250.5}, {-0.001, "0", 0}, {-12.345, "-12.34", -12.34},
      {0.25 + 0.1, "0.35", 0.35},  // the binary sum is a hair above 0.35
  };
  DecimalFormatter f;
  for (const Case& c : cases) {
    EXPECT_EQ(f.text(c.value), c.text) << c.value;
    EXPECT_EQ(f.rounded(c.value), c.rounded) << c.value;
  }
  // With no fraction digits, ties go to the even neighbour: 2.5 gives "2" and 3.5 gives "4".
  f.setMaximumFractionDigits(0);
  EXPECT_EQ(f.text(2.5), "2");
  EXPECT_EQ(f.text(3.5), "4");
}

// The editor's opacity stepper: 0–100 in steps of 5, dark grey.
struct StepperFixture : ::testing::Test {
  MainQueue queue;
  std::shared_ptr<View> root = std::make_shared<View>(Rect::make(0, 0, 200, 100));
  std::shared_ptr<StepperControl> stepper = StepperControl::make(queue, {10, 10});
  GestureRouter router{queue, root};
  TouchInjector fingers{router};
  std::vector<StepperEvent> events;
  const Color tint = Color::white(1.0 / 3);

  // Bounds and step are set before the value. With the default maximum of 1, a value of 100 would
  // be out of range and, as the bounds test shows, would not be displayed.
  void SetUp() override {
    root->addSubview(stepper);
    stepper->setTintColor(tint);
    stepper->setMinimumValue(0);
    stepper->setMaximumValue(100);
    stepper->setStepValue(5);
    stepper->setValue(100);
    stepper->addObserver([this](StepperControl&, StepperEvent e) { events.push_back(e); });
  }
  // Centres of the two halves in the root's coordinates.
  Point minus() const { return {10 + 141.0 / 6, 24}; }
  Point plus() const { return {10 + 141.0 * 5 / 6, 24}; }
  std::size_t valueChanges() const { return std::count(events.begin(), events.end(), StepperEvent::ValueChanged); }
};

TEST(Stepper, StartsAtItsNaturalSizeWithTheDefaults) {
  MainQueue queue;
  auto stepper = StepperControl::make(queue, {5, 6});
  // The frame takes the given origin at the natural 141 × 29 size.
  EXPECT_EQ(stepper->frame(), Rect::make(5, 6, 141, 29));
  EXPECT_EQ(stepper->value(), 0);
  EXPECT_EQ(stepper->maximumValue(), 1);
  EXPECT_EQ(stepper->stepValue(), 0.1);
  EXPECT_TRUE(stepper->autorepeat());
  EXPECT_EQ(stepper->valueLabel()->text(), "0");
  EXPECT_EQ(stepper->decreaseButton()->tag(), 0);
  EXPECT_EQ(stepper->increaseButton()->tag(), 1);
  // The default value 0 equals the minimum, so decrease starts disabled.
  EXPECT_FALSE(stepper->decreaseButton()->isEnabled()) << "at the minimum";
  EXPECT_TRUE(stepper->increaseButton()->isEnabled());
}

TEST_F(StepperFixture, AtTheMaximumPlusIsOffUntilMinusStepsDown) {
  EXPECT_EQ(stepper->valueLabel()->text(), "100");
  EXPECT_FALSE(stepper->increaseButton()->isEnabled());
  // At the maximum, the plus glyph is drawn in 0.5 white instead of the tint. Stepping down
  // restores every glyph line to the tint.
  EXPECT_EQ(stepper->glyph(StepDirection::Increase)[0]->backgroundColor(), Color::white(0.5));
  EXPECT_TRUE(stepper->decreaseButton()->isEnabled());
  // A tap on the disabled plus changes nothing and emits no events, as the three-event list below
  // confirms.
  fingers.tap(plus());
  EXPECT_EQ(stepper->value(), 100);
  fingers.tap(minus());
  EXPECT_EQ(stepper->value(), 95);
  EXPECT_EQ(stepper->valueLabel()->text(), "95");
  EXPECT_TRUE(stepper->increaseButton()->isEnabled());
  for (const auto& line : stepper->glyph(StepDirection::Increase)) EXPECT_EQ(line->backgroundColor(), tint);
  EXPECT_EQ(events, (std::vector<StepperEvent>{StepperEvent::TouchDown, StepperEvent::ValueChanged,
                                               StepperEvent::TouchUpInside}));
}

// Out-of-range values are stored, but the label keeps showing the last in-range value and no
// ValueChanged is sent.
TEST_F(StepperFixture, AValueOutOfBoundsIsKeptButNeitherShownNorReported) {
  stepper->setValue(150);
  EXPECT_EQ(stepper->value(), 150);
  EXPECT_EQ(stepper->valueLabel()->text(), "100");
  stepper->setValue(-5);
  EXPECT_EQ(stepper->valueLabel()->text(), "100");
  stepper->setValue(std::nan(""));
  EXPECT_EQ(stepper->value(), -5) << "not a number is ignored";
  stepper->setValue(40);
  stepper->setValue(40);
  EXPECT_EQ(stepper->valueLabel()->text(), "40");
  // Of 150, -5, NaN, 40 and 40 again, only the first 40 reports a change. The observer was added
  // after SetUp's setValue(100), so that call isn't counted.
  EXPECT_EQ(valueChanges(), 1u) << "setting the same value again is no change";
}

// The default 0–1 range with step 0.1 is used. 0.135 shows as 0.14, so a step down gives 0.04. For
// 0.95, a step up would give 1.05, which is past the maximum, so the value stays at 0.95 rather
// than clamping to 1.
TEST(Stepper, StepsFromTheValueRoundedHalfToEven) {
  struct Case {
    double start;
    StepDirection direction;
    double expected;
    const char* label;
  };
  // 0.125 shows as 0.12, so a step up lands on 0.22, not 0.23.
  const Case cases[] = {
      {0.25, StepDirection::Increase, 0.35, "0.35"},
      {0.125, StepDirection::Increase, 0.22, "0.22"},
      {0.135, StepDirection::Decrease, 0.04, "0.04"},
      {0.95, StepDirection::Increase, 0.95, "0.95"},  // 1.05 is past the maximum: no step
  };
  for (const Case& c : cases) {
    MainQueue queue;
    auto stepper = StepperControl::make(queue);
    stepper->setValue(c.start);
    if (c.direction == StepDirection::Increase) {
      stepper->increaseValue();
    } else {
      stepper->decreaseValue();
    }
    // A tolerance is needed because sums like 0.12 + 0.1 aren't exact in binary.
    EXPECT_NEAR(stepper->value(), c.expected, 1e-12) << c.start;
    EXPECT_EQ(stepper->valueLabel()->text(), c.label) << c.start;
  }
}

// The first repeat fires at 0.1 s and repeats continue every 0.1 s. Holding to 0.35 s gives steps
// at 0.1, 0.2 and 0.3 s, taking 50 down to 35, and the release adds one more.
TEST_F(StepperFixture, HoldingAHalfRepeatsEveryTenthOfASecond) {
  stepper->setValue(50);
  const int id = fingers.down(minus());
  // The pressed half is shaded 10% black, and the shade is cleared on release.
  EXPECT_EQ(stepper->decreaseButton()->backgroundColor(), Color::black().withAlpha(0.1));
  fingers.wait(0.09);
  EXPECT_EQ(stepper->value(), 50);
  fingers.wait(0.01);
  EXPECT_EQ(stepper->value(), 45);
  fingers.wait(0.25);  // 0.35 s held: three repeats
  EXPECT_EQ(stepper->value(), 35);
  fingers.up(id);
  EXPECT_EQ(stepper->value(), 30) << "one more step on release";
  EXPECT_FALSE(stepper->isRepeating());
  EXPECT_FALSE(stepper->decreaseButton()->backgroundColor());
  fingers.wait(1);
  EXPECT_EQ(stepper->value(), 30);

  // Repeating stops at the end of the range.
  stepper->setValue(90);
  // From 90, repeats reach 100 and stop there. The release adds nothing because 100 is the
  // maximum.
  const int up = fingers.down(plus());
  fingers.wait(1);
  EXPECT_EQ(stepper->value(), 100);
  EXPECT_FALSE(stepper->isRepeating());
  fingers.up(up);
  EXPECT_EQ(stepper->value(), 100);

  // Without autorepeat a hold is one step.
  stepper->setAutorepeat(false);
  stepper->setValue(50);
  const int held = fingers.down(minus());
  fingers.wait(0.5);
  fingers.up(held);
  EXPECT_EQ(stepper->value(), 45);
}

TEST_F(StepperFixture, LiftingOutsideAHalfAbandonsThePress) {
  stepper->setValue(50);
  events.clear();
  const int id = fingers.down(plus());
  fingers.wait(0.05);
  // y 90 is below the control, which spans 10 to 39, so the lift counts as outside. No step
  // happens, and the early lift comes before the first repeat could fire.
  fingers.move(id, {plus().x, 90});
  fingers.up(id);
  fingers.wait(1);
  EXPECT_EQ(stepper->value(), 50);
  EXPECT_FALSE(stepper->isRepeating());
  EXPECT_EQ(events, (std::vector<StepperEvent>{StepperEvent::TouchDown, StepperEvent::TouchUpOutside}));
  EXPECT_EQ(stepper->increaseButton()->backgroundColor(), Color::black().withAlpha(0.1))
      << "the shade stays until a lift inside";

  // A cancelled touch ends the press as a lift inside does, with one step.
  events.clear();
  fingers.down(minus());
  // Cancelling touches finishes the press like a lift inside: one step, then TouchCancel instead
  // of TouchUpInside.
  router.cancelAllTouches();
  EXPECT_EQ(stepper->value(), 45);
  EXPECT_EQ(events, (std::vector<StepperEvent>{StepperEvent::TouchDown, StepperEvent::ValueChanged,
                                               StepperEvent::TouchCancel}));
}

TEST_F(StepperFixture, ShrinksLongValuesAndLaysOutAgainWhenResized) {
  // The maximum is raised so that 123456789 is in range and shown, with grouping.
  stepper->setMaximumValue(1e9);
  stepper->setValue(123456789);
  EXPECT_EQ(stepper->valueLabel()->text(), "123,456,789");
  // The label font shrinks to fit but stays within the range 8.5 to 17 asserted below.
  const double size = stepper->valueLabel()->font().pointSize;
  EXPECT_LT(size, 17);
  EXPECT_GE(size, 8.5);

  // The small phones' stepper: the natural size divided by 1.3.
  stepper->setFrame(Rect::make(10, 10, 141 / 1.3, 29 / 1.3));
  // After layOut each column is 141 / 1.3 / 3 ≈ 36.15 wide, and a glyph's width is 0.6 × 29 / 1.3
  // ≈ 13.38.
  stepper->layOut();
  const double column = 141 / 1.3 / 3;
  EXPECT_DOUBLE_EQ(stepper->increaseButton()->frame().minX(), 2 * column);
  EXPECT_DOUBLE_EQ(stepper->valueLabel()->frame().width(), column);
  EXPECT_DOUBLE_EQ(stepper->glyph(StepDirection::Decrease)[0]->frame().width(), 0.6 * 29 / 1.3);
}

// QUORLITH_STEPPER_PNG names a file to look at the rendered stepper.
TEST_F(StepperFixture, DrawsBorderDividersAndGlyphsInTheTint) {
  stepper->setTintColor(Color::fromRGB(0x0000FF));
  auto canvas = std::make_shared<View>(Rect::make(0, 0, 141, 29));
  canvas->setBackgroundColor(Color::white(1));
  // Centring at (70.5, 14.5) puts the 141 × 29 stepper at the canvas origin.
  stepper->setCenter({70.5, 14.5});
  canvas->addSubview(stepper);
  Image picture = renderView(*canvas, 2);
  if (const char* path = std::getenv("QUORLITH_STEPPER_PNG")) (void)picture.writeFile(path, ImageFormat::Png);

  const Color blue = Color::fromRGB(0x0000FF), white = Color::white(1), grey = Color::white(128 / 255.0);
  // Channels come back in 8 bits.
  auto at = [&](double x, double y) {
    Color c = picture.colorAt(static_cast<int>(x * 2), static_cast<int>(y * 2));
    // Channels are snapped to 8-bit steps so exact equality can be used. For example, a rendered
    // 0.5 reads back as 128/255.
    auto q = [](double v) { return std::round(v * 255) / 255; };
    return Color{q(c.red), q(c.green), q(c.blue), q(c.alpha)};
  };
  // x 0.25 maps to pixel 0, the outer border. 47.5 and 94.5 fall on the dividers at 47 and 94, the
  // thirds of 141.
  EXPECT_EQ(at(0.25, 14.5), blue) << "border";
  EXPECT_EQ(at(47.5, 5), blue) << "left divider at a third";
  EXPECT_EQ(at(94.5, 5), blue) << "right divider at two thirds";
  EXPECT_EQ(at(46.5, 5), white);
  EXPECT_EQ(at(23.5, 14.5), blue) << "minus";
  EXPECT_EQ(at(23.5, 10), white) << "minus has no upright";
  // Plus is disabled at the maximum of 100, so its glyph shows the 0.5 grey, read back as 128/255.
  EXPECT_EQ(at(117.5, 10), grey) << "plus, greyed at the maximum";
  EXPECT_EQ(at(110, 14.5), grey);
  // Glyphs are 0.6 × 29 = 17.4 tall and centred, so they span roughly y 5.8 to 23.2, and y 2 is
  // blank.
  EXPECT_EQ(at(117.5, 2), white) << "glyphs are 0.6 of the height";
  EXPECT_EQ(at(0.1, 0.1), white) << "rounded corner";
}

}  // namespace
}  // namespace quorlith
