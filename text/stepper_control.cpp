/*
 * Builds the stepper from two Half buttons, a centred label, two divider lines and the glyph
 * lines, laid out in thirds of its bounds. A touch on a half reaches the stepper through a weak
 * owner pointer. When autorepeat is on, it starts a repeating timer on the main queue; on release
 * the timer stops and the value steps once more. Each accepted value change goes through setValue,
 * which refreshes the label and the enabled halves and sends ValueChanged to a copy of the
 * observer list.
 */
#include "text/stepper_control.h"

#include <algorithm>
#include <cmath>

#include "platform/text/attributed_string.h"
#include "platform/text/text_layout.h"

namespace quorlith {
namespace {

// Glyph bars are 0.6 of the height long: at 29 high each bar is 17.4 points.
constexpr double kGlyphLengthRatio = 0.6;
constexpr double kLabelPointSize = 17;
// The label text never shrinks below 8.5 points, half of 17, even if it then overflows.
constexpr double kLabelMinimumScale = 0.5;
const Color kPressedBackground = Color::black().withAlpha(0.1);
const Color kDisabledGlyph = Color::white(0.5);

// A 1-point line filled as a rectangle, so it covers whole pixels at any integer scale as a
// stroke half a point off the grid would.
std::shared_ptr<View> line(Color color) {
  auto v = std::make_shared<View>();
  v->setBackgroundColor(color);
  v->setUserInteractionEnabled(false);  // touches belong to the halves underneath
  return v;
}

}  // namespace

// One half of the stepper: the router hands it the finger, it hands the finger to the stepper.
class StepperControl::Half : public Button {
 public:
  // The owner is held weakly, so these halves, which are the stepper's own subviews, form no
  // ownership cycle with it.
  Half(std::weak_ptr<StepperControl> owner, StepDirection direction)
      : owner_(std::move(owner)), direction_(direction) {}
  void touchBegan(Point point) override {
    Control::touchBegan(point);
    if (auto owner = owner_.lock()) owner->halfTouchBegan(direction_);
  }
  void touchEnded(Point point, TouchEnd end) override {
    Control::touchEnded(point, end);
    if (auto owner = owner_.lock()) owner->halfTouchEnded(direction_, point, end);
  }

