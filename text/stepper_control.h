#pragma once
// StepperControl: a minus / value / plus control for a percentage or any bounded number. The
// value label shows the formatter's text; each step starts from the value rounded (half to
// even) to the formatter's fraction digits, so a value read from a label steps onto the grid
// the user sees. A value set outside the bounds is stored but shown as before and reported to
// nobody. Holding a half steps every 0.1 s on the main queue, then once more on release.
// Observers hear every event: the touches on either half and each change of the value.
//
//   auto opacity = StepperControl::make(queue);   // 141 × 29 at the origin
//   opacity->setMaximumValue(100);  opacity->setStepValue(5);  opacity->setValue(100);

#include <functional>
#include <memory>
#include <vector>

#include "platform/runloop/main_queue.h"
#include "platform/view/button.h"
#include "platform/view/control.h"
#include "platform/view/label.h"
#include "text/decimal_formatter.h"

namespace quorlith {

enum class StepperEvent { TouchDown, TouchUpInside, TouchUpOutside, TouchCancel, ValueChanged };
enum class StepDirection { Decrease, Increase };

class StepperControl : public Control {
 public:
  static constexpr double kDefaultWidth = 141;
  static constexpr double kDefaultHeight = 29;
  static constexpr double kRepeatInterval = 0.1;
  static constexpr int kDecreaseTag = 0;
  static constexpr int kIncreaseTag = 1;
  using Observer = std::function<void(StepperControl&, StepperEvent)>;

  // Views join their superview only once they are shared, so the stepper is made here.
  static std::shared_ptr<StepperControl> make(MainQueue& queue, Point origin = {});
  StepperControl(MainQueue& queue, Point origin);
  ~StepperControl() override;

  double value() const { return value_; }
  void setValue(double value);
  double minimumValue() const { return minimumValue_; }
  void setMinimumValue(double minimum);
  double maximumValue() const { return maximumValue_; }
  void setMaximumValue(double maximum);
  double stepValue() const { return stepValue_; }
  void setStepValue(double step) { stepValue_ = step; }
  bool autorepeat() const { return autorepeat_; }
  void setAutorepeat(bool on) { autorepeat_ = on; }
  const DecimalFormatter& numberFormatter() const { return formatter_; }
  void setNumberFormatter(DecimalFormatter formatter);
  Color tintColor() const { return tint_; }
  void setTintColor(Color tint);  // recolours border, label, dividers and glyphs

  void increaseValue() { step(StepDirection::Increase); }
  void decreaseValue() { step(StepDirection::Decrease); }
  void addObserver(Observer observer) { observers_.push_back(std::move(observer)); }

  // Places the halves, label, dividers and glyphs in the current bounds; call after a resize.
  void layOut();

  const std::shared_ptr<Button>& decreaseButton() const { return decreaseButton_; }
  const std::shared_ptr<Button>& increaseButton() const { return increaseButton_; }
  const std::shared_ptr<Label>& valueLabel() const { return valueLabel_; }
  // The glyph lines of a half (one for minus, two for plus), for tests and dumps.
  const std::vector<std::shared_ptr<View>>& glyph(StepDirection direction) const;
  bool isRepeating() const { return continuousTimer_.isValid(); }

  // Touches on a half, as the router delivers them to the half's button.
  void halfTouchBegan(StepDirection direction);
  void halfTouchEnded(StepDirection direction, Point point, TouchEnd end);

 private:
  class Half;
  void build();
  void step(StepDirection direction);
  void updateButtonStates();
  void updateLabel();
  void fitLabelFont();
  void send(StepperEvent event);
  std::shared_ptr<Button> half(StepDirection direction) const;

  MainQueue& queue_;
  double value_ = 0;
  double minimumValue_ = 0;
  double maximumValue_ = 1;
  double stepValue_ = 0.1;
  bool autorepeat_ = true;
  DecimalFormatter formatter_;
  Color tint_ = Color::fromRGB(0x007AFF);
  std::shared_ptr<Button> decreaseButton_;
  std::shared_ptr<Button> increaseButton_;
  std::shared_ptr<Label> valueLabel_;
  std::shared_ptr<View> leftSeparator_;
  std::shared_ptr<View> rightSeparator_;
  std::vector<std::shared_ptr<View>> decreaseLayer_;
  std::vector<std::shared_ptr<View>> increaseLayer_;
  Timer continuousTimer_;
  std::vector<Observer> observers_;
};

}  // namespace quorlith
