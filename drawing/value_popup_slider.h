#pragma once
// ValuePopUpSlider: a slider that shows a number in a bubble above its thumb while a finger moves
// it, the number being what the value means to its owner (a brush size, a transparency) rather
// than the value itself. The bubble is sky blue at 0.9 opacity and hides when the finger lifts.
//
//   auto size = ValuePopUpSlider::make(Rect::make(10, 0, 150, 30), [](float v) { return long(2 * v); });
//   size->setRange(1, 100);  size->onValueChanged = [&](double v) { tools.sizeSliderChanged(float(v)); };

#include <functional>
#include <memory>
#include <string>

#include "platform/view/label.h"
#include "platform/view/slider.h"

namespace quorlith {

class ValuePopUpSlider : public Slider {
 public:
  using Shown = std::function<long(float value)>;
  static inline const Color kPopUpColor = Color::fromRGB(0x6AACE2, 0.9);
  static constexpr double kPopUpWidth = 40, kPopUpHeight = 26, kPopUpGap = 4;

  static std::shared_ptr<ValuePopUpSlider> make(const Rect& frame, Shown shown);
  ValuePopUpSlider(const Rect& frame, Shown shown);

  const std::shared_ptr<Label>& popUp() const { return popUp_; }
  // The number the bubble shows for the slider's value now.
  long shownNumber() const { return shown_(static_cast<float>(value())); }

  void touchBegan(Point point) override;
  void touchMoved(Point point) override;
  void touchEnded(Point point, TouchEnd end) override;

 private:
  void placePopUp();
  Shown shown_;
  std::shared_ptr<Label> popUp_;
};

}  // namespace quorlith