 private:
  std::weak_ptr<StepperControl> owner_;
  StepDirection direction_;
};

StepperControl::StepperControl(MainQueue& queue, Point origin)
    : Control(Rect{origin, {kDefaultWidth, kDefaultHeight}}), queue_(queue) {}

StepperControl::~StepperControl() = default;

std::shared_ptr<StepperControl> StepperControl::make(MainQueue& queue, Point origin) {
  auto stepper = std::make_shared<StepperControl>(queue, origin);
  stepper->build();
  return stepper;
}

void StepperControl::build() {
  setBackgroundColor(std::nullopt);
  setBorderWidth(1);
  setCornerRadius(4);
  // shared_from_this needs the stepper to be held by a shared_ptr already, which is why building
  // happens in make and not in the constructor.
  auto self = std::static_pointer_cast<StepperControl>(shared_from_this());
  decreaseButton_ = std::make_shared<Half>(self, StepDirection::Decrease);
  decreaseButton_->setTag(kDecreaseTag);
  increaseButton_ = std::make_shared<Half>(self, StepDirection::Increase);
  increaseButton_->setTag(kIncreaseTag);
  valueLabel_ = std::make_shared<Label>();
  valueLabel_->setAlignment(LabelAlignment::Center);
  leftSeparator_ = line(tint_);
  rightSeparator_ = line(tint_);
  decreaseLayer_ = {line(tint_)};
  increaseLayer_ = {line(tint_), line(tint_)};
  for (const auto& v : {std::shared_ptr<View>(decreaseButton_), std::shared_ptr<View>(valueLabel_),
                        std::shared_ptr<View>(increaseButton_), leftSeparator_, rightSeparator_}) {
    addSubview(v);
  }
  for (const auto& v : decreaseLayer_) addSubview(v);
  for (const auto& v : increaseLayer_) addSubview(v);
  // setTintColor and updateLabel touch the label and the lines, so they can only run once every
  // subview exists.
  setTintColor(tint_);
  updateLabel();
  layOut();
}

void StepperControl::layOut() {
  const double width = bounds().width(), height = bounds().height();
  // Three equal columns: at 141 wide each column is 47, the dividers sit at x 47 and 94, and the
  // glyphs are centred at 23.5 and 117.5.
  const double column = width / 3;
  decreaseButton_->setFrame(Rect::make(0, 0, column, height));
  valueLabel_->setFrame(Rect::make(column, 0, column, height));
  increaseButton_->setFrame(Rect::make(2 * column, 0, column, height));
  leftSeparator_->setFrame(Rect::make(std::floor(column), 0, 1, height));
  rightSeparator_->setFrame(Rect::make(std::floor(2 * column), 0, 1, height));
  const double length = kGlyphLengthRatio * height;
  // The lines sit on floored coordinates so that they fill whole pixels: at 29 high the horizontal
  // bars lie at y 14.
  const double middle = std::floor(height / 2);
  auto horizontal = [&](double centreX) { return Rect::make(centreX - length / 2, middle, length, 1); };
  decreaseLayer_[0]->setFrame(horizontal(column / 2));
  increaseLayer_[0]->setFrame(horizontal(2.5 * column));
  // The vertical bar of the plus sign is centred on the horizontal one: it starts at 14 + 0.5 −
  // 8.7 = 5.8 for a 17.4-point bar.
  increaseLayer_[1]->setFrame(Rect::make(std::floor(2.5 * column), middle + 0.5 - length / 2, 1, length));
  fitLabelFont();
}

const std::vector<std::shared_ptr<View>>& StepperControl::glyph(StepDirection direction) const {
  return direction == StepDirection::Increase ? increaseLayer_ : decreaseLayer_;
}

std::shared_ptr<Button> StepperControl::half(StepDirection direction) const {
  return direction == StepDirection::Increase ? increaseButton_ : decreaseButton_;
}

void StepperControl::setValue(double value) {
  // Not a number is no value at all: keeping it would leave the halves stepping from nothing.
  if (std::isnan(value)) return;
  const double previous = value_;
  value_ = value;
  // Out of bounds is kept but not shown: the owner decides what such a value means.
  if (value > maximumValue_ || value < minimumValue_ || value == previous) return;
  send(StepperEvent::ValueChanged);
  updateLabel();
  updateButtonStates();
}

void StepperControl::setMinimumValue(double minimum) {
  minimumValue_ = minimum;
  updateButtonStates();
}

void StepperControl::setMaximumValue(double maximum) {
  maximumValue_ = maximum;
  updateButtonStates();
}

void StepperControl::setNumberFormatter(DecimalFormatter formatter) {
  formatter_ = formatter;
  updateLabel();
}

void StepperControl::setTintColor(Color tint) {
  tint_ = tint;
  setBorderColor(tint);
  valueLabel_->setTextColor(tint);
  leftSeparator_->setBackgroundColor(tint);
  rightSeparator_->setBackgroundColor(tint);
  updateButtonStates();
}

void StepperControl::updateButtonStates() {
  const bool atMaximum = value_ >= maximumValue_;
  const bool atMinimum = !atMaximum && value_ <= minimumValue_;
  decreaseButton_->setEnabled(!atMinimum);
  increaseButton_->setEnabled(!atMaximum);
  for (const auto& v : decreaseLayer_) v->setBackgroundColor(atMinimum ? kDisabledGlyph : tint_);
  for (const auto& v : increaseLayer_) v->setBackgroundColor(atMaximum ? kDisabledGlyph : tint_);
  // Reaching either end stops autorepeat, so a held half stops firing once it hits a bound.
  if (atMaximum || atMinimum) continuousTimer_.invalidate();
}

void StepperControl::updateLabel() {
  valueLabel_->setText(formatter_.text(value_));
  fitLabelFont();
}

// The label shrinks its text to fit its width, down to half the normal size.
void StepperControl::fitLabelFont() {
  Font font{"Helvetica", kLabelPointSize};
  TextAttributes attributes;
  attributes.font = font;
  const double natural = measureText(AttributedString(valueLabel_->text(), attributes)).width;
  const double room = valueLabel_->bounds().width();
  // The scale is the room divided by the natural width, clamped at 0.5: 60 points of text in 47
  // points of room gives about 0.78, which is 13.3-point text.
  double scale = natural > room && natural > 0 ? std::max(kLabelMinimumScale, room / natural) : 1.0;
  valueLabel_->setFont(font.withPointSize(kLabelPointSize * scale));
}

void StepperControl::step(StepDirection direction) {
  // With no fraction digits, 42.4 stepped up by 5 becomes 47, not 47.4. A step that would leave
  // the bounds is dropped, not clamped: 98 + 5 with a maximum of 100 stays at 98.
  const double start = formatter_.rounded(value_);
  const double next = direction == StepDirection::Increase ? start + stepValue_ : start - stepValue_;
  if (next <= maximumValue_ && next >= minimumValue_) setValue(next);
}

void StepperControl::halfTouchBegan(StepDirection direction) {
  send(StepperEvent::TouchDown);
  if (autorepeat_) {
    // The timer captures this. It is invalidated on release, on a drag off, and when a bound is
    // reached.
    continuousTimer_ = queue_.scheduleTimer(kRepeatInterval, Repeat::Yes, [this, direction] { step(direction); });
  }
  half(direction)->setBackgroundColor(kPressedBackground);
}

void StepperControl::halfTouchEnded(StepDirection direction, Point point, TouchEnd end) {
  const bool inside = half(direction)->pointInside(point);
  if (end == TouchEnd::Lifted && !inside) {
    // Dragged off: the press is abandoned without a step; the shade stays until a lift inside.
    continuousTimer_.invalidate();
    send(StepperEvent::TouchUpOutside);
    return;
  }
  half(direction)->setBackgroundColor(std::nullopt);
  continuousTimer_.invalidate();
  // The final step comes after the timer stops, so a quick tap that no tick reached still steps
  // exactly once.
  step(direction);
  send(end == TouchEnd::Cancelled ? StepperEvent::TouchCancel : StepperEvent::TouchUpInside);
}

void StepperControl::send(StepperEvent event) {
  // An observer may add observers; those hear the next event.
  const auto observers = observers_;
  for (const auto& observer : observers) observer(*this, event);
}

}  // namespace quorlith
